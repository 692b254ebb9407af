/*
 * Puts a line's state into one short sentence for the user, and tells from a device name what
 * carries the line. DescribeLine passes the device and detail of a copy through PrintableText,
 * then lets cause() choose the words by fault; with no fault, cause() hands over to open(), which
 * chooses by kind. Nothing is kept between calls, so the sentence rests only on the status given.
 */
#include "acquisition/LineStatus.h"

#include "acquisition/FramingText.h"
#include "acquisition/PrintableText.h"

namespace {

// HOST:PORT of a network line, as given.
QString address(const LineStatus& status)
{
    // The name must hold "://": without it indexOf gives -1 and the text would begin at the third
    // character. Only NoAnswer and NoRfc2217, faults of network lines, lead here.
    QString text = status.device.mid(status.device.indexOf(QLatin1String("://")) + 3);
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString open(const LineStatus& status)
{
    switch (status.kind) {
    case LineKind::Tcp:
        // No rate is given, since NetworkLine asks a raw TCP server for none.
        return QStringLiteral("open over TCP");
    case LineKind::Rfc2217:
        return QStringLiteral("open over RFC 2217 at %1 baud %2").arg(status.baudRate).arg(FramingWithFlowText(status.framing));
    case LineKind::Device:
        break;
    }
    return QStringLiteral("open at %1 baud %2").arg(status.baudRate).arg(FramingWithFlowText(status.framing));
}

QString cause(const LineStatus& status)
{
    switch (status.fault) {
    case LineFault::None:
        return open(status);
    case LineFault::SettingsRefused:
        return QStringLiteral("the driver refused %1 baud %2 - reading with its own settings").arg(status.baudRate).arg(FramingWithFlowText(status.framing));
    case LineFault::NotFound:
        return QStringLiteral("not found");
    case LineFault::PermissionDenied:
        // Joining the group only helps when the device belongs to a group other than root's.
        if (status.detail.isEmpty() || status.detail == QLatin1String("root"))
            return QStringLiteral("permission denied");
        return QStringLiteral("permission denied - add your user to the %1 group").arg(status.detail);
    case LineFault::InUse:
        return QStringLiteral("in use by another program");
    case LineFault::ExclusiveLeftBehind:
        return QStringLiteral("held exclusive by a program that has ended - replug it or restart the program that made it");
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
    case LineFault::BadAddress:
        return QStringLiteral("not a network address - tcp://HOST:PORT or rfc2217://HOST:PORT");
    case LineFault::Connecting:
        return QStringLiteral("connecting");
    case LineFault::Refused:
        return QStringLiteral("connection refused");
    case LineFault::HostNotFound:
        return QStringLiteral("host name not found");
    case LineFault::ClosedByServer:
        if (status.detail.isEmpty())
            return QStringLiteral("closed by the server");
        return QStringLiteral("closed by the server: %1").arg(status.detail);
    case LineFault::NetworkFailed:
        return QStringLiteral("network failure: %1").arg(status.detail);
    case LineFault::ServerFault:
        return QStringLiteral("dropped: %1").arg(status.detail);
    case LineFault::RateNotTaken:
        return QStringLiteral("open over RFC 2217, but the server keeps %1 baud (asked %2)").arg(status.rateInForce).arg(status.baudRate);
    case LineFault::FramingNotTaken:
        // Both values go in with one arg call, so a % in the server's detail is not taken for a
        // placeholder.
        return QStringLiteral("open over RFC 2217, but the server keeps %1 (asked %2)").arg(status.detail, FramingWithFlowText(status.framing));
    case LineFault::NoAnswer:
        return QStringLiteral("no answer from %1").arg(address(status));
    case LineFault::NoRfc2217:
        // One arg fills both places, as it replaces every %1.
        return QStringLiteral("connected, but %1 does not answer RFC 2217 - a raw TCP port? (tcp://%1)").arg(address(status));
    }
    // Each named fault returns above; only a value outside the enum gets here.
    return {};
}

}  // namespace

LineKind LineKindOf(const QString& device)
{
    if (device.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return LineKind::Tcp;
    if (device.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive))
        return LineKind::Rfc2217;
    return LineKind::Device;
}

QString DescribeLine(const LineStatus& status)
{
    // The device and the words in detail come from the user, the system or a server.
    LineStatus printable = status;
    printable.device = PrintableText(status.device);
    printable.detail = PrintableText(status.detail);
    // The three texts go in at once: with chained calls a "%2" in a device name would be replaced
    // by the cause.
    QString text = QStringLiteral("%1 (%2): %3").arg(status.portName, printable.device, cause(printable));
    if (status.droppedBytes > 0)
        text += QStringLiteral(", %1 bytes dropped (parity or framing errors)").arg(status.droppedBytes);
    return text;
}
