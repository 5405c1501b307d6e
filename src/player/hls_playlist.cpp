/*
 * Parses HLS playlist text into a master playlist, a media playlist or an error value, and lists
 * the addresses a text refers to. parse drops a leading byte-order mark and requires #EXTM3U as
 * the first non-blank line. It chooses master parsing if any line starts with #EXT-X-STREAM-INF.
 * Both paths collect #EXT-X-DEFINE variables for substitution. Tags set pending state that the
 * next non-tag line consumes as a variant or a segment. attribute, resolve and splitLines are
 * shared helpers.
 */
#include "player/hls_playlist.h"

#include <QHash>
#include <QUrl>
#include <cmath>

namespace HlsParser {

QStringList splitLines(const QString &text)
{
    // CRLF is replaced before a lone CR so that one CRLF pair becomes one break, not two.
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.split(QLatin1Char('\n'));
}

std::optional<QString> attribute(const QString &list, const QString &name)
{
    int i = 0;
    const int n = int(list.size());
    while (i < n) {
        // Skips separators before each key; e.g. in BANDWIDTH=800,CODECS="a,b" the second key
        // starts after the first comma.
        while (i < n && (list[i] == QLatin1Char(',') || list[i].isSpace()))
            ++i;
        const int eq = int(list.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            return std::nullopt;
        const QString key = list.mid(i, eq - i).trimmed();
        int v = eq + 1;
        QString value;
        // A quoted value runs to the next quote, so commas inside quotes stay in the value;
        // without a closing quote it takes the rest of the list.
        if (v < n && list[v] == QLatin1Char('"')) {
            const int close = int(list.indexOf(QLatin1Char('"'), v + 1));
            const int end = close < 0 ? n : close;
            value = list.mid(v + 1, end - v - 1);
            i = close < 0 ? n : close + 1;
        } else {
            // An unquoted value ends at the next comma and is trimmed.
            const int comma = int(list.indexOf(QLatin1Char(','), v));
            const int end = comma < 0 ? n : comma;
            value = list.mid(v, end - v).trimmed();
            i = end;
        }
        // Keys are compared exactly and case-sensitively; the first match ends the scan.
        if (key == name)
            return value;
    }
    return std::nullopt;
}

QString resolve(const QString &base, const QString &uri)
{
    const QUrl ref(uri);
    // An empty, invalid or relative base leaves the URI unresolved; e.g. a base ending in
    // /a/list.m3u8 turns seg1.ts into the same address ending in /a/seg1.ts.
    if (!ref.isRelative() || base.isEmpty())
        return uri;
    const QUrl b(base);
    if (!b.isValid() || b.isRelative())
        return uri;
    return b.resolved(ref).toString(QUrl::FullyEncoded);
}

namespace {

using Vars = QHash<QString, QString>;

QString substitute(QString text, const Vars &vars)
{
    // Each {$name} of a defined variable is replaced everywhere; references to undefined names
    // stay as written.
    if (vars.isEmpty() || !text.contains(QLatin1String("{$")))
        return text;
    for (auto it = vars.constBegin(); it != vars.constEnd(); ++it)
        text.replace(QLatin1String("{$") + it.key() + QLatin1Char('}'), it.value());
    return text;
}

QString tagValue(const QString &line)
{
    const int colon = int(line.indexOf(QLatin1Char(':')));
    // Everything after the first colon; a tag with no colon gives an empty string.
    return colon < 0 ? QString() : line.mid(colon + 1);
}

void define(const QString &line, Vars &vars)
{
    const QString attrs = tagValue(line);
    const auto name = attribute(attrs, QStringLiteral("NAME"));
    const auto value = attribute(attrs, QStringLiteral("VALUE"));
    // A define lacking NAME or VALUE is ignored; a repeated NAME replaces the earlier value.
    if (name && value)
        vars.insert(*name, *value);
}

QString sequenceIv(qint64 sequence)
{
    // Zero-padded to 32 hex digits, a 128-bit value; e.g. sequence 5 gives 0x, then 31 zeros, then
    // 5.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quint64(sequence), 32, 16, QLatin1Char('0'));
}

} // namespace

HlsPlaylist parse(const QString &input, const QString &baseUri)
{
    QString text = input;
    // A leading U+FEFF byte-order mark would otherwise make the header check fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = splitLines(text);
    int first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    // Blank lines before the header are allowed; any other first line is an error.
    if (first >= lines.size() || !lines[first].trimmed().startsWith(QLatin1String("#EXTM3U")))
        return HlsParseError{QStringLiteral("Input does not start with the #EXTM3U header.")};

    bool isMaster = false;
    // The kind is decided over all lines first, so a stream tag anywhere, even after segments,
    // makes the whole text a master playlist.
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) {
            isMaster = true;
            break;
        }
    }

