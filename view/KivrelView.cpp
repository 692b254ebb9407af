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
        m_nPollInterval = POLL_INTERVAL_MS;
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
        PaceNextTick(n);
    }
    Default();
}

void CKivrelView::OnBytesArrived()
{
    SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
    m_nPollInterval = POLL_INTERVAL_MS;
    DispatchTimer(POLL_TIMER_ID);
}

void CKivrelView::ChangeLine()
{
    m_comPort.ClosePort(m_nPort);
    m_comPort.OpenPort(m_nPort);
    m_lineState.Show(m_comPort, m_nPort, GetParentFrame());
    // The next tick reads what the new line has and sets the pace from there.
    SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
    m_nPollInterval = POLL_INTERVAL_MS;
    g_bTimerStarted = TRUE;
}

void CKivrelView::PaceNextTick(int n)
{
    if (!m_comPort.HoldsPort(m_nPort)) {
        // Restarted at every retry, so the next tick falls a whole interval after this one's
        // attempt, when the port's clock lets the next attempt through.
        m_nPollInterval = UINT(CComPort::RETRY_INTERVAL_MS);
        SetTimer(POLL_TIMER_ID, m_nPollInterval, nullptr);
        return;
    }
    if (n > 0) {
        if (m_nPollInterval != POLL_INTERVAL_MS || !HasTimer(POLL_TIMER_ID)) {
            m_nPollInterval = POLL_INTERVAL_MS;
            SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
        }
        return;
    }
    // A tick that found nothing: no more ticks until the device has bytes.
    KillTimer(POLL_TIMER_ID);
    m_nPollInterval = 0;
    m_comPort.WakeOnBytes(m_nPort, [this] { OnBytesArrived(); });
}
