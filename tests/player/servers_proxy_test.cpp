/*
 * Tests the local ad-filtering proxy (LocalServe) and the M3U8 parser against a fake origin that
 * serves HLS files generated with ffmpeg into a temporary folder. initTestCase builds a six-second
 * main stream and a two-second ad stream. It also writes a spliced list that inserts the ad after
 * the third main segment, two master lists, a non-UTF-8 list and an empty list, then starts the
 * origin and one shared LocalServe. Each test asks the proxy for a filter address for an upstream,
 * fetches through it with get(), and checks status, headers and body; ffprobe durations confirm
 * that filtering shortens playback. All slots share m_origin and m_serve, so a slot that stops the
 * ad server starts it again before it returns.
 */
#include "base/toast.h"
#include "fake_http_server.h"
#include "player/local_serve.h"
#include "player/parser_m3u8.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// The parts of one HTTP reply that the tests check. status stays 0 when the reply carried no HTTP
// status line, for example after a connection error.
struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray contentRange;
};

// Media files of one folder, with byte ranges, as a plain web server gives them.
FakeHttpServer::Reply serveFile(const QString &root, const FakeHttpServer::Request &req)
{
    QFile f(root + req.path);
    // Any path containing ".." and any file that cannot be opened answer 404 with "not found". The
    // proxy rows expect that body to be forwarded.
    if (req.path.contains(QLatin1String("..")) || !f.open(QIODevice::ReadOnly))
        return FakeHttpServer::text("not found", 404);
    QByteArray body = f.readAll();
    FakeHttpServer::Reply r;
    r.body = body;
    // Only .m3u8 names get the playlist type. Every other served file is labelled MPEG-TS.
    r.contentType = req.path.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl" : "video/mp2t";
    r.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray range = req.header("Range");
    // "bytes=188-375" gives from 188 and to 375, so 188 bytes and "Content-Range: bytes
    // 188-375/<size>". An open end such as "bytes=188-" runs to the last byte.
    if (range.startsWith("bytes=")) {
        const QList<QByteArray> parts = range.mid(6).split('-');
        const qint64 from = parts.value(0).toLongLong();
        const qint64 to = parts.value(1).isEmpty() ? body.size() - 1 : parts.value(1).toLongLong();
        r.status = 206;
        r.body = body.mid(from, to - from + 1);
        r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(from) + "-" + QByteArray::number(to) + "/"
                                               + QByteArray::number(body.size())));
    }
    return r;
}

// Starts a process and polls until it exits, for at most two minutes. On time-out it kills the
// child and returns false. stdout is read only after exit, and on failure the last 2000 bytes of
// stderr are logged. Success needs a normal exit with code 0.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // The servers under test live on this thread: keep its loop running.
    if (!TestSupport::waitFor([&] { return p.state() == QProcess::NotRunning; }, 120000)) {
        // Reap the killed child before the QProcess goes out of scope.
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning() << program << p.readAllStandardError().right(2000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An upstream that sends bodies without a length, or cuts them short.
class RawUpstream : public QTcpServer
{
public:
    // 3 MiB of the repeating letters a–z, built once per server and compared byte for byte by the
    // test.
    QByteArray body;
    RawUpstream()
    {
        for (int i = 0; i < 3 * 1024 * 1024; ++i)
            body.append(char('a' + i % 26));
        // Each socket answers the first chunk it reads. A request line containing " /nolength"
        // gets 200 with Connection: close and no Content-Length, with the whole body written in
        // 100000-byte pieces. Any other path declares Content-Length 100000 but sends only 5000
        // bytes. Both cases then disconnect, so the end of the body is signalled only by the
        // close.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // Each accepted socket deletes itself once the peer is gone, and its lambdas use
                // the socket as context, so they die with it.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    if (request.contains(" /nolength")) {
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
                        for (qsizetype at = 0; at < body.size(); at += 100000)
                            s->write(body.mid(at, 100000));
                    } else {
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nContent-Length: 100000\r\n\r\n");
                        s->write(body.left(5000));
                    }
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// Variant paths are relative to /master/, so "../main/..." resolves to the main folder. master2
// offers the plain and the spliced list; master1 offers only the spliced one.
const QByteArray master2 = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n../main/index.m3u8\n"
                           "#EXT-X-STREAM-INF:BANDWIDTH=200000\n../main/spliced.m3u8\n";
const QByteArray master1 = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n../main/spliced.m3u8\n";
} // namespace

// Fixture state is built once in initTestCase and shared by every slot.
class ServersProxyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filterThroughPlayer();
    void proxyAnswers_data();
    void proxyAnswers();
    void segmentsStreamWithRange();
    void bodiesWithoutLengthAndCutShort();
    void masterWithVariantsPassesAndVariantIsRewritten();
    void restartKeepsAddressForm();
    void parserM3u8_data();
    void parserM3u8();

private:
    Answer get(const QString &url, const QByteArray &range = {});
    double probeDuration(const QString &url);

    QTemporaryDir m_dir;
    FakeHttpServer m_origin;
    // The shared proxy. It is created after the origin files exist and outlives every slot.
    std::unique_ptr<LocalServe> m_serve;
    QNetworkAccessManager m_client;
    // ffprobe duration of the unspliced main stream, used as the yardstick for filtered output.
    double m_mainDuration = 0;
};

// Sends a GET, with a raw Range header when one is given, and keeps the event loop running for up
// to 30 s until the reply finishes. fromEncoded keeps percent escapes already present in the
// address as they are, which the encoded-upstream row depends on. The values are copied out before
// deleteLater.
Answer ServersProxyTest::get(const QString &url, const QByteArray &range)
{
    QNetworkRequest req(QUrl::fromEncoded(url.toUtf8()));
    if (!range.isEmpty())
        req.setRawHeader("Range", range);
    QNetworkReply *reply = m_client.get(req);
    TestSupport::waitFor([&] { return reply->isFinished(); }, 30000);
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.contentType = reply->rawHeader("Content-Type");
    a.contentRange = reply->rawHeader("Content-Range");
    reply->deleteLater();
    return a;
}

double ServersProxyTest::probeDuration(const QString &url)
{
    QByteArray out;
    if (!run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of",
                                         "default=noprint_wrappers=1:nokey=1", url},
             &out))
        return -1;
    return out.trimmed().toDouble();
}

void ServersProxyTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString root = m_dir.path();
    QDir().mkpath(root + "/main");
    QDir().mkpath(root + "/ad");
    // Generates a test pattern at 96x64 and 10 fps, encoded as MPEG-2 with a keyframe every 10
    // frames. It is cut into 1-second VOD segments named prefix000.ts onwards, so 6 s gives
    // main000–main005 and 2 s gives ad000–ad001.
    auto makeStream = [&](const QString &source, int seconds, const QString &folder, const QString &prefix) {
        return run(QStringLiteral("ffmpeg"),
                   {"-v", "error", "-y", "-f", "lavfi", "-i", source + "=size=96x64:rate=10", "-t",
                    QString::number(seconds), "-c:v", "mpeg2video", "-g", "10", "-f", "hls", "-hls_time", "1",
                    "-hls_list_size", "0", "-hls_playlist_type", "vod", "-hls_segment_filename",
                    root + "/" + folder + "/" + prefix + "%03d.ts", root + "/" + folder + "/index.m3u8"});
    };
    QVERIFY(makeStream("testsrc", 6, "main", "main"));
    QVERIFY(makeStream("testsrc2", 2, "ad", "ad"));

    // Splice the advertisement, from its own folder, after the third main segment.
    QFile mainList(root + "/main/index.m3u8");
    QVERIFY(mainList.open(QIODevice::ReadOnly));
    QStringList out;
    int seen = 0;
    // Copies the main list line by line. Right after the third .ts line (main002.ts) it inserts
    // the two ad segments between discontinuity tags, so the spliced list plays about 2 s longer.
    for (const QString &line : QString::fromUtf8(mainList.readAll()).split('\n')) {
        out << line;
        if (line.endsWith(".ts") && ++seen == 3)
            out << "#EXT-X-DISCONTINUITY" << "#EXTINF:1.000000," << "../ad/ad000.ts" << "#EXTINF:1.000000,"
                << "../ad/ad001.ts" << "#EXT-X-DISCONTINUITY";
    }
    QFile spliced(root + "/main/spliced.m3u8");
    QVERIFY(spliced.open(QIODevice::WriteOnly));
    spliced.write(out.join('\n').toUtf8());
    spliced.close();
    QFile m2(root + "/master/two.m3u8");
    // The folder must exist before m2 is opened. The QFile object itself was only constructed
    // above.
    QDir().mkpath(root + "/master");
    QVERIFY(m2.open(QIODevice::WriteOnly));
    m2.write(master2);
    m2.close();
    QFile m1(root + "/master/one.m3u8");
    QVERIFY(m1.open(QIODevice::WriteOnly));
    m1.write(master1);
    m1.close();
    QFile latin(root + "/main/latin1.m3u8");
    QVERIFY(latin.open(QIODevice::WriteOnly));
    // The segment name bytes are not valid UTF-8, so a parser that needs UTF-8 text must reject
    // the list.
    latin.write("#EXTM3U\n#EXTINF:1,\n\xe9\xe9.ts\n");
    latin.close();
    // Leaves a zero-byte list for the empty-body parser row.
    QFile empty(root + "/main/empty.m3u8");
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    // /raw/ answers with the raw request target as text. The proxy row uses it to see exactly how
    // the upstream path reached the origin, and the parser row uses it as a body that is not a
    // playlist.
    m_origin.routePrefix("/raw/", [](const FakeHttpServer::Request &r) {
        return FakeHttpServer::text("target=" + r.target);
    });
    m_origin.routePrefix("/", [root](const FakeHttpServer::Request &r) { return serveFile(root, r); });
    QVERIFY(m_origin.listen());

    LocalServe::Options options;
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    options.adPort = 0;
    options.inputPort = 0;
    m_serve = std::make_unique<LocalServe>(options);

    // Measured through the running origin. Anything above 5.5 s confirms that all six one-second
    // segments were produced.
    m_mainDuration = probeDuration(m_origin.url("/main/index.m3u8"));
    QVERIFY(m_mainDuration > 5.5);
}

