/*
 * Rebuilds a media playlist text with absolute addresses. When the first segment's file name looks
 * numbered, it drops segments that break the number run, together with their own tags. Lines are
 * replayed in order: blank lines and tags wait in a pending list until the next address line. They
 * are then flushed with or without their segment-only tags, depending on whether that segment is
 * kept. Segments are taken from the parsed playlist in address-line order, so it needs to come
 * from parsing the same text.
 */
#include "player/parser_m3u8.h"

#include <QRegularExpression>

namespace {

QString fileName(const QString &uri)
{
    const int slash = int(uri.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? uri : uri.mid(slash + 1);
}

// Tags that belong to the one segment that follows them: they go when it goes.
bool isSegmentTag(const QString &line)
{
    return line.startsWith(QLatin1String("#EXTINF:")) || line.startsWith(QLatin1String("#EXT-X-BYTERANGE:"))
        || line.startsWith(QLatin1String("#EXT-X-PROGRAM-DATE-TIME:"));
}

// URI="..." of a tag, made absolute.
QString resolveUriAttribute(const QString &line, const QString &base, const HlsMediaPlaylist &)
{
    // Only the first URI="..." after a colon or comma is rewritten; an empty value leaves the line
    // as it is.
    static const QRegularExpression re(QStringLiteral("([:,]\\s*URI=\")([^\"]*)(\")"));
    const auto m = re.match(line);
    if (!m.hasMatch() || m.captured(2).isEmpty())
        return line;
    QString out = line;
    out.replace(m.capturedStart(2), m.capturedLength(2), HlsParser::resolve(base, m.captured(2)));
    return out;
}

} // namespace

std::optional<QString> ParserM3u8::createM3u8Text(const HlsMediaPlaylist &playlist, const QString &text)
{
    if (playlist.segments.isEmpty())
        return std::nullopt;
    const QString &base = playlist.baseUri;
    const QString firstName = fileName(playlist.segments.first().uri);
    // Number checks apply only when the first file name contains 00.ts or 01.ts; otherwise every
    // segment is kept.
    const bool numbered = firstName.contains(QLatin1String("00.ts")) || firstName.contains(QLatin1String("01.ts"));
    static const QRegularExpression numberRe(QStringLiteral("(\\d+)\\.ts$"));

    struct Pending
    {
        QString line;
        bool segmentTag;
    };
    QList<Pending> pending;
    QStringList out;
    auto flush = [&](bool withSegmentTags) {
        for (const Pending &p : pending) {
            if (withSegmentTags || !p.segmentTag)
                out.append(p.line);
        }
        pending.clear();
    };

    qsizetype index = 0;
    std::optional<qulonglong> expected;
    QString previousUri;
    bool previousKept = true;
    const QStringList lines = HlsParser::splitLines(text);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            pending.append({raw, false});
            continue;
        }
        if (line.startsWith(QLatin1Char('#'))) {
            if (isSegmentTag(line))
                pending.append({raw, true});
            else
                pending.append({resolveUriAttribute(line, base, playlist), false});
            continue;
        }
        // Address lines beyond the parsed segments are copied unchanged, with all their pending
        // tags.
        if (index >= playlist.segments.size()) {
            flush(true);
            out.append(raw);
            continue;
        }
        const HlsSegment &segment = playlist.segments[index++];
        bool keep = true;
        if (numbered) {
            // Consecutive lines naming the same file share the earlier decision, so the byte
            // ranges of one file are kept or dropped together.
            if (index > 1 && segment.uri == previousUri) {
                keep = previousKept; // another byte range of the same file
            } else if (const auto m = numberRe.match(fileName(segment.uri)); m.hasMatch()) {
                bool ok = false;
                const qulonglong n = m.captured(1).toULongLong(&ok);
                const std::optional<qulonglong> number = ok ? std::optional<qulonglong>(n) : std::nullopt;
                // The first number starts the run, and later only the next number continues it.
                // E.g. 7 then 8 keeps 8, but 7 then 9 drops 9 and the run still expects 8. Names
                // not ending in digits.ts are kept.
                if (!expected || (number && *number == *expected + 1))
                    expected = number;
                else
                    keep = false;
            }
        }
        previousUri = segment.uri;
        previousKept = keep;
        // Tags gathered before this address are flushed first, so a dropped segment loses its
        // #EXTINF, byte range and date tags while other tags stay.
        flush(keep);
        if (keep)
            out.append(HlsParser::resolve(base, segment.uri));
    }
    // Tags after the last address line, such as an end tag, are written in full.
    flush(true);
    return out.join(QLatin1Char('\n'));
}

QString ParserM3u8::getM3u8StartText(const QString &targetDuration)
{
    return QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:") + targetDuration
        + QStringLiteral("\n#EXT-X-MEDIA-SEQUENCE:0");
}

QString ParserM3u8::getEndTrueUrl(const QString &url)
{
    return fileName(url);
}

std::optional<QString> ParserM3u8::getFrontTrueUrl(const QString &url)
{
    // Keeps everything up to and including the last slash; nothing when there is no slash.
    const int slash = int(url.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return std::nullopt;
    return url.left(slash + 1);
}
