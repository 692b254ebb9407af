#pragma once
// The program's icon: a yellow square with black "KV" across its upper half.

#include <QIcon>
#include <QImage>

#include <QList>

// The sizes the icon comes in: 16 and 32 are drawn, the others are those images enlarged by a
// whole factor, pixel for pixel, so they stay as crisp.
QList<int> KivrelAppIconSizes();

// The icon at one of those sizes, square (Format_ARGB32); any other size answers a null image.
QImage KivrelAppIconImage(int size);

// Holds a pixmap at each size. Needs a QGuiApplication.
QIcon KivrelAppIcon();
