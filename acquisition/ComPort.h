#pragma once
// CComPort: a receive-only serial reader with two port slots. A port's line is a device, or
// tcp://HOST:PORT or rfc2217://HOST:PORT (a serial line served over the network).

#include <QtGlobal>
#include <functional>
#include <optional>

#include "acquisition/Line.h"
#include "framework/Wnd.h"

using HANDLE = Line*;
inline const HANDLE INVALID_HANDLE_VALUE = nullptr;

class CComPort : public CWnd {
public:
    // Milliseconds on a monotonic clock, read to know when a retry is due.
    using Clock = std::function<qint64()>;

    CComPort();
    // A port whose retries follow clock instead of the system's: tests need not wait them out.
    explicit CComPort(Clock clock);
    // Lets go of its lines as ClosePort does.
    ~CComPort() override;

    // Opens "COM" + (nPort + 1) at its line rate (9600 unless set otherwise) and framing (8N1
    // unless set otherwise) into slot 0 (index 0) or slot 1 (any other index). True when the
    // slot already held a port, or the port opened and took the line settings. A port that did
    // not open is left to RetryOpen; a network line connects without waiting, and is open once
    // connected.
    bool OpenPort(int nPort);

    // While nPort's port is not open (its open failed, or the device went away), tries the open
    // again, at most once every RETRY_INTERVAL_MS however often it is called. A slot no open
    // was asked of is left alone.
    void RetryOpen(int nPort);

    // Lets go of nPort's line at once (its lock file, exclusive mode and wake) and forgets the
    // open: the slot is as if no open was ever asked of it, until OpenPort is called again.
    void ClosePort(int nPort);

    // Takes up to 1024 of the samples waiting on the port, never waiting for more. Returns -1
    // when the slot holds no port, 0 when nothing was read, else the count, with *ppData set
    // to m_rxBuffer.
    int ReadAvailable(unsigned char** ppData, int nPort);

    // The state of the line of nPort's slot as of the last open, retry, read or network event.
    LineStatus GetLineStatus(int nPort) const;

    // nPort's slot holds a port that is open now.
    bool HoldsPort(int nPort) const;

    // Calls wake once nPort's open port has bytes waiting (or broke), so its reader can sleep
    // until then (a device's descriptor or a socket's data wakes it); a network line also wakes
    // it while not open, the moment it connects or gives up. An empty function, or the next
    // call, replaces it.
    void WakeOnBytes(int nPort, std::function<void()> wake);

    static constexpr int MAX_READ = 1024;
    static constexpr qint64 RETRY_INTERVAL_MS = 500;

private:
    static int SlotOf(int nPort) { return nPort == 0 ? 0 : 1; }
    void SelectSlot(int nPort);
    int CurrentSlot() const { return int(m_phCurrent - m_hPort); }

    HANDLE m_hPort[2];
    HANDLE* m_phCurrent;
    unsigned char m_rxBuffer[MAX_READ + 1];
    Clock m_clock;
    std::optional<qint64> m_triedAt[2];  // the last failed open or retry, or when the line broke
    LineStatus m_status[2];         // while the slot holds no line: why its open failed
};

// Closes every port opened in this process, and with them their locks: for ways out of the
// process that skip the application's own teardown.
void CloseAllPorts();
