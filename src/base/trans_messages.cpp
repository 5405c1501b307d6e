/*
 * Resolves translation keys against locale tables parsed once from an embedded JSON text, and
 * fills @name placeholders in the result. TransMessages is a single process-wide translator: tr
 * and translate both go through lookup with the current locale, and install must run after the
 * application object exists for Qt and the QML engine to route strings here. Trans is the QML
 * singleton that forwards localeChanged and turns script objects into parameter lists.
 */
#include "base/trans_messages.h"

#include "base/json.h"
#include "base/log.h"
#include "base/trans_messages_table.h"

#include <QCoreApplication>
#include <QJSValueIterator>

namespace {
QList<QPair<QString, TransMessages::Table>> loadTables()
{
    QList<QPair<QString, TransMessages::Table>> tables;
    const Json doc = Json::parse(transMessagesTable, nullptr, false);
    if (!doc.is_object()) {
        qCWarning(lcBase) << "translation table unreadable";
        return tables;
    }
    // Each top-level key names a locale; a non-object entry still yields an empty table, and
    // non-string rows are skipped.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        TransMessages::Table table;
        if (it.value().is_object()) {
            for (auto row = it.value().begin(); row != it.value().end(); ++row) {
                if (row.value().is_string())
                    table.insert(QString::fromStdString(row.key()),
                                 QString::fromStdString(row.value().get<std::string>()));
            }
        }
        tables.append({QString::fromStdString(it.key()), table});
    }
    return tables;
}

QString languageOf(const QString &localeName)
{
    const qsizetype cut = localeName.indexOf(QLatin1Char('_'));
    return cut < 0 ? localeName : localeName.left(cut);
}
} // namespace

TransMessages::TransMessages()
    : m_locale(QLocale().name())
{
}

TransMessages *TransMessages::instance()
{
    static TransMessages *t = new TransMessages;
    return t;
}

const QList<QPair<QString, TransMessages::Table>> &TransMessages::keys()
{
    // Parsed on first use and kept for the life of the process.
    static const auto tables = loadTables();
    return tables;
}

QString TransMessages::lookup(const QString &key, const QString &localeName)
{
    if (localeName.isEmpty())
        return key;
    const auto &tables = keys();
    for (const auto &t : tables) {
        if (t.first == localeName) {
            auto it = t.second.constFind(key);
            if (it != t.second.constEnd())
                return it.value();
            // When the exact table lacks the key, the search stops there and moves on to the
            // language step.
            break;
        }
    }
    // another table of the same language: the one installed last
    const QString language = languageOf(localeName);
    // Searching from the end picks only the last table whose language matches, e.g. "de" for
    // "de_AT", and stops there whether or not it holds the key.
    for (qsizetype i = tables.size() - 1; i >= 0; --i) {
        if (languageOf(tables[i].first) == language) {
            auto it = tables[i].second.constFind(key);
            if (it != tables[i].second.constEnd())
                return it.value();
            break;
        }
    }
    for (const auto &t : tables) {
        if (t.first == fallbackLocale()) {
            auto it = t.second.constFind(key);
            if (it != t.second.constEnd())
                return it.value();
            break;
        }
    }
    return key;
}

QString TransMessages::fill(QString text, const Params &params)
{
    // Each "@name" is replaced in list order, so "@count items" with (count, 3) becomes "3 items".
    for (const auto &p : params)
        text.replace(QLatin1Char('@') + p.first, p.second);
    return text;
}

QString TransMessages::tr(const QString &key, const Params &params)
{
    return fill(lookup(key, instance()->m_locale), params);
}

void TransMessages::setLocaleName(const QString &name)
{
    if (name == m_locale)
        return;
    m_locale = name;
    Q_EMIT localeChanged();
    // Before install has run, only the stored name and the signal change.
    if (m_installed && QCoreApplication::instance()) {
        // reinstalling sends LanguageChange, on which the QML engine translates again
        QCoreApplication::removeTranslator(this);
        QCoreApplication::installTranslator(this);
    }
}

void TransMessages::install(const QLocale &locale)
{
    m_locale = locale.name();
    // The flag keeps repeated calls from installing the translator twice; the locale and signal
    // still update each time.
    if (!m_installed && QCoreApplication::instance()) {
        m_installed = true;
        QCoreApplication::installTranslator(this);
    }
    Q_EMIT localeChanged();
}

QString TransMessages::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return {};
    const QString key = QString::fromUtf8(sourceText);
    const QString shown = lookup(key, m_locale);
    // an empty answer tells Qt to show the text as written
    return shown == key ? QString() : shown;
}

Trans::Trans()
{
    connect(TransMessages::instance(), &TransMessages::localeChanged, this, &Trans::localeChanged);
}

Trans *Trans::create(QQmlEngine *, QJSEngine *)
{
    static Trans *t = new Trans;
    // One instance is shared by every engine, and C++ ownership keeps an engine from deleting it.
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    return t;
}

static TransMessages::Params paramsOf(const QJSValue &params)
{
    TransMessages::Params out;
    // Anything but a script object gives no parameters; each property value is converted with
    // toString.
    if (!params.isObject())
        return out;
    QJSValueIterator it(params);
    while (it.hasNext()) {
        it.next();
        out.append({it.name(), it.value().toString()});
    }
    return out;
}

QString Trans::fill(const QString &translated, const QJSValue &params) const
{
    return TransMessages::fill(translated, paramsOf(params));
}

QString Trans::tr(const QString &key, const QJSValue &params) const
{
    return TransMessages::tr(key, paramsOf(params));
}
