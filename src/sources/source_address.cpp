/*
 * Implements the address rules. key() lowercases only the scheme and the host, keeps user
 * information, path, query and fragment as written, and drops one trailing slash. isWebAddress()
 * admits only strictly parsed http or https URLs that have a host. forLog() hides query values,
 * the fragment and the user information.
 */
#include "sources/source_address.h"

#include <QUrl>
#include <QUrlQuery>

namespace SourceAddress {

QString key(const QString &api)
{
    QString text = api;
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    // schemeEnd > 0 skips text with no "://" or text that starts with it; such addresses only lose
    // a trailing slash.
    if (schemeEnd > 0) {
        const qsizetype authorityStart = schemeEnd + 3;
        qsizetype authorityEnd = authorityStart;
        while (authorityEnd < text.size() && text[authorityEnd] != u'/' && text[authorityEnd] != u'?'
               && text[authorityEnd] != u'#')
            ++authorityEnd;
        // user information keeps its case; only the host part is folded
        const qsizetype at = text.lastIndexOf(u'@', authorityEnd - 1);
        const qsizetype hostStart = (at >= authorityStart) ? at + 1 : authorityStart;
        text = text.left(schemeEnd).toLower() + text.mid(schemeEnd, hostStart - schemeEnd)
            + text.mid(hostStart, authorityEnd - hostStart).toLower() + text.mid(authorityEnd);
    }
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

bool isWebAddress(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString forLog(const QString &url)
{
    QUrl parsed(url.trimmed());
    if (!parsed.isValid())
        return QStringLiteral("(invalid address)");
    if (parsed.hasQuery()) {
        QUrlQuery query(parsed);
        QUrlQuery masked;
        for (const auto &item : query.queryItems())
            masked.addQueryItem(item.first, QStringLiteral("…"));
        parsed.setQuery(masked);
    }
    parsed.setFragment(QString());
    parsed.setUserInfo(QString());
    return parsed.toString();
}

} // namespace SourceAddress
