#pragma once
// The toolbar's button images, drawn from character tables so they need no image files.

#include <QImage>

// Width of one button image in the strip, and the strip's height.
inline constexpr int kToolbarButtonWidth = 16;
inline constexpr int kToolbarButtonHeight = 15;
inline constexpr int kToolbarButtonCount = 4;

// New, Open, Save, About, left to right: 64 x 15, Format_ARGB32. The light grey background
// (0xC0C0C0) is fully transparent so the button face shows through.
QImage KivrelToolbarStrip();
