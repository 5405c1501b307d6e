#pragma once
#include "base/json.h"
#include "player/hls_playlist.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// HLS playlists: fetching and parsing, the advertisement filter's rewrite, and
// the small text helpers of the download queue.
class ParserM3u8
{
public:
    // Either both playlist and text are present or neither. `failure` is set for
    // faults the caller must answer itself (a body that is not UTF-8, an address
    // that cannot be parsed); the pair is then empty.
    struct Result
    {
        std::optional<HlsMediaPlaylist> playlist;
        std::optional<QString> text;
        QString failure;
    };
    using Done = std::function<void(const Result &)>;

    // GETs `url` (with `headers`, a JSON object or null) through Http and parses
    // it; a master playlist with exactly one variant is followed. `done` runs on
    // this thread while `context` lives. Toasts only when `isDownload`.
    static void parserM3u8(const QString &url, const Json &headers, bool isDownload, QObject *context, Done done);

    // The playlist text with every address absolute and the segments that break
    // a numbered sequence dropped, tag lines included. Nothing for a playlist
    // without segments.
    static std::optional<QString> createM3u8Text(const HlsMediaPlaylist &playlist, const QString &text);

    static QString getM3u8StartText(const QString &targetDuration);
    static QString getEndTrueUrl(const QString &url);
    // Nothing when the address holds no "/".
    static std::optional<QString> getFrontTrueUrl(const QString &url);

private:
    static void fetch(const QString &url, const Json &headers, bool isDownload, QObject *context, Done done,
                      int depth);
};
