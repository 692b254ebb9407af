#include "framework/View.h"

#include <QPaintEvent>
#include <QWidget>

#include "framework/AfxIds.h"
#include "framework/Document.h"
#include "framework/PaintDC.h"

const CRuntimeClass CView::classCView = {"CView", nullptr, &CObject::classCObject};

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
    ON_COMMAND(ID_NEXT_PANE, OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
    ON_COMMAND(ID_PREV_PANE, OnNextPaneCmd)
END_MESSAGE_MAP()

namespace {

// The view's window: opaque, so a repaint never clears what the view draws.
class ViewWidget : public QWidget {
public:
    explicit ViewWidget(CView* view) : m_view(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Each rectangle of the region on its own: two bands far apart are not one paint of
        // everything between them.
        for (const QRect& r : event->region())
            m_view->OnPaint(CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }

private:
    CView* m_view;
};

}  // namespace

CView::CView() = default;

CView::~CView() { SetDocument(nullptr); }

void CView::SetDocument(CDocument* pDocument)
{
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    m_pDocument = pDocument;
    if (m_pDocument)
        m_pDocument->AddObserver(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CView::Create(CFrameWnd* pParentFrame)
{
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_pParentFrame = pParentFrame;
    AttachWidget(new ViewWidget(this));
    return TRUE;
}

void CView::OnInitialUpdate() { Invalidate(TRUE); }

void CView::OnPaint(const CRect& rcPaint)
{
    CPaintDC dc(this, rcPaint);
    OnDraw(&dc);
}

// The view never lies in a splitter: there is no other pane to go to.
void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CView::OnNextPaneCmd() {}
