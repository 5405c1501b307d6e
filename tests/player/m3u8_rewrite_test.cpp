/*
 * Tests the HLS playlist parser together with the rewriter that turns a parsed media playlist back
 * into M3U8 text. In that text, segment and key addresses are made absolute against the playlist's
 * own URL, and segments that break a numbered naming run are dropped. Each rewrite row is parsed
 * by HlsParser::parse against base and must yield an HlsMediaPlaylist. That result, together with
 * the original text, then goes to ParserM3u8::createM3u8Text, whose output must match the expected
 * text exactly. Other slots check parsed fields, the error alternative of the result variant, the
 * no-segment case and the small URL string helpers.
 */
#include "player/hls_playlist.h"
#include "player/parser_m3u8.h"

#include <QTest>

namespace {
// Every parse uses base as the playlist address, and folder is its directory with the trailing
// slash. A relative "1.ts" is therefore expected back as folder + "1.ts".
const QString base = QStringLiteral("http://media.invalid/v/1080/index.m3u8");
const QString folder = QStringLiteral("http://media.invalid/v/1080/");

// Wraps body lines in one fixed header and an ENDLIST tail, so an input and its expected output
// differ only in the body. Lines are joined with '\n' and end with a newline, which is the line
// ending the rewriter emits.
QString playlist(const QStringList &body)
{
    return QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n") + body.join(QLatin1Char('\n'))
        + QStringLiteral("\n#EXT-X-ENDLIST\n");
}

// Puts an "#EXTINF:10.0," line before each address, so every address forms a complete segment
// entry.
QStringList segments(const QStringList &uris)
{
    QStringList out;
    for (const QString &u : uris)
        out << QStringLiteral("#EXTINF:10.0,") << u;
    return out;
}
} // namespace

class M3u8RewriteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rewrite_data();
    void rewrite();
    void parse();
    void parseErrors_data();
    void parseErrors();
    void noSegments();
    void textHelpers();
};

