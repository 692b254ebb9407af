/*
 * Turns the port's status, or a text from the program, into one remembered line; both methods
 * compare with it first, so an unchanged state is printed once.
 */
#include "view/LineState.h"

#include <cstdio>

#include "acquisition/ComPort.h"

bool CLineState::Take(const CComPort& port, int nPort)
{
    const LineStatus status = port.GetLineStatus(nPort);
    const QString line = DescribeLine(status);
    if (line == m_shown)
        return false;
    m_shown = line;
    std::fprintf(stderr, "kivrel: %s\n", line.toLocal8Bit().constData());
    // "Ready" exactly while the port is open with its settings.
    m_problem = status.fault == LineFault::None ? QString() : line;
    return true;
}

void CLineState::Say(const QString& state)
{
    if (state == m_shown)
        return;
    // Replacing this too lets the next Take report the port's line again, even if the port itself
    // has not changed.
    m_shown = state;
    m_problem = state;
    std::fprintf(stderr, "kivrel: %s\n", state.toLocal8Bit().constData());
}
