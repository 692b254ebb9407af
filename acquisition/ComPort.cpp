#include "acquisition/ComPort.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <memory>
#include <vector>

#include "acquisition/PortNames.h"

namespace {

// Open ports live until the application object goes, as the platform would release them at
// process end; keeping them here lets them close cleanly before Qt shuts down.
std::vector<std::unique_ptr<QSerialPort>>& openPorts()
{
    static std::vector<std::unique_ptr<QSerialPort>> ports;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        qAddPostRoutine([] { openPorts().clear(); });
        cleanupRegistered = true;
    }
    return ports;
}

// Applies the line settings; answers whether the driver took them. Raising DTR and RTS is best
// effort: pseudo-terminals and some adapters have no modem lines.
bool applyLineSettings(QSerialPort& port, qint32 baudRate)
{
    bool ok = port.setBaudRate(baudRate);
    ok = port.setDataBits(QSerialPort::Data8) && ok;
    ok = port.setParity(QSerialPort::NoParity) && ok;
    ok = port.setStopBits(QSerialPort::OneStop) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    port.setDataTerminalReady(true);
    port.setRequestToSend(true);
    port.clearError();
    return ok;
}

bool openAndConfigure(QSerialPort& port, bool purge, qint32 baudRate, bool* settingsAccepted)
{
    if (!port.open(QIODevice::ReadWrite))
        return false;
    if (purge)
        port.clear(QSerialPort::AllDirections);
    *settingsAccepted = applyLineSettings(port, baudRate);
    return true;
}

// Why the port would not open. The port's own error tells little (a lock file held by another
// program and a device file the user may not open both read as a permission error), so the
// device is looked at as well; it is opened to check only when the port's error leaves no other
// way, never while another program may hold it.
void diagnoseOpenFailure(const QSerialPort& port, LineStatus* status)
{
    const QSerialPort::SerialPortError error = port.error();
    if (error == QSerialPort::DeviceNotFoundError) {
        status->fault = LineFault::NotFound;
        return;
    }
    const bool lockedOrBusy = error == QSerialPort::PermissionError;
    const platform::DeviceProbe probe = platform::probeSerialDevice(status->device, !lockedOrBusy);
    status->detail.clear();
    switch (probe.problem) {
    case platform::DeviceProblem::Missing:
        status->fault = LineFault::NotFound;
        break;
    case platform::DeviceProblem::NoAccess:
        status->fault = LineFault::PermissionDenied;
        status->detail = probe.group;
        break;
    case platform::DeviceProblem::NotATerminal:
        status->fault = LineFault::NotSerial;
        break;
    case platform::DeviceProblem::None:
        status->fault = lockedOrBusy ? LineFault::InUse : LineFault::OpenFailed;
        status->detail = port.errorString();
        break;
    }
}

}  // namespace

CComPort::CComPort() : m_hPort{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE}, m_phCurrent(nullptr), m_rxBuffer{} {}

// The ports stay open for the life of the process.
CComPort::~CComPort() = default;

void CComPort::SelectSlot(int nPort) { m_phCurrent = &m_hPort[SlotOf(nPort)]; }

bool CComPort::OpenPort(int nPort)
{
    SelectSlot(nPort);
    if (*m_phCurrent != INVALID_HANDLE_VALUE)
        return true;

    const QString name = QString::asprintf("%s%d", "COM", nPort + 1);
    LineStatus& status = m_status[CurrentSlot()];
    status = {LineFault::NotFound, name, SerialDeviceForPortName(name), SerialBaudRateForPortName(name), {}};
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(status.device);
    port->setReadBufferSize(QUEUE_SIZE);
    // A vanished device keeps reporting its error and would spin the loop: close it instead.
    QSerialPort* raw = port.get();
    QObject::connect(raw, &QSerialPort::errorOccurred, raw, [raw](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            raw->close();
    });

    bool settingsAccepted = false;
    if (!openAndConfigure(*port, true, status.baudRate, &settingsAccepted)) {
        *m_phCurrent = INVALID_HANDLE_VALUE;
        diagnoseOpenFailure(*port, &status);
        m_retryClock[CurrentSlot()].start();
        return false;
    }
    status.fault = settingsAccepted ? LineFault::None : LineFault::SettingsRefused;
    m_route[CurrentSlot()] = platform::traceDevice(status.device);
    *m_phCurrent = raw;
    openPorts().push_back(std::move(port));
    return settingsAccepted;
}

LineFault CComPort::VanishedFault(int slot) const
{
    const platform::DeviceRoute& route = m_route[slot];
    return route.links.isEmpty() && platform::isPseudoTerminal(route.target) ? LineFault::TerminalClosed : LineFault::Disconnected;
}

LineStatus CComPort::GetLineStatus(int nPort) const
{
    const int slot = SlotOf(nPort);
    LineStatus status = m_status[slot];
    const QSerialPort* port = m_hPort[slot];
    const bool wasOpen = status.fault == LineFault::None || status.fault == LineFault::SettingsRefused;
    if (port && !port->isOpen() && wasOpen)
        status.fault = VanishedFault(slot);
    return status;
}

void CComPort::RetryOpen(int nPort)
{
    SelectSlot(nPort);
    const QSerialPort* port = *m_phCurrent;
    QElapsedTimer& clock = m_retryClock[CurrentSlot()];
    // An empty slot whose clock never started was never asked to open.
    if (port ? port->isOpen() : !clock.isValid())
        return;
    if (clock.isValid() && clock.elapsed() < RETRY_INTERVAL_MS)
        return;
    clock.start();
    if (port)
        ReopenVanishedPort();
    else
        OpenPort(nPort);
}

void CComPort::ReopenVanishedPort()
{
    const int slot = CurrentSlot();
    LineStatus& status = m_status[slot];
    // A pseudo-terminal's number goes to whoever opens a terminal next: the same path leading
    // the same way is somebody else's terminal. A link made anew leads to a new one.
    const platform::DeviceRoute route = platform::traceDevice(status.device);
    const bool sameTerminal = platform::isPseudoTerminal(m_route[slot].target) && route == m_route[slot];
    if (route.target.isEmpty() || sameTerminal) {
        status.fault = VanishedFault(slot);
        return;
    }
    // Bytes the device sent since it came back are data: no purge.
    QSerialPort& port = **m_phCurrent;
    bool settingsAccepted = false;
    if (!openAndConfigure(port, false, status.baudRate, &settingsAccepted)) {
        diagnoseOpenFailure(port, &status);
        if (status.fault == LineFault::NotFound)
            status.fault = VanishedFault(slot);
        return;
    }
    status.fault = settingsAccepted ? LineFault::None : LineFault::SettingsRefused;
    m_route[slot] = route;
}

int CComPort::ReadAvailable(unsigned char** ppData, int nPort)
{
    SelectSlot(nPort);
    QSerialPort* port = *m_phCurrent;
    if (port == INVALID_HANDLE_VALUE)
        return -1;
    // A device that went away is taken up again by RetryOpen.
    if (!port->isOpen())
        return 0;

    // Move what the driver holds into the port's queue without waiting.
    port->waitForReadyRead(0);
    if (!port->isOpen())
        return 0;
    const qint64 waiting = port->bytesAvailable();
    if (waiting <= 0)
        return 0;
    const qint64 wanted = waiting > MAX_READ ? MAX_READ : waiting;
    const qint64 got = port->read(reinterpret_cast<char*>(m_rxBuffer), wanted);
    if (got <= 0)
        return 0;
    m_rxBuffer[got] = 0;
    *ppData = m_rxBuffer;
    return int(got);
}
