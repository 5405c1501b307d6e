// Start-up of the real application against a local catalogue site: the time from
// process start to the first frame that shows the first page of videos, and the
// resident memory then; beside it the same for `mpv --idle --force-window`.
// Run under an X display: scripts/test-env.sh build/bench/startup_bench [runs]
#include "screens_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

// Reads the VmRSS line of /proc/<pid>/status, which is in kB. "VmRSS:   123456 kB" gives mid(6),
// trimmed, then the first word, 123456. Returns -1 when the file or the line is missing, for
// example after the process has ended.
static qint64 rssKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Returns -1 for an empty list, and that value is printed as is.
static double median(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    // For an even count it takes the mean of the two middle values. For example, 30,10,20,40 sorts
    // to 10,20,30,40 and gives (20+30)/2 = 25.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Checks pred first, then processes events for up to 5 ms between checks. Returns false once more
// than ms milliseconds have passed without pred holding.
static bool spinUntil(const std::function<bool()> &pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the application in a fresh seeded home with the fake source. The first-page time is the
// timestamp from the application's own probe line, so *ms is -1 when that line never appears.
static bool runVorna(FakeSource &fake, double *ms, double *rss)
{
    ScreensHome home;
    if (!home.seed(fake.api(), QStringLiteral(VORNA_VERSION)))
        return false;
    QProcess app;
    app.setProcessEnvironment(home.environment());
    app.start(QStringLiteral(VORNA_BINARY), {});
    if (!app.waitForStarted())
        return false;
    const QString first = FakeSource::videoName(QString(), 1, 0);
    qint64 shownAt = -1;
    // Stops when a probe line lists the first video's name, or when the application exits. The
    // shownAt < 0 check keeps the first match.
    spinUntil([&] {
        while (app.canReadLine()) {
            qint64 t = 0;
            QStringList texts;
            if (parseProbeLine(app.readLine().trimmed(), &t, &texts) && texts.contains(first) && shownAt < 0)
                shownAt = t;
        }
        return shownAt >= 0 || app.state() == QProcess::NotRunning;
    }, 60000);
    *ms = double(shownAt);
    *rss = double(rssKiB(app.processId())) / 1024.0;
    // A polite stop, then 5 s of grace before it is killed.
    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
    return shownAt >= 0;
}

// Measured on the bench's own clock, from just before start until xdotool finds a visible window
// owned by mpv's pid.
static bool runMpv(double *ms, double *rss)
{
    QProcess mpv;
    QElapsedTimer t;
    t.start();
    mpv.start(QStringLiteral("mpv"), {QStringLiteral("--idle"), QStringLiteral("--force-window"),
                                      QStringLiteral("--no-config"), QStringLiteral("--geometry=800x600")});
    if (!mpv.waitForStarted())
        return false;
    // its window is on screen once xdotool finds it visible
    const QString pid = QString::number(mpv.processId());
    // Each poll starts xdotool again. Non-empty output means at least one window id was found.
    bool found = spinUntil([&] {
        QProcess x;
        x.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), pid});
        x.waitForFinished(2000);
        return !x.readAllStandardOutput().trimmed().isEmpty();
    }, 30000);
    *ms = double(t.elapsed());
    *rss = double(rssKiB(mpv.processId())) / 1024.0;
    mpv.terminate();
    if (!mpv.waitForFinished(5000))
        mpv.kill();
    return found;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // 5 runs by default. A non-numeric argument gives 0 runs, which makes both medians -1 and the
    // exit code 1.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    FakeSource fake;
    // The fake site serves two categories with 20 videos per page.
    fake.classes = {{"1", "动作片"}, {"2", "喜剧片"}};
    fake.perPage = 20;
    QList<double> vMs, vRss, mMs, mRss;
    for (int i = 0; i < runs; ++i) {
        double ms = 0, rss = 0;
        // Each round runs the application once and then mpv once. A failed run is left out of its
        // medians, and only the application's failures are reported.
        if (runVorna(fake, &ms, &rss)) {
            vMs.append(ms);
            vRss.append(rss);
        } else {
            fprintf(stderr, "vorna run %d did not show the first page\n", i + 1);
        }
        if (runMpv(&ms, &rss)) {
            mMs.append(ms);
            mRss.append(rss);
        }
    }
    printf("vorna: first page of videos shown after %.0f ms (median of %lld), resident %.1f MiB\n", median(vMs),
           static_cast<long long>(vMs.size()), median(vRss));
    printf("mpv --idle --force-window: window shown after %.0f ms (median of %lld), resident %.1f MiB\n",
           median(mMs), static_cast<long long>(mMs.size()), median(mRss));
    // Exits with 1 only when no application run showed the first page.
    return vMs.isEmpty() ? 1 : 0;
}
