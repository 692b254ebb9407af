/*
 * Finds the sample under the pointer and words the readout for it. SampleIndexAt gives a ring
 * position or nothing; the text functions take history indexes, with ranges whose end is
 * exclusive.
 */
#include "view/SampleReadout.h"

#include <algorithm>
#include <cmath>

#include "view/PlotLayout.h"
#include "view/QuantityText.h"

namespace {

// Whole numbers throughout: the same text for the same sample on every machine.
QString Seconds(qint64 index, const CLineTiming& timing)
{
    const qint64 ms = timing.SampleTime(index, 1000);
    return QStringLiteral("%1.%2 s").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<int> SampleIndexAt(const CRect& rcDraw, int x, int y)
{
    if (y < rcDraw.top + PLOT_MARGIN || y > rcDraw.bottom - PLOT_MARGIN)
        return std::nullopt;
    const int index = x - TRACE_LEFT;
    // On a very small rectangle ringLength is zero or negative, and then no column passes.
    // Otherwise x = 360 gives index 300.
    if (index < 0 || index >= ComputePlotLayout(rcDraw).ringLength)
        return std::nullopt;
    return index;
}

QString SampleReadoutText(qint64 index, unsigned char value, const CLineTiming& timing)
{
    return QStringLiteral("Sample %1: 0x%2 (%3), %4").arg(index).arg(HexByteText(value)).arg(int(value)).arg(Seconds(index, timing));
}

QString SpanReadoutText(qint64 first, qint64 end, int low, int high, const CLineTiming& timing)
{
    return QStringLiteral("Samples %1-%2: 0x%3-0x%4, %5").arg(first).arg(end - 1).arg(HexByteText(low), HexByteText(high), Seconds(first, timing));
}

QStringList NumberReadoutLines(qint64 first, qint64 end, const ChannelHistory& numbers, const CLineTiming& timing)
{
    QStringList lines{end - first == 1 ? QStringLiteral("Sample %1, %2").arg(first).arg(Seconds(first, timing))
                                       : QStringLiteral("Samples %1-%2, %3").arg(first).arg(end - 1).arg(Seconds(first, timing))};
    for (int c = 0; c < numbers.Channels(); ++c) {
        std::optional<std::pair<double, double>> extent;
        // NaN stands for no number and is skipped; if nothing else is found, extent stays empty
        // and the line says "none".
        for (qint64 i = first; i < end; ++i) {
            const double v = numbers.Value(c, i);
            if (!std::isnan(v))
                extent = extent ? std::pair(std::min(extent->first, v), std::max(extent->second, v)) : std::pair(v, v);
        }
        QString value = QStringLiteral("none");
        // The raw values are compared, not their ten-digit texts, so two that differ only beyond
        // the tenth digit still make a range.
        if (extent && extent->first == extent->second)
            value = NumberText(extent->first);
        else if (extent)
            value = QStringLiteral("%1 to %2").arg(NumberText(extent->first), NumberText(extent->second));
        // Label and value are put in by one call, so a "%2" inside a label is not taken for a
        // place to fill.
        lines << QStringLiteral("%1: %2").arg(numbers.Label(c), value);
    }
    return lines;
}
