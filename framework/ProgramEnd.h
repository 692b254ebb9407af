#pragma once
// How a run ends. Exit closes the main window, which ends the message loop; an end signal
// (SIGTERM, SIGHUP or SIGINT: logout, shutdown, Ctrl+C) ends the run as Exit does. A display whose
// connection breaks while the loop runs cannot have its windows torn down: Qt calls exit() for X11
// and ends the process itself for Wayland right after its warning. The instance is ended then
// (settings written, what it holds let go) and the process with it, before static destruction
// reaches the windows.

#include <functional>

#include "platform/EndSignals.h"
#include "platform/WaylandConnectionLoss.h"

class CWnd;

// Exit: closes the main window, if there is one.
void AfxCloseMainWindow(CWnd* pMainWnd);
// An end signal: as Exit, and also ends the loop of a message box or dialog that is up, and the
// main loop without a window.
void AfxEndOnSignal(CWnd* pMainWnd);

class CProgramEnd {
public:
    // From here until destroyed, onEndSignal runs from the event loop when an end signal came,
    // and endInstance when the display is lost while RunLoop runs; the process ends after it.
    CProgramEnd(std::function<void()> onEndSignal, std::function<void()> endInstance);
    ~CProgramEnd();
    CProgramEnd(const CProgramEnd&) = delete;
    CProgramEnd& operator=(const CProgramEnd&) = delete;

    // Runs the message loop; answers its result.
    int RunLoop(const std::function<int()>& loop);

private:
    // From exit() or the Wayland hook.
    static void DisplayLost();

    std::function<void()> m_endInstance;
    bool m_bRunning = false;  // the message loop runs
    platform::EndSignals m_endSignals;
    platform::WaylandConnectionLoss m_waylandLoss;
};
