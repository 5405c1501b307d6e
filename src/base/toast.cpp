/*
 * Runs the app's overlay layer: toasts, notices, a HUD, alerts, input dialogs, presented views and
 * a phone-input QR sheet. C++ and QML callers go through onUi, so every change happens on the
 * Toast object's thread. open records an Overlay with its answer callback and emits overlayOpened
 * for the QML layer. The layer ends an overlay through finish, which reaches closeOverlay and
 * deliver; answers bound to a context run only while it lives and on its thread. The QML methods
 * at the end wrap JS callbacks with jsAnswer and forward to the C++ entry points.
 */
#include "base/toast.h"

#include "base/event_bus.h"
#include "base/input_server.h"
#include "base/log.h"
#include "base/qr_image_provider.h"
#include "base/settings_seam.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {
// Event bus name on which typed phone input arrives while the QR sheet is open.
const QString kQrEvent = QStringLiteral("qrInputServer");
}

Toast::Toast()
{
    // Any settings change re-signals tvMode, which is read fresh on each call.
    connect(SettingsSeam::notifier(), &SettingsNotifier::changed, this, &Toast::tvModeChanged);
}

Toast *Toast::instance()
{
    static Toast *t = [] {
        auto *toast = new Toast;
        // The singleton may first be touched off the GUI thread; moving it to the application
        // thread makes queued onUi work run there.
        if (auto *app = QCoreApplication::instance(); app && toast->thread() != app->thread())
            toast->moveToThread(app->thread());
        return toast;
    }();
    return t;
}

Toast *Toast::create(QQmlEngine *engine, QJSEngine *)
{
    Toast *t = instance();
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    // Kept for jsAnswer, which needs the engine to turn values back into script values.
    t->m_engine = engine;
    // The QR provider is registered once per engine, so its image URLs work inside overlays.
    if (engine && !engine->imageProvider(QrImageProvider::providerId()))
        engine->addImageProvider(QrImageProvider::providerId(), new QrImageProvider);
    return t;
}

bool Toast::tvMode() const
{
    return SettingsSeam::current().isTV;
}

void Toast::onUi(std::function<void()> work)
{
    Toast *t = instance();
    // Runs inline when already on the Toast thread, which keeps order with the caller; otherwise
    // the work is queued to that thread.
    if (QThread::currentThread() == t->thread())
        work();
    else
        QMetaObject::invokeMethod(t, std::move(work), Qt::QueuedConnection);
}

void Toast::deliver(QPointer<QObject> context, bool hasContext, const Answer &answer, const QVariant &value)
{
    // Nothing runs without an answer, or when a context was given and has since been destroyed.
    if (!answer || (hasContext && !context))
        return;
    // An answer bound to an object on another thread is queued to that object's thread.
    if (context && context->thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(context.data(), [answer, value] { answer(value); }, Qt::QueuedConnection);
        return;
    }
    answer(value);
}

int Toast::durationMs(std::optional<double> seconds)
{
    if (!seconds)
        return 2000;
    // Example: 1.5 seconds gives 1500 ms, while 0.0004 truncates to 0 and gives 0.
    const double ms = std::trunc(*seconds * 1000.0);
    if (!(ms > 0)) // negative or NaN
        return 0;
    // Capped at one hour, which also keeps the int conversion in range.
    return ms > 3600000.0 ? 3600000 : int(ms);
}

int Toast::openCount()
{
    return int(instance()->m_open.size());
}

void Toast::showToast(const QString &text, std::optional<double> seconds)
{
    // An empty text shows nothing.
    if (text.isEmpty())
        return;
    const int ms = durationMs(seconds);
    onUi([text, ms] { Q_EMIT instance()->toastRequested(text, ms); });
}

void Toast::showTopToast(const QString &text, std::optional<double> seconds)
{
    showToast(text, seconds);
}

int Toast::open(const QString &kind, QVariantMap properties, const QString &tag, QObject *context, Answer answer,
                bool closable)
{
    if (!m_layer) {
        // before the window exists there is nothing to draw on: answer "closed", later
        qCWarning(lcBase).noquote() << "no overlay layer yet; not shown:" << kind;
        QPointer<QObject> ctx = context;
        const bool hasCtx = context != nullptr;
        // The answer comes in a later event-loop turn, after the caller has received 0, with an
        // invalid result as if the overlay were closed.
        QTimer::singleShot(0, this, [ctx, hasCtx, answer] { deliver(ctx, hasCtx, answer, QVariant()); });
        return 0;
    }
    const int id = m_nextId++;
    m_open.append(Overlay{id, kind, tag, context, context != nullptr, std::move(answer), closable});
    // These two keys overwrite any keys of the same name in the caller's properties.
    properties.insert(QStringLiteral("overlayId"), id);
    properties.insert(QStringLiteral("closable"), closable);
    Q_EMIT overlayOpened(id, kind, properties);
    return id;
}

