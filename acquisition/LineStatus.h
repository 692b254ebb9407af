#pragma once
// What stands between the serial reader and its line, and how that is said in one short line.

#include <QString>

#include "platform/SerialFraming.h"

enum class LineFault {
    None,             // open, with the line settings taken
    SettingsRefused,  // open, but the driver keeps settings of its own
    NotFound,
    PermissionDenied,
    InUse,
    ExclusiveLeftBehind,  // the exclusive mode of a program that ended (killed) keeps us out
    NotSerial,
    Disconnected,     // went away; taken up again when it comes back
    TerminalClosed,   // a pseudo-terminal went away; its number will be somebody else's
    StaleLink,        // a link older than the pseudo-terminal it leads to: that one is somebody else's
    OpenFailed,       // any other refusal; detail says what the system said
    // Lines over the network:
    BadAddress,       // not HOST:PORT
    Connecting,       // connecting, or waiting for the server to answer the line rate
    Refused,          // nobody listens there
    HostNotFound,     // the host name does not resolve
    ClosedByServer,   // detail holds the server's words, made printable
    NetworkFailed,    // detail says what the system said (a dead peer: timed out)
    ServerFault,      // the server broke the protocol and was dropped; detail says how
    RateNotTaken,     // open, but the server keeps another rate: rateInForce
    FramingNotTaken,  // open, but the server keeps another framing: detail, as "7E1"
    NoAnswer,         // the connect went unanswered (a dropped SYN)
    NoRfc2217,        // connected, but the server does not answer the negotiation
};

// What carries the line, by the name's scheme: tcp://HOST:PORT, rfc2217://HOST:PORT, or a device.
enum class LineKind { Device, Tcp, Rfc2217 };
LineKind LineKindOf(const QString& device);

struct LineStatus {
    LineFault fault = LineFault::NotFound;
    QString portName;  // "COM1"
    QString device;    // the device path as given
    qint32 baudRate = 0;
    QString detail;   // the group to join, or the system's words
    LineKind kind = LineKind::Device;
    quint32 rateInForce = 0;  // the rate a server answered with
    platform::SerialFraming framing{};
    quint64 droppedBytes = 0;  // received with a parity or framing error, and dropped
};

// "COM1 (/dev/ttyUSB0): permission denied - add your user to the dialout group",
// "COM1 (rfc2217://pi:2000): open over RFC 2217 at 115200 baud 8N1"
QString DescribeLine(const LineStatus& status);
