/*
 * Runs a JavaScript engine worker on its own thread and matches its replies to callers. spawn
 * reads the core scripts, starts the thread and sends initialize. Each command gets an id, a
 * pending entry and, when enabled, a timeout. Each entry is completed exactly once by the reply,
 * its timeout or dispose, and completions are silently dropped when the caller's context has been
 * destroyed.
 */
#include "script/js_runtime_isolate.h"

#include "script/js_worker.h"
#include "script/script_log.h"

#include <QFile>
#include <QTimer>

namespace {
// An empty override list means the built-in core scripts are used.
QStringList &overridePaths()
{
    static QStringList paths;
    return paths;
}
// Defaults: a 10-second limit handed to each worker at spawn, and a 60000 ms reply timeout; zero
// or less disables the timeout.
double g_syncLimit = 10.0;
int g_replyTimeout = 60000;
} // namespace

JSRuntimeIsolate::JSRuntimeIsolate(bool debug, QObject *parent)
    : QObject(parent)
    , isDebug(debug)
{
}

JSRuntimeIsolate::~JSRuntimeIsolate()
{
    dispose();
}

QStringList JSRuntimeIsolate::defaultCoreScripts()
{
    // Files are read and handed over in this order.
    static const char *names[] = {"vornaUtils.js", "vornaCode.js", "cheerio.js", "CryptoJS.min.js",
                                  "JSEncrypt.min.js", "node-html-parser.js", "vorna3lib.js"};
    QStringList out;
    for (const char *n : names)
        out << QStringLiteral(":/jsbox/core/") + QLatin1String(n);
    return out;
}

void JSRuntimeIsolate::setCoreScriptsOverride(const QStringList &paths)
{
    overridePaths() = paths;
}

void JSRuntimeIsolate::setLimits(double syncSeconds, int replyTimeoutMs)
{
    // These take effect only for later work: the sync limit at the next spawn and the timeout at
    // the next command sent.
    g_syncLimit = syncSeconds;
    g_replyTimeout = replyTimeoutMs;
}

double JSRuntimeIsolate::syncLimitSeconds()
{
    return g_syncLimit;
}

int JSRuntimeIsolate::replyTimeoutMs()
{
    return g_replyTimeout;
}

void JSRuntimeIsolate::spawn(QObject *context, std::function<void(bool)> done)
{
    if (m_thread || m_disposed) {
        // Refused when already spawned or disposed. The answer comes on a later event-loop turn
        // and is dropped if the context dies first.
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    // all core files are read at once, before the worker starts
    const QStringList paths = overridePaths().isEmpty() ? defaultCoreScripts() : overridePaths();
    QStringList scripts;
    bool loaded = true;
    for (const QString &path : paths) {
        QFile f(path);
        // One unreadable file fails the whole start, and no thread is created.
        if (!f.open(QIODevice::ReadOnly)) {
            qCWarning(lcScript) << "core script missing:" << path;
            loaded = false;
            break;
        }
        scripts << QString::fromUtf8(f.readAll());
    }
    if (!loaded) {
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("vorna-js"));
    m_worker = new JsWorker(g_syncLimit);
    m_worker->moveToThread(m_thread);
    // Queued so onReply always runs on this object's thread.
    connect(m_worker, &JsWorker::replied, this, &JSRuntimeIsolate::onReply, Qt::QueuedConnection);
    if (isDebug)
        connect(m_worker, &JsWorker::debugMessage, this, &JSRuntimeIsolate::debugMessage, Qt::QueuedConnection);
    // The thread deletes itself once it finishes.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
    JsWorker *worker = m_worker;
    // Both calls are queued to the same worker, so setup runs before initialize.
    QMetaObject::invokeMethod(worker, [worker, scripts] { worker->setup(scripts); }, Qt::QueuedConnection);
    sendCommand(QStringLiteral("initialize"), QString(), context,
                [done](const Json &reply, const QString &failure) {
                    // A start succeeds only with no failure and a reply of boolean true.
                    done(failure.isEmpty() && reply.is_boolean() && reply.get<bool>());
                });
}

void JSRuntimeIsolate::evaluate(const QString &code, QObject *context, EvalDone done)
{
    sendCommand(QStringLiteral("evaluate"), code, context, [done](const Json &reply, const QString &failure) {
        if (!failure.isEmpty()) {
            JsEvalResultWrapper r;
            r.stringResult = failure;
            r.isError = true;
            done(r);
            return;
        }
        done(JsEvalResultWrapper::fromJson(reply));
    });
}

void JSRuntimeIsolate::sendCommand(const QString &command, const QString &code, QObject *context,
                                   std::function<void(const Json &, const QString &)> done)
{
    const quint64 id = m_nextId++;
    Pending p;
    p.context = context;
    p.hasContext = context != nullptr;
    p.done = std::move(done);
    if (m_disposed || !m_worker) {
        m_pending.insert(id, p);
        // Even when refused, the entry is stored and finished on a later turn, so done never runs
        // inside this call.
        QTimer::singleShot(0, this, [this, id] { finish(id, Json(), tr("运行环境已关闭")); });
        return;
    }
    if (g_replyTimeout > 0) {
        p.timer = new QTimer(this);
        p.timer->setSingleShot(true);
        // After a timeout the entry is gone, so a late reply with this id is ignored.
        connect(p.timer, &QTimer::timeout, this, [this, id] { finish(id, Json(), tr("等待脚本应答超时")); });
        p.timer->start(g_replyTimeout);
    }
    m_pending.insert(id, p);
    JsWorker *worker = m_worker;
    const bool debug = isDebug;
    if (command == QLatin1String("initialize"))
        QMetaObject::invokeMethod(worker, [worker, id, debug] { worker->initialize(id, debug); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(worker, [worker, id, code, debug] { worker->evaluate(id, code, debug); },
                                  Qt::QueuedConnection);
}

void JSRuntimeIsolate::onReply(quint64 id, const QByteArray &json)
{
    auto parsed = parseJson(json);
    // An unparseable reply is passed on as an empty Json with no failure text.
    finish(id, parsed ? *parsed : Json(), QString());
}

void JSRuntimeIsolate::finish(quint64 id, const Json &reply, const QString &failure)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    // The entry is copied and erased before done runs, so a callback that sends commands or
    // disposes cannot touch it.
    Pending p = it.value();
    m_pending.erase(it);
    if (p.timer)
        p.timer->deleteLater();
    if (p.hasContext && !p.context)
        return; // the caller is gone
    p.done(reply, failure);
}

void JSRuntimeIsolate::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_worker) {
        // Disconnected first, so no reply arrives after this point.
        disconnect(m_worker, nullptr, this, nullptr);
        m_worker->requestStop();
        JsWorker *worker = m_worker;
        QThread *thread = m_thread;
        // the engine is torn down on its own thread
        QMetaObject::invokeMethod(worker, [worker, thread] {
            delete worker;
            thread->quit();
        }, Qt::QueuedConnection);
        // a script caught in a loop ends at the time limit; the thread then ends by itself
        thread->wait(2000);
        m_worker = nullptr;
        m_thread = nullptr;
    }
    const auto ids = m_pending.keys();
    // Every remaining caller is answered here with the closed-runtime failure.
    for (quint64 id : ids)
        finish(id, Json(), tr("运行环境已关闭"));
}