void Toast::closeOverlay(int id, const QVariant &result)
{
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open[i].id != id)
            continue;
        // The overlay is removed before the signal and the answer, so an answer that opens or
        // closes overlays sees the list without it. An unknown id does nothing, so closing twice
        // is harmless.
        Overlay o = m_open.takeAt(i);
        Q_EMIT overlayClosed(id);
        deliver(o.context, o.hasContext, o.answer, result);
        return;
    }
}

void Toast::showNotice(const QString &text, bool success, const QString &tag)
{
    onUi([text, success, tag] {
        Toast *t = instance();
        const int id = t->open(QStringLiteral("notice"), {{QStringLiteral("text"), text},
                                                          {QStringLiteral("success"), success}},
                               tag, nullptr, {});
        // A notice closes itself after two seconds; if it was dismissed earlier, the timer's close
        // finds nothing. No timer is set when open returned 0.
        if (id)
            QTimer::singleShot(2000, t, [t, id] { t->closeOverlay(id, QVariant()); });
    });
}

void Toast::showHud(const QString &message, const QString &tag)
{
    onUi([message, tag] {
        Toast *t = instance();
        // at most one: a new one takes the place of the one shown
        for (const Overlay &o : QList<Overlay>(t->m_open)) {
            if (o.kind == QLatin1String("hud"))
                t->closeOverlay(o.id, QVariant());
        }
        // A HUD is not closable, so back presses cannot remove it; dismiss or a newer HUD can.
        t->open(QStringLiteral("hud"), {{QStringLiteral("message"), message}}, tag, nullptr, {}, false);
    });
}

void Toast::dismiss(const QString &tag, const QVariant &result)
{
    onUi([tag, result] {
        Toast *t = instance();
        const auto &list = t->m_open;
        int target = 0;
        // With a tag, the newest overlay carrying that tag is chosen; without one, the newest
        // notice, or else the newest overlay. Example: with alert 1, notice 2 and HUD 3 open, an
        // empty tag closes 2.
        if (!tag.isEmpty()) {
            for (qsizetype i = list.size() - 1; i >= 0 && !target; --i)
                if (list[i].tag == tag)
                    target = list[i].id;
        } else {
            for (qsizetype i = list.size() - 1; i >= 0 && !target; --i)
                if (list[i].kind == QLatin1String("notice"))
                    target = list[i].id;
            if (!target && !list.isEmpty())
                target = list.last().id;
        }
        if (target)
            t->closeOverlay(target, result);
    });
}

void Toast::showPresent(const QUrl &content, const QVariantMap &properties, bool asDialog, Alignment alignment,
                        const QString &tag, QObject *context, Answer onResult)
{
    QPointer<QObject> ctx = context;
    const bool hasCtx = context != nullptr;
    onUi([=] {
        // The context is checked when the work runs on the UI thread; if it is gone by then,
        // nothing opens and no answer comes.
        if (hasCtx && !ctx)
            return;
        instance()->open(QStringLiteral("present"),
                         {{QStringLiteral("content"), content},
                          {QStringLiteral("contentProperties"), properties},
                          {QStringLiteral("asDialog"), asDialog},
                          {QStringLiteral("alignment"), int(alignment)}},
                         tag, ctx, onResult);
    });
}

