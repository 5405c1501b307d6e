/*
 * Runs script-source calls on a JavaScript runtime. onInit creates the isolate and starts it, and
 * until the start ends every call waits in m_waiting. For each call it checks the instance name,
 * makes sure that source's code is loaded and its webSite assigned, then evaluates the call text
 * and requires a JSON object back. m_loadedCode stores a digest per instance, so changed code is
 * loaded again. If reloading fails on a duplicate declaration, the whole runtime is restarted.
 */
#include "script/js_runtime_controller.h"

#include "base/toast.h"
#include "base/tools.h"
#include "script/js_debug_log.h"
#include "script/js_runtime_isolate.h"
#include "script/script_log.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRegularExpression>

namespace {
QByteArray digest(const QString &code)
{
    // SHA-256 of the UTF-8 text, used only to tell whether a source's code changed.
    return QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256);
}

// `instance.webSite = "<text>" `, the text as a JavaScript string literal
QString assignmentText(const VideoHostSourceRealm &source)
{
    // Dumping a JSON string yields a quoted, escaped literal that JavaScript also reads; e.g.
    // instance site and webSite a"b give site.webSite = "a\"b" .
    const std::string literal = Json(toStd(source.webSite)).dump(-1, ' ', true);
    return source.instance + QStringLiteral(".webSite = ") + fromStd(literal) + QLatin1Char(' ');
}
} // namespace

JSRuntimeController::JSRuntimeController(bool debug, QObject *parent)
    : FGetxController(parent)
    , isDebug(debug)
{
}

JSRuntimeController::~JSRuntimeController()
{
    // dispose returns early when already called, so a prior onClose makes this harmless.
    if (m_isolate)
        m_isolate->dispose();
}

Json JSRuntimeController::errorMap(const QString &error)
{
    return Json{{"data", ""}, {"error", toStd(error)}};
}

bool JSRuntimeController::isIdentifier(const QString &name)
{
    // Static, so it is compiled once. Example: "$x1" passes, while "1x" fails the pattern and
    // "class" is reserved.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    static const QStringList reserved = {
        QStringLiteral("break"), QStringLiteral("case"), QStringLiteral("catch"), QStringLiteral("class"),
        QStringLiteral("const"), QStringLiteral("continue"), QStringLiteral("debugger"), QStringLiteral("default"),
        QStringLiteral("delete"), QStringLiteral("do"), QStringLiteral("else"), QStringLiteral("enum"),
        QStringLiteral("export"), QStringLiteral("extends"), QStringLiteral("false"), QStringLiteral("finally"),
        QStringLiteral("for"), QStringLiteral("function"), QStringLiteral("if"), QStringLiteral("import"),
        QStringLiteral("in"), QStringLiteral("instanceof"), QStringLiteral("new"), QStringLiteral("null"),
        QStringLiteral("return"), QStringLiteral("super"), QStringLiteral("switch"), QStringLiteral("this"),
        QStringLiteral("throw"), QStringLiteral("true"), QStringLiteral("try"), QStringLiteral("typeof"),
        QStringLiteral("var"), QStringLiteral("void"), QStringLiteral("while"), QStringLiteral("with"),
        QStringLiteral("yield"), QStringLiteral("let"), QStringLiteral("static"), QStringLiteral("await"),
        QStringLiteral("implements"), QStringLiteral("interface"), QStringLiteral("package"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public")};
    return re.match(name).hasMatch() && !reserved.contains(name);
}

QString JSRuntimeController::stripIgnored(const QString &code)
{
    // The lazy match removes each marker pair on its own: "a // ignore b // ignore c // ignore d
    // // ignore e" leaves "a  c  e". A marker without a partner stays.
    static const QRegularExpression re(QStringLiteral("// ignore[\\s\\S]*?// ignore"));
    QString out = code;
    out.remove(re);
    return out;
}

void JSRuntimeController::onInit()
{
    FGetxController::onInit();
    // The isolate must exist before _launchJS, which calls spawn on it.
    _createIsolate();
    _launchJS();
}

void JSRuntimeController::_createIsolate()
{
    m_isolate = new JSRuntimeIsolate(isDebug, this);
    if (isDebug) {
        connect(m_isolate, &JSRuntimeIsolate::debugMessage, this, [](const QString &text, int type, bool) {
            // The runtime's own debug lines are always logged as ok, whatever the third argument
            // says.
            JsDebugLog::instance()->addLog(text, JsDebugType::Value(type), true);
        });
    }
}

void JSRuntimeController::onClose()
{
    if (m_isolate)
        m_isolate->dispose();
    FGetxController::onClose();
}

void JSRuntimeController::setState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    // The list is emptied before any waiter runs, so a waiter that queues new waiters or changes
    // the state again cannot disturb this loop.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &w : waiting)
        w();
}

