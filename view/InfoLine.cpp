/*
 * Builds the info line from optional parts in a fixed order: line, format, byte rate, zoom,
 * trigger. InfoLineText decides which parts appear and the helpers word them. Joining a list puts
 * separators only between parts that are present, and no parts give an empty string.
 */
#include "view/InfoLine.h"

#include <QStringList>
#include <cmath>

#include "acquisition/FramingText.h"
#include "acquisition/LineStatus.h"
#include "view/QuantityText.h"

namespace {

// "/dev/ttyUSB0 115200 8N1 RTS/CTS"; a network line's rate and framing are the server's.
QString LinePart(const QString& line, qint32 baudRate, const platform::SerialFraming& framing)
{
    if (LineKindOf(line) != LineKind::Device)
        return line;
    return QStringLiteral("%1 %2 %3").arg(line).arg(baudRate).arg(FramingWithFlowText(framing));
}

QString ZoomPart(Zoom zoom)
{
    if (zoom.level > 0)
        return QStringLiteral("%1 samples/column").arg(zoom.SamplesPerColumn());
    return QStringLiteral("%1 columns/sample").arg(zoom.ColumnsPerSample());
}

QString FormatPart(const NumbersInfo& numbers)
{
    QString text = SampleFormatName(numbers.settings.format);
    // A size of zero marks a format without binary values, where channel count and alignment are
    // left out.
    if (BinaryValueSize(numbers.settings.format) > 0) {
        text += QStringLiteral(" ×%1").arg(numbers.settings.channels);
        if (numbers.alignment > 0)
            text += QStringLiteral(" +%1").arg(numbers.alignment);
    }
    return text;
}

QString TriggerPart(const TriggerSettings& trigger, const std::optional<NumbersInfo>& numbers)
{
    QChar arrow(0x2191);  // ↑
    if (trigger.edge == TriggerEdge::Falling)
        arrow = QChar(0x2193);  // ↓
    else if (trigger.edge == TriggerEdge::Either)
        arrow = QChar(0x2195);  // ↕
    // All three texts go in through one arg call, so a percent sign and digit inside the channel
    // label is not taken for a placeholder.
    if (numbers)
        return QStringLiteral("Trig %1 %2 %3").arg(numbers->triggerLabel, arrow, NumberText(trigger.level));
    // Without numbers the level is a byte value: the cast drops any fraction, so 128.9 is worded
    // as 128.
    return QStringLiteral("Trig %1 %2").arg(arrow).arg(HexByteText(int(trigger.level)));
}

}  // namespace

QString InfoLineText(const QString& line, qint32 baudRate, const platform::SerialFraming& framing,
                     std::optional<double> bytesPerSecond, Zoom zoom, const TriggerSettings& trigger,
                     const std::optional<NumbersInfo>& numbers)
{
    QStringList parts;
    if (!line.isEmpty())
        parts << LinePart(line, baudRate, framing);
    if (numbers)
        parts << FormatPart(*numbers);
    // Tests for presence, not size: a quiet line's measured zero still shows as 0 B/s.
    if (bytesPerSecond)
        parts << QStringLiteral("%1 B/s").arg(std::llround(*bytesPerSecond));
    if (!zoom.IsActualSize())
        parts << ZoomPart(zoom);
    if (trigger.mode != TriggerMode::Off)
        parts << TriggerPart(trigger, numbers);
    return parts.join(QStringLiteral(" · "));
}
