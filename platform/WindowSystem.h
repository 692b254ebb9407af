#pragma once
// Whether the program can reach a window system before the toolkit tries to: without one the
// toolkit's start aborts the process.

namespace platform {

// True when the X display accepts a connection or the Wayland display's socket does; where
// QT_QPA_PLATFORM names platforms, for one of those (a platform that needs no display counts).
bool windowSystemReachable();

}  // namespace platform
