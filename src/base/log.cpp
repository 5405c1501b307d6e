/*
 * Routes Qt messages: lines of the project's vorna categories go to a replaceable sink and to
 * stderr, and all other lines go to the handler installed before. The sink sits behind a mutex,
 * and a per-thread flag stops a sink from re-entering itself.
 */
#include "base/log.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <mutex>

Q_LOGGING_CATEGORY(lcBase, "vorna.base")
Q_LOGGING_CATEGORY(lcApp, "vorna.app")

namespace VornaLog {
namespace {
Sink &sinkRef()
{
    static Sink s;
    return s;
}
std::mutex &sinkMutex()
{
    static std::mutex m;
    return m;
}
thread_local bool tlInSink = false;
QtMessageHandler previousHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // A null category counts as foreign.
    if (!isOwnCategory(ctx.category)) {
        if (previousHandler)
            previousHandler(type, ctx, msg);
        else
            fprintf(stderr, "%s\n", qPrintable(msg));
        return;
    }
    write(QStringLiteral("拦截print"), msg);
    const QByteArray line = QByteArrayLiteral("Interceptor: ") + msg.toUtf8() + '\n';
    fwrite(line.constData(), 1, size_t(line.size()), stderr);
    fflush(stderr);
}
} // namespace

bool isOwnCategory(const char *category)
{
    return category && std::strncmp(category, "vorna", 5) == 0;
}

void setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    sinkRef() = std::move(sink);
}

void write(const QString &tag, const QString &text)
{
    if (tlInSink)
        return; // a sink that logs would recurse forever
    // The sink is copied under the lock and called outside it, so a slow sink never holds the lock
    // and a sink that calls setSink cannot deadlock.
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = sinkRef();
    }
    if (!sink)
        return;
    tlInSink = true;
    sink(tag, text);
    tlInSink = false;
}

void installMessageHandler()
{
    previousHandler = qInstallMessageHandler(handler);
}

QString stackTrace()
{
    void *frames[64];
    // At most 64 frames are taken. Frame 0 is stackTrace itself and is skipped, so numbering
    // starts at the caller as #0.
    const int n = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, n);
    QString out;
    for (int i = 1; i < n && symbols; ++i)
        out += QStringLiteral("#%1 %2\n").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    // backtrace_symbols allocates a single block, so one free releases it; a null result leaves
    // the output empty.
    free(symbols);
    return out;
}
} // namespace VornaLog
