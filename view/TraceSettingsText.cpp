/*
 * Turns command-line text into a Zoom or TriggerSettings, and gives nullopt as soon as one piece
 * doesn't fit. The number helpers match the whole piece against a pattern before converting it, so
 * signs and inner spaces are refused and the few digits let through can't overflow an int. Names
 * become positions in a list, which ParseTrigger casts to the enums.
 */
#include "view/TraceSettingsText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The level n with 2^n == count, for count a power of two from 1 to 2^most.
std::optional<int> powerOfTwo(const QString& digits, int most)
{
    static const QRegularExpression whole(QStringLiteral("^[1-9][0-9]{0,2}$"));
    if (!whole.match(digits).hasMatch())
        return std::nullopt;
    const int count = digits.toInt();
    // Values between the powers fall through: 48 matches no level and gives nullopt.
    for (int level = 0; level <= most; ++level)
        if (count == 1 << level)
            return level;
    return std::nullopt;
}

// The position of text in names, in any case.
std::optional<int> nameIndex(const QString& text, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        if (text.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

std::optional<int> level(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]{1,2})$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,3}$"));
    if (const QRegularExpressionMatch match = hex.match(text); match.hasMatch())
        return match.captured(1).toInt(nullptr, 16);
    // Three digits reach 999, hence the range check; a leading zero stays decimal, so "010" is 10.
    if (decimal.match(text).hasMatch() && text.toInt() <= 0xFF)
        return text.toInt();
    return std::nullopt;
}

std::optional<int> position(const QString& text)
{
    static const QRegularExpression percent(QStringLiteral("^([0-9]{1,3})%?$"));
    const QRegularExpressionMatch match = percent.match(text);
    if (!match.hasMatch() || match.captured(1).toInt() > 100)
        return std::nullopt;
    return match.captured(1).toInt();
}

}  // namespace

std::optional<Zoom> ParseZoom(const QString& text)
{
    if (text.startsWith(QLatin1String("1/"))) {
        const std::optional<int> in = powerOfTwo(text.mid(2), -Zoom::IN_MOST);
        // "1/1" is refused: level 0 is written "1".
        if (!in || *in == 0)
            return std::nullopt;
        // "1/8" gives exponent 3, so level -3: 8 columns a sample.
        return Zoom{-*in};
    }
    if (const std::optional<int> out = powerOfTwo(text, Zoom::OUT_MOST))
        return Zoom{*out};
    return std::nullopt;
}

std::optional<TriggerSettings> ParseTrigger(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 3 || parts.size() > 4)
        return std::nullopt;
    // In the order of TriggerMode and TriggerEdge.
    const std::optional<int> mode = nameIndex(parts[0], {QStringLiteral("off"), QStringLiteral("auto"), QStringLiteral("normal"), QStringLiteral("single")});
    const std::optional<int> edge = nameIndex(parts[1], {QStringLiteral("rising"), QStringLiteral("falling"), QStringLiteral("either")});
    const std::optional<int> at = level(parts[2]);
    // A trailing comma makes an empty fourth part, which is refused rather than given the default.
    const std::optional<int> where = parts.size() == 4 ? position(parts[3]) : std::optional<int>(TriggerSettings{}.position);
    if (!mode || !edge || !at || !where)
        return std::nullopt;
    // "normal,rising,0x80,50%" ends as Normal, Rising, 128.0 and 50; channel keeps its default 0.
    return TriggerSettings{TriggerMode(*mode), TriggerEdge(*edge), double(*at), *where};
}
