#include "player/player_environment.h"
#include "base/log.h"
#include "player/player_log.h"
#include "base/toast.h"

namespace {
class DefaultEnvironment : public PlayerEnvironment
{
public:
    PlayerOptions playerOptions() override { return m_options; }
    void setFastForwardTime(int seconds) override { m_options.fastForwardTime = seconds; }
    std::optional<int> savedSeconds(const QString &) override { return std::nullopt; }
    void saveSeconds(const QString &, int) override {}
    QList<QList<int>> sections(const QString &) override { return {}; }
    bool isFilterAd() override { return false; }
    QString filterAdUrl(const QString &) override { return {}; }
    void addLog(const QString &tag, const QString &text) override { VornaLog::write(tag, text); }
    void showToast(const QString &text, std::optional<double> seconds, bool top) override
    {
        if (top)
            Toast::showTopToast(text, seconds);
        else
            Toast::showToast(text, seconds);
    }

private:
    PlayerOptions m_options;
};

PlayerEnvironment *g_environment = nullptr;
FinishedDownloadLookup *g_lookup = nullptr;
} // namespace

void PlayerEnvironment::install(PlayerEnvironment *environment) { g_environment = environment; }

PlayerEnvironment *PlayerEnvironment::current()
{
    static DefaultEnvironment fallback;
    return g_environment ? g_environment : &fallback;
}

void FinishedDownloadLookup::install(FinishedDownloadLookup *lookup) { g_lookup = lookup; }
FinishedDownloadLookup *FinishedDownloadLookup::current() { return g_lookup; }
