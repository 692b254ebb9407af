/*
 * Fills and empties the drawing objects; creating fails while a wrapper holds an object, so
 * DeleteObject must come before reuse.
 */
#include "framework/gdi/Gdi.h"

BOOL CGdiObject::DeleteObject()
{
    const BOOL had = m_bHasObject ? TRUE : FALSE;
    m_bHasObject = false;
    return had;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (m_bHasObject || nWidth < 0)
        return FALSE;
    m_nStyle = nPenStyle;
    m_nWidth = nWidth;
    m_crColor = crColor;
    m_bHasObject = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_bHasObject)
        return FALSE;
    m_crColor = crColor;
    m_bHasObject = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    // Frees this wrapper's pixels before the base call clears the flag and reports its old state.
    m_image = QImage();
    m_logicalSize = QSize();
    return CGdiObject::DeleteObject();
}
