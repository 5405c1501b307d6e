#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <functional>

// The lock pad: four coloured buttons for the digits 1 to 4. In check mode it
// closes with true as soon as the entered digits give the stored digest; in
// set mode "确定" stores the digest of the entered digits (nothing: no lock).
class PassWordView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showPassWordView")
    Q_PROPERTY(bool isSet READ isSet CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString inputText READ inputText NOTIFY inputTextChanged)
    Q_PROPERTY(QString maskedText READ maskedText NOTIFY inputTextChanged)
public:
    using Done = std::function<void(bool)>;
    static constexpr auto pageUrl = "qrc:/qt/qml/Vorna/Sources/PassWordView.qml";

    // Completes with true at once in check mode when no password is set;
    // otherwise shows the pad. `done` runs only while `context` lives.
    static void showPassWordView(QObject *context, Done done, bool isSet = false, const QString &title = {});
    // Whether a lock password is set now.
    static bool hasPassword();

    PassWordView(bool isSet, const QString &title, QObject *parent = nullptr);
    bool isSet() const { return m_isSet; }
    QString title() const { return m_title; }
    QString inputText() const { return m_input; }
    QString maskedText() const { return QString(m_input.size(), u'*'); }
    // Closing the pad with true; `tag` names its overlay.
    void setOverlayTag(const QString &tag) { m_tag = tag; }

    Q_INVOKABLE void press(int digit);
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void inputTextChanged();
    // The pad is done with true (check passed, or a new password stored).
    void passed();

private:
    void close();
    bool m_isSet;
    QString m_title;
    QString m_input;
    QString m_tag;
    bool m_done = false;
};
