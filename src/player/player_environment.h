#pragma once
#include <QList>
#include <QString>
#include <optional>

// The player settings record as the player reads it.
struct PlayerOptions
{
    int fastForwardTime = 10;
    bool isOpenCompatible = false;
    bool isOpenHW = true;
};

// What the player needs from the stores, the settings, the filter proxy and
// the overlays. Without an installed one the real stores and controllers
// answer; tests install their own.
class PlayerEnvironment
{
public:
    virtual ~PlayerEnvironment() = default;
    virtual PlayerOptions playerOptions() = 0;
    // Stores the skip length in the player settings record.
    virtual void setFastForwardTime(int seconds) = 0;
    virtual std::optional<int> savedSeconds(const QString &progressKey) = 0;
    virtual void saveSeconds(const QString &progressKey, int seconds) = 0;
    virtual QList<QList<int>> sections(const QString &vodName) = 0;
    virtual bool isFilterAd() = 0;
    // The proxy address for `url`, or empty when the proxy cannot serve it.
    virtual QString filterAdUrl(const QString &url) = 0;
    virtual void addLog(const QString &tag, const QString &text) = 0;
    virtual void showToast(const QString &text, std::optional<double> seconds, bool top) = 0;

    static void install(PlayerEnvironment *environment);
    static PlayerEnvironment *current();
};

// The download queue answers this: the local file of a finished download of a URL.
class FinishedDownloadLookup
{
public:
    virtual ~FinishedDownloadLookup() = default;
    virtual QString getLocalVideoPathByUrl(const QString &url) = 0;

    static void install(FinishedDownloadLookup *lookup);
    static FinishedDownloadLookup *current();
};
