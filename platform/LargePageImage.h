#pragma once
// Images of a window's size in memory the kernel may back with 2 MiB pages: a fresh surface of
// 1920 x 990 then takes a few page faults instead of nearly two thousand, which on a virtual
// machine is most of the time of a first paint.

#include <QImage>

namespace platform {

// A width x height image of the format (32 bits a pixel or fewer); a null image when there is no
// memory for it. Small images, and any the kernel will not map, are ordinary ones.
QImage largePageImage(int width, int height, QImage::Format format);

}  // namespace platform
