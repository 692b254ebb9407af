#include <algorithm>

#include "view/DrawingResources.h"
#include "view/KivrelView.h"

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
    m_pMemDC->FillRect(&g_rcDraw, &g_brushBackground);
    DrawPlot(m_pMemDC);

    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    pDC->SetMapMode(MM_TEXT);
    m_pMemDC->SetViewportOrg(0, 0);
    m_pMemDC->SetWindowOrg(0, 0);
    m_pMemDC->SetMapMode(MM_TEXT);
    pDC->BitBlt(left, top, width, height, m_pMemDC, 0, 0, SRCCOPY);
}

void CKivrelView::FitBackBuffer(CDC* pDC, int width, int height)
{
    const QImage& pixels = g_bmpBackBuffer.Image();
    if (width > pixels.width() || height > pixels.height()) {
        const int newWidth = std::max(width, pixels.width());
        const int newHeight = std::max(height, pixels.height());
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
