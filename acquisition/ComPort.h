#pragma once
// CComPort: a receive-only serial reader with two port slots.

#include <QElapsedTimer>

#include "framework/Wnd.h"

class QSerialPort;

using HANDLE = QSerialPort*;
inline const HANDLE INVALID_HANDLE_VALUE = nullptr;

class CComPort : public CWnd {
public:
    CComPort();
    ~CComPort() override;

    // Opens "COM" + (nPort + 1) at 9600 8N1 into slot 0 (index 0) or slot 1 (any other index).
    // True when the slot already held a port, or the port opened and took the line settings.
    bool OpenPort(int nPort);

    // Takes up to 1024 of the bytes waiting on the port, never waiting for more. Returns -1
    // when the slot holds no port, 0 when nothing was read, else the count, with *ppData set
    // to m_rxBuffer.
    int ReadAvailable(unsigned char** ppData, int nPort);

    static constexpr int MAX_READ = 1024;
    static constexpr int QUEUE_SIZE = 4096;

private:
    void SelectSlot(int nPort);
    void RetryVanishedPort();

    HANDLE m_hPort[2];
    HANDLE* m_phCurrent;
    unsigned char m_rxBuffer[MAX_READ + 1];
    QElapsedTimer m_retryClock[2];
};
