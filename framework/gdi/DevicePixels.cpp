/*
 * Rounds scaled logical coordinates to whole device pixels, with a small slack against
 * floating-point error.
 */
#include "framework/gdi/DevicePixels.h"

#include <algorithm>
#include <cmath>

namespace {

// Ratios such as 1.1 make products like 10 x 1.1 fall a hair off the whole number they stand for.
constexpr qreal kSlack = 1e-6;

int Floor(qreal value) { return int(std::floor(value + kSlack)); }
int Ceil(qreal value) { return int(std::ceil(value - kSlack)); }

}  // namespace

CRect DevicePixels::Covering(const CRect& logical) const
{
    // At ratio 1.5, logical 1 to 3 scales to 1.5 to 4.5 and covers pixels 1 to 5, right edge
    // excluded.
    const int left = Floor(logical.left * m_ratio);
    const int top = Floor(logical.top * m_ratio);
    const int right = logical.right > logical.left ? Ceil(logical.right * m_ratio) : left;
    const int bottom = logical.bottom > logical.top ? Ceil(logical.bottom * m_ratio) : top;
    return {left, top, right, bottom};
}

int DevicePixels::PenCorner(int logical) const { return Ceil(logical * m_ratio - 0.5); }

// At ratio 2, logical 3 has its centre at 7, a boundary, so pixel 6 is taken.
int DevicePixels::Centre(int logical) const { return Ceil((logical + 0.5) * m_ratio) - 1; }

int DevicePixels::PenWidth() const { return std::max(1, int(std::lround(m_ratio))); }
