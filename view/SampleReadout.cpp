#include "view/SampleReadout.h"

#include "acquisition/LineTiming.h"
#include "view/PlotLayout.h"

std::optional<int> SampleIndexAt(const CRect& rcDraw, int x, int y)
{
    if (y < rcDraw.top + 10 || y > rcDraw.bottom - 10)
        return std::nullopt;
    const int index = x - TRACE_LEFT;
    if (index < 0 || index >= ComputePlotLayout(rcDraw).ringLength)
        return std::nullopt;
    return index;
}

qint64 SampleMilliseconds(int index, qint32 baudRate, const platform::SerialFraming& framing)
{
    // Whole numbers throughout: the same text for the same sample on every machine.
    return baudRate > 0 ? CLineTiming(baudRate, framing).SampleTime(index, 1000) : 0;
}

QString SampleReadoutText(int index, unsigned char value, qint32 baudRate, const platform::SerialFraming& framing)
{
    const qint64 ms = SampleMilliseconds(index, baudRate, framing);
    const QString hex = QString::number(int(value), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("Sample %1: 0x%2 (%3), %4.%5 s")
        .arg(index)
        .arg(hex)
        .arg(int(value))
        .arg(ms / 1000)
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}
