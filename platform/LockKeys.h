#pragma once
// The keyboard's lock states, read from the display server's indicators.

namespace platform {

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// Answers false when the platform cannot tell (no X server, offscreen): the panes stay blank.
bool readLockKeys(LockKeyState* state);

}  // namespace platform
