#pragma once
// What the message pane says of the sample under the pointer.

#include <QString>
#include <optional>

#include "framework/AfxTypes.h"
#include "platform/SerialFraming.h"

// The ring position whose trace point stands in the pointer's column, while the pointer is inside
// the plot's frame of rcDraw over a column the trace draws; nothing elsewhere.
std::optional<int> SampleIndexAt(const CRect& rcDraw, int x, int y);

// Thousandths of a second from the first sample to sample index on the line (see LineTiming.h:
// index × 10 / rate at 8N1), cut to whole thousandths.
qint64 SampleMilliseconds(int index, qint32 baudRate, const platform::SerialFraming& framing = {});

// "Sample 300: 0xE0 (224), 0.312 s"
QString SampleReadoutText(int index, unsigned char value, qint32 baudRate, const platform::SerialFraming& framing = {});