void Toast::showCommonPresent(const QUrl &body, const QVariantMap &bodyProperties, CommonPresentOptions options,
                              QObject *context, Answer onResult)
{
    QPointer<QObject> ctx = context;
    const bool hasCtx = context != nullptr;
    onUi([=] {
        if (hasCtx && !ctx)
            return;
        auto onDismiss = options.onDismiss;
        // onDismiss runs on every close, even after the context is gone; only onResult waits on
        // the context. The overlay itself gets no context, so this wrapper always runs.
        Answer answer = [onDismiss, onResult, ctx, hasCtx](const QVariant &v) {
            if (onDismiss)
                onDismiss();
            if (onResult && (!hasCtx || ctx))
                onResult(v);
        };
        instance()->open(QStringLiteral("commonPresent"),
                         {{QStringLiteral("content"), body},
                          {QStringLiteral("contentProperties"), bodyProperties},
                          {QStringLiteral("asDialog"), true},
                          {QStringLiteral("framed"), true},
                          {QStringLiteral("alignment"), int(options.alignment)},
                          {QStringLiteral("backgroundOpacity"), options.backgroundOpacity},
                          {QStringLiteral("heightScale"), options.heightScale},
                          {QStringLiteral("widthScale"), options.widthScale},
                          {QStringLiteral("leftTitle"), options.leftTitle},
                          {QStringLiteral("topRightView"), options.topRightView},
                          {QStringLiteral("topRightProperties"), options.topRightProperties}},
                         options.tag, nullptr, answer);
    });
}

void Toast::showAlert(const QString &title, const QString &content, const QStringList &buttonTexts, QObject *context,
                      Answer onResult)
{
    QPointer<QObject> ctx = context;
    const bool hasCtx = context != nullptr;
    onUi([=] {
        if (hasCtx && !ctx)
            return;
        QStringList buttons = buttonTexts;
        // When no buttons are given, two default labels are used.
        if (buttons.isEmpty())
            buttons = QStringList{tr("取消"), tr("确定")};
        instance()->open(QStringLiteral("alert"),
                         {{QStringLiteral("title"), title},
                          {QStringLiteral("content"), content},
                          {QStringLiteral("buttonTexts"), buttons}},
                         {}, ctx, onResult);
    });
}

void Toast::showInputDialog(const QString &title, const QString &tips, QObject *context, Answer onResult)
{
    QPointer<QObject> ctx = context;
    const bool hasCtx = context != nullptr;
    onUi([=] {
        if (hasCtx && !ctx)
            return;
        Answer answer = [onResult](const QVariant &v) {
            if (onResult)
                onResult(v.isValid() && !v.isNull() ? QVariant(v.toString()) : QVariant());
        };
        instance()->open(QStringLiteral("input"), {{QStringLiteral("title"), title}, {QStringLiteral("tips"), tips}},
                         {}, ctx, answer);
    });
}

void Toast::showTVInputQrCode(const QString &current, QObject *context, std::function<void(const QString &)> onResult)
{
    QPointer<QObject> ctx = context;
    const bool hasCtx = context != nullptr;
    onUi([=] {
        Toast *t = instance();
        // Shared so that the event handler and the answer see the same typed text and the same
        // overlay id, which stays 0 until open returns.
        auto input = std::make_shared<QString>(current);
        auto id = std::make_shared<int>(0);
        auto finishWith = [=](const QString &result) {
            // Unsubscribes from the phone-input event before the text is handed back.
            EventBus::off(kQrEvent);
            if (onResult)
                deliver(ctx, hasCtx, [onResult](const QVariant &v) { onResult(v.toString()); }, result);
        };
        EventBus::on(kQrEvent, t, [t, input, id](const QVariant &value) {
            *input = value.toString();
            // Typed text reaches the sheet only once its id is known; text typed earlier is still
            // stored.
            if (*id)
                Q_EMIT t->overlayChanged(*id, QStringLiteral("currentInput"), *input);
        });
        InputServerHost *host = InputServerHost::get();
        std::optional<QString> address;
        if (host)
            address = host->startInputServer(current);
        else
            qCWarning(lcBase) << "no phone-input server available";
        if (!address) {
            // the field keeps its text when the server cannot start
            finishWith(current);
            return;
        }
        Answer answer = [=](const QVariant &closedWith) {
            // "关闭" restores the given text when nothing was typed; other ways keep the input as it is
            if (closedWith.toString() == QLatin1String("close") && input->isEmpty())
                *input = current;
            // The server is stopped on every close of the sheet.
            if (host)
                host->stopInputServer();
            finishWith(*input);
        };
        *id = t->open(QStringLiteral("qrInput"),
                      {{QStringLiteral("address"), *address}, {QStringLiteral("currentInput"), current}}, {}, nullptr,
                      answer);
        // When no layer exists, open returns 0, so the server is stopped here and the original
        // text is handed back.
        if (!*id) {
            host->stopInputServer();
            finishWith(current);
        }
    });
}

void Toast::attachLayer(QQuickItem *layer)
{
    m_layer = layer;
}

