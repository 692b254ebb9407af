#pragma once
// CPaintDC: the context of a window's paint, valid for the duration of one paint event.

#include "framework/gdi/DC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    // rcPaint: the part of the window this paint must draw (the update region's bounds).
    CPaintDC(CWnd* pWnd, const CRect& rcPaint);
};
