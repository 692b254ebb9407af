/*
 * Begins drawing on the window's widget, clipped to the given rectangle.
 */
#include "framework/PaintDC.h"

#include "framework/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd, const CRect& rcPaint)
{
    m_bAttached = true;
    BeginOn(pWnd->GetSafeWidget(), nullptr);
    IntersectClipRect(&rcPaint);
}
