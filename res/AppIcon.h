#pragma once
// The program's icon: a yellow square with black "KV" across its upper half.

#include <QIcon>
#include <QImage>

// The icon at 32 or 16 pixels square (Format_ARGB32); any other size answers a null image.
QImage KivrelAppIconImage(int size);

// Holds the 32 x 32 and the 16 x 16 pixmap. Needs a QGuiApplication.
QIcon KivrelAppIcon();