void Toast::finish(int id, const QVariant &result)
{
    QVariant r = result;
    // Values from QML arrive wrapped as QJSValue; unwrapping them gives answers plain variants.
    if (r.userType() == qMetaTypeId<QJSValue>())
        r = r.value<QJSValue>().toVariant();
    closeOverlay(id, r);
}

bool Toast::backPressed()
{
    if (m_open.isEmpty())
        return false;
    // Walks from newest to oldest, and notices never block. The first other overlay is closed if
    // it is closable, and the back press is consumed either way. Example: with a HUD on top, back
    // is consumed and the HUD stays.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open[i].kind == QLatin1String("notice"))
            continue;
        if (m_open[i].closable)
            closeOverlay(m_open[i].id, QVariant());
        return true; // a modal overlay swallows the back action
    }
    // When only notices are open, the back press goes on to the navigator.
    return false;
}

QString Toast::clipboardText() const
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a QGuiApplication there is no clipboard, so empty text is returned.
    if (!app || !QGuiApplication::clipboard())
        return QString();
    return QGuiApplication::clipboard()->text();
}

Toast::Answer Toast::jsAnswer(const QJSValue &callback)
{
    // A value that cannot be called gives an empty Answer, which deliver skips.
    if (!callback.isCallable())
        return {};
    QJSValue cb = callback;
    QPointer<QJSEngine> engine = m_engine;
    return [cb, engine](const QVariant &v) mutable {
        // The engine is held weakly; once it is gone, the callback is dropped.
        if (!engine)
            return;
        // An invalid variant reaches the script as undefined.
        QJSValue arg = v.isValid() ? engine->toScriptValue(v) : QJSValue(QJSValue::UndefinedValue);
        cb.call({arg});
    };
}

void Toast::toast(const QString &text, double seconds)
{
    // A negative duration from QML means the default of two seconds.
    showToast(text, seconds < 0 ? std::nullopt : std::optional<double>(seconds));
}

void Toast::hud(const QString &message, const QString &tag)
{
    showHud(message, tag);
}

void Toast::close(const QString &tag, const QVariant &result)
{
    QVariant r = result;
    if (r.userType() == qMetaTypeId<QJSValue>())
        r = r.value<QJSValue>().toVariant();
    dismiss(tag, r);
}

void Toast::notice(const QString &text, bool success)
{
    showNotice(text, success);
}

void Toast::present(const QUrl &content, const QVariantMap &properties, int alignment, const QString &tag,
                    const QJSValue &callback)
{
    showPresent(content, properties, false, Alignment(alignment), tag, nullptr, jsAnswer(callback));
}

void Toast::commonPresent(const QUrl &body, const QVariantMap &bodyProperties, const QVariantMap &options,
                          const QJSValue &callback)
{
    CommonPresentOptions o;
    // Missing options take defaults: bottom centre, full opacity, 0.78 of the height and the full
    // width.
    o.alignment = Alignment(options.value(QStringLiteral("alignment"), int(BottomCenter)).toInt());
    o.backgroundOpacity = options.value(QStringLiteral("backgroundOpacity"), 1.0).toDouble();
    o.heightScale = options.value(QStringLiteral("heightScale"), 0.78).toDouble();
    o.widthScale = options.value(QStringLiteral("widthScale"), 1.0).toDouble();
    o.leftTitle = options.value(QStringLiteral("leftTitle")).toString();
    o.topRightView = options.value(QStringLiteral("topRightView")).toUrl();
    o.topRightProperties = options.value(QStringLiteral("topRightProperties")).toMap();
    o.tag = options.value(QStringLiteral("tag")).toString();
    showCommonPresent(body, bodyProperties, o, nullptr, jsAnswer(callback));
}

void Toast::alert(const QString &title, const QString &content, const QStringList &buttonTexts,
                  const QJSValue &callback)
{
    showAlert(title, content, buttonTexts, nullptr, jsAnswer(callback));
}

void Toast::inputDialog(const QString &title, const QString &tips, const QJSValue &callback)
{
    showInputDialog(title, tips, nullptr, jsAnswer(callback));
}

void Toast::tvInputQrCode(const QString &current, const QJSValue &callback)
{
    Answer a = jsAnswer(callback);
    // The JS callback is optional; without one the result is dropped.
    showTVInputQrCode(current, nullptr, [a](const QString &text) {
        if (a)
            a(text);
    });
}
