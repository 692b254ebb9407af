/*
 * Creates and releases pens, brushes and bitmaps held as plain values instead of system handles.
 * One flag marks an object as in use: each create call refuses while it is set, so DeleteObject
 * has to come before the same object is made anew.
 */
#include "framework/Gdi.h"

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

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    if (m_bHasObject || nWidth <= 0 || nHeight <= 0)
        return FALSE;
    m_image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had; the flag stays unset, so creation can be tried
    // again.
    if (m_image.isNull())
        return FALSE;
    m_image.fill(Qt::black);
    m_bHasObject = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    m_image = QImage();
    return CGdiObject::DeleteObject();
}
