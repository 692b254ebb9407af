#pragma once
// CView: the window that shows a document inside a frame. Paints go to OnDraw with the
// window's context; nothing is erased before a paint.

#include "framework/DocumentObserver.h"
#include "framework/Wnd.h"
#include "framework/gdi/DC.h"

class CDocument;
class CFrameWnd;

struct CREATESTRUCT {
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
};

class CView : public CWnd, public CDocumentObserver {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // Shows pDocument from now on, or no document; the view leaves the document's list when it goes.
    void SetDocument(CDocument* pDocument);
    void OnDocumentDestroyed() override { m_pDocument = nullptr; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

    // Makes the view's window as the client of a frame.
    BOOL Create(CFrameWnd* pParentFrame);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Sent after the view was attached to a new or newly opened document.
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;

    // Runs one paint of the area that needs it: called by the view's window for every paint event.
    void OnPaint(const CRect& rcPaint);

    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
    void OnNextPaneCmd();

    static const CRuntimeClass classCView;

    DECLARE_MESSAGE_MAP()

private:
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pParentFrame = nullptr;
};