// Checks first that the spliced list is more than 1.5 s longer than main, so the ad is really
// there. The filtered address must point at loopback and carry the marker followed by the origin
// address. Playing it through ffprobe must land within 0.05 s of main, which shows that both ad
// segments were removed.
void ServersProxyTest::filterThroughPlayer()
{
    const double spliced = probeDuration(m_origin.url("/main/spliced.m3u8"));
    QVERIFY2(spliced > m_mainDuration + 1.5, "the fixture carries the advertisement");
    const auto url = m_serve->getFilterADUrl(m_origin.url("/main/spliced.m3u8"));
    QVERIFY(url);
    QVERIFY(url->startsWith(QStringLiteral("http://127.0.0.1:")));
    QVERIFY(url->contains(QStringLiteral("/vornaVideoApphttp://127.0.0.1:")));
    const double filtered = probeDuration(*url);
    QVERIFY2(qAbs(filtered - m_mainDuration) < 0.05, qPrintable(QStringLiteral("%1 vs %2").arg(filtered).arg(m_mainDuration)));
}

void ServersProxyTest::proxyAnswers_data()
{
    // In upstream and bodyContains, %O is replaced by the origin base address before use. An empty
    // contentType skips the header check, and an empty bodyContains matches any body.
    QTest::addColumn<QString>("upstream"); // %O is the origin
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("bodyContains");

    QTest::newRow("registered playlist is rewritten")
        << "%O/main/spliced.m3u8" << true << 200 << QByteArray("application/vnd.apple.mpegurl")
        << "%O/main/main003.ts";
    // With a query string, the proxy returns the upstream playlist unmodified, so the relative ad
    // path is still present.
    QTest::newRow("a query passes the upstream bytes unchanged")
        << "%O/main/spliced.m3u8?t=1" << true << 200 << QByteArray("application/vnd.apple.mpegurl")
        << "../ad/ad000.ts";
    QTest::newRow("unregistered upstream is refused") << "%O/main/index.m3u8" << false << 403 << QByteArray() << "";
    // Escaped ?, & and space in the upstream path must reach the origin still escaped.
    QTest::newRow("the upstream address is passed as encoded")
        << "%O/raw/a%3Fb%26c%20d.ts" << true << 200 << QByteArray() << "target=/raw/a%3Fb%26c%20d.ts";
    QTest::newRow("upstream 404 is forwarded") << "%O/missing.ts" << true << 404 << QByteArray() << "not found";
    QTest::newRow("upstream 404 playlist is forwarded")
        << "%O/missing.m3u8" << true << 404 << QByteArray() << "not found";
    QTest::newRow("other schemes are refused") << "file:///etc/hostname" << true << 403 << QByteArray() << "";
    // Port 1 on loopback has no listener, so the upstream connection is refused.
    QTest::newRow("refused connection gives 400") << "http://127.0.0.1:1/x.ts" << true << 400 << QByteArray() << "";
    QTest::newRow("a body that is not UTF-8 is an internal error")
        << "%O/main/latin1.m3u8" << true << 500 << QByteArray() << "";
}

