#include "acquisition/ComPort.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "acquisition/PortNames.h"
#include "platform/SerialLine.h"

namespace {

// Open ports live until the application object goes, as the platform would release them at
// process end; keeping them here lets them close cleanly before Qt shuts down.
std::vector<std::unique_ptr<platform::SerialLine>>& openPorts()
{
    static std::vector<std::unique_ptr<platform::SerialLine>> ports;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        qAddPostRoutine([] { openPorts().clear(); });
        cleanupRegistered = true;
    }
    return ports;
}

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
    case platform::LineOpenFailure::NotATerminal:
        return LineFault::NotSerial;
    case platform::LineOpenFailure::Other:
        return LineFault::OpenFailed;
    }
    return LineFault::OpenFailed;
}

LineFault openFault(const platform::SerialLine& line) { return line.settingsAccepted() ? LineFault::None : LineFault::SettingsRefused; }

}  // namespace

void CloseAllPorts()
{
    for (const auto& line : openPorts())
        line->close();
}

CComPort::CComPort() : m_hPort{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE}, m_phCurrent(nullptr), m_rxBuffer{} {}

CComPort::~CComPort()
{
    for (HANDLE line : m_hPort) {
        if (line)
            line->wakeOnBytes({});
    }
}

void CComPort::SelectSlot(int nPort) { m_phCurrent = &m_hPort[SlotOf(nPort)]; }

bool CComPort::OpenLine(bool purge)
{
    LineStatus& status = m_status[CurrentSlot()];
    // A link left by a terminal that went away leads to whoever took its number since.
    if (platform::isStaleTerminalLink(status.device)) {
        status.fault = LineFault::StaleLink;
        status.detail.clear();
        return false;
    }
    platform::SerialLine& line = **m_phCurrent;
    if (!line.open(status.device, status.baudRate, purge)) {
        status.fault = faultOf(line.failure());
        status.detail = line.failureDetail();
        return false;
    }
    status.fault = openFault(line);
    status.detail.clear();
    m_route[CurrentSlot()] = platform::traceDevice(status.device);
    m_nodeGone[CurrentSlot()] = false;
    return true;
}

bool CComPort::OpenPort(int nPort)
{
    SelectSlot(nPort);
    if (*m_phCurrent != INVALID_HANDLE_VALUE)
        return true;

    const QString name = QString::asprintf("%s%d", "COM", nPort + 1);
    m_status[CurrentSlot()] = {LineFault::NotFound, name, SerialDeviceForPortName(name), SerialBaudRateForPortName(name), {}};
    auto line = std::make_unique<platform::SerialLine>();
    *m_phCurrent = line.get();
    if (!OpenLine(true)) {
        *m_phCurrent = INVALID_HANDLE_VALUE;
        m_retryClock[CurrentSlot()].start();
        return false;
    }
    openPorts().push_back(std::move(line));
    return m_status[CurrentSlot()].fault == LineFault::None;
}

void CComPort::ClosePort(int nPort)
{
    SelectSlot(nPort);
    const int slot = CurrentSlot();
    if (const HANDLE line = *m_phCurrent) {
        std::erase_if(openPorts(), [line](const std::unique_ptr<platform::SerialLine>& held) { return held.get() == line; });
        *m_phCurrent = INVALID_HANDLE_VALUE;
    }
    m_retryClock[slot].invalidate();
    m_status[slot] = {};
    m_route[slot] = {};
    m_nodeGone[slot] = false;
}

LineFault CComPort::VanishedFault(int slot) const
{
    const platform::DeviceRoute& route = m_route[slot];
    return route.links.isEmpty() && platform::isPseudoTerminal(route.target) ? LineFault::TerminalClosed : LineFault::Disconnected;
}

LineStatus CComPort::GetLineStatus(int nPort) const { return m_status[SlotOf(nPort)]; }

bool CComPort::HoldsPort(int nPort) const
{
    const HANDLE line = m_hPort[SlotOf(nPort)];
    return line && line->isOpen();
}

void CComPort::WakeOnBytes(int nPort, std::function<void()> wake)
{
    const HANDLE line = m_hPort[SlotOf(nPort)];
    if (line)
        line->wakeOnBytes(std::move(wake));
}

void CComPort::RetryOpen(int nPort)
{
    SelectSlot(nPort);
    const HANDLE line = *m_phCurrent;
    QElapsedTimer& clock = m_retryClock[CurrentSlot()];
    // An empty slot whose clock never started was never asked to open.
    if (line ? line->isOpen() : !clock.isValid())
        return;
    if (clock.isValid() && clock.elapsed() < RETRY_INTERVAL_MS)
        return;
    clock.start();
    if (line)
        ReopenVanishedPort();
    else
        OpenPort(nPort);
}

void CComPort::ReopenVanishedPort()
{
    const int slot = CurrentSlot();
    LineStatus& status = m_status[slot];
    platform::SerialLine& line = **m_phCurrent;
    // A pseudo-terminal's number goes to whoever opens a terminal next: the same path leading
    // the same way to another node is somebody else's terminal. A link made anew leads to a
    // new one.
    const platform::DeviceRoute route = platform::traceDevice(status.device);
    const bool numberReused = platform::isPseudoTerminal(m_route[slot].target) && route == m_route[slot] &&
                              (m_nodeGone[slot] || !line.deviceStillThere());
    if (route.target.isEmpty() || numberReused) {
        status.fault = VanishedFault(slot);
        return;
    }
    // Bytes the device sent since it came back are data: no purge.
    if (!OpenLine(false) && status.fault == LineFault::NotFound)
        status.fault = VanishedFault(slot);
}

void CComPort::LineBroke()
{
    const int slot = CurrentSlot();
    LineStatus& status = m_status[slot];
    platform::SerialLine& line = **m_phCurrent;
    m_retryClock[slot].start();
    if (!line.deviceStillThere()) {
        line.close();
        m_nodeGone[slot] = true;
        status.fault = VanishedFault(slot);
        return;
    }
    if (line.reopen(status.baudRate)) {
        status.fault = openFault(line);
        return;
    }
    status.fault = faultOf(line.failure());
    status.detail = line.failureDetail();
}

int CComPort::ReadAvailable(unsigned char** ppData, int nPort)
{
    SelectSlot(nPort);
    const HANDLE line = *m_phCurrent;
    if (line == INVALID_HANDLE_VALUE)
        return -1;
    // A device that went away is taken up again by RetryOpen.
    if (!line->isOpen())
        return 0;

    const qint64 waiting = line->bytesWaiting();
    if (waiting < 0) {
        LineBroke();
        return 0;
    }
    if (waiting == 0)
        return 0;
    const qint64 got = line->read(reinterpret_cast<char*>(m_rxBuffer), waiting > MAX_READ ? MAX_READ : waiting);
    if (got < 0)
        LineBroke();
    if (got <= 0)
        return 0;
    m_rxBuffer[got] = 0;
    *ppData = m_rxBuffer;
    return int(got);
}
