#pragma once
// The colours the program's view paints, as the screen shows them (0xRRGGBB).

#include <QColor>

namespace e2e {

inline constexpr QRgb kBackground = 0xA0A0A0;
inline constexpr QRgb kFrame = 0x000001;
inline constexpr QRgb kTrace = 0xFF0000;

}  // namespace e2e
