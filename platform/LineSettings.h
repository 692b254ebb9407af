#pragma once
// The line settings of a serial device: raw bytes, 8N1, no flow control, at any rate.

#include <QtGlobal>

namespace platform {

// Sets the terminal on fd to raw 8N1 at baudRate without flow control, reads never waiting.
// Answers whether the driver took it: the rate it reports back is within 2 % of the asked one
// (as close as a UART needs; drivers round odd rates to what their clock divides to).
bool applyRawLineSettings(int fd, qint32 baudRate);

// The terminal on fd still reads raw 8N1 bytes as they come: nobody changed that since.
bool rawLineSettingsHold(int fd);

}  // namespace platform
