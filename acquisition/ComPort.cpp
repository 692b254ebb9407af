/*
 * Opens, reads, retries and closes the lines of two port slots, with the kind of line chosen from
 * the device set for the port's name. The Line objects belong to one list for the whole process,
 * while a CComPort keeps bare pointers into it. m_triedAt holds a time for each slot, set by an
 * open, a retry or a read that broke, and RetryOpen measures its interval from there. Opening,
 * closing, retrying and reading select the slot first, because CurrentSlot depends on it.
 */
#include "acquisition/ComPort.h"

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <vector>

#include "acquisition/DeviceLine.h"
#include "acquisition/NetworkLine.h"
#include "acquisition/PortNames.h"

namespace {

// The lines of every port of this process, held here so that ways out that skip the teardown
// (a signal, a lost display) still let them go; a port's own close or end lets its lines go.
std::vector<std::unique_ptr<Line>>& openPorts()
{
    static std::vector<std::unique_ptr<Line>> ports;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        qAddPostRoutine([] { openPorts().clear(); });
        cleanupRegistered = true;
    }
    return ports;
}

void releaseLine(const Line* line)
{
    // The pointer is only compared, never followed, so a line the list has already dropped can be
    // released again without effect.
    std::erase_if(openPorts(), [line](const std::unique_ptr<Line>& held) { return held.get() == line; });
}

std::unique_ptr<Line> makeLine(LineStatus status)
{
    if (status.kind == LineKind::Device)
        return std::make_unique<DeviceLine>(std::move(status));
    return std::make_unique<NetworkLine>(std::move(status));
}

}  // namespace

void CloseAllPorts()
{
    // The lines are closed but stay in the list, so the pointers held by ports remain valid.
    for (const auto& line : openPorts())
        line->close();
}

CComPort::CComPort()
    : CComPort([] { return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count()); })
{
}

CComPort::CComPort(Clock clock)
    : m_hPort{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE}, m_phCurrent(nullptr), m_rxBuffer{}, m_clock(std::move(clock))
{
}

CComPort::~CComPort()
{
    for (HANDLE line : m_hPort) {
        if (line)
            releaseLine(line);
    }
}

void CComPort::SelectSlot(int nPort) { m_phCurrent = &m_hPort[SlotOf(nPort)]; }

bool CComPort::OpenPort(int nPort)
{
    SelectSlot(nPort);
    // A held line counts as open here even if it broke or is still connecting; bringing it back is
    // left to RetryOpen.
    if (*m_phCurrent != INVALID_HANDLE_VALUE)
        return true;

    const QString name = QString::asprintf("%s%d", "COM", nPort + 1);
    const QString device = SerialDeviceForPortName(name);
    LineStatus status{LineFault::NotFound, name, device, SerialBaudRateForPortName(name), {}, LineKindOf(device)};
    status.framing = SerialFramingForPortName(name);
    auto line = makeLine(std::move(status));
    const bool held = line->open();
    // Copied before a failed line is destroyed on return: with an empty slot, GetLineStatus has
    // only this copy to answer from.
    m_status[CurrentSlot()] = line->status();
    if (!held) {
        m_triedAt[CurrentSlot()] = m_clock();
        return false;
    }
    *m_phCurrent = line.get();
    openPorts().push_back(std::move(line));
    // A connection under way is tried again on the same clock once it fails.
    m_triedAt[CurrentSlot()] = m_clock();
    // A line can be held and still report a fault, such as refused settings, so false does not
    // mean that the slot is empty.
    return m_status[CurrentSlot()].fault == LineFault::None;
}

void CComPort::ClosePort(int nPort)
{
    SelectSlot(nPort);
    const int slot = CurrentSlot();
    if (const HANDLE line = *m_phCurrent) {
        releaseLine(line);
        *m_phCurrent = INVALID_HANDLE_VALUE;
    }
    // Without a time, RetryOpen takes the empty slot for one that was never asked to open.
    m_triedAt[slot].reset();
    m_status[slot] = {};
}

LineStatus CComPort::GetLineStatus(int nPort) const
{
    const HANDLE line = m_hPort[SlotOf(nPort)];
    return line ? line->status() : m_status[SlotOf(nPort)];
}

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
    std::optional<qint64>& triedAt = m_triedAt[CurrentSlot()];
    // An empty slot that was never tried was never asked to open.
    if (line ? line->isOpen() : !triedAt)
        return;
    const qint64 now = m_clock();
    // After a try at 1000 ms, a call at 1400 returns here, and one at 1500 tries again and starts
    // the next interval.
    if (triedAt && now - *triedAt < RETRY_INTERVAL_MS)
        return;
    triedAt = now;
    if (line)
        line->retry();
    else
        OpenPort(nPort);
}

int CComPort::ReadAvailable(unsigned char** ppData, int nPort)
{
    SelectSlot(nPort);
    const HANDLE line = *m_phCurrent;
    if (line == INVALID_HANDLE_VALUE)
        return -1;
    const qint64 got = line->read(m_rxBuffer, MAX_READ);
    // A line that broke is tried again a whole interval from now.
    if (got < 0)
        m_triedAt[CurrentSlot()] = m_clock();
    // A line that broke and one with nothing waiting both give 0; the line's status tells them
    // apart, and -1 is kept for an empty slot.
    if (got <= 0)
        return 0;
    // The buffer is one byte longer than MAX_READ, so the zero fits after a full read. Both slots
    // share it: the next read of either overwrites what *ppData points to.
    m_rxBuffer[got] = 0;
    *ppData = m_rxBuffer;
    return int(got);
}
