#include "view/KivrelView.h"

#include "acquisition/PortPoll.h"
#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"

BOOL g_bTimerStarted = FALSE;

IMPLEMENT_DYNCREATE(CKivrelView, CView)

BEGIN_MESSAGE_MAP(CKivrelView, CView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKivrelView::CKivrelView() : m_pMemDC(new CDC) { CreatePlotPens(); }

CKivrelView::~CKivrelView()
{
    delete m_pMemDC;
    ReleaseDrawingResources();
}

BOOL CKivrelView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CKivrelView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!g_bTimerStarted) {
        m_nPort = 0;
        m_lineState.Opened(m_comPort.OpenPort(0), m_comPort, m_nPort, GetParentFrame());
        SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
        g_bTimerStarted = TRUE;
    }
    SetWindowText(QStringLiteral("SCAN RS232 COM1 and draw it"));
}

void CKivrelView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == POLL_TIMER_ID) {
        m_lineState.Tick(m_comPort, m_nPort, GetParentFrame());
        const int from = g_writeIndex;
        const int n = PollPort(m_comPort, m_nPort);
        // Only what the new samples change is repainted; a quiet line repaints nothing.
        if (n > 0)
            InvalidateTrace(from, n);
    }
    Default();
}
