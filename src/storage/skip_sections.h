#pragma once
#include <QList>
#include <QString>

// The text form of a video's skip sections: "start#end=" per section, concatenated.
// The outro is the pair whose start is SkipSections::outroMarker.
namespace SkipSections {
inline constexpr int outroMarker = 99999999;

QString toText(const QList<QList<int>> &sections);
// Pieces that are not exactly two decimal integers are skipped, never a failure.
QList<QList<int>> fromText(const QString &text);
} // namespace SkipSections
