#pragma once
// Toolbar images as crisp as the rest of the window on any desktop. At device-pixel ratio 1 on a
// light button face a button shows its image unchanged. At other ratios each device pixel takes
// the image pixel nearest to it, never a blend: the same design at the device's pixels (2 x 2 each
// at ratio 2). On a dark face, the image's edge pixels that would vanish against it (dark outlines)
// are drawn light, so the shape keeps at least 3:1 contrast with the face.

#include <QColor>
#include <QIcon>
#include <QImage>

// image as shown on face, scaled to size (device pixels) without smoothing.
QImage AfxToolbarImage(const QImage& image, const QColor& face, const QSize& size);

// An icon drawing image that way at whatever size and ratio it is asked for, on the button face of
// the application's palette at the time (so a change of theme is followed).
QIcon AfxToolbarIcon(const QImage& image);
