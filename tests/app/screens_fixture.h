/*
 * Prepares a throwaway home for a separate application process. seed() writes the settings
 * (current source, version, language and country) into that home's Documents directory, and
 * environment() gives the child process that home plus the variable asking it to print its visible
 * texts. parseProbeLine turns one printed line into a time and a list of texts. Call seed() before
 * starting the child, so the child reads the seeded settings on start.
 */
#pragma once
// A temporary home whose settings name the fake catalogue site as the current
// source, and the real application started in it.
#include "../browse/fake_source.h"
#include "base/config.h"
#include "storage/setting_realm.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The temporary directory lives as long as this object, so the child must be stopped before it
// goes out of scope.
struct ScreensHome
{
    QTemporaryDir home;
    // Points Config::documentsPath at the temporary Documents directory only while writing, then
    // restores the previous path so the test process's own storage is unchanged. The return value
    // is the result of the settings write.
    bool seed(const QString &api, const QString &version, const QString &language = {}, const QString &country = {})
    {
        const QString previous = Config::documentsPath;
        Config::documentsPath = home.path() + QStringLiteral("/Documents");
        QDir().mkpath(Config::documentsPath);
        SettingRealm setting = SettingModel::defaultSetting();
        VideoHostSourceRealm source(api, QStringLiteral("本地测试源"));
        setting.currentSource = source;
        setting.isTV = false;
        setting.currentVersion = version;
        setting.languageCode = language;
        setting.countryCode = country;
        const bool ok = RealmSetting().updateSetting(setting).ok();
        Config::documentsPath = previous;
        return ok;
    }
    // Starts from the test's own environment. Documents and platform overrides are removed, so the
    // child follows HOME and uses its default platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("VORNA_PRINT_VISIBLE_TEXTS"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
};

// The last line the probe printed, as (ms since start, texts).
inline bool parseProbeLine(const QByteArray &line, qint64 *ms, QStringList *texts)
{
    // A line such as vorna-visible-texts 1500 ["a","b"] gives ms 1500 and texts a and b. A line
    // without the prefix returns false and leaves both outputs untouched. Text that isn't a JSON
    // array leaves texts empty.
    static const QByteArray prefix = "vorna-visible-texts ";
    if (!line.startsWith(prefix))
        return false;
    const QByteArray rest = line.mid(prefix.size());
    const qsizetype space = rest.indexOf(' ');
    *ms = rest.left(space).toLongLong();
    texts->clear();
    for (const QJsonValue &v : QJsonDocument::fromJson(rest.mid(space + 1)).array())
        texts->append(v.toString());
    return true;
}
