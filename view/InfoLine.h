#pragma once
// The info line on the caption's row: what the picture is taken from and how.

#include <QString>
#include <optional>

#include "platform/SerialFraming.h"
#include "view/TraceSettings.h"

// "/dev/ttyUSB0 115200 8N1 · 960 B/s · 64 samples/column · Trig ↑ 80": the line with its rate and
// framing (a network line by its address alone), the bytes a second when measured, the zoom when
// not Actual Size, the trigger when on.
QString InfoLineText(const QString& line, qint32 baudRate, const platform::SerialFraming& framing,
                     std::optional<double> bytesPerSecond, Zoom zoom, const TriggerSettings& trigger);
