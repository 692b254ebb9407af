#pragma once
// The Wayland connection breaking (the compositor gone, or a protocol error) turned into a call,
// so the program lets go of what it holds before the process ends. Qt ends the process itself on
// that path with _exit, past every atexit handler; the one thing it does first is log a warning,
// from the thread that found the connection broken, and that is where this hooks in.

#include <functional>

namespace platform {

class WaylandConnectionLoss {
public:
    // Installs the hook; onLoss runs once, on the GUI thread, when the connection broke: after
    // the message was shown and before Qt ends the process (onLoss may end it itself).
    explicit WaylandConnectionLoss(std::function<void()> onLoss);
    // Puts the previous message handler back.
    ~WaylandConnectionLoss();
    WaylandConnectionLoss(const WaylandConnectionLoss&) = delete;
    WaylandConnectionLoss& operator=(const WaylandConnectionLoss&) = delete;
};

}  // namespace platform
