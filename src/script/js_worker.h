#pragma once
#include "base/json.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

typedef const struct OpaqueJSContextGroup *JSContextGroupRef;
typedef struct OpaqueJSContext *JSGlobalContextRef;
typedef const struct OpaqueJSContext *JSContextRef;
typedef const struct OpaqueJSValue *JSValueRef;
typedef struct OpaqueJSValue *JSObjectRef;

// The worker side of a JavaScript runtime: one JavaScriptCore engine, its host
// function `sendMessage(channel, json)` and the channels "req" and "debugLog".
// Lives on its own thread; every method but requestStop() runs there. Answers
// leave through `replied` (JSON text), debug lines through `debugMessage`.
class JsWorker : public QObject
{
    Q_OBJECT
public:
    // syncLimitSeconds: CPU time one synchronous run may take before it is stopped.
    explicit JsWorker(double syncLimitSeconds);
    ~JsWorker() override;

    void setup(const QStringList &scripts);
    void initialize(quint64 replyId, bool isDebug);
    void evaluate(quint64 replyId, const QString &code, bool isDebug);
    // Any thread: refuses further work; a running script ends at the time limit.
    void requestStop() { m_stop = true; }

Q_SIGNALS:
    void replied(quint64 replyId, const QByteArray &json);
    void debugMessage(const QString &text, int type, bool ok);

private:
    struct PendingRequest
    {
        JSObjectRef resolve = nullptr;
        JSObjectRef reject = nullptr;
    };

    static bool shouldTerminate(JSContextRef ctx, void *self);
    static JSValueRef hostSendMessage(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                      size_t argc, const JSValueRef argv[], JSValueRef *exception);
    static JSValueRef hostSettle(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject, size_t argc,
                                 const JSValueRef argv[], JSValueRef *exception);

    QString valueText(JSValueRef value) const;
    QString exceptionText(JSValueRef exception) const;
    QString jsonText(JSValueRef value) const;
    bool isPromise(JSValueRef value) const;
    JSValueRef jsonValue(const Json &value) const;
    void reply(quint64 replyId, const Json &value) { Q_EMIT replied(replyId, QByteArray::fromStdString(value.dump())); }

    JSValueRef sendMessage(const QString &channel, JSValueRef message, JSValueRef *exception);
    void channelReq(const Json &message, PendingRequest pending);
    void settle(quint64 promiseId, bool fulfilled, JSValueRef value);
    void finishRequest(quint64 requestId, bool fulfilled, const Json &value);

    double m_syncLimit;
    std::atomic<bool> m_stop{false};
    QStringList m_scripts;
    JSContextGroupRef m_group = nullptr;
    JSGlobalContextRef m_ctx = nullptr;
    JSObjectRef m_settleHelper = nullptr;
    JSObjectRef m_settleFunction = nullptr;
    JSObjectRef m_errorConstructor = nullptr;
    bool m_channelsRegistered = false;
    bool m_channelDebug = false;
    quint64 m_nextPromise = 1;
    QHash<quint64, quint64> m_promiseReplies; // promise id -> reply id
    quint64 m_nextRequest = 1;
    QHash<quint64, PendingRequest> m_requests;
};
