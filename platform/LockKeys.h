#pragma once
// The keyboard's lock states, read the way the window system tells them: the X server's
// indicators, or on Wayland the modifier state the key events carry.

#include "platform/LockKeyState.h"

namespace platform {

// Answers false when the platform cannot tell (offscreen, no window system): the panes stay blank.
bool readLockKeys(LockKeyState* state);

}  // namespace platform
