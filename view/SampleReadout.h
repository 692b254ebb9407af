#pragma once
// What the readout beside the pointer says of the samples under it.

#include <QString>
#include <QStringList>
#include <optional>

#include "acquisition/ChannelHistory.h"
#include "acquisition/LineTiming.h"
#include "framework/AfxTypes.h"

// The ring position whose trace point stands in the pointer's column, while the pointer is inside
// the plot's frame of rcDraw over a column the trace draws; nothing elsewhere.
std::optional<int> SampleIndexAt(const CRect& rcDraw, int x, int y);

// "Sample 300: 0xE0 (224), 0.312 s" (the time from the first sample, cut to thousandths)
QString SampleReadoutText(qint64 index, unsigned char value, const CLineTiming& timing);

// A column of many samples: "Samples 6400-6463: 0x10-0xF0, 6.666 s" (the first sample's time).
QString SpanReadoutText(qint64 first, qint64 end, int low, int high, const CLineTiming& timing);

// Numbers, samples [first, end) of a column: "Sample 300, 0.312 s" (or "Samples 6400-6463,
// 6.666 s"), then a line a channel with its label: "a: 512", over several samples their lowest and
// highest, "a: 498 to 530", and "a: none" where it holds no number.
QStringList NumberReadoutLines(qint64 first, qint64 end, const ChannelHistory& numbers, const CLineTiming& timing);
