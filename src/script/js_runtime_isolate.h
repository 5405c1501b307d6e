#pragma once
#include "base/json.h"
#include "script/js_runtime_types.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <functional>

class JsWorker;
class QTimer;

// The user-interface side of one JavaScript worker: starts it, sends it commands
// and routes each reply to the caller that is waiting for it.
class JSRuntimeIsolate : public QObject
{
    Q_OBJECT
public:
    using EvalDone = std::function<void(const JsEvalResultWrapper &)>;

    explicit JSRuntimeIsolate(bool isDebug, QObject *parent = nullptr);
    ~JSRuntimeIsolate() override;

    const bool isDebug;

    // Starts the worker, runs the core files and answers whether all of them ran.
    void spawn(QObject *context, std::function<void(bool)> done);
    // Runs one piece of code; a reply that does not come in time, or a runtime
    // disposed meanwhile, answers an error result.
    void evaluate(const QString &code, QObject *context, EvalDone done);
    // Stops the worker at once; pending calls are answered with an error.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // The core files in load order, as resource paths.
    static QStringList defaultCoreScripts();
    // Tests and tools may load other files (empty: the default ones).
    static void setCoreScriptsOverride(const QStringList &paths);
    // CPU seconds a synchronous run may take; milliseconds to wait for a reply.
    static void setLimits(double syncSeconds, int replyTimeoutMs);
    static double syncLimitSeconds();
    static int replyTimeoutMs();

Q_SIGNALS:
    void debugMessage(const QString &text, int type, bool ok);

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const Json &reply, const QString &failure)> done;
        QTimer *timer = nullptr;
    };
    void sendCommand(const QString &command, const QString &code, QObject *context,
                     std::function<void(const Json &reply, const QString &failure)> done);
    void onReply(quint64 id, const QByteArray &json);
    void finish(quint64 id, const Json &reply, const QString &failure);

    QThread *m_thread = nullptr;
    JsWorker *m_worker = nullptr;
    bool m_disposed = false;
    quint64 m_nextId = 1;
    QHash<quint64, Pending> m_pending;
};
