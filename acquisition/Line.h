#pragma once
// One line beneath CComPort, whatever carries it: a serial device, raw TCP or RFC 2217. Each
// kind keeps its own state; CComPort keeps the clock that paces retries and the reading bound.

#include <functional>

#include "acquisition/LineStatus.h"

class Line {
public:
    explicit Line(LineStatus status) : m_status(std::move(status)) {}
    virtual ~Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // The state as of the last call or network event.
    const LineStatus& status() const { return m_status; }

    // Takes the line up the first time. True while it is held (open, or a connection under
    // way); false, with the cause in the status, when nothing is held.
    virtual bool open() = 0;
    // Tries again while the line is not open; called at most once a retry interval.
    virtual void retry() = 0;
    // Lets go at once.
    virtual void close() = 0;
    // Bytes can come: read() may yield samples, and a wake function is armed on it.
    virtual bool isOpen() const = 0;
    // Takes up to maxSize samples, never waiting; -1 when the line broke just now (the status
    // says why), so that the retry clock starts again.
    virtual qint64 read(unsigned char* data, qint64 maxSize) = 0;
    // While set, wake is called once samples may be waiting or the line broke (a network line
    // under way: once it connected or gave up); the line then sleeps no more until it is set
    // again. An empty function disarms.
    virtual void wakeOnBytes(std::function<void()> wake) = 0;

protected:
    LineStatus m_status;
};