void ServersProxyTest::proxyAnswers()
{
    QFETCH(QString, upstream);
    QFETCH(bool, registered);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, bodyContains);
    upstream.replace("%O", m_origin.baseUrl());
    bodyContains.replace("%O", m_origin.baseUrl());
    QString url;
    if (registered) {
        // An empty string stands for a refused registration, so the QVERIFY below fails instead of
        // dereferencing an empty optional.
        url = m_serve->getFilterADUrl(upstream).value_or(QString());
    } else {
        // The address is built by hand as server address + marker + upstream and is never
        // registered, so the proxy must refuse it with 403.
        QVERIFY(m_serve->startADFilterLocalServe());
        url = m_serve->adLocalServeUrl() + LocalServe::marker + upstream;
    }
    QVERIFY(!url.isEmpty());
    const Answer a = get(url);
    QCOMPARE(a.status, status);
    if (!contentType.isEmpty())
        QCOMPARE(a.contentType, contentType);
    QVERIFY2(a.body.contains(bodyContains.toUtf8()), a.body.left(400).constData());
    // A rewritten playlist without a query may contain neither the ad segment names nor any line
    // starting with "../". Kept segments become absolute origin addresses, as the first row
    // expects.
    if (status == 200 && !upstream.contains('?')) {
        QVERIFY(!a.body.contains("ad000"));
        QVERIFY(!a.body.contains("\n../"));
    }
}

void ServersProxyTest::segmentsStreamWithRange()
{
    // Uses a separate proxy so that no address registered by other slots is involved.
    LocalServe::Options options;
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    options.adPort = 0;
    LocalServe serve(options);
    // The distinct query makes this a fresh registration of the spliced list.
    const auto url = serve.getFilterADUrl(m_origin.url("/main/spliced.m3u8?range=1"));
    QVERIFY(url);
    // The segment is reached through the playlist the proxy served.
    const QString segment = serve.adLocalServeUrl() + LocalServe::marker + m_origin.url("/main/main001.ts");
    // Before the playlist has been served, the segment address is refused. After the proxy serves
    // the playlist (next line), the same segment is answered.
    QCOMPARE(get(segment).status, 403);
    QCOMPARE(get(*url).status, 200);
    QFile f(m_dir.path() + "/main/main001.ts");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    const Answer all = get(segment);
    QCOMPARE(all.status, 200);
    QCOMPARE(all.contentType, QByteArray("video/mp2t"));
    QCOMPARE(all.body, whole);
    // A 188-byte range must come back as 206 with the exact slice and the origin's Content-Range,
    // so range requests pass through the proxy.
    const Answer part = get(segment, "bytes=188-375");
    QCOMPARE(part.status, 206);
    QCOMPARE(part.body, whole.mid(188, 188));
    QCOMPARE(part.contentRange, "bytes 188-375/" + QByteArray::number(whole.size()));
}

void ServersProxyTest::bodiesWithoutLengthAndCutShort()
{
    RawUpstream upstream;
    QVERIFY(upstream.listen(QHostAddress::LocalHost, 0));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(upstream.serverPort());
    // A .ts upstream is registered directly, without any playlist.
    const auto whole = m_serve->getFilterADUrl(origin + "/nolength.ts");
    QVERIFY(whole);
    const Answer a = get(*whole);
    QCOMPARE(a.status, 200);
    // The upstream sends no length and ends by closing the connection, so the proxy must relay
    // everything it receives: 3 MiB, byte for byte.
    QCOMPARE(a.body.size(), upstream.body.size());
    QVERIFY(a.body == upstream.body);

    // A body cut short upstream must not arrive as a complete answer.
    const auto cut = m_serve->getFilterADUrl(origin + "/cut.ts");
    QVERIFY(cut);
    // Uses m_client directly because get() drops the network error. Only 5000 of the declared
    // 100000 bytes arrive, and that must surface as a reply error.
    QNetworkReply *reply = m_client.get(QNetworkRequest(QUrl::fromEncoded(cut->toUtf8())));
    QVERIFY(TestSupport::waitFor([&] { return reply->isFinished(); }, 20000));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    reply->deleteLater();

    // A client that goes away mid-body leaves the proxy serving.
    QNetworkReply *gone = m_client.get(QNetworkRequest(QUrl::fromEncoded(whole->toUtf8())));
    // Waits for the first bytes and then aborts. The full fetch that follows must still return the
    // whole body.
    QVERIFY(TestSupport::waitFor([&] { return gone->bytesAvailable() > 0 || gone->isFinished(); }, 20000));
    gone->abort();
    gone->deleteLater();
    QCOMPARE(get(*whole).body.size(), upstream.body.size());
}