// In every expected output, header and tag lines pass through unchanged. Only segment and key
// addresses are rewritten, or whole segment entries are removed.
void M3u8RewriteTest::rewrite_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("relative segments join the playlist's folder")
        << playlist(segments({"1.ts", "2.ts", "3.ts"}))
        << playlist(segments({folder + "1.ts", folder + "2.ts", folder + "3.ts"}));
    // "../b/4.ts" is resolved as a URL and climbs from v/1080/ to v/b/. Simple joining would leave
    // "../" in the result.
    QTest::newRow("parent folder resolves as a URL")
        << playlist(segments({"1.ts", "../b/4.ts"}))
        << playlist(segments({folder + "1.ts", "http://media.invalid/v/b/4.ts"}));
    // "/root/2.ts" takes only the scheme and host from base, and "//cdn.invalid/..." takes only
    // the scheme. A full https address is left as written.
    QTest::newRow("sub-folder, host-relative and other hosts stay reachable")
        << playlist(segments({"sub/1.ts", "/root/2.ts", "//cdn.invalid/x/3.ts", "https://other.invalid/4.ts"}))
        << playlist(segments({folder + "sub/1.ts", "http://media.invalid/root/2.ts", "http://cdn.invalid/x/3.ts",
                              "https://other.invalid/4.ts"}));
    // An absolute first entry must not lead the rewriter to treat every later entry as absolute.
    QTest::newRow("an absolute first segment does not hide later relative ones")
        << playlist(segments({"http://media.invalid/v/1080/a.ts", "b.ts"}))
        << playlist(segments({"http://media.invalid/v/1080/a.ts", folder + "b.ts"}));
    // "1.ts" is a substring of "11.ts" and "21.ts", so a text search-and-replace would corrupt
    // them. Each address line has to be rewritten as a whole.
    QTest::newRow("no address is replaced inside another")
        << playlist(segments({"1.ts", "11.ts", "21.ts"}))
        << playlist(segments({folder + "1.ts", folder + "11.ts", folder + "21.ts"}));
    // The 0001, 0002, 0003 run is kept, while ad01 and ad02 break it and are removed. Each removed
    // address takes the EXTINF before it, so durations stay paired with their segments.
    QTest::newRow("numbered: spliced segments go with their EXTINF")
        << playlist(segments({"0001.ts", "0002.ts", "ad01.ts", "ad02.ts", "0003.ts"}))
        << playlist(segments({folder + "0001.ts", folder + "0002.ts", folder + "0003.ts"}));
    // The dropped "1.ts" also occurs inside "0001.ts", and removing it must leave that kept line
    // intact.
    QTest::newRow("a dropped name inside a kept one leaves the kept one whole")
        << playlist(segments({"0001.ts", "0002.ts", "1.ts", "0003.ts"}))
        << playlist(segments({folder + "0001.ts", folder + "0002.ts", folder + "0003.ts"}));
    // A run may start at 000, and an outlier in a sub-folder is dropped even though its digits fit
    // the run.
    QTest::newRow("numbered from 0 with a sub-folder advertisement")
        << playlist(segments({"main000.ts", "main001.ts", "ad/ad000.ts", "ad/ad001.ts", "main002.ts"}))
        << playlist(segments({folder + "main000.ts", folder + "main001.ts", folder + "main002.ts"}));
    // Per this row and the next, a start like seg100 enables numbered mode and drops "x7.ts". A
    // start like index0 does not enable it, so "ad9.ts" survives.
    QTest::newRow("seg100 turns numbered mode on")
        << playlist(segments({"seg100.ts", "seg101.ts", "x7.ts", "seg102.ts"}))
        << playlist(segments({folder + "seg100.ts", folder + "seg101.ts", folder + "seg102.ts"}));
    QTest::newRow("index0 leaves numbered mode off")
        << playlist(segments({"index0.ts", "index1.ts", "ad9.ts", "index2.ts"}))
        << playlist(segments({folder + "index0.ts", folder + "index1.ts", folder + "ad9.ts", folder + "index2.ts"}));
    // Addresses carrying a query string are kept even though their numbers jump from 01 to 05.
    QTest::newRow("a query keeps segments out of the number rule")
        << playlist(segments({"seg01.ts?t=1", "seg05.ts?t=1"}))
        << playlist(segments({folder + "seg01.ts?t=1", folder + "seg05.ts?t=1"}));
    // The PROGRAM-DATE-TIME, EXTINF and BYTERANGE lines after the previous address belong to the
    // dropped "ad/7.ts" and disappear with it. The DISCONTINUITY line before them stays.
    QTest::newRow("a dropped segment takes its BYTERANGE and PROGRAM-DATE-TIME lines")
        << playlist({"#EXT-X-PROGRAM-DATE-TIME:2024-01-01T00:00:00Z", "#EXTINF:10.0,", "#EXT-X-BYTERANGE:1000@0",
                     "001.ts", "#EXT-X-DISCONTINUITY", "#EXT-X-PROGRAM-DATE-TIME:2024-01-01T00:00:10Z",
                     "#EXTINF:5.0,", "#EXT-X-BYTERANGE:500@0", "ad/7.ts", "#EXTINF:10.0,", "002.ts"})
        << playlist({"#EXT-X-PROGRAM-DATE-TIME:2024-01-01T00:00:00Z", "#EXTINF:10.0,", "#EXT-X-BYTERANGE:1000@0",
                     folder + "001.ts", "#EXT-X-DISCONTINUITY", "#EXTINF:10.0,", folder + "002.ts"});
    // A repeated "main01.ts" is another byte range of the same file and must not count as a break
    // in the run. The middle BYTERANGE, which has no offset, is kept as written.
    QTest::newRow("byte ranges of one numbered file all stay")
        << playlist({"#EXTINF:4.0,", "#EXT-X-BYTERANGE:100@0", "main01.ts", "#EXTINF:4.0,", "#EXT-X-BYTERANGE:100",
                     "main01.ts", "#EXTINF:4.0,", "#EXT-X-BYTERANGE:100@0", "main02.ts"})
        << playlist({"#EXTINF:4.0,", "#EXT-X-BYTERANGE:100@0", folder + "main01.ts", "#EXTINF:4.0,",
                     "#EXT-X-BYTERANGE:100", folder + "main01.ts", "#EXTINF:4.0,", "#EXT-X-BYTERANGE:100@0",
                     folder + "main02.ts"});
    // Only the URI attribute inside EXT-X-KEY is rewritten, and IV and METHOD stay in place. A key
    // already absolute on another host is untouched.
    QTest::newRow("relative key resolves, absolute key of another folder stays")
        << playlist({"#EXT-X-KEY:METHOD=AES-128,URI=\"key.bin\",IV=0x01", "#EXTINF:10.0,", "1.ts",
                     "#EXT-X-KEY:METHOD=AES-128,URI=\"https://keys.invalid/k/key2.bin\"", "#EXTINF:10.0,", "2.ts"})
        << playlist({"#EXT-X-KEY:METHOD=AES-128,URI=\"" + folder + "key.bin\",IV=0x01", "#EXTINF:10.0,",
                     folder + "1.ts", "#EXT-X-KEY:METHOD=AES-128,URI=\"https://keys.invalid/k/key2.bin\"",
                     "#EXTINF:10.0,", folder + "2.ts"});
    // "{$p}" is replaced by the DEFINE value before the address is resolved, while the DEFINE line
    // itself is kept.
    QTest::newRow("variables are substituted")
        << playlist({"#EXT-X-DEFINE:NAME=\"p\",VALUE=\"part\"", "#EXTINF:10.0,", "{$p}/1.ts"})
        << playlist({"#EXT-X-DEFINE:NAME=\"p\",VALUE=\"part\"", "#EXTINF:10.0,", folder + "part/1.ts"});
    // CRLF input comes back with LF endings. No VERSION or ENDLIST line is added, so missing
    // header lines are not regenerated.
    QTest::newRow("CRLF line ends")
        << QStringLiteral("#EXTM3U\r\n#EXTINF:10,\r\n1.ts\r\n")
        << QStringLiteral("#EXTM3U\n#EXTINF:10,\n") + folder + QStringLiteral("1.ts\n");
}

