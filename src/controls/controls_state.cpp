/*
 * Exposes to QML one shared object that reports whether the settings put the app in television
 * mode and maps icon names to characters of the Material Icons font. The constructor reads the
 * setting once and then re-reads it on every settings change notice, emitting isTVChanged only
 * when the flag flips. QML reaches the object through create, which first registers the icon font
 * if needed and keeps ownership on the C++ side.
 */
#include "controls/controls_state.h"

#include "base/settings_seam.h"

#include <QFontDatabase>
#include <QHash>

namespace {
const char *const iconFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Built on first call and kept for the life of the process; each name maps to one code point of
// the icon font.
const QHash<QString, char16_t> &glyphs()
{
    static const QHash<QString, char16_t> g{
        {QStringLiteral("grid_view"), 0xe9b0},       {QStringLiteral("view_agenda"), 0xe8e9},
        {QStringLiteral("view_column"), 0xe8ec},     {QStringLiteral("crop_portrait"), 0xe3c5},
        {QStringLiteral("rectangle"), 0xeb54},       {QStringLiteral("store_mall_directory"), 0xe563},
        {QStringLiteral("category"), 0xe574},        {QStringLiteral("search"), 0xe8b6},
        {QStringLiteral("play_circle_outline"), 0xe039}, {QStringLiteral("play_circle_filled"), 0xe038},
        {QStringLiteral("favorite"), 0xe87d},        {QStringLiteral("favorite_border"), 0xe87e},
        {QStringLiteral("download"), 0xf090},        {QStringLiteral("file_download"), 0xe2c4},
        {QStringLiteral("download_for_offline"), 0xf000}, {QStringLiteral("settings"), 0xe8b8},
        {QStringLiteral("live_tv"), 0xe639},         {QStringLiteral("tv"), 0xe333},
        {QStringLiteral("more_vert"), 0xe5d4},       {QStringLiteral("close"), 0xe5cd},
        {QStringLiteral("arrow_back"), 0xe5c4},      {QStringLiteral("check"), 0xe5ca},
        {QStringLiteral("delete"), 0xe872},          {QStringLiteral("add"), 0xe145},
        {QStringLiteral("refresh"), 0xe5d5},         {QStringLiteral("play_arrow"), 0xe037},
        {QStringLiteral("pause"), 0xe034},           {QStringLiteral("chevron_right"), 0xe5cc},
        {QStringLiteral("history"), 0xe889},         {QStringLiteral("lock"), 0xe897},
        {QStringLiteral("edit"), 0xe3c9},            {QStringLiteral("content_paste"), 0xe14f},
        {QStringLiteral("qr_code"), 0xef6b},         {QStringLiteral("fullscreen"), 0xe5d0},
        {QStringLiteral("fullscreen_exit"), 0xe5d1}, {QStringLiteral("skip_next"), 0xe044},
        {QStringLiteral("skip_previous"), 0xe045},   {QStringLiteral("cast"), 0xe307},
        {QStringLiteral("home"), 0xe88a},            {QStringLiteral("language"), 0xe894},
        {QStringLiteral("palette"), 0xe40a},         {QStringLiteral("info"), 0xe88e},
    };
    return g;
}
} // namespace

ControlsState::ControlsState()
{
    // Reading before connecting gives m_isTV its setting value at once, and the connection then
    // keeps it in step.
    refresh();
    connect(SettingsSeam::notifier(), &SettingsNotifier::changed, this, &ControlsState::refresh);
}

ControlsState *ControlsState::instance()
{
    // Created on first use and never deleted, so the pointer handed to every QML engine stays
    // valid.
    static ControlsState *s = new ControlsState;
    return s;
}

ControlsState *ControlsState::create(QQmlEngine *, QJSEngine *)
{
    loadFonts();
    // With C++ ownership the QML engine does not take the shared singleton and delete it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ControlsState::refresh()
{
    const bool tv = SettingsSeam::current().isTV;
    // Skipping the unchanged case keeps bindings from re-evaluating on every settings change.
    if (tv == m_isTV)
        return;
    m_isTV = tv;
    Q_EMIT isTVChanged();
}

QString ControlsState::iconFamily() const
{
    return QStringLiteral("Material Icons");
}

QString ControlsState::glyph(const QString &name) const
{
    auto it = glyphs().constFind(name);
    // A char16_t code point fits in one UTF-16 unit, so a single QChar is the whole glyph; an
    // unknown name comes back as text, e.g. glyph("foo") returns "foo".
    return it == glyphs().constEnd() ? name : QString(QChar(it.value()));
}

void ControlsState::loadFonts()
{
    // The static flag means repeated create calls register the font file at most once.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // fontconfig usually lists it already; loading the file covers a bare font setup
    if (!QFontDatabase::families().contains(QStringLiteral("Material Icons")))
        QFontDatabase::addApplicationFont(QString::fromLatin1(iconFile));
}

QString ControlsState::textFamilyFor(const QString &localeName)
{
    // Only the exact names zh_TW and zh_HK get the traditional family; every other name, including
    // zh_CN, an empty one or a non-Chinese one, gets the simplified family.
    if (localeName == QLatin1String("zh_TW") || localeName == QLatin1String("zh_HK"))
        return QStringLiteral("Noto Sans CJK TC");
    return QStringLiteral("Noto Sans CJK SC");
}
