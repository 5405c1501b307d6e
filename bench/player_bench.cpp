// Plays one file through the application's video surface (the framebuffer item
// over the engine's render context) in a window of the given size, then prints
// the dropped frames and the CPU time of the whole process.
#include "player/media_kit_player_adapter.h"
#include "player/mpv_player.h"
#include "player/player_config.h"
#include "player/player_environment.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <sys/resource.h>

#include "vorna_qml_plugins.h"

namespace {
// A player environment that stores nothing. Every query gets a fixed, empty or absent answer, so
// playback depends only on the command line. Log lines and toasts go to stderr.
class BenchEnvironment : public PlayerEnvironment
{
public:
    // Set from --hwdec before the environment is installed, and passed as the third field of
    // PlayerOptions.
    bool hw = true;
    PlayerOptions playerOptions() override { return PlayerOptions{10, false, hw}; }
    void setFastForwardTime(int) override {}
    std::optional<int> savedSeconds(const QString &) override { return std::nullopt; }
    void saveSeconds(const QString &, int) override {}
    QList<QList<int>> sections(const QString &) override { return {}; }
    bool isFilterAd() override { return false; }
    QString filterAdUrl(const QString &) override { return {}; }
    void addLog(const QString &tag, const QString &text) override { fprintf(stderr, "%s: %s\n", qPrintable(tag), qPrintable(text)); }
    void showToast(const QString &text, std::optional<double>, bool) override { fprintf(stderr, "toast: %s\n", qPrintable(text)); }
};

// User plus system CPU time of the whole process, in seconds. For example, 2 s 500000 us of user
// time and 0 s 250000 us of system time give 2.75.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // The graphics API has to be chosen before the application object exists, because the video
    // surface renders through OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // libmpv needs the C numeric locale. It is set after the application object, in the same order
    // as AppStartup::afterApplication.
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser cli;
    cli.addPositionalArgument(QStringLiteral("file"), QStringLiteral("media file"));
    cli.addOption({QStringLiteral("hwdec"), QStringLiteral("hardware decoding: yes or no"), QStringLiteral("mode"), QStringLiteral("yes")});
    cli.addOption({QStringLiteral("size"), QStringLiteral("window size WxH"), QStringLiteral("size"), QStringLiteral("1920x1080")});
    cli.addHelpOption();
    cli.process(app);
    // With no file given, showHelp prints the usage and exits with code 2.
    if (cli.positionalArguments().isEmpty())
        cli.showHelp(2);

    BenchEnvironment env;
    // Any value other than exactly "no" keeps hardware decoding on.
    env.hw = cli.value(QStringLiteral("hwdec")) != QLatin1String("no");
    // Installed by address. env lives in main's frame, which lasts until the event loop returns.
    PlayerEnvironment::install(&env);
    PlayerConfig config;
    MediaKitPlayerAdapter adapter(config.videoController());

    // "1920x1080" splits into "1920" and "1080". A missing or non-numeric part becomes 0 through
    // value() and toInt().
    const QStringList wh = cli.value(QStringLiteral("size")).split(QLatin1Char('x'));
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The root QML item receives the adapter as a plain QObject and the type "float" before it is
    // created.
    view.setInitialProperties({{QStringLiteral("adapter"), QVariant::fromValue(static_cast<QObject *>(&adapter))},
                               {QStringLiteral("type"), QStringLiteral("float")}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(wh.value(0).toInt(), wh.value(1).toInt());
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerAdapterView.qml")));
    // A QML load or compile error leaves the status at something other than Ready, and the bench
    // exits with 1.
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();

    PlayUrlModel model;
    model.localPath = cli.positionalArguments().constFirst();
    adapter.play(model);

    // Both clocks start after play is requested, so window setup is excluded and the opening of
    // the file is included.
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = cpuSeconds();
    // Reads the player's frame counters and current decoder, prints one line, then releases the
    // adapter and quits.
    auto finish = [&] {
        MpvPlayer *p = config.player();
        printf("surface  wall %.1f s  cpu %.1f s  dropped(vo) %lld  dropped(decoder) %lld  delayed %lld  hwdec %s\n",
               wall.elapsed() / 1000.0, cpuSeconds() - cpuStart, p->propertyInt(QStringLiteral("frame-drop-count")),
               p->propertyInt(QStringLiteral("decoder-frame-drop-count")),
               p->propertyInt(QStringLiteral("vo-delayed-frame-count")),
               qPrintable(p->propertyString(QStringLiteral("hwdec-current"))));
        fflush(stdout);
        adapter.release();
        QCoreApplication::quit();
    };
    // Only a completed stream (done true) ends the run early.
    QObject::connect(&adapter, &MediaKitPlayerAdapter::completedStream, &app, [&](bool done) { if (done) finish(); });
    // The 120000 ms timeout stops the run after two minutes and prints the numbers at that point.
    QTimer::singleShot(120000, &app, finish);
    return QGuiApplication::exec();
}
