/*
 * Accepts a link only when its query carries action=addVideoSource and a url item that is an http
 * or https address with a host. Any other link gives nothing, and parse failures and refused
 * addresses are logged.
 */
#include "app/deep_link.h"

#include "base/log.h"

#include <QUrl>
#include <QUrlQuery>

std::optional<QString> DeepLink::sourceListUrl(const QString &link)
{
    if (link.isEmpty())
        return std::nullopt;
    const QUrl uri(link, QUrl::StrictMode);
    if (!uri.isValid()) {
        qCWarning(lcApp) << "link does not parse:" << uri.errorString();
        return std::nullopt;
    }
    const QUrlQuery query(uri);
    if (query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded) != QLatin1String("addVideoSource"))
        return std::nullopt;
    const QString url = query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
    if (url.isEmpty())
        return std::nullopt;
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty()) {
        qCWarning(lcApp) << "link refused: the list address is not http or https";
        return std::nullopt;
    }
    return url;
}