void JSRuntimeController::debugLine(const QString &text, JsDebugType::Value type, bool ok)
{
    if (isDebug)
        JsDebugLog::instance()->addLog(text, type, ok);
}

void JSRuntimeController::_launchJS()
{
    m_isolate->spawn(this, [this](bool ok) {
        if (ok) {
            debugLine(tr("运行时启动成功～"), JsDebugType::ready, true);
            setState(JSRuntimeState::success);
        } else if (m_isolate->isDisposed()) {
            setState(JSRuntimeState::error); // closed while starting: nothing to tell
        } else {
            debugLine(tr("运行时启动失败～"), JsDebugType::ready, false);
            Toast::showToast(tr("运行时启动失败～"));
            qCWarning(lcScript) << "the JavaScript runtime failed to start";
            setState(JSRuntimeState::error);
        }
    });
}

void JSRuntimeController::_checkRuntimeState(QObject *context, std::function<void(bool)> next)
{
    // Once the start has ended, the answer comes at once: true unless the state is error.
    if (m_state != JSRuntimeState::launching) {
        next(m_state != JSRuntimeState::error);
        return;
    }
    // answered as soon as the start has finished
    QPointer<QObject> ctx(context);
    const bool hasContext = context != nullptr;
    m_waiting.append([this, ctx, hasContext, next] {
        // A waiter with a context that has since been destroyed is dropped; one queued without a
        // context always runs.
        if (hasContext && !ctx)
            return;
        next(m_state != JSRuntimeState::error);
    });
}

void JSRuntimeController::evalWebApiJSCode(const QString &code, const VideoHostSourceRealm &source, QObject *context,
                                           Answer done)
{
    _checkRuntimeState(context, [this, code, source, context, done](bool started) {
        if (!started) {
            done(errorMap(tr("运行环境启动失败～")));
            return;
        }
        // The instance name is pasted into code text, so anything but a plain identifier is
        // refused before any evaluation.
        if (!isIdentifier(source.instance)) {
            done(errorMap(tr("脚本源的 instance 不是合法的 JavaScript 名称：") + source.instance));
            return;
        }
        _isRunClassCode(source, context, [this, code, source, context, done](bool ok) {
            if (!ok) {
                done(errorMap(source.name + QStringLiteral(" code ") + tr("执行失败") + QStringLiteral("～")));
                return;
            }
            m_isolate->evaluate(code, context, [done](const JsEvalResultWrapper &r) {
                if (r.isError) {
                    done(errorMap(tr("执行脚本错误") + QLatin1Char(' ') + r.stringResult));
                    return;
                }
                const Json decoded = safeJsonDecodeText(toStd(r.stringResult));
                // Arrays, strings and undecodable text all become error maps that quote at most
                // 200 characters of the reply.
                if (!decoded.is_object()) {
                    done(errorMap(tr("脚本的应答不是对象：") + r.stringResult.left(200)));
                    return;
                }
                done(decoded);
            });
        });
    });
}

