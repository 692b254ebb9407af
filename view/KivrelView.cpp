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
        m_comPort.OpenPort(m_nPort);
        m_lineState.Show(m_comPort, m_nPort, GetParentFrame());
        SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
        g_bTimerStarted = TRUE;
    }
    SetWindowText(QStringLiteral("SCAN RS232 COM1 and draw it"));
}

void CKivrelView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == POLL_TIMER_ID) {
        // A port that is not open is tried again on the port's own clock.
        m_comPort.RetryOpen(m_nPort);
        const int from = g_writeIndex;
        const int n = PollPort(m_comPort, m_nPort);
        m_lineState.Show(m_comPort, m_nPort, GetParentFrame());
        // Only what the new samples change is repainted; a quiet line repaints nothing.
        if (n > 0)
            InvalidateTrace(from, n);
    }
    Default();
}
