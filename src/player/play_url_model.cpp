/*
 * Converts PlayUrlModel to and from a QVariantMap keyed by its field names, and turns its header
 * map into name/value pairs usable as HTTP headers.
 */
#include "player/play_url_model.h"

PlayUrlModel PlayUrlModel::fromVariant(const QVariantMap &map)
{
    PlayUrlModel m;
    // Missing keys give default values: empty strings, false, and an empty map.
    m.url = map.value(QStringLiteral("url")).toString();
    m.vodName = map.value(QStringLiteral("vodName")).toString();
    m.progressKey = map.value(QStringLiteral("progressKey")).toString();
    m.canFilterAd = map.value(QStringLiteral("canFilterAd")).toBool();
    m.localPath = map.value(QStringLiteral("localPath")).toString();
    m.isLive = map.value(QStringLiteral("isLive")).toBool();
    m.headers = map.value(QStringLiteral("headers")).toMap();
    return m;
}

QVariantMap PlayUrlModel::toVariant() const
{
    return {{QStringLiteral("url"), url},
            {QStringLiteral("vodName"), vodName},
            {QStringLiteral("progressKey"), progressKey},
            {QStringLiteral("canFilterAd"), canFilterAd},
            {QStringLiteral("localPath"), localPath},
            {QStringLiteral("isLive"), isLive},
            {QStringLiteral("headers"), headers}};
}

QList<QPair<QString, QString>> PlayUrlModel::headerFields() const
{
    QList<QPair<QString, QString>> out;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // Names are trimmed. A name containing ':' is also skipped, because the colon would split
        // it from its value.
        const QString name = it.key().trimmed();
        // a line break in a name or value would start another header
        if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))
            || name.contains(QLatin1Char(':')))
            continue;
        // A null value is kept as an empty string. Line breaks are stripped from values instead of
        // dropping the entry; for example, "a\r\nb" yields "ab".
        QString value = it.value().isNull() ? QString() : it.value().toString();
        value.remove(QLatin1Char('\r'));
        value.remove(QLatin1Char('\n'));
        out.append({name, value});
    }
    return out;
}