void JSRuntimeController::_isRunClassCode(const VideoHostSourceRealm &source, QObject *context,
                                          std::function<void(bool)> done)
{
    const QString assignment = assignmentText(source);
    // code that changed since it was loaded is loaded again before the call
    auto loaded = m_loadedCode.constFind(source.instance);
    // Example: the digest recorded for "site" no longer matches the edited code, so it reloads.
    // With no record at all, it tries the assignment first.
    if (loaded != m_loadedCode.constEnd() && loaded.value() != digest(source.code)) {
        _reloadCode(source, assignment, context, done);
        return;
    }
    // An error from the assignment is taken to mean the source's code is not in the engine yet,
    // which leads to loading it.
    m_isolate->evaluate(assignment, context, [this, source, assignment, context, done](const JsEvalResultWrapper &r) {
        if (!r.isError) {
            debugLine(QStringLiteral("webSite ") + tr("赋值成功") + QLatin1Char(' ') + source.webSite,
                      JsDebugType::ready, true);
            // The digest is recorded only the first time, so a recorded digest is not replaced
            // here.
            if (!m_loadedCode.contains(source.instance))
                m_loadedCode.insert(source.instance, digest(source.code));
            done(true);
            return;
        }
        _loadCode(source, assignment, context, done);
    });
}

void JSRuntimeController::_reloadCode(const VideoHostSourceRealm &source, const QString &assignment,
                                      QObject *context, std::function<void(bool)> done)
{
    // Top-level const/let/class cannot be declared twice in one engine: such
    // code gets a fresh engine, and every source loads again on its next call.
    QPointer<QObject> ctx(context);
    const bool hasContext = context != nullptr;
    _loadCode(source, assignment, context, done, [this, source, ctx, hasContext, done](const QString &error) {
        // Only the duplicate-declaration message triggers a restart; for any other error this
        // returns false and _loadCode reports it normally.
        if (!error.contains(QLatin1String("duplicate variable")))
            return false;
        qCInfo(lcScript) << "code of" << source.instance << "redeclares its names: restarting the runtime";
        _restartRuntime();
        // The restart set the state to launching, so this waits for the new engine's start.
        _checkRuntimeState(ctx, [this, source, ctx, hasContext, done](bool started) {
            if (hasContext && !ctx)
                return;
            if (!started) {
                done(false);
                return;
            }
            _loadCode(source, assignmentText(source), ctx, done);
        });
        return true;
    });
}

void JSRuntimeController::_restartRuntime()
{
    JSRuntimeIsolate *old = m_isolate;
    // Disposing fails the old isolate's pending evaluations with the closed-runtime message before
    // it is replaced.
    old->dispose();
    old->deleteLater();
    // The new engine has none of the code, so every source must load again.
    m_loadedCode.clear();
    m_isolate = nullptr;
    _createIsolate();
    // Set before launching so that calls arriving now queue until the new start ends.
    setState(JSRuntimeState::launching);
    _launchJS();
}

void JSRuntimeController::_loadCode(const VideoHostSourceRealm &source, const QString &assignment, QObject *context,
                                    std::function<void(bool)> done, std::function<bool(const QString &)> onFailure)
{
    // The code is evaluated without its ignore stretches, but the digest is taken from the full
    // text.
    m_isolate->evaluate(stripIgnored(source.code), context,
                        [this, source, assignment, context, done, onFailure](const JsEvalResultWrapper &r) {
        // onFailure gets the first say; when it returns true it is responsible for calling done.
        if (r.isError && onFailure && onFailure(r.stringResult))
            return;
        if (r.isError) {
            const QString text = source.name + QLatin1Char(' ') + tr("运行失败") + QLatin1Char(',') + r.stringResult;
            Toast::showToast(text);
            debugLine(text, JsDebugType::ready, false);
            done(false);
            return;
        }
        debugLine(source.name + QLatin1Char(' ') + tr("运行成功"), JsDebugType::ready, true);
        // Recorded before the assignment, so the code counts as loaded even if the assignment then
        // fails.
        m_loadedCode.insert(source.instance, digest(source.code));
        m_isolate->evaluate(assignment, context, [this, source, done](const JsEvalResultWrapper &again) {
            if (again.isError) {
                debugLine(QStringLiteral("webSite ") + tr("赋值失败") + QLatin1Char(' ') + again.stringResult,
                          JsDebugType::ready, false);
                done(false);
                return;
            }
            debugLine(QStringLiteral("webSite ") + tr("赋值成功") + QLatin1Char(' ') + source.webSite,
                      JsDebugType::ready, true);
            done(true);
        });
    });
}
