/*
 * Converts skip sections between integer lists and the "start#end=" text. Writing joins any number
 * of values per section, while reading keeps only pieces of exactly two strict decimals, so a
 * three-value section does not survive a round trip.
 */
#include "storage/skip_sections.h"

#include <QStringList>
#include <optional>

namespace {
// Strict decimal: an optional minus sign and digits only, within int range.
std::optional<int> parseDecimal(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Accepts ASCII digits, plus a leading minus only when something follows it. "-12" passes;
        // "-", "+5", " 5" and "1-2" fail, as do non-ASCII digits that isDigit would accept.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // toInt rejects values outside int range, such as "3000000000".
    if (!ok)
        return std::nullopt;
    return value;
}
} // namespace

namespace SkipSections {
QString toText(const QList<QList<int>> &sections)
{
    QString text;
    for (const QList<int> &section : sections) {
        QStringList numbers;
        for (int n : section)
            numbers << QString::number(n);
        text += numbers.join(QLatin1Char('#')) + QLatin1Char('=');
    }
    return text;
}

QList<QList<int>> fromText(const QString &text)
{
    QList<QList<int>> sections;
    // The trailing '=' leaves an empty last piece, which splits into one part and is skipped. For
    // example, "10#90=99999999#120=" gives {10,90} and {99999999,120}.
    for (const QString &piece : text.split(QLatin1Char('='))) {
        const QStringList parts = piece.split(QLatin1Char('#'));
        if (parts.size() != 2)
            continue;
        const auto start = parseDecimal(parts.at(0));
        const auto end = parseDecimal(parts.at(1));
        if (!start || !end)
            continue;
        sections.append({*start, *end});
    }
    return sections;
}
} // namespace SkipSections