void ServersProxyTest::masterWithVariantsPassesAndVariantIsRewritten()
{
    // Master lists with more than one variant are passed through byte for byte.
    const auto url = m_serve->getFilterADUrl(m_origin.url("/master/two.m3u8"));
    QVERIFY(url);
    const Answer master = get(*url);
    QCOMPARE(master.status, 200);
    QCOMPARE(master.body, master2);
    // A player resolves the variant against the proxy address.
    const QString variant = QUrl(*url).resolved(QUrl("../main/spliced.m3u8")).toString();
    const Answer media = get(variant);
    QCOMPARE(media.status, 200);
    QVERIFY(media.body.contains((m_origin.url("/main/main000.ts")).toUtf8()));
    QVERIFY(!media.body.contains("ad000"));
}

void ServersProxyTest::restartKeepsAddressForm()
{
    const auto a = m_serve->getFilterADUrl(m_origin.url("/main/index.m3u8"));
    const auto b = m_serve->getFilterADUrl(m_origin.url("/main/spliced.m3u8"));
    QVERIFY(a && b);
    // The part before the marker is the proxy's own address. Both registrations must share it,
    // meaning one running server.
    QCOMPARE(a->section(LocalServe::marker, 0, 0), b->section(LocalServe::marker, 0, 0));
    QCOMPARE(get(*a).status, 200);
    // After closing, the server must report that it is not running and give an empty address.
    // Starting it again must succeed, which leaves it running for the following slots.
    m_serve->closeADFilterLocalServe();
    QVERIFY(!m_serve->isAdRunning());
    QVERIFY(m_serve->adLocalServeUrl().isEmpty());
    QVERIFY(m_serve->startADFilterLocalServe());
}

void ServersProxyTest::parserM3u8_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isDownload");
    QTest::addColumn<bool>("hasPlaylist");
    QTest::addColumn<QString>("baseUri");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<bool>("toast");

    QTest::newRow("media") << "/main/index.m3u8" << false << true << "/main/index.m3u8" << false << false;
    // A master with one variant is followed, so baseUri becomes the variant's address.
    QTest::newRow("one variant is followed")
        << "/master/one.m3u8" << true << true << "/main/spliced.m3u8" << false << false;
    // Two variants yield no playlist. Only the download mode raises a toast.
    QTest::newRow("two variants, playing") << "/master/two.m3u8" << false << false << "" << false << false;
    QTest::newRow("two variants, downloading") << "/master/two.m3u8" << true << false << "" << false << true;
    // When downloading, a 404, an empty body and a non-playlist body each raise a toast but leave
    // failure empty.
    QTest::newRow("404, downloading") << "/missing.m3u8" << true << false << "" << false << true;
    QTest::newRow("empty body, downloading") << "/main/empty.m3u8" << true << false << "" << false << true;
    QTest::newRow("not a playlist, downloading") << "/raw/list.m3u8" << true << false << "" << false << true;
    // A non-UTF-8 body sets failure and raises no toast.
    QTest::newRow("not UTF-8") << "/main/latin1.m3u8" << false << false << "" << true << false;
}

void ServersProxyTest::parserM3u8()
{
    QFETCH(QString, path);
    QFETCH(bool, isDownload);
    QFETCH(bool, hasPlaylist);
    QFETCH(QString, baseUri);
    QFETCH(bool, failure);
    QFETCH(bool, toast);
    // The spy must exist before the call so that a toast emitted during parsing is counted.
    QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
    std::optional<ParserM3u8::Result> result;
    QObject context;
    // context scopes the callback; the result is stored in the optional and polled for up to 20 s.
    // text must be present exactly when playlist is present.
    ParserM3u8::parserM3u8(m_origin.url(path), Json::object(), isDownload, &context,
                           [&](const ParserM3u8::Result &r) { result = r; });
    QVERIFY(TestSupport::waitFor([&] { return result.has_value(); }, 20000));
    QCOMPARE(result->playlist.has_value(), hasPlaylist);
    QCOMPARE(result->text.has_value(), hasPlaylist);
    QCOMPARE(!result->failure.isEmpty(), failure);
    if (hasPlaylist) {
        QCOMPARE(result->playlist->baseUri, m_origin.url(baseUri));
        QVERIFY(!result->playlist->segments.isEmpty());
    }
    // A short wait so that a toast emitted after the callback is still counted.
    QTest::qWait(50);
    QCOMPARE(!toasts.isEmpty(), toast);
}

QTEST_GUILESS_MAIN(ServersProxyTest)
#include "servers_proxy_test.moc"
