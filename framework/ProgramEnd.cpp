/*
 * Closes the main window on request or signal, and ends the process when the display is lost. The
 * exit handler and the Wayland hook carry no object, so they find the current one through a static
 * pointer, and RunLoop's flag limits them to the time the loop runs.
 */
#include "framework/ProgramEnd.h"

#include <QCoreApplication>
#include <cstdlib>
#include <utility>

#include "framework/Wnd.h"

namespace {
CProgramEnd* g_pEnd = nullptr;
}  // namespace

void AfxCloseMainWindow(CWnd* pMainWnd)
{
    if (pMainWnd && pMainWnd->GetSafeWidget())
        pMainWnd->GetSafeWidget()->close();
}

void AfxEndOnSignal(CWnd* pMainWnd)
{
    AfxCloseMainWindow(pMainWnd);
    QCoreApplication::exit(0);
}

CProgramEnd::CProgramEnd(std::function<void()> onEndSignal, std::function<void()> endInstance)
    : m_endInstance(std::move(endInstance)), m_endSignals(std::move(onEndSignal)), m_waylandLoss(DisplayLost)
{
    g_pEnd = this;
}

CProgramEnd::~CProgramEnd()
{
    if (g_pEnd == this)
        g_pEnd = nullptr;
}

int CProgramEnd::RunLoop(const std::function<int()>& loop)
{
    m_bRunning = std::atexit(DisplayLost) == 0;
    const int result = loop();
    m_bRunning = false;
    return result;
}

void CProgramEnd::DisplayLost()
{
    if (!g_pEnd || !g_pEnd->m_bRunning)
        return;
    // Cleared first, so a second call, from the other hook or out of endInstance itself, returns
    // at once.
    g_pEnd->m_bRunning = false;
    g_pEnd->m_endInstance();
    std::_Exit(EXIT_FAILURE);
}
