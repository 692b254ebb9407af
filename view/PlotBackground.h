#pragma once
// What the plot shows behind its trace, kept between paints for one drawing rectangle and one
// device pixel ratio: the pixels that differ from the background fill, column by column. A paint
// of a few columns puts them back from here instead of drawing frame, grid and labels again; the
// fill itself is not stored, so this stays small at any window size.

#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "framework/AfxTypes.h"

class PlotBackground {
public:
    // Whether the pixels were taken for this drawing rectangle from a surface of this ratio.
    bool IsFor(const CRect& rcDraw, qreal ratio) const { return m_rcFor && *m_rcFor == rcDraw && m_ratio == ratio; }

    // Keeps the pixels those of rcDraw on surface: for any other rectangle or ratio, has
    // drawBackground paint the background for rcDraw into surface and takes them anew (see Capture).
    void Follow(const CRect& rcDraw, const QImage& surface, const CRect& area, QRgb fill, const std::function<void()>& drawBackground);
    // Takes the pixels of area (surface pixels) that differ from fill, for the drawing rectangle
    // rcDraw at the surface's ratio.
    void Capture(const QImage& surface, const CRect& area, const CRect& rcDraw, QRgb fill);
    // Puts the background back into box (surface pixels), which must lie inside the captured area.
    void Restore(QImage& surface, const CRect& box) const;
    void Clear();

private:
    struct Ink {
        int y;
        QRgb colour;
    };

    std::optional<CRect> m_rcFor;
    qreal m_ratio = 1;
    CRect m_area{};
    QRgb m_fill = 0;
    std::vector<int> m_columnStart;  // where each column's pixels begin in m_ink, and the end
    std::vector<Ink> m_ink;          // column by column, top to bottom
};
