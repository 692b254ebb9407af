#pragma once
// A port driven from a test as the program's poll drives it: a tick retries the open while the
// port is not open, then reads.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QtTest>
#include <memory>

#include "acquisition/ComPort.h"

// A clock for a port under test that moves on a whole retry interval each time it is read, so every
// tick's retry is due at once: a test need not wait half a second for each.
inline CComPort::Clock RetryAtEveryTick()
{
    auto now = std::make_shared<qint64>(0);
    return [now] { return *now += CComPort::RETRY_INTERVAL_MS; };
}

inline int tick(CComPort& port, unsigned char** data)
{
    port.RetryOpen(0);
    return port.ReadAvailable(data, 0);
}

// Ticks every pauseMs until count bytes came or deadlineMs passed (generous: the machine may be busy).
inline QByteArray readUntil(CComPort& port, int count, int pauseMs = 20, int deadlineMs = 15000)
{
    QByteArray received;
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(deadlineMs);
    while (received.size() < count && !deadline.hasExpired()) {
        QTest::qWait(pauseMs);
        const int n = tick(port, &data);
        if (n > 0)
            received.append(reinterpret_cast<char*>(data), n);
    }
    return received;
}
