#include "acquisition/LineStatus.h"

namespace {

QString cause(const LineStatus& status)
{
    switch (status.fault) {
    case LineFault::None:
        return QStringLiteral("open at %1 baud 8N1").arg(status.baudRate);
    case LineFault::SettingsRefused:
        return QStringLiteral("the driver refused %1 baud 8N1 - reading with its own settings").arg(status.baudRate);
    case LineFault::NotFound:
        return QStringLiteral("not found");
    case LineFault::PermissionDenied:
        // Joining the group only helps when the device belongs to a group other than root's.
        if (status.detail.isEmpty() || status.detail == QLatin1String("root"))
            return QStringLiteral("permission denied");
        return QStringLiteral("permission denied - add your user to the %1 group").arg(status.detail);
    case LineFault::InUse:
        return QStringLiteral("in use by another program");
    case LineFault::NotSerial:
        return QStringLiteral("not a serial device");
    case LineFault::Disconnected:
        return QStringLiteral("disconnected, waiting for it to come back");
    case LineFault::TerminalClosed:
        return QStringLiteral("the pseudo-terminal was closed");
    case LineFault::StaleLink:
        return QStringLiteral("stale link - its pseudo-terminal is gone");
    case LineFault::OpenFailed:
        return QStringLiteral("cannot be opened: %1").arg(status.detail);
    }
    return {};
}

}  // namespace

QString DescribeLine(const LineStatus& status)
{
    return QStringLiteral("%1 (%2): %3").arg(status.portName, status.device, cause(status));
}
