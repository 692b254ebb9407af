#include <algorithm>

#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"
#include "view/PlotDrawing.h"
#include "view/TimeBaseDrawing.h"

namespace {
// The remainder with the sign of the dividend, as C++ gives it.
int remainder8(int value) { return value % 8; }
}  // namespace

void CKivrelView::OnDraw(CDC* pDC)
{
    GetClientRect(&g_rcClient);
    g_rcDraw = g_rcClient;
    g_rcClient.NormalizeRect();
    const int left = g_rcClient.left;
    const int top = g_rcClient.top;
    const int width = g_rcClient.right - left;
    const int height = g_rcClient.bottom - top;

    if (!g_bBackBufferReady) {
        if (m_pMemDC->IsAttached() || m_pMemDC->CreateCompatibleDC(pDC)) {
            if (g_bmpBackBuffer.CreateCompatibleBitmap(pDC, width, height)) {
                g_bBackBufferReady = 1;
                m_pMemDC->OffsetViewportOrg(-left, -top);
                m_pMemDC->SelectObject(&g_bmpBackBuffer);
                m_pMemDC->SetBrushOrg(remainder8(left), remainder8(top));
                m_pMemDC->IntersectClipRect(&g_rcDraw);
                g_brushBackground.CreateSolidBrush(BACKGROUND_COLOR);
            }
        }
    } else {
        FitBackBuffer(pDC, width, height);
    }

    m_pMemDC->OffsetViewportOrg(-left, -top);
    m_pMemDC->SetBkMode(TRANSPARENT);
    m_pMemDC->SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // Only the part this paint must show is composed, over the background kept for this size;
    // a new size or resolution is composed whole. Surface pixel (0, 0) shows client point
    // (left, top).
    CRect paint;
    pDC->GetClipBox(&paint);
    paint = CRect{std::max(paint.left, g_rcClient.left), std::max(paint.top, g_rcClient.top), std::min(paint.right, g_rcClient.right),
                  std::min(paint.bottom, g_rcClient.bottom)};
    const bool whole = !g_bBackBufferReady || !g_plotBackground.IsFor(g_rcDraw, g_bmpBackBuffer.Image().devicePixelRatio());
    if (whole)
        paint = g_rcClient;
    if (whole || (paint.right > paint.left && paint.bottom > paint.top))
        ComposePart(paint);

    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    pDC->SetMapMode(MM_TEXT);
    m_pMemDC->SetViewportOrg(0, 0);
    m_pMemDC->SetWindowOrg(0, 0);
    m_pMemDC->SetMapMode(MM_TEXT);
    pDC->BitBlt(paint.left, paint.top, paint.Width(), paint.Height(), m_pMemDC, paint.left - left, paint.top - top, SRCCOPY);
    // The readout is drawn on the window only: the picture beneath it stays as it is.
    if (!m_readoutLines.isEmpty())
        DrawTextBox(pDC, m_readoutBox, m_readoutLines);
}

void CKivrelView::ComposePart(const CRect& paint)
{
    const PlotLayout layout = ApplyPlotLayout(g_rcDraw);
    QImage& pixels = g_bmpBackBuffer.Image();
    // Surface pixels: the memory context's origin puts the client's top-left at (0, 0).
    CRect client = g_rcClient;
    m_pMemDC->LPtoDP(&client);
    // First the strokes for this layout: their range may give the background other labels.
    FollowLayout(layout);
    g_plotBackground.Follow(g_rcDraw, pixels, client, AfxQRgb(BACKGROUND_COLOR), [&] {
        m_pMemDC->FillRect(&g_rcDraw, &g_brushBackground);
        DrawPlotBackground(m_pMemDC, g_rcDraw, layout, m_decor);
    });
    CRect surface = paint;
    m_pMemDC->LPtoDP(&surface);
    g_plotBackground.Restore(pixels, surface);
    m_pMemDC->IntersectClipRect(&paint);
    if (!m_timeBase.Frame())
        DrawTrace(m_pMemDC, layout, paint.left, paint.right - 1, ShownSamples());
    ComposeTimeBase(m_pMemDC, layout, paint);
}

void CKivrelView::FitBackBuffer(CDC* pDC, int width, int height)
{
    const QSize size = g_bmpBackBuffer.LogicalSize();
    const bool otherResolution = g_bmpBackBuffer.Image().devicePixelRatio() != pDC->GetDevicePixelRatio();
    if (otherResolution || width > size.width() || height > size.height()) {
        const int newWidth = std::max(width, size.width());
        const int newHeight = std::max(height, size.height());
        m_pMemDC->ReleaseBitmap();
        g_bmpBackBuffer.DeleteObject();
        if (!g_bmpBackBuffer.CreateCompatibleBitmap(pDC, newWidth, newHeight))
            return;
        m_pMemDC->SelectObject(&g_bmpBackBuffer);
    }
    // The clip follows the client area both ways: a clip left from a smaller paint would keep
    // a later, larger picture from being drawn.
    m_pMemDC->ResetClip();
    m_pMemDC->IntersectClipRect(&g_rcDraw);
}