// The rewriter returns an optional, and every row here must produce text.
void M3u8RewriteTest::rewrite()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const HlsPlaylist parsed = HlsParser::parse(input, base);
    const auto *media = std::get_if<HlsMediaPlaylist>(&parsed);
    QVERIFY(media);
    const auto text = ParserM3u8::createM3u8Text(*media, input);
    QVERIFY(text);
    QCOMPARE(*text, expected);
}

void M3u8RewriteTest::parse()
{
    // Media sequence 7 feeds the implicit IV of the first segment. The three KEY lines give a
    // relative key, a key with an explicit IV, and METHOD=NONE.
    const QString media = QStringLiteral("#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:7\n#EXT-X-TARGETDURATION:4\n"
                                         "#EXT-X-KEY:METHOD=AES-128,URI=\"k.key\"\n#EXTINF:3.5,\na.ts\n"
                                         "#EXT-X-KEY:METHOD=AES-128,URI=\"k2.key\",IV=0xABC\n#EXTINF:4,\nb.ts\n"
                                         "#EXT-X-KEY:METHOD=NONE\n#EXTINF:1.25,\nc.ts\n#EXT-X-ENDLIST\n");
    const HlsPlaylist p = HlsParser::parse(media, base);
    const auto *m = std::get_if<HlsMediaPlaylist>(&p);
    QVERIFY(m);
    // baseUri is stored exactly as passed, and keyUri keeps the relative "k.key" without resolving
    // it.
    QCOMPARE(m->baseUri, base);
    QCOMPARE(m->segments.size(), 3);
    QCOMPARE(m->targetDuration, 4);
    QVERIFY(m->hasEndTag);
    // EXTINF seconds are stored as microseconds: 3.5 becomes 3500000 and 1.25 becomes 1250000.
    QCOMPARE(m->segments[0].durationUs, 3500000);
    QCOMPARE(m->segments[0].keyUri.value_or(QString()), QStringLiteral("k.key"));
    // Without an IV attribute the media sequence number is the IV.
    QCOMPARE(m->segments[0].iv, QStringLiteral("0x00000000000000000000000000000007"));
    // An explicit IV is kept exactly as written, with no padding.
    QCOMPARE(m->segments[1].iv, QStringLiteral("0xABC"));
    QCOMPARE(m->segments[1].keyUri.value_or(QString()), QStringLiteral("k2.key"));
    // METHOD=NONE leaves the third segment with no key.
    QVERIFY(!m->segments[2].keyUri);
    QCOMPARE(m->segments[2].durationUs, 1250000);

    // A STREAM-INF entry makes the result an HlsMasterPlaylist. Variant URLs are resolved against
    // the master address, so "720/index.m3u8" becomes ".../v/720/index.m3u8".
    const QString master = QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=1280x720,"
                                          "CODECS=\"avc1.4d401f,mp4a.40.2\"\n720/index.m3u8\n");
    const HlsPlaylist q = HlsParser::parse(master, QStringLiteral("http://media.invalid/v/master.m3u8"));
    const auto *ms = std::get_if<HlsMasterPlaylist>(&q);
    QVERIFY(ms);
    QCOMPARE(ms->variants.size(), 1);
    QCOMPARE(ms->variants[0].url, QStringLiteral("http://media.invalid/v/720/index.m3u8"));
    QCOMPARE(ms->variants[0].bandwidth, 800000);
    QCOMPARE(ms->variants[0].resolution, QStringLiteral("1280x720"));
}

