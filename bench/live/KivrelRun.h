#pragma once
// One run of the program under test, and where its view is on the screen.

#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PseudoTerminal.h"
#include "XServer.h"

namespace bench {

// The view's area in a window's picture (pixels of width x height), if a painted view shows.
std::optional<Rect> findView(const std::vector<unsigned>& pixels, int width, int height);

// Ends the program as a logout does (SIGTERM), so its port lock file goes with it; a kill only
// when it has not ended within 20 s.
void endProgram(ChildProcess& program);

struct KivrelRun {
    KivrelRun() = default;
    KivrelRun(const KivrelRun&) = delete;
    KivrelRun& operator=(const KivrelRun&) = delete;
    ~KivrelRun() { endProgram(process); }

    ChildProcess process;
    Window window = 0;
    Rect view;
    std::vector<std::string> extraArguments;  // given after --port

    // Starts the program (a kivrel binary) on the device and waits for its maximized window and first picture.
    bool start(XServer& screen, const std::string& program, const std::string& device, int timeoutMs = 15000);
    // Starts it on the pseudo-terminal line; a line or window that does not come ends the benchmark.
    void startOn(XServer& screen, const std::string& program, const PseudoTerminal& line);
};

}  // namespace bench
