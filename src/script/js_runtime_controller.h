#pragma once
#include "base/f_getx_controller.h"
#include "base/json.h"
#include "script/js_runtime_types.h"
#include "storage/video_host_source.h"

#include <QHash>
#include <QObject>
#include <functional>

class JSRuntimeIsolate;

// One JavaScript runtime on a worker of its own. The shared runtime of the
// script sources is registered without a tag; the debug page has its own.
class JSRuntimeController : public FGetxController
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    // The answer of one call: the script's map, or {"data": "", "error": text}.
    using Answer = std::function<void(const Json &map)>;

    explicit JSRuntimeController(bool isDebug = false, QObject *parent = nullptr);
    ~JSRuntimeController() override;

    const bool isDebug;
    JSRuntimeIsolate *runtimeIsolate() const { return m_isolate; }
    int state() const { return m_state; }

    void onInit() override;
    void onClose() override;

    // Runs one call text for one source. Never fails: every failure is an error map.
    // `done` runs on this thread while `context` lives.
    void evalWebApiJSCode(const QString &code, const VideoHostSourceRealm &source, QObject *context, Answer done);

    static Json errorMap(const QString &error);
    // Whether `name` can stand as a global object's name in the call texts.
    static bool isIdentifier(const QString &name);
    // The code without the stretches between pairs of "// ignore" markers.
    static QString stripIgnored(const QString &code);

Q_SIGNALS:
    void stateChanged();

private:
    void _launchJS();
    void _checkRuntimeState(QObject *context, std::function<void(bool)> next);
    void _isRunClassCode(const VideoHostSourceRealm &source, QObject *context, std::function<void(bool)> done);
    // onFailure may take over a failed load (answering true)
    void _loadCode(const VideoHostSourceRealm &source, const QString &assignment, QObject *context,
                   std::function<void(bool)> done, std::function<bool(const QString &)> onFailure = {});
    void _reloadCode(const VideoHostSourceRealm &source, const QString &assignment, QObject *context,
                     std::function<void(bool)> done);
    void _createIsolate();
    void _restartRuntime();
    void debugLine(const QString &text, JsDebugType::Value type, bool ok);
    void setState(int state);

    JSRuntimeIsolate *m_isolate = nullptr;
    int m_state = JSRuntimeState::launching;
    QList<std::function<void()>> m_waiting;
    // instance -> digest of the code loaded for it
    QHash<QString, QByteArray> m_loadedCode;
};
