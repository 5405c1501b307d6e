/*
 * Holds the fixed choices of the theme page and turns a seed colour into the app palette.
 * ThemeModel lists the appearance entries and the seed colours. AppTheme::apply derives every
 * palette colour from one seed by keeping its hue and setting an HSL lightness and a scaled
 * saturation, then notifies QML once.
 */
#include "base/theme_model.h"

#include "base/tools.h"

const QVector<ThemeModel> &ThemeModel::themes()
{
    static const QVector<ThemeModel> t{
        {QStringLiteral("System"), std::nullopt, ThemeMode::System, QStringLiteral("computer")},
        {QStringLiteral("Light"), std::nullopt, ThemeMode::Light, QStringLiteral("light_mode")},
        {QStringLiteral("Dark"), std::nullopt, ThemeMode::Dark, QStringLiteral("dark_mode")},
    };
    return t;
}

const QVector<ThemeModel> &ThemeModel::colors()
{
    // the material palette's primary colours of these names
    static const QVector<ThemeModel> c{
        {QStringLiteral("蓝"), QColor(0x21, 0x96, 0xF3), std::nullopt, {}},
        {QStringLiteral("黄"), QColor(0xFF, 0xEB, 0x3B), std::nullopt, {}},
        {QStringLiteral("青"), QColor(0x00, 0xBC, 0xD4), std::nullopt, {}},
        {QStringLiteral("红"), QColor(0xF4, 0x43, 0x36), std::nullopt, {}},
        {QStringLiteral("绿"), QColor(0x4C, 0xAF, 0x50), std::nullopt, {}},
        {QStringLiteral("紫"), QColor(0x9C, 0x27, 0xB0), std::nullopt, {}},
        {QStringLiteral("橙"), QColor(0xFF, 0x98, 0x00), std::nullopt, {}},
    };
    return c;
}

ThemeMode ThemeModel::modeAt(int index)
{
    const auto &t = themes();
    // Dereferencing the optional relies on every appearance entry carrying a mode; index 5 or -1
    // gives System.
    return *t.value(index >= 0 && index < t.size() ? index : 0).mode;
}

QColor ThemeModel::seedAt(int index)
{
    const auto &c = colors();
    // Likewise every colour entry carries a seed, and out-of-range indexes give the first seed.
    return *c.value(index >= 0 && index < c.size() ? index : 0).seed;
}

namespace {
// A tone of the seed's hue: lightness 0..100, chroma scaled down for neutrals.
QColor tone(const QColor &seed, int lightness, double chromaScale = 1.0)
{
    float h, s, l;
    seed.getHslF(&h, &s, &l);
    // Qt reports hue -1 for achromatic colours. Setting it to 0 keeps fromHslF valid, and the zero
    // saturation still gives a grey.
    if (h < 0)
        h = 0;
    // Example: for a seed with saturation 0.8, tone(seed, 98, 0.12) keeps the hue and gives
    // saturation 0.096 and lightness 0.98.
    return QColor::fromHslF(h, std::clamp(float(s * chromaScale), 0.0f, 1.0f), lightness / 100.0f);
}
} // namespace

AppTheme::AppTheme()
{
    // The palette is filled in light mode with the first seed, so properties read before the
    // settings load are valid.
    apply(false, ThemeModel::seedAt(0));
}

AppTheme *AppTheme::instance()
{
    static AppTheme *t = new AppTheme;
    return t;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void AppTheme::apply(bool dark, const QColor &seed)
{
    m_dark = dark;
    m_seed = seed;
    // Light mode uses dark primaries (lightness 40) on near-white surfaces (98); dark mode mirrors
    // this with 80 on 6.
    if (!dark) {
        m_primary = tone(seed, 40);
        m_onPrimary = QColor(Qt::white);
        m_secondary = tone(seed, 40, 0.35);
        m_onSecondary = QColor(Qt::white);
        m_secondaryContainer = tone(seed, 90, 0.45);
        m_onSecondaryContainer = tone(seed, 10, 0.45);
        m_surface = tone(seed, 98, 0.12);
        m_onSurface = tone(seed, 10, 0.08);
        m_background = tone(seed, 98, 0.12);
        m_outline = tone(seed, 50, 0.1);
    } else {
        m_primary = tone(seed, 80);
        m_onPrimary = tone(seed, 20);
        m_secondary = tone(seed, 80, 0.35);
        m_onSecondary = tone(seed, 20, 0.35);
        m_secondaryContainer = tone(seed, 30, 0.45);
        m_onSecondaryContainer = tone(seed, 90, 0.45);
        m_surface = tone(seed, 6, 0.12);
        m_onSurface = tone(seed, 90, 0.08);
        m_background = tone(seed, 6, 0.12);
        m_outline = tone(seed, 60, 0.1);
    }
    // One signal after all fields are set, so bindings never see a half-updated palette.
    Q_EMIT changed();
}

QColor AppTheme::focusColor() const
{
    return FColor::setAlpha(m_primary, 0.7);
}

QColor AppTheme::withAlpha(const QColor &c, double alpha) const
{
    return FColor::setAlpha(c, alpha);
}
