#pragma once
#include "player/player_environment.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Media made by ffmpeg for one test run.
namespace PlayerFixtures {
// A VOD HLS stream of `seconds` (64x48, 10 fps, 4 s segments) in `dir`; the playlist path.
QString makeHls(const QString &dir, int seconds);
// A short clip whose upper half is red and lower half blue.
QString makeTwoColourClip(const QString &dir);
// The same picture as a VOD HLS stream of `seconds` (4 s segments) in `dir`; the playlist path.
QString makeTwoColourHls(const QString &dir, int seconds);
} // namespace PlayerFixtures

// The player's view of stores and overlays, kept in memory and recorded.
class RecordingEnvironment : public PlayerEnvironment
{
public:
    RecordingEnvironment() { install(this); }
    ~RecordingEnvironment() override { install(nullptr); }

    PlayerOptions playerOptions() override { return options; }
    void setFastForwardTime(int seconds) override { options.fastForwardTime = seconds; }
    std::optional<int> savedSeconds(const QString &key) override
    {
        if (!saved.contains(key))
            return std::nullopt;
        return saved.value(key);
    }
    void saveSeconds(const QString &key, int seconds) override { saved[key] = seconds; saveCount++; }
    QList<QList<int>> sections(const QString &vodName) override { return sectionsByName.value(vodName); }
    bool isFilterAd() override { return filterAd; }
    QString filterAdUrl(const QString &url) override { return proxyPrefix.isEmpty() ? QString() : proxyPrefix + url; }
    void addLog(const QString &tag, const QString &text) override { logs << tag + QLatin1Char('|') + text; }
    void showToast(const QString &text, std::optional<double>, bool) override { toasts << text; }

    PlayerOptions options;
    QHash<QString, int> saved;
    int saveCount = 0;
    QHash<QString, QList<QList<int>>> sectionsByName;
    bool filterAd = false;
    QString proxyPrefix;
    QStringList logs;
    QStringList toasts;
};
