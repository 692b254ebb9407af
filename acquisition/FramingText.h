#pragma once
// A line's framing as people write it: "8N1", "7E1", and the flow control as "none", "rtscts"
// or "xonxoff".

#include <QString>
#include <optional>

#include "platform/SerialFraming.h"

// "8N1": data bits, N/E/O/M/S, stop bits. The flow control is not part of it.
QString FramingText(const platform::SerialFraming& framing);
// "8N1", with the flow control when there is one: "8N1 RTS/CTS", "7E1 XON/XOFF".
QString FramingWithFlowText(const platform::SerialFraming& framing);
// Data bits 5-8, parity N/E/O/M/S in either case, stop bits 1 or 2; the flow control is left as
// it is in base. Nothing for any other text.
std::optional<platform::SerialFraming> ParseFraming(const QString& text, platform::SerialFraming base = {});

// "none", "rtscts", "xonxoff".
QString FlowName(platform::FlowControl flow);
// One of FlowName's words in any case; nothing for any other text.
std::optional<platform::FlowControl> ParseFlow(const QString& text);