    Vars vars;
    if (isMaster) {
        HlsMasterPlaylist master;
        master.baseUri = baseUri;
        // Holds the last stream tag's attributes until its address line; a second stream tag
        // before that replaces it.
        std::optional<HlsVariant> pending;
        for (int i = first + 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1String("#EXT-X-DEFINE:"))) {
                define(line, vars);
            } else if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) {
                HlsVariant v;
                const QString attrs = tagValue(line);
                // A missing or non-numeric BANDWIDTH becomes 0.
                v.bandwidth = attribute(attrs, QStringLiteral("BANDWIDTH")).value_or(QString()).toLongLong();
                v.resolution = attribute(attrs, QStringLiteral("RESOLUTION")).value_or(QString());
                pending = v;
            } else if (!line.startsWith(QLatin1Char('#'))) {
                if (!pending)
                    continue; // a stray address line belongs to no variant
                pending->uri = substitute(line, vars);
                pending->url = resolve(baseUri, pending->uri);
                master.variants.append(*pending);
                pending.reset();
            }
        }
        // A stream tag at the end with no address after it is an error, not a dropped variant.
        if (pending)
            return HlsParseError{QStringLiteral("#EXT-X-STREAM-INF without an address line.")};
        return master;
    }

    HlsMediaPlaylist media;
    media.baseUri = baseUri;
    // Per-segment state carried from tags to the next address line and reset after each segment.
    qint64 durationUs = 0;
    bool haveInf = false;
    qint64 rangeLength = -1, rangeOffset = -1;
    // Unlike the per-segment fields, key state lasts across segments until another key tag changes
    // it.
    std::optional<QString> keyUri;
    std::optional<QString> keyIv;
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1String("#EXTINF:"))) {
                QString v = tagValue(line);
                // The title after the comma is dropped; e.g. #EXTINF:9.009,intro gives 9.009 s,
                // rounded to 9009000 µs.
                const int comma = int(v.indexOf(QLatin1Char(',')));
                if (comma >= 0)
                    v.truncate(comma);
                bool ok = false;
                const double seconds = v.trimmed().toDouble(&ok);
                if (!ok || seconds < 0 || !std::isfinite(seconds))
                    return HlsParseError{QStringLiteral("Invalid #EXTINF duration: ") + line};
                durationUs = qint64(std::llround(seconds * 1000000.0));
                haveInf = true;
            } else if (line.startsWith(QLatin1String("#EXT-X-TARGETDURATION:"))) {
                bool ok = false;
                media.targetDuration = tagValue(line).trimmed().toLongLong(&ok);
                if (!ok)
                    return HlsParseError{QStringLiteral("Invalid #EXT-X-TARGETDURATION: ") + line};
            } else if (line.startsWith(QLatin1String("#EXT-X-MEDIA-SEQUENCE:"))) {
                bool ok = false;
                media.mediaSequence = tagValue(line).trimmed().toLongLong(&ok);
                if (!ok)
                    return HlsParseError{QStringLiteral("Invalid #EXT-X-MEDIA-SEQUENCE: ") + line};
            } else if (line.startsWith(QLatin1String("#EXT-X-BYTERANGE:"))) {
                const QStringList parts = tagValue(line).trimmed().split(QLatin1Char('@'));
                bool ok = false;
                rangeLength = parts.value(0).toLongLong(&ok);
                bool okOffset = true;
                // With no @offset part the offset stays -1; e.g. 1000@200 gives length 1000 at
                // offset 200.
                rangeOffset = parts.size() > 1 ? parts[1].toLongLong(&okOffset) : -1;
                if (!ok || !okOffset)
                    return HlsParseError{QStringLiteral("Invalid #EXT-X-BYTERANGE: ") + line};
            } else if (line.startsWith(QLatin1String("#EXT-X-KEY:"))) {
                const QString attrs = tagValue(line);
                const auto method = attribute(attrs, QStringLiteral("METHOD"));
                if (!method)
                    return HlsParseError{QStringLiteral("#EXT-X-KEY without METHOD: ") + line};
                const auto format = attribute(attrs, QStringLiteral("KEYFORMAT"));
                // A missing KEYFORMAT counts as identity.
                const bool identity = !format || *format == QLatin1String("identity");
                // The key URI is substituted but not resolved; IV is kept as written, or left
                // absent.
                if (*method == QLatin1String("AES-128") && identity) {
                    const auto uri = attribute(attrs, QStringLiteral("URI"));
                    if (!uri)
                        return HlsParseError{QStringLiteral("#EXT-X-KEY without URI: ") + line};
                    keyUri = substitute(*uri, vars);
                    keyIv = attribute(attrs, QStringLiteral("IV"));
                } else if (*method == QLatin1String("NONE") || identity) {
                    keyUri.reset();
                    keyIv.reset();
                }
            } else if (line.startsWith(QLatin1String("#EXT-X-DEFINE:"))) {
                define(line, vars);
            } else if (line.startsWith(QLatin1String("#EXT-X-ENDLIST"))) {
                media.hasEndTag = true;
            }
            continue;
        }
        // The flag is cleared after each segment, so two address lines after one #EXTINF fail
        // here.
        if (!haveInf)
            return HlsParseError{QStringLiteral("Segment address without #EXTINF: ") + line};
        HlsSegment s;
        s.uri = substitute(line, vars);
        s.durationUs = durationUs;
        // Numbering counts from the current media sequence; e.g. sequence 100 with two segments
        // already parsed gives 102, and a later sequence tag shifts the following numbers.
        s.sequence = media.mediaSequence + media.segments.size();
        s.byteRangeLength = rangeLength;
        s.byteRangeOffset = rangeOffset;
        if (keyUri) {
            s.keyUri = keyUri;
            // Without an IV attribute the segment's sequence number becomes the IV.
            s.iv = keyIv ? *keyIv : sequenceIv(s.sequence);
        }
        media.segments.append(s);
        haveInf = false;
        durationUs = 0;
        rangeLength = rangeOffset = -1;
    }
    return media;
}

// Needs no header and makes no master/media choice; every non-tag line and every non-empty URI
// attribute is listed, in text order.
QStringList referencedUrls(const QString &text, const QString &base)
{
    QStringList out;
    Vars vars;
    for (const QString &raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("#EXT-X-DEFINE:"))) {
            define(line, vars);
        } else if (line.startsWith(QLatin1Char('#'))) {
            // Substitution uses only the variables defined on earlier lines.
            if (const auto uri = attribute(tagValue(line), QStringLiteral("URI")); uri && !uri->isEmpty())
                out.append(resolve(base, substitute(*uri, vars)));
        } else {
            out.append(resolve(base, substitute(line, vars)));
        }
    }
    return out;
}

} // namespace HlsParser
