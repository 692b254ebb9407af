// A bitmap made for a context: apart from the pens and brushes, as it needs the context's device.

#include "framework/gdi/DC.h"
#include "framework/gdi/DevicePixels.h"
#include "framework/gdi/Gdi.h"
#include "platform/LargePageImage.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_bHasObject || nWidth <= 0 || nHeight <= 0)
        return FALSE;
    const qreal ratio = pDC ? pDC->GetDevicePixelRatio() : 1;
    const CRect pixels = DevicePixels(ratio).Covering(CRect{0, 0, nWidth, nHeight});
    m_image = platform::largePageImage(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    if (m_image.isNull())
        return FALSE;
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::black);
    m_logicalSize = QSize(nWidth, nHeight);
    m_bHasObject = true;
    return TRUE;
}
