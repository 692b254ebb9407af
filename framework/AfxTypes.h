#pragma once
// Basic value types and constants of the platform layer: the drawing layer's, and those of the
// windows and the application.

#include <cstdint>

#include "framework/gdi/GdiTypes.h"

using UINT_PTR = std::uintptr_t;

// Window messages the layer dispatches through message maps.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_TIMER = 0x0113;

// Show states.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;

// Message box flags.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
