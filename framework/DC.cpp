/*
 * Draws lines, text, fills and bitmap copies through a QPainter that exists only while a bitmap or
 * widget is the target. The context keeps pen, origins and clip itself and hands them to each new
 * painter, so they can be set before there is a target and survive a change of bitmap. Coordinates
 * from callers are logical; the stored clip is in device pixels. For a bitmap, m_pPixels also
 * gives direct access to the image, which LineTo and BitBlt use; for a widget it is null.
 */
#include "framework/DC.h"

#include <QWidget>
#include <algorithm>

#include "framework/LineRasterizer.h"
#include "framework/Wnd.h"

namespace {

QPen qtPen(const CPen& pen)
{
    QPen q(QColor::fromRgb(AfxQRgb(pen.Color())));
    q.setWidth(pen.Width());
    // Widths 0 and 1 both give a line one pixel wide, whatever the painter's transform.
    q.setCosmetic(pen.Width() <= 1);
    // The end point of a line is not drawn: the next segment starts there.
    q.setCapStyle(pen.Width() <= 1 ? Qt::FlatCap : Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    if (pen.Style() == PS_DASH)
        q.setDashPattern({qreal(LineRasterizer::DASH_ON), qreal(LineRasterizer::DASH_OFF)});
    return q;
}

}  // namespace

CDC::CDC() { m_defaultPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0)); }

CDC::~CDC() = default;

// Succeeds once per object; selecting a bitmap is refused until it has.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_bAttached)
        return FALSE;
    m_bAttached = true;
    return TRUE;
}

void CDC::BeginOn(QPaintDevice* device, QImage* pixels)
{
    // The old painter must end before the new one starts: Qt allows one active painter per device,
    // and the same bitmap may be selected again.
    m_painter.reset();
    m_pPixels = pixels;
    m_painter = std::make_unique<QPainter>(device);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // Set before ApplyOrigins, while the new painter still has the identity transform, because
    // m_clip holds device pixels.
    if (m_clip)
        m_painter->setClipRect(QRect(m_clip->left, m_clip->top, m_clip->Width(), m_clip->Height()));
    ApplyOrigins();
    FlushPen();
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* previous = m_pPen;
    if (!pPen || !pPen->GetSafeHandle())
        return previous;
    // Only the pointer is kept and LineTo reads through it later, so the pen must stay alive while
    // selected. A null pen or one without a handle leaves the selection as it was.
    m_pPen = pPen;
    FlushPen();
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* previous = m_pBitmap;
    if (!m_bAttached || !pBitmap || !pBitmap->GetSafeHandle())
        return previous;
    m_pBitmap = pBitmap;
    BeginOn(&pBitmap->Image(), &pBitmap->Image());
    return previous;
}

void CDC::ReleaseBitmap()
{
    // The painter ends first, while the image it draws on is still there.
    m_painter.reset();
    m_pBitmap = nullptr;
    m_pPixels = nullptr;
}

void CDC::FlushPen()
{
    if (m_painter)
        m_painter->setPen(qtPen(*m_pPen));
}

void CDC::ApplyOrigins()
{
    // Device = logical - window origin + viewport origin: with viewport 10 and window 4, logical 6
    // lands on pixel 12. The transform is replaced, not added to, so repeated calls do not pile
    // up.
    if (m_painter)
        m_painter->setTransform(QTransform::fromTranslate(m_viewportOrg.x - m_windowOrg.x, m_viewportOrg.y - m_windowOrg.y));
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_current;
    m_current = {x, y};
    return previous;
}

