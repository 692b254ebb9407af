#include "view/SampleReadout.h"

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
    if (y < rcDraw.top + 10 || y > rcDraw.bottom - 10)
        return std::nullopt;
    const int index = x - TRACE_LEFT;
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
