// Times one script call round trip (user-interface thread -> worker -> engine ->
// back) and 1,000 calls in a row, beside the same adapter run by node.
#include "base/controller_registry.h"
#include "script/js_runtime_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {
// Sorts a copy and takes the upper middle for even sizes. For example, 4,1,3,2 sorts to 1,2,3,4
// and gives v[2] = 3. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Calls bench.ping with page set to i. once() accepts the answer only when its data equals that
// same i.
QString callText(int i)
{
    return QStringLiteral("            bench.ping({\"url\":\"\",\"page\":%1,\"searchWord\":\"\"});\n            ").arg(i);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Number of timed calls, at least 1. A non-numeric argument gives atoi 0 and so 1 call.
    const int calls = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QString nodeScript = QStringLiteral(VORNA_BENCH_NODE_SCRIPT);
    // The adapter script sits next to the node script, so both runtimes run the same file.
    QFile adapterFile(QFileInfo(nodeScript).dir().filePath(QStringLiteral("script_bench_adapter.js")));
    if (!adapterFile.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "adapter file missing\n");
        return 1;
    }
    VideoHostSourceRealm source(QStringLiteral("js://bench"), QStringLiteral("bench"));
    source.instance = QStringLiteral("bench");
    source.code = QString::fromUtf8(adapterFile.readAll());

    QObject ctx;
    // Takes the runtime controller from the registry, or creates it there with the argument false.
    auto *rt = getOrPutController<JSRuntimeController>([] { return new JSRuntimeController(false); });
    QElapsedTimer startup;
    startup.start();
    // Sends one call and blocks in a nested event loop until the reply callback quits it. ok holds
    // only for an object whose data equals i.
    auto once = [&](int i) {
        QEventLoop loop;
        bool ok = false;
        rt->evalWebApiJSCode(callText(i), source, &ctx, [&](const Json &m) {
            ok = m.is_object() && m.value("data", Json()) == Json(i);
            loop.quit();
        });
        loop.exec();
        return ok;
    };
    // This first call is timed by startup, so the runtime's start-up is counted with it.
    if (!once(0)) {
        fprintf(stderr, "the runtime did not answer\n");
        return 1;
    }
    const double startMs = startup.nsecsElapsed() / 1e6;
    // 200 untimed warm-up calls; their results are not checked.
    for (int i = 0; i < 200; ++i)
        once(i);

    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer t;
        t.start();
        if (!once(i)) {
            fprintf(stderr, "wrong answer at call %d\n", i);
            return 1;
        }
        // Nanoseconds divided by 1000 give microseconds per call.
        times.push_back(t.nsecsElapsed() / 1000.0);
    }
    const double totalMs = total.nsecsElapsed() / 1e6;
    printf("start-up with core files and first call: %.1f ms\n", startMs);
    printf("vorna runtime: %d calls in a row in %.1f ms, median %.1f us per call\n", calls, totalMs, median(times));

    QProcess node;
    node.start(QStringLiteral("node"), {nodeScript, QString::number(calls)});
    // node has 60 s and must exit with 0. Its output is one JSON object; totalMs and medianUs
    // default to 0 when absent.
    if (node.waitForFinished(60000) && node.exitCode() == 0) {
        const auto out = parseJson(node.readAllStandardOutput().trimmed().toStdString());
        if (out && out->is_object())
            printf("node, same adapter in one process: %d calls in %.1f ms, median %.1f us per call\n", calls,
                   out->value("totalMs", 0.0), out->value("medianUs", 0.0));
    } else {
        printf("node not available: %s\n", qPrintable(node.errorString()));
    }
    // Clears the registered controllers before exit.
    ControllerRegistry::instance()->clear();
    return 0;
}
