#pragma once
// The keyboard's lock states as the status bar shows them.

namespace platform {

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

}  // namespace platform
