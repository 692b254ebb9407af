#include "acquisition/ComPort.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <memory>
#include <vector>

#include "framework/SerialDevices.h"

namespace {

constexpr qint64 RETRY_INTERVAL_MS = 500;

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

// Applies the fixed line settings; answers whether the driver took them. Raising DTR and RTS
// is best effort: pseudo-terminals and some adapters have no modem lines.
bool applyLineSettings(QSerialPort& port)
{
    bool ok = port.setBaudRate(9600);
    ok = port.setDataBits(QSerialPort::Data8) && ok;
    ok = port.setParity(QSerialPort::NoParity) && ok;
    ok = port.setStopBits(QSerialPort::OneStop) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    port.setDataTerminalReady(true);
    port.setRequestToSend(true);
    port.clearError();
    return ok;
}

bool openAndConfigure(QSerialPort& port, bool purge, bool* settingsAccepted)
{
    if (!port.open(QIODevice::ReadWrite))
        return false;
    if (purge)
        port.clear(QSerialPort::AllDirections);
    *settingsAccepted = applyLineSettings(port);
    return true;
}

// The device file behind a port; the port keeps names under /dev without that folder.
QString devicePath(const QSerialPort& port)
{
    const QString name = port.portName();
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

}  // namespace

CComPort::CComPort() : m_hPort{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE}, m_phCurrent(nullptr), m_rxBuffer{} {}

// The ports stay open for the life of the process.
CComPort::~CComPort() = default;

void CComPort::SelectSlot(int nPort) { m_phCurrent = &m_hPort[nPort == 0 ? 0 : 1]; }

bool CComPort::OpenPort(int nPort)
{
    SelectSlot(nPort);
    if (*m_phCurrent != INVALID_HANDLE_VALUE)
        return true;

    const QString name = QString::asprintf("%s%d", "COM", nPort + 1);
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(AfxSerialDeviceForPortName(name));
    port->setReadBufferSize(QUEUE_SIZE);
    // A vanished device keeps reporting its error and would spin the loop: close it instead.
    QSerialPort* raw = port.get();
    QObject::connect(raw, &QSerialPort::errorOccurred, raw, [raw](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            raw->close();
    });

    bool settingsAccepted = false;
    if (!openAndConfigure(*port, true, &settingsAccepted)) {
        *m_phCurrent = INVALID_HANDLE_VALUE;
        return false;
    }
    *m_phCurrent = raw;
    openPorts().push_back(std::move(port));
    return settingsAccepted;
}

void CComPort::RetryVanishedPort()
{
    if (AfxIsPseudoTerminal(devicePath(**m_phCurrent)))
        return;
    QElapsedTimer& clock = m_retryClock[m_phCurrent - m_hPort];
    if (clock.isValid() && clock.elapsed() < RETRY_INTERVAL_MS)
        return;
    clock.start();
    // Bytes the device sent since it came back are data: no purge.
    bool settingsAccepted = false;
    openAndConfigure(**m_phCurrent, false, &settingsAccepted);
}

int CComPort::ReadAvailable(unsigned char** ppData, int nPort)
{
    SelectSlot(nPort);
    QSerialPort* port = *m_phCurrent;
    if (port == INVALID_HANDLE_VALUE)
        return -1;
    if (!port->isOpen()) {
        // The device went away after it was opened; take it up again when it comes back.
        RetryVanishedPort();
        if (!port->isOpen())
            return 0;
    }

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
