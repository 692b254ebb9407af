#pragma once
// Says what stands between the program and its serial line: where the status bar would say
// "Ready", and in one line on standard error at each change.

#include <QString>

class CComPort;
class CFrameWnd;

class CLineState {
public:
    // Shows the state of nPort's line when it changed since it was last shown.
    void Show(const CComPort& port, int nPort, CFrameWnd* frame);

private:
    QString m_shown;
};
