#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

// Every overlay of the application: short messages, the progress overlay,
// sheets, alerts, the input dialog and the phone-input dialog. Callable from
// any thread; work is queued to the user-interface thread. Answers arrive
// through callbacks bound to a context object.
class Toast : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(const QVariant &)>;
    enum Alignment { BottomCenter, Center, CenterRight, CenterLeft, TopCenter };
    Q_ENUM(Alignment)

    static Toast *instance();

    static void showToast(const QString &text, std::optional<double> seconds = std::nullopt);
    static void showTopToast(const QString &text, std::optional<double> seconds = std::nullopt);
    static void showHud(const QString &message, const QString &tag = {});
    static void dismiss(const QString &tag = {}, const QVariant &result = {});
    // A QML component (url) shown at `alignment`; `onResult` gets what it is closed with.
    static void showPresent(const QUrl &content, const QVariantMap &properties, bool asDialog,
                            Alignment alignment = BottomCenter, const QString &tag = {}, QObject *context = nullptr,
                            Answer onResult = {});
    // An alert: the index of the pressed button, or an invalid QVariant when dismissed.
    static void showAlert(const QString &title, const QString &content, const QStringList &buttonTexts,
                          QObject *context, Answer onResult);
    // The entered text, or an invalid QVariant.
    static void showInputDialog(const QString &title, const QString &tips, QObject *context, Answer onResult);
    // Television mode's phone input: the text to use.
    static void showTVInputQrCode(const QString &current, QObject *context, std::function<void(const QString &)> onResult);
};
