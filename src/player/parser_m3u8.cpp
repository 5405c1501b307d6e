/*
 * Fetches an HLS playlist over HTTP and returns a parsed media playlist, following a master
 * playlist when it names exactly one variant. parserM3u8 starts fetch at depth zero. fetch checks
 * the address, issues a GET, and then decodes and parses the body inside the reply callback,
 * recursing for a single-variant master until the depth cap. Once an answer is reached, done gets
 * either a playlist with its text, a failure message alone, or an empty result. Toasts appear only
 * for downloads.
 */
#include "player/parser_m3u8.h"

#include "base/http.h"
#include "base/toast.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcHls)
Q_LOGGING_CATEGORY(lcHls, "vorna.player.hls")

namespace {
// A master that leads to itself must not loop.
constexpr int maxMasterDepth = 5;

QString trText(const char *text)
{
    return QCoreApplication::translate("ParserM3u8", text);
}

void formatFailed(bool isDownload)
{
    if (isDownload)
        Toast::showTopToast(trText("下载格式解析失败～"));
}
} // namespace

void ParserM3u8::parserM3u8(const QString &url, const Json &headers, bool isDownload, QObject *context, Done done)
{
    fetch(url, headers, isDownload, context, std::move(done), 0);
}

void ParserM3u8::fetch(const QString &url, const Json &headers, bool isDownload, QObject *context, Done done,
                       int depth)
{
    if (!context)
        return; // nobody to answer
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) {
        Result r;
        r.failure = QStringLiteral("invalid playlist address");
        // Queued on context, so done never runs inside the caller's own call.
        QMetaObject::invokeMethod(context, [done, r] { done(r); }, Qt::QueuedConnection);
        return;
    }
    HttpRequestArgs args;
    HttpOptions options;
    if (headers.is_object())
        options.headers = headers;
    args.options = options;
    args.isShowErrorToast = false;
    // The reply may arrive after context is gone. The guard then reads null and the callback
    // returns without calling done.
    QPointer<QObject> guard(context);
    Http::get(url, args, context, [=](const HttpResult &result) {
        if (!guard)
            return;
        const Result none;
        // A non-2xx answer is not a playlist, whatever its body says.
        if (!result.response || !result.response->isSuccess() || result.response->body.isEmpty()) {
            formatFailed(isDownload);
            done(none);
            return;
        }
        // The whole body is decoded at once. Any invalid sequence sets hasError, which is reported
        // through failure rather than as an empty result.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(result.response->body);
        if (decoder.hasError()) {
            Result r;
            r.failure = QStringLiteral("playlist is not UTF-8");
            done(r);
            return;
        }
        if (text.isEmpty()) {
            formatFailed(isDownload);
            done(none);
            return;
        }
        const HlsPlaylist parsedList = HlsParser::parse(text, url);
        if (const auto *media = std::get_if<HlsMediaPlaylist>(&parsedList)) {
            Result r;
            r.playlist = *media;
            r.text = text;
            done(r);
        } else if (const auto *master = std::get_if<HlsMasterPlaylist>(&parsedList)) {
            // A master with several variants or none fails here. depth caps the chain: calls at
            // depths 0 to 4 may follow, so at most five fetches follow the first.
            if (master->variants.size() == 1 && depth < maxMasterDepth) {
                // guard is passed as context. If context died meanwhile, it converts to null and
                // the recursive fetch returns at once.
                fetch(master->variants.first().url, headers, isDownload, guard, done, depth + 1);
                return;
            }
            formatFailed(isDownload);
            done(none);
        } else {
            // The result is neither media nor master, so the variant holds a parse error.
            const auto &error = std::get<HlsParseError>(parsedList);
            qCInfo(lcHls) << "playlist does not parse:" << error.message;
            if (isDownload)
                Toast::showTopToast(trText("下载失败") + QStringLiteral("，") + error.message);
            done(none);
        }
    });
}