void M3u8RewriteTest::parseErrors_data()
{
    QTest::addColumn<QString>("text");
    // Each of these rows must yield HlsParseError rather than a playlist.
    QTest::newRow("no header") << QStringLiteral("<html>not found</html>");
    QTest::newRow("bad duration") << QStringLiteral("#EXTM3U\n#EXTINF:abc,\n1.ts\n");
    // An address with no EXTINF before it is an error, not a segment of unknown length.
    QTest::newRow("address without EXTINF") << QStringLiteral("#EXTM3U\n1.ts\n");
    QTest::newRow("key without method") << QStringLiteral("#EXTM3U\n#EXT-X-KEY:URI=\"k\"\n#EXTINF:1,\n1.ts\n");
}

void M3u8RewriteTest::parseErrors()
{
    QFETCH(QString, text);
    const HlsPlaylist p = HlsParser::parse(text, base);
    const auto *error = std::get_if<HlsParseError>(&p);
    QVERIFY(error);
    // Every error carries a non-empty message.
    QVERIFY(!error->message.isEmpty());
}

void M3u8RewriteTest::noSegments()
{
    // A header with no segments still parses as a media playlist. The rewriter, however, returns
    // no text for it.
    const QString text = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:10\n");
    const HlsPlaylist p = HlsParser::parse(text, base);
    QVERIFY(std::holds_alternative<HlsMediaPlaylist>(p));
    QVERIFY(!ParserM3u8::createM3u8Text(std::get<HlsMediaPlaylist>(p), text));
}

void M3u8RewriteTest::textHelpers()
{
    // getEndTrueUrl returns the text after the last '/', or the whole string when there is none.
    QCOMPARE(ParserM3u8::getEndTrueUrl(QStringLiteral("abc")), QStringLiteral("abc"));
    QCOMPARE(ParserM3u8::getEndTrueUrl(QStringLiteral("a/b/c.ts")), QStringLiteral("c.ts"));
    // getFrontTrueUrl keeps everything up to and including the last '/', and returns an empty
    // optional when there is no slash.
    QCOMPARE(ParserM3u8::getFrontTrueUrl(QStringLiteral("a/b/c.m3u8")).value_or(QString()), QStringLiteral("a/b/"));
    QVERIFY(!ParserM3u8::getFrontTrueUrl(QStringLiteral("abc")));
    // The header built from the target duration always sets media sequence 0 and has no trailing
    // newline.
    QCOMPARE(ParserM3u8::getM3u8StartText(QStringLiteral("10")),
             QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0"));
    // referencedUrls returns absolute addresses in file order, including the EXT-X-MAP init
    // section.
    const QStringList refs = HlsParser::referencedUrls(
        QStringLiteral("#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\nsub/a.ts\n"), base);
    QCOMPARE(refs, QStringList({folder + "init.mp4", folder + "sub/a.ts"}));
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(M3u8RewriteTest)
#include "m3u8_rewrite_test.moc"
