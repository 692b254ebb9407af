#pragma once
// What the window's status bar, or a part of the screen, says: read off the screen.

#include <QString>

namespace e2e {

// Whether the left of the window's status bar shows text, told by its strokes: the text is
// drawn here with the same font and compared with the screen at each place it may start.
bool statusShows(const QString& window, const QString& text);

// Whether text shows anywhere in an area of the screen (such as beside the pointer).
bool areaShows(const QRect& area, const QString& text);

}  // namespace e2e
