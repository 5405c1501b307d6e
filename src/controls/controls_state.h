#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the controls read beyond their properties: television mode and the icon font.
class ControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isTV READ isTV NOTIFY isTVChanged)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
public:
    static ControlsState *instance();
    static ControlsState *create(QQmlEngine *, QJSEngine *);
    bool isTV() const { return m_isTV; }
    QString iconFamily() const;
    // The character of a Material icon by name; unknown names come back as the name (the font's ligature).
    Q_INVOKABLE QString glyph(const QString &name) const;
    // Loads the icon font once; the Chinese text font follows the locale.
    static void loadFonts();
    static QString textFamilyFor(const QString &localeName);

Q_SIGNALS:
    void isTVChanged();

private:
    ControlsState();
    void refresh();
    bool m_isTV = false;
};
