#pragma once
// Whether the program can reach a window system before the toolkit tries to: without one the
// toolkit's start aborts the process.

namespace platform {

// True when a platform is chosen explicitly (QT_QPA_PLATFORM), a Wayland display's socket exists,
// or the X display accepts a connection.
bool windowSystemReachable();

}  // namespace platform