CRect CDC::DeviceClip() const
{
    // Without a clip this reads m_pPixels, so it may be called only with a bitmap selected, as
    // LineTo does.
    return m_clip ? *m_clip : CRect{0, 0, m_pPixels->width(), m_pPixels->height()};
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_painter)
        return FALSE;
    const int width = m_pPen->Width();
    const int style = m_pPen->Style();
    if (m_pPixels && (width <= 1 ? style == PS_SOLID || style == PS_DASH : style == PS_SOLID)) {
        // Lines into a bitmap are drawn here, with the platform's end points (see the rasterizer).
        const int dx = m_viewportOrg.x - m_windowOrg.x;
        // The rasterizer knows nothing of the painter's transform or clip, so the origins are
        // added by hand and the clip is passed in.
        const int dy = m_viewportOrg.y - m_windowOrg.y;
        LineRasterizer raster(*m_pPixels, DeviceClip());
        const QRgb color = AfxQRgb(m_pPen->Color());
        if (width > 1)
            raster.drawLine(m_current.x + dx, m_current.y + dy, x + dx, y + dy, width, color);
        else
            raster.drawThinLine(m_current.x + dx, m_current.y + dy, x + dx, y + dy, color, style == PS_DASH);
    } else {
        // Widget targets and wide pens that are not solid come here; the painter's transform
        // applies the origins.
        m_painter->drawLine(m_current.x, m_current.y, x, y);
    }
    m_current = {x, y};
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const QString& text)
{
    if (!m_painter)
        return FALSE;
    // The painter's pen carries the selected CPen; left black, it would colour the next line drawn
    // through the painter.
    const QPen pen = m_painter->pen();
    m_painter->setPen(Qt::black);  // the context's default text colour
    m_painter->setBackgroundMode(m_nBkMode == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter->setBackground(Qt::white);
    // Qt places text by its baseline, while y is the top of the text: with y 20 and ascent 12 the
    // baseline is at 32.
    m_painter->drawText(x, y + m_painter->fontMetrics().ascent(), text);
    m_painter->setPen(pen);
    return TRUE;
}

void CDC::FillRect(const CRect* lpRect, CBrush* pBrush)
{
    if (!m_painter || !pBrush || !pBrush->GetSafeHandle())
        return;
    m_painter->fillRect(QRect(lpRect->left, lpRect->top, lpRect->Width(), lpRect->Height()), QColor::fromRgb(AfxQRgb(pBrush->Color())));
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, std::uint32_t)
{
    if (!m_painter || !pSrcDC || !pSrcDC->m_pPixels)
        return FALSE;
    // An empty source rectangle would mean the whole image to Qt.
    if (nWidth <= 0 || nHeight <= 0)
        return TRUE;
    // Source mode replaces the target's pixels, alpha included, instead of blending; the usual
    // mode is put back for later drawing.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(x, y), *pSrcDC->m_pPixels, QRect(xSrc, ySrc, nWidth, nHeight));
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg.x += nWidth;
    m_viewportOrg.y += nHeight;
    ApplyOrigins();
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg = {x, y};
    ApplyOrigins();
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint previous = m_windowOrg;
    m_windowOrg = {x, y};
    ApplyOrigins();
    return previous;
}

int CDC::SetMapMode(int nMapMode)
{
    const int previous = m_nMapMode;
    m_nMapMode = nMapMode;  // only MM_TEXT (one logical unit per pixel) is drawn
    return previous;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    const CPoint previous = m_brushOrg;
    m_brushOrg = {x, y};  // solid brushes only: the origin changes nothing visible
    return previous;
}

int CDC::IntersectClipRect(const CRect* lpRect)
{
    // Kept in device pixels: the clipping region does not move with later origin changes.
    const int dx = m_viewportOrg.x - m_windowOrg.x;
    const int dy = m_viewportOrg.y - m_windowOrg.y;
    CRect device{lpRect->left + dx, lpRect->top + dy, lpRect->right + dx, lpRect->bottom + dy};
    // The clip can only shrink until ResetClip: 0 to 50 met by 30 to 80 leaves 30 to 50.
    // Rectangles that do not meet leave right at or below left, which GetClipBox reports as
    // NULLREGION.
    if (m_clip) {
        device.left = std::max(device.left, m_clip->left);
        device.top = std::max(device.top, m_clip->top);
        device.right = std::min(device.right, m_clip->right);
        device.bottom = std::min(device.bottom, m_clip->bottom);
    }
    m_clip = device;
    if (m_painter) {
        m_painter->resetTransform();  // a clip set under the identity stays in device pixels
        m_painter->setClipRect(QRect(device.left, device.top, device.Width(), device.Height()));
        ApplyOrigins();
    }
    return 1;
}

int CDC::GetClipBox(CRect* lpRect) const
{
    // With neither clip nor bitmap the box stays empty.
    CRect device{};
    if (m_clip)
        device = *m_clip;
    else if (m_pPixels)
        device = CRect{0, 0, m_pPixels->width(), m_pPixels->height()};
    // The opposite shift to IntersectClipRect's, turning device pixels back into the caller's
    // logical coordinates.
    const int dx = m_viewportOrg.x - m_windowOrg.x;
    const int dy = m_viewportOrg.y - m_windowOrg.y;
    *lpRect = CRect{device.left - dx, device.top - dy, device.right - dx, device.bottom - dy};
    return device.right > device.left && device.bottom > device.top ? SIMPLEREGION : NULLREGION;
}

void CDC::ResetClip()
{
    m_clip.reset();
    if (m_painter)
        m_painter->setClipping(false);
}

int CDC::SetBkMode(int nBkMode)
{
    const int previous = m_nBkMode;
    m_nBkMode = nBkMode;
    return previous;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    const UINT previous = m_nTextAlign;
    m_nTextAlign = nFlags;  // left, top, no current-position update: the only alignment drawn
    return previous;
}

CPaintDC::CPaintDC(CWnd* pWnd, const CRect& rcPaint)
{
    m_bAttached = true;
    // Qt lets a widget be painted only during its paint event, so this object must be made and
    // destroyed within one. The null image sends LineTo to the painter.
    BeginOn(pWnd->GetSafeWidget(), nullptr);
    // Besides limiting the drawing, this gives GetClipBox its answer, as there is no bitmap to
    // take a size from.
    IntersectClipRect(&rcPaint);
}
