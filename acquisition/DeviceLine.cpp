/*
 * Carries a serial device through opening, reading, breaking and coming back, and turns platform
 * failures into a LineFault in the status. When read finds the descriptor broken, broke reopens
 * the device at once if it is still there, or else marks it gone. After that, retry follows the
 * device path anew and compares it with m_route, noted at the last successful open, before it
 * opens anything.
 */
#include "acquisition/DeviceLine.h"

namespace {

LineFault faultOf(platform::LineOpenFailure failure)
{
    switch (failure) {
    case platform::LineOpenFailure::None:
        break;
    case platform::LineOpenFailure::NotFound:
        return LineFault::NotFound;
    case platform::LineOpenFailure::NoAccess:
        return LineFault::PermissionDenied;
    case platform::LineOpenFailure::InUse:
        return LineFault::InUse;
    case platform::LineOpenFailure::ExclusiveLeftBehind:
        return LineFault::ExclusiveLeftBehind;
    case platform::LineOpenFailure::NotATerminal:
        return LineFault::NotSerial;
    case platform::LineOpenFailure::Other:
        return LineFault::OpenFailed;
    }
    return LineFault::OpenFailed;
}

// Refused settings do not close the line: it stays open for reading, and the status carries the
// fault.
LineFault openFault(const platform::SerialLine& line) { return line.settingsAccepted() ? LineFault::None : LineFault::SettingsRefused; }

}  // namespace

bool DeviceLine::open() { return openDevice(true); }

bool DeviceLine::openDevice(bool purge)
{
    // A link left by a terminal that went away leads to whoever took its number since.
    if (platform::isStaleTerminalLink(m_status.device)) {
        m_status.fault = LineFault::StaleLink;
        m_status.detail.clear();
        return false;
    }
    if (!m_line.open(m_status.device, m_status.baudRate, m_status.framing, purge)) {
        m_status.fault = faultOf(m_line.failure());
        m_status.detail = m_line.failureDetail();
        return false;
    }
    m_status.fault = openFault(m_line);
    m_status.detail.clear();
    m_route = platform::traceDevice(m_status.device);
    m_nodeGone = false;
    m_droppedBefore = m_status.droppedBytes;
    return true;
}

LineFault DeviceLine::vanishedFault() const
{
    // A pseudo-terminal reached directly, with no link on the way, counts as closed; a device
    // behind a link, or a real one, may come back under its path and counts as disconnected.
    return m_route.links.isEmpty() && platform::isPseudoTerminal(m_route.target) ? LineFault::TerminalClosed : LineFault::Disconnected;
}

void DeviceLine::retry()
{
    // A pseudo-terminal's number goes to whoever opens a terminal next: the same path leading
    // the same way to another node is somebody else's terminal. A link made anew leads to a
    // new one.
    const platform::DeviceRoute route = platform::traceDevice(m_status.device);
    // If /dev/pts/3 closed and a new terminal got the number 3, the two routes are equal, and only
    // m_nodeGone or the node check tells them apart.
    const bool numberReused =
        platform::isPseudoTerminal(m_route.target) && route == m_route && (m_nodeGone || !m_line.deviceStillThere());
    if (route.target.isEmpty() || numberReused) {
        m_status.fault = vanishedFault();
        return;
    }
    // Bytes the device sent since it came back are data: no purge.
    if (!openDevice(false) && m_status.fault == LineFault::NotFound)
        m_status.fault = vanishedFault();
}

void DeviceLine::broke()
{
    if (!m_line.deviceStillThere()) {
        m_line.close();
        m_nodeGone = true;
        m_status.fault = vanishedFault();
        return;
    }
    // The device is still there, so it is opened again on the spot. The read that found the break
    // returns -1 even when this succeeds.
    if (m_line.reopen(m_status.baudRate, m_status.framing)) {
        m_droppedBefore = m_status.droppedBytes;
        m_status.fault = openFault(m_line);
        return;
    }
    m_status.fault = faultOf(m_line.failure());
    m_status.detail = m_line.failureDetail();
}

qint64 DeviceLine::read(unsigned char* data, qint64 maxSize)
{
    // Not -1, which would restart the retry clock at every read of a closed line and put the retry
    // off again and again.
    if (!m_line.isOpen())
        return 0;
    // With 10 bytes dropped before the last open and 3 since, the status shows 13.
    m_status.droppedBytes = m_droppedBefore + m_line.droppedBytes();
    const qint64 waiting = m_line.bytesWaiting();
    if (waiting < 0) {
        broke();
        return -1;
    }
    if (waiting == 0)
        return 0;
    const qint64 got = m_line.read(reinterpret_cast<char*>(data), waiting > maxSize ? maxSize : waiting);
    if (got < 0) {
        broke();
        return -1;
    }
    return got;
}
