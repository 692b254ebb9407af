#include "view/KivrelView.h"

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
        m_comPort.OpenPort(0);
        SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
        g_bTimerStarted = TRUE;
    }
    SetWindowText(QStringLiteral("SCAN RS232 COM1 and draw it"));
}

void CKivrelView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == POLL_TIMER_ID) {
        unsigned char* data = nullptr;
        const int n = m_comPort.ReadAvailable(&data, m_nPort);
        // Only what the new samples change is repainted; a quiet line repaints nothing.
        if (n > 0) {
            const int from = g_writeIndex;
            AppendSamples(data, n);
            InvalidateTrace(from, n);
        }
    }
    Default();
}
