#pragma once
// The line settings of a serial device: raw bytes in any framing at any rate; and a terminal's
// whole settings, kept so that they can be given back.

#include <QtGlobal>

#include "platform/SerialFraming.h"

namespace platform {

// A terminal's settings as the kernel holds them, rate included; opaque outside this file's
// source, whose kernel headers clash with <termios.h>.
struct TerminalSettings {
    alignas(8) unsigned char record[64] = {};
    bool operator==(const TerminalSettings&) const = default;
};

bool readTerminalSettings(int fd, TerminalSettings* settings);
bool writeTerminalSettings(int fd, const TerminalSettings& settings);

// Sets the terminal on fd to raw bytes at baudRate in the given framing, reads never waiting;
// bytes received with a parity or framing error are dropped. Answers whether the driver took
// it: the framing as asked, and the rate it reports back within 2 % of the asked one (as close
// as a UART needs; drivers round odd rates to what their clock divides to).
bool applyRawLineSettings(int fd, qint32 baudRate, const SerialFraming& framing);

// The terminal on fd still reads raw bytes in this framing as they come: nobody changed that since.
bool rawLineSettingsHold(int fd, const SerialFraming& framing);

// Characters the driver received with a parity or framing error since it started counting; false
// where it keeps no count (a pseudo-terminal).
bool lineErrorCount(int fd, quint64* count);

}  // namespace platform
