#pragma once
// Drawing objects: pens, brushes and bitmaps. Each wrapper is empty until its object is made.

#include <QImage>

#include "framework/gdi/GdiTypes.h"

class CDC;

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // Non-null while the wrapper holds an object.
    const void* GetSafeHandle() const { return m_bHasObject ? this : nullptr; }
    virtual BOOL DeleteObject();

protected:
    bool m_bHasObject = false;
};

class CPen : public CGdiObject {
public:
    // Width 0 is a one-pixel pen whatever the mapping.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    int Style() const { return m_nStyle; }
    int Width() const { return m_nWidth; }
    COLORREF Color() const { return m_crColor; }

private:
    int m_nStyle = PS_SOLID;
    int m_nWidth = 0;
    COLORREF m_crColor = 0;
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF crColor);
    COLORREF Color() const { return m_crColor; }

private:
    COLORREF m_crColor = 0;
};

class CBitmap : public CGdiObject {
public:
    // A surface of the given logical size in the format the windows use, at the resolution of
    // pDC's device (one pixel a logical pixel without a context); fails for an empty size.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL DeleteObject() override;
    // The pixels, which carry the device's pixel ratio.
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    QSize LogicalSize() const { return m_logicalSize; }

private:
    QImage m_image;
    QSize m_logicalSize;
};

// The colour as Qt's 0xAARRGGBB, opaque.
inline QRgb AfxQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
