#pragma once
// The info line on the caption's row: what the picture is taken from and how.

#include <QString>
#include <optional>

#include "acquisition/SampleFormat.h"
#include "platform/SerialFraming.h"
#include "view/TraceSettings.h"

// A numbers format as the info line says it: its name, for binary the channels and the bytes
// Skip Byte dropped (modulo a frame) when any; the label of the trigger's channel.
struct NumbersInfo {
    SampleFormatSettings settings;
    int alignment = 0;
    QString triggerLabel;
};

// "/dev/ttyUSB0 115200 8N1 · 960 B/s · 64 samples/column · Trig ↑ 80": the line with its rate and
// framing (a network line by its address alone), the bytes a second when measured, the zoom when
// not Actual Size, the trigger when on. In a numbers format the format follows the line
// ("i16le ×2 +1", "text") and the trigger names its channel and level in decimal ("Trig b ↑ 2.5").
QString InfoLineText(const QString& line, qint32 baudRate, const platform::SerialFraming& framing,
                     std::optional<double> bytesPerSecond, Zoom zoom, const TriggerSettings& trigger,
                     const std::optional<NumbersInfo>& numbers = std::nullopt);
