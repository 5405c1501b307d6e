#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// One media segment of a media playlist.
struct HlsSegment
{
    QString uri;             // as written, after variable substitution
    qint64 durationUs = 0;   // from #EXTINF
    std::optional<QString> keyUri; // AES-128 with the default key format; as written
    // The IV attribute as written, or (encrypted without one) the segment's
    // media sequence number in hexadecimal, which is the IV the format implies.
    QString iv;
    qint64 byteRangeLength = -1; // -1: no #EXT-X-BYTERANGE
    qint64 byteRangeOffset = -1; // -1: follows the previous sub-range
    qint64 sequence = 0;
};

struct HlsMediaPlaylist
{
    QString baseUri; // the address the playlist was fetched from
    QList<HlsSegment> segments;
    qint64 targetDuration = 0;
    qint64 mediaSequence = 0;
    bool hasEndTag = false;
};

struct HlsVariant
{
    QString uri;         // as written
    QString url;         // resolved against the master's address
    qint64 bandwidth = 0;
    QString resolution;
};

struct HlsMasterPlaylist
{
    QString baseUri;
    QList<HlsVariant> variants;
};

struct HlsParseError
{
    QString message;
};

using HlsPlaylist = std::variant<HlsMediaPlaylist, HlsMasterPlaylist, HlsParseError>;

namespace HlsParser {
// Parses playlist text; `baseUri` resolves the variants of a master playlist.
HlsPlaylist parse(const QString &text, const QString &baseUri);

// `uri` resolved against `base` as a browser resolves a link; an absolute
// `uri` comes back as written.
QString resolve(const QString &base, const QString &uri);

// Every address a playlist text refers to (segment and variant lines, URI
// attributes of tags), resolved against `base`.
QStringList referencedUrls(const QString &text, const QString &base);

// The value of `name` in an attribute list (KEY=VALUE,KEY="VALUE"); nothing when absent.
std::optional<QString> attribute(const QString &attributeList, const QString &name);

// Text lines without their line endings ("\n", "\r\n" or "\r").
QStringList splitLines(const QString &text);
} // namespace HlsParser
