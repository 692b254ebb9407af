#pragma once
// What the message pane says of the sample under the pointer.

#include <QString>
#include <optional>

#include "framework/AfxTypes.h"

// The ring position whose trace point stands in the pointer's column, while the pointer is inside
// the plot's frame of rcDraw over a column the trace draws; nothing elsewhere.
std::optional<int> SampleIndexAt(const CRect& rcDraw, int x, int y);

// Thousandths of a second from the first sample to sample index at the line's rate: index / (rate / 10),
// cut to whole thousandths.
qint64 SampleMilliseconds(int index, qint32 baudRate);

// "Sample 300: 0xE0 (224), 0.312 s"
QString SampleReadoutText(int index, unsigned char value, qint32 baudRate);
