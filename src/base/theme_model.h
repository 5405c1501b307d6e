/*
 * Declares the choice tables of the theme page and the AppTheme singleton that QML binds to. Each
 * ThemeModel entry is either an appearance mode or a seed colour and is looked up by index.
 * AppTheme stores the palette that apply derives and announces every change through a single
 * changed signal shared by all colour properties.
 */
#pragma once
#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVector>
#include <optional>

enum class ThemeMode { System, Light, Dark };

// One choice of the theme page: an appearance entry or a seed colour.
struct ThemeModel
{
    QString name;
    // Set only on seed colour entries; seedAt dereferences it.
    std::optional<QColor> seed;
    // Set only on appearance entries; modeAt dereferences it.
    std::optional<ThemeMode> mode;
    QString icon; // Material icon name, appearance entries only

    // Fixed order: System, Light, Dark.
    static const QVector<ThemeModel> &themes();
    static const QVector<ThemeModel> &colors();
    // Out-of-range indexes count as the first entry.
    static ThemeMode modeAt(int index);
    static QColor seedAt(int index);
};

// The running theme, read by every QML view.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor seed READ seed NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor focusColor READ focusColor NOTIFY changed)
    Q_PROPERTY(int animationMs READ animationMs CONSTANT)
public:
    // One process-wide instance; create hands the same object to QML under C++ ownership.
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    // Recomputes every palette colour from the seed and emits changed once.
    void apply(bool dark, const QColor &seed);
    bool dark() const { return m_dark; }
    QColor seed() const { return m_seed; }
    QColor primary() const { return m_primary; }
    QColor onPrimary() const { return m_onPrimary; }
    QColor secondary() const { return m_secondary; }
    QColor onSecondary() const { return m_onSecondary; }
    QColor secondaryContainer() const { return m_secondaryContainer; }
    QColor onSecondaryContainer() const { return m_onSecondaryContainer; }
    QColor surface() const { return m_surface; }
    QColor onSurface() const { return m_onSurface; }
    QColor background() const { return m_background; }
    QColor outline() const { return m_outline; }
    QColor focusColor() const;
    // Constant, so QML reads it once without a change signal.
    int animationMs() const { return 200; }

    // Returns c with the given alpha, for use in QML bindings.
    Q_INVOKABLE QColor withAlpha(const QColor &c, double alpha) const;

Q_SIGNALS:
    void changed();

private:
    AppTheme();
    bool m_dark = false;
    QColor m_seed, m_primary, m_onPrimary, m_secondary, m_onSecondary, m_secondaryContainer,
        m_onSecondaryContainer, m_surface, m_onSurface, m_background, m_outline;
};
