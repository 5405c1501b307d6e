#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QVariant>
#include <optional>

namespace VideoCellType {
Q_NAMESPACE
QML_ELEMENT
// only history changes the card: it hides the badge
enum Value { normal = 0, favorite = 1, history = 2 };
Q_ENUM_NS(Value)
} // namespace VideoCellType

// Column width and cover height of the four card layouts; any other layout is the first.
QSizeF getUISize(std::optional<int> uiType);

// Opens the detail page of a video (its JSON map, with host set). Until the detail
// page exists a plain page with the video's name stands in. Returns the page id.
int openVideoDetail(const QVariantMap &video);

// QML side of the card layouts.
class VideoCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // the card kinds for QML, whose enum keys must be capitalised
    Q_PROPERTY(int normal READ normal CONSTANT)
    Q_PROPERTY(int favorite READ favorite CONSTANT)
    Q_PROPERTY(int history READ history CONSTANT)
public:
    int normal() const { return VideoCellType::normal; }
    int favorite() const { return VideoCellType::favorite; }
    int history() const { return VideoCellType::history; }
    static VideoCell *create(QQmlEngine *, QJSEngine *);
    // uiType may be undefined or null
    Q_INVOKABLE QSizeF getUISize(const QVariant &uiType) const;
    // The layout index a stored value stands for (outside 0..3 counts as 0).
    Q_INVOKABLE int layoutOf(const QVariant &uiType) const;
    // Columns of at most `maxWidth` that fill `width`, at least one.
    Q_INVOKABLE int columnsFor(qreal width, qreal maxWidth, qreal spacing = 0) const;
    Q_INVOKABLE int openDetail(const QVariantMap &video) const { return openVideoDetail(video); }

private:
    VideoCell() = default;
};
