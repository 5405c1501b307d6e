/*
 * Gives QML the card sizes, the grid column count and the way into a video's detail page. Stored
 * layout values arrive as QVariant and become an optional integer first, so undefined, null or
 * non-numeric values fall back to layout 0.
 */
#include "controls/video_cell.h"

#include "base/navigation.h"

#include <QFile>
#include <QUrl>
#include <QtMath>

QSizeF getUISize(std::optional<int> uiType)
{
    switch (uiType.value_or(0)) {
    case 1:
        return {252, 140};
    case 2:
        return {414, 460};
    case 3:
        return {416, 260};
    default:
        return {171, 190};
    }
}

VideoCell *VideoCell::create(QQmlEngine *, QJSEngine *)
{
    static VideoCell *v = new VideoCell;
    QQmlEngine::setObjectOwnership(v, QQmlEngine::CppOwnership);
    return v;
}

static std::optional<int> optionalInt(const QVariant &v)
{
    // Undefined and null become no value, so getUISize returns the default size.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

QSizeF VideoCell::getUISize(const QVariant &uiType) const
{
    return ::getUISize(optionalInt(uiType));
}

int VideoCell::layoutOf(const QVariant &uiType) const
{
    const int i = optionalInt(uiType).value_or(0);
    return i >= 0 && i <= 3 ? i : 0;
}

int VideoCell::columnsFor(qreal width, qreal maxWidth, qreal spacing) const
{
    if (width <= 0 || maxWidth <= 0)
        return 1;
    // like a masonry grid by maximal extent: the fewest columns none wider than maxWidth
    return qMax(1, int(qCeil((width + spacing) / (maxWidth + spacing) - 1e-9)));
}

int openVideoDetail(const QVariantMap &video)
{
    static const QString detail = QStringLiteral(":/qt/qml/Vorna/Detail/VideoDetailView.qml");
    if (QFile::exists(detail))
        return FNavigation::push(QUrl(QStringLiteral("qrc") + detail), {{QStringLiteral("video"), video}});
    return FNavigation::push(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Controls/PlainVideoPage.qml")),
                             {{QStringLiteral("video"), video}});
}
