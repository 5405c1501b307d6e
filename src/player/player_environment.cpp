/*
 * Supplies the player's default environment, which is backed by the real progress and section
 * stores, the player and app settings, the local filter proxy, the error log and the toast
 * overlays. It also holds the two process-wide install points: current() prefers an installed
 * environment and otherwise uses the built-in one, while the download lookup has no default.
 */
#include "player/player_environment.h"
#include "base/toast.h"
#include "player/local_serve.h"
#include "storage/error_log.h"
#include "storage/play_progress.h"
#include "storage/player_config.h"
#include "storage/setting_controller.h"
#include "storage/skip_time_section.h"

namespace {
// The stores, the settings controller, the filter proxy and the overlays.
class StoreEnvironment : public PlayerEnvironment
{
public:
    PlayerOptions playerOptions() override
    {
        const PlayerConfigData &c = PlayerConfigValue();
        return PlayerOptions{int(c.fastForwardTime), c.isOpenCompatible, c.isOpenHW};
    }
    void setFastForwardTime(int seconds) override
    {
        // The shared record is written before updatePlayerConfig runs, so that call sees the new
        // value.
        PlayerConfigValue().fastForwardTime = seconds;
        SettingController::updatePlayerConfig();
    }
    std::optional<int> savedSeconds(const QString &key) override
    {
        const auto r = RealmVideoPlayProgress::instance().getProgress(key);
        // A failed read and a missing record both give nullopt; the caller cannot tell them apart.
        if (!r.ok() || !r.value)
            return std::nullopt;
        return int(r.value->playSeconds);
    }
    void saveSeconds(const QString &key, int seconds) override
    {
        RealmVideoPlayProgress::instance().addProgress(key, seconds);
    }
    QList<QList<int>> sections(const QString &vodName) override
    {
        RealmVideoTimeSection store;
        return store.getSection(vodName).value;
    }
    bool isFilterAd() override { return SettingValue().isFilterAd; }
    QString filterAdUrl(const QString &url) override
    {
        LocalServe *serve = LocalServe::instance();
        // Empty both when no LocalServe instance exists and when it yields no address, matching
        // the header's rule that empty means unusable.
        return serve ? serve->getFilterADUrl(url).value_or(QString()) : QString();
    }
    void addLog(const QString &tag, const QString &text) override { ::addLog(tag, text); }
    void showToast(const QString &text, std::optional<double> seconds, bool top) override
    {
        if (top)
            Toast::showTopToast(text, seconds);
        else
            Toast::showToast(text, seconds);
    }
};

PlayerEnvironment *g_environment = nullptr;
FinishedDownloadLookup *g_lookup = nullptr;
} // namespace

// Installing nullptr brings back the built-in store environment.
void PlayerEnvironment::install(PlayerEnvironment *environment) { g_environment = environment; }

PlayerEnvironment *PlayerEnvironment::current()
{
    // Built on first use and kept until program exit.
    static StoreEnvironment stores;
    return g_environment ? g_environment : &stores;
}

void FinishedDownloadLookup::install(FinishedDownloadLookup *lookup) { g_lookup = lookup; }
// May return null: unlike PlayerEnvironment there is no built-in fallback.
FinishedDownloadLookup *FinishedDownloadLookup::current() { return g_lookup; }
