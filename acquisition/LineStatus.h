#pragma once
// What stands between the serial reader and its line, and how that is said in one short line.

#include <QString>

enum class LineFault {
    None,             // open, with the line settings taken
    SettingsRefused,  // open, but the driver keeps settings of its own
    NotFound,
    PermissionDenied,
    InUse,
    NotSerial,
    Disconnected,     // went away; taken up again when it comes back
    TerminalClosed,   // a pseudo-terminal went away; its number will be somebody else's
    StaleLink,        // a link older than the pseudo-terminal it leads to: that one is somebody else's
    OpenFailed,       // any other refusal; detail says what the system said
};

struct LineStatus {
    LineFault fault = LineFault::NotFound;
    QString portName;  // "COM1"
    QString device;    // the device path as given
    qint32 baudRate = 0;
    QString detail;   // the group to join, or the system's words
};

// "COM1 (/dev/ttyUSB0): permission denied - add your user to the dialout group"
QString DescribeLine(const LineStatus& status);
