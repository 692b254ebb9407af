#pragma once
// Where logical coordinates land on a device with ratio device pixels to a logical pixel. Fills,
// clips, copies and lines all map through here, so what they draw at the same logical
// coordinates meets in the same device pixels.

#include <QtGlobal>

#include "framework/gdi/GdiTypes.h"

class DevicePixels {
public:
    explicit DevicePixels(qreal ratio) : m_ratio(ratio) {}

    // Every device pixel the logical rectangle covers, even in part; empty stays empty.
    CRect Covering(const CRect& logical) const;
    // The first device pixel whose centre lies in the logical pixel: where a one-pixel pen's
    // square has its top-left corner.
    int PenCorner(int logical) const;
    // The device pixel that holds the logical pixel's centre (left or above it on a boundary):
    // where a wide pen is centred.
    int Centre(int logical) const;
    // One logical pixel in whole device pixels, so every one-pixel line is as wide as any other.
    int PenWidth() const;

private:
    qreal m_ratio;
};
