/*
 * Defines the static members of Config and the ConfigState singleton. Config's landscape getter
 * and setter forward to ConfigState, so C++ callers and QML share one flag, and a change signal
 * fires only when the value really changes. Realm paths are built under documentsPath, which must
 * be set before the first createRealmPath call. isBanClass checks a class name against the user's
 * ignore setting, and errorLogAesKey picks one of the built-in key pairs at random on each call.
 */
#include "base/config.h"

#include "base/build_config.h"
#include "base/settings_seam.h"
#include "base/tools.h"

QString Config::documentsPath;

const QStringList Config::matchSearchContainsList{
    QStringLiteral("日语版"), QStringLiteral("中文版"), QStringLiteral("国语版"), QStringLiteral("粤语版"),
    QStringLiteral("（中配）"), QStringLiteral("抢先版"), QStringLiteral("(中配)")};
const QStringList Config::matchSearchEndList{QStringLiteral("中字"), QStringLiteral("粤语"), QStringLiteral("日语"),
                                             QStringLiteral("韩语"), QStringLiteral("英语")};
const QStringList Config::matchResultContainsList{QStringLiteral("解说")};
const QStringList Config::matchJuJiList{QStringLiteral("正片"), QStringLiteral("HD"),   QStringLiteral("高清"),
                                        QStringLiteral("国语"), QStringLiteral("粤语"), QStringLiteral("1080"),
                                        QStringLiteral("4K"),   QStringLiteral("4k")};

bool Config::isLandscape()
{
    return ConfigState::instance()->isLandscape();
}

void Config::setLandscape(bool landscape)
{
    ConfigState::instance()->setLandscape(landscape);
}

QString Config::createRealmPath(const QString &name)
{
    // For name "history" this gives documentsPath + "/realm/history/history.realm". If
    // documentsPath is still empty, the path starts at "/realm/".
    const QString path = documentsPath + QStringLiteral("/realm/") + name + QLatin1Char('/') + name + QStringLiteral(".realm");
    createFileSync(path);
    return path;
}

bool Config::isBanClass(const QString &name)
{
    const QString words = SettingsSeam::current().ignoreClass;
    // The setting is a '#'-separated list, and a single match anywhere in the name bans it. Empty
    // pieces, from "a##b" or an empty setting, are skipped, because contains() with an empty word
    // is true for every name.
    for (const QString &word : words.split(QLatin1Char('#'))) {
        if (!word.isEmpty() && name.contains(word))
            return true;
    }
    return false;
}

std::pair<QString, QString> Config::errorLogAesKey()
{
    // The pairs are copied from the compile-time table, which has 14 entries, so randomItem never
    // gets an empty list.
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto &[key, marker] : BuildConfig::errorLogKeys)
        pairs.emplace_back(QString::fromLatin1(key), QString::fromLatin1(marker));
    return *RandomSelection::randomItem(pairs);
}

ConfigState *ConfigState::instance()
{
    // Created on first use and never deleted, so the pointer stays valid for the whole run.
    static ConfigState *s = new ConfigState;
    return s;
}

ConfigState *ConfigState::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership keeps the QML engine from deleting the singleton that C++ code still reaches
    // through instance().
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ConfigState::setLandscape(bool v)
{
    if (m_landscape == v)
        return;
    m_landscape = v;
    Q_EMIT isLandscapeChanged();
}
