#pragma once
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

// Every overlay of the application: short messages, the progress overlay,
// sheets, alerts, the input dialog and the phone-input dialog. Callable from
// any thread; work is queued to the user-interface thread. Answers arrive
// through callbacks bound to a context object. The overlays are drawn by
// OverlayLayer.qml, which attaches itself and follows the signals below.
class Toast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool tvMode READ tvMode NOTIFY tvModeChanged)
public:
    using Answer = std::function<void(const QVariant &)>;
    enum Alignment { BottomCenter, Center, CenterRight, CenterLeft, TopCenter };
    Q_ENUM(Alignment)

    struct CommonPresentOptions
    {
        Alignment alignment = BottomCenter;
        double backgroundOpacity = 1.0;
        double heightScale = 0.78;
        QString leftTitle;              // empty: no title
        std::function<void()> onDismiss; // runs whenever the sheet closes
        QUrl topRightView;              // empty: none
        QVariantMap topRightProperties;
        double widthScale = 1.0;
        QString tag;
    };

    static Toast *instance();
    static Toast *create(QQmlEngine *engine, QJSEngine *);

    static void showToast(const QString &text, std::optional<double> seconds = std::nullopt);
    static void showTopToast(const QString &text, std::optional<double> seconds = std::nullopt);
    // A notice of the overlay facility (success or error look), closed after 2 s or by dismiss.
    static void showNotice(const QString &text, bool success = true, const QString &tag = {});
    static void showHud(const QString &message, const QString &tag = {});
    static void dismiss(const QString &tag = {}, const QVariant &result = {});
    // A QML component (url) shown at `alignment`; `onResult` gets what it is closed with.
    // The component may declare `property int overlayId` and close itself with Toast.finish(overlayId, result).
    static void showPresent(const QUrl &content, const QVariantMap &properties, bool asDialog,
                            Alignment alignment = BottomCenter, const QString &tag = {}, QObject *context = nullptr,
                            Answer onResult = {});
    // A titled sheet around the body component.
    static void showCommonPresent(const QUrl &body, const QVariantMap &bodyProperties, CommonPresentOptions options,
                                  QObject *context = nullptr, Answer onResult = {});
    // An alert: the index of the pressed button, or an invalid QVariant when dismissed.
    static void showAlert(const QString &title, const QString &content, const QStringList &buttonTexts,
                          QObject *context, Answer onResult);
    // The entered text, or an invalid QVariant.
    static void showInputDialog(const QString &title, const QString &tips, QObject *context, Answer onResult);
    // Television mode's phone input: the text to use.
    static void showTVInputQrCode(const QString &current, QObject *context, std::function<void(const QString &)> onResult);

    // How long a short message stays: 2 s, or `seconds` truncated to whole milliseconds.
    static int durationMs(std::optional<double> seconds);
    // Overlays open now (short messages not counted).
    static int openCount();

    bool tvMode() const;

    // QML side
    Q_INVOKABLE void attachLayer(QQuickItem *layer);
    Q_INVOKABLE void finish(int id, const QVariant &result = QVariant());
    // The back action: closes the top overlay that allows it; true when an overlay took it.
    Q_INVOKABLE bool backPressed();
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void toast(const QString &text, double seconds = -1);
    Q_INVOKABLE void hud(const QString &message, const QString &tag = QString());
    Q_INVOKABLE void close(const QString &tag = QString(), const QVariant &result = QVariant());
    Q_INVOKABLE void notice(const QString &text, bool success = true);
    Q_INVOKABLE void present(const QUrl &content, const QVariantMap &properties = {}, int alignment = BottomCenter,
                             const QString &tag = QString(), const QJSValue &callback = QJSValue());
    // options: alignment, backgroundOpacity, heightScale, leftTitle, topRightView, topRightProperties, widthScale, tag
    Q_INVOKABLE void commonPresent(const QUrl &body, const QVariantMap &bodyProperties = {},
                                   const QVariantMap &options = {}, const QJSValue &callback = QJSValue());
    Q_INVOKABLE void alert(const QString &title, const QString &content = QString(),
                           const QStringList &buttonTexts = {}, const QJSValue &callback = QJSValue());
    Q_INVOKABLE void inputDialog(const QString &title, const QString &tips = QString(),
                                 const QJSValue &callback = QJSValue());
    Q_INVOKABLE void tvInputQrCode(const QString &current, const QJSValue &callback = QJSValue());

Q_SIGNALS:
    void toastRequested(const QString &text, int durationMs);
    void overlayOpened(int id, const QString &kind, const QVariantMap &properties);
    void overlayChanged(int id, const QString &name, const QVariant &value);
    void overlayClosed(int id);
    void tvModeChanged();

private:
    Toast();
    struct Overlay
    {
        int id = 0;
        QString kind;
        QString tag;
        QPointer<QObject> context;
        bool hasContext = false;
        Answer answer;
        bool closable = true; // by a tap outside or the back action
    };
    int open(const QString &kind, QVariantMap properties, const QString &tag, QObject *context, Answer answer,
             bool closable = true);
    void closeOverlay(int id, const QVariant &result);
    Answer jsAnswer(const QJSValue &callback);
    static void onUi(std::function<void()> work);
    static void deliver(QPointer<QObject> context, bool hasContext, const Answer &answer, const QVariant &value);

    QPointer<QQuickItem> m_layer;
    QPointer<QJSEngine> m_engine;
    QList<Overlay> m_open;
    int m_nextId = 1;
};
