#include "view/LineState.h"

#include <cstdio>

#include "acquisition/ComPort.h"
#include "framework/FrameWnd.h"

void CLineState::Show(const CComPort& port, int nPort, CFrameWnd* frame)
{
    const LineStatus status = port.GetLineStatus(nPort);
    const QString line = DescribeLine(status);
    if (line == m_shown)
        return;
    m_shown = line;
    std::fprintf(stderr, "kivrel: %s\n", line.toLocal8Bit().constData());
    // "Ready" exactly while the port is open with its settings.
    if (frame)
        frame->SetIdleMessage(status.fault == LineFault::None ? QString() : line);
}
