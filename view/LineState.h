#pragma once
// Keeps the serial line open and says what stands in its way: where the status bar would say
// "Ready", and in one line on standard error at each change.

#include <QElapsedTimer>
#include <QString>

class CComPort;
class CFrameWnd;

class CLineState {
public:
    static constexpr qint64 RETRY_INTERVAL_MS = 500;

    // After the first OpenPort, with its answer: a port that did not open is tried again.
    void Opened(bool opened, CComPort& port, int nPort, CFrameWnd* frame);
    // Once per poll tick, before reading: tries again every RETRY_INTERVAL_MS while the port's
    // slot holds no port, and shows the state when it changed.
    void Tick(CComPort& port, int nPort, CFrameWnd* frame);

private:
    void Show(const CComPort& port, int nPort, CFrameWnd* frame);

    QElapsedTimer m_retryClock;
    QString m_shown;
};
