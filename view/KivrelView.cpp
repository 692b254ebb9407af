#include "view/KivrelView.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <QFileInfo>

#include "acquisition/LineRecorder.h"
#include "acquisition/PortNames.h"
#include "acquisition/PortPoll.h"
#include "acquisition/PrintableText.h"
#include "acquisition/SampleStore.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "view/DrawingResources.h"
#include "view/LineDecoding.h"
#include "view/SampleReadout.h"
#include "view/StatusMessage.h"
#include "view/TimeBaseDrawing.h"
#include "view/TraceChanges.h"

BOOL g_bTimerStarted = FALSE;

IMPLEMENT_DYNCREATE(CKivrelView, CView)

BEGIN_MESSAGE_MAP(CKivrelView, CView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKivrelView::CKivrelView() : m_pMemDC(new CDC) { CreatePlotPens(); }

CKivrelView::~CKivrelView()
{
    LineRecording().WakeOnSaved({});
    delete m_pMemDC;
    ReleaseDrawingResources();
}

BOOL CKivrelView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CKivrelView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // A capture the user opened stays on screen: the line would overwrite it within a second.
    const QString capture = GetDocument() ? QFileInfo(GetDocument()->GetPathName()).fileName() : QString();
    if (!g_bTimerStarted) {
        m_nPort = 0;
        if (capture.isEmpty()) {
            StartLineNumbers();
            m_comPort.OpenPort(m_nPort);
            m_lineState.Take(m_comPort, m_nPort);
            SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
            m_nPollInterval = POLL_INTERVAL_MS;
        }
        g_bTimerStarted = TRUE;
    }
    m_bCaptureShown = !capture.isEmpty();
    if (!capture.isEmpty() || !m_bConnected)
        Disconnect(capture);
    SetWindowText(QStringLiteral("SCAN RS232 COM1 and draw it"));
    // A new or loaded document is shown as it is.
    SetFrozen(false);
    if (!m_pointerWatch && GetSafeWidget())
        m_pointerWatch = std::make_unique<CPointerWatch>(GetSafeWidget(), [this](std::optional<QPoint> pointer) { ShowReadout(pointer); });
    if (!m_traceInput && GetSafeWidget()) {
        m_traceInput = std::make_unique<CTraceInput>(GetSafeWidget(), CTraceInput::Handlers{
                                                                          [this](int tenths) { Browse(tenths); },
                                                                          [this](bool newest) { BrowseToEnd(newest); },
                                                                          [this](int steps) { SetZoom({GetZoom().level - steps}); },
                                                                          [this](int x, bool b) { SetCursor(x, b); },
                                                                      });
    }
    // A capture loaded is a new history: the time base looks at it afresh.
    UpdatePicture();
    // The recording's header is brought up to date off this thread: its count is said once written,
    // also while the view sleeps on a quiet line.
    LineRecording().WakeOnSaved([this] { ShowStatus(); });
    ShowStatus();
}

int CKivrelView::ReadLine()
{
    CLineRecorder& recorder = LineRecording();
    const auto record = [&recorder](const unsigned char* bytes, int count) { recorder.Record(bytes, count); };
    return recorder.IsRecording() ? PollPort(m_comPort, m_nPort, record) : PollPort(m_comPort, m_nPort);
}

void CKivrelView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == RATE_TIMER_ID) {
        KillTimer(RATE_TIMER_ID);
        m_byteRateShownAtMs = 0;
        UpdatePicture();
    }
    if (nIDEvent == DRAIN_TIMER_ID) {
        const int from = g_writeIndex;
        const int n = ReadLine();
        if (n > 0) {
            if (m_nUnpainted == 0)
                m_nUnpaintedFrom = from;
            m_nUnpainted += n;
        }
    }
    if (nIDEvent == POLL_TIMER_ID) {
        // A port that is not open is tried again on the port's own clock.
        m_comPort.RetryOpen(m_nPort);
        const int from = m_nUnpainted > 0 ? m_nUnpaintedFrom : g_writeIndex;
        const int read = ReadLine();
        // What came since the last tick, between ticks included.
        const int n = std::max(read, 0) + m_nUnpainted;
        m_nUnpainted = 0;
        CLineRecorder& recorder = LineRecording();
        // A tick that found nothing is the last before the view sleeps: the header counts all.
        const qint64 now = QDeadlineTimer::current().deadline();
        recorder.Tick(now, n <= 0);
        m_lineState.Take(m_comPort, m_nPort);
        ShowStatus();
        // Only what the new samples change is repainted; a quiet line, or a frozen picture,
        // repaints nothing.
        if (n > 0) {
            m_byteRate.Add(n, now);
            SetTimer(RATE_TIMER_ID, RATE_REFRESH_MS, nullptr);
            UpdatePicture();
            if (!IsFrozen() && !m_timeBase.Frame())
                InvalidateTrace(from, n);
            if (m_bReadoutShown && !IsFrozen())
                ShowReadout(m_pointerWatch->Pointer());
        }
        PaceNextTick(read < 0 ? read : n);
    }
    Default();
}

void CKivrelView::OnBytesArrived()
{
    if (!m_bConnected)
        return;
    SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
    m_nPollInterval = POLL_INTERVAL_MS;
    DispatchTimer(POLL_TIMER_ID);
}

void CKivrelView::ChangeLine()
{
    m_bConnected = true;
    m_bCaptureShown = false;
    m_byteRate.Reset();
    m_comPort.ClosePort(m_nPort);
    // The new line's numbers start from its first byte, in the format chosen for it.
    StartLineNumbers();
    m_comPort.OpenPort(m_nPort);
    m_lineState.Take(m_comPort, m_nPort);
    // The new line is shown as it comes, in its format from its first sample.
    SetFrozen(false);
    UpdatePicture();
    ShowStatus();
    // The next tick reads what the new line has and sets the pace from there.
    SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
    m_nPollInterval = POLL_INTERVAL_MS;
    g_bTimerStarted = TRUE;
}

void CKivrelView::Disconnect(const QString& capture)
{
    LineRecording().Stop();
    m_comPort.ClosePort(m_nPort);
    KillTimer(POLL_TIMER_ID);
    KillTimer(DRAIN_TIMER_ID);
    KillTimer(RATE_TIMER_ID);
    m_nPollInterval = 0;
    m_bConnected = false;
    UpdatePicture();
    m_lineState.Say(DisconnectedMessage(PrintableText(capture), QStringLiteral("COM%1").arg(m_nPort + 1)));
    ShowStatus();
}

void CKivrelView::PaceNextTick(int n)
{
    if (!m_comPort.HoldsPort(m_nPort)) {
        KillTimer(DRAIN_TIMER_ID);
        // Restarted at every retry, so the next tick falls a whole interval after this one's
        // attempt, when the port's clock lets the next attempt through.
        m_nPollInterval = UINT(CComPort::RETRY_INTERVAL_MS);
        SetTimer(POLL_TIMER_ID, m_nPollInterval, nullptr);
        // A network line under way wakes the view the moment it connects.
        m_comPort.WakeOnBytes(m_nPort, [this] { OnBytesArrived(); });
        return;
    }
    if (n > 0) {
        if (m_nPollInterval != POLL_INTERVAL_MS || !HasTimer(POLL_TIMER_ID)) {
            m_nPollInterval = POLL_INTERVAL_MS;
            SetTimer(POLL_TIMER_ID, POLL_INTERVAL_MS, nullptr);
        }
        if (n < DRAIN_FROM_BYTES_PER_TICK)
            KillTimer(DRAIN_TIMER_ID);
        else if (!HasTimer(DRAIN_TIMER_ID))
            SetTimer(DRAIN_TIMER_ID, DRAIN_INTERVAL_MS, nullptr);
        return;
    }
    // A tick that found nothing: no more ticks until the device has bytes.
    KillTimer(POLL_TIMER_ID);
    KillTimer(DRAIN_TIMER_ID);
    m_nPollInterval = 0;
    m_comPort.WakeOnBytes(m_nPort, [this] { OnBytesArrived(); });
}

void CKivrelView::SetFrozen(bool frozen)
{
    if (frozen == IsFrozen())
        return;
    if (frozen) {
        m_frozenSamples.Hold();
    } else {
        // Back to live: Single waits for its next edge.
        if (IsTriggerStopped())
            m_timeBase.ArmTrigger();
        m_timeBase.StopBrowsing();
        m_frozenSamples.Release();
        Invalidate(FALSE);
    }
    UpdatePicture();
    ShowStatus();
}

void CKivrelView::ShowStatus()
{
    QString picture;
    if (IsTriggerStopped())
        picture = QStringLiteral("Stopped");
    else if (IsFrozen())
        picture = QStringLiteral("Frozen");
    else if (m_timeBase.TriggerWaiting())
        picture = QStringLiteral("Waiting for trigger");
    QString decoding;
    if (ShowsNumbers()) {
        const DecoderFigures figures = LineDecoderFigures();
        decoding = DecodingMessage(figures.skippedLines, figures.channelsIgnored);
    }
    const QString status = IdleMessage(m_lineState.Problem(), picture, m_recordingState.Text(LineRecording()), decoding);
    if (status == m_strStatus)
        return;
    m_strStatus = status;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetIdleMessage(status);
}

void CKivrelView::ShowReadout(std::optional<QPoint> pointer)
{
    CRect client;
    GetClientRect(&client);
    QStringList lines;
    const CLineTiming timing = Com1Timing();
    if (pointer && !m_timeBase.Frame()) {
        // The ring says its own position, as it always has.
        if (const std::optional<int> index = SampleIndexAt(client, pointer->x(), pointer->y()))
            lines << SampleReadoutText(*index, ShownSamples().values[*index], timing);
    } else if (pointer && pointer->y() >= client.top + PLOT_MARGIN && pointer->y() <= client.bottom - PLOT_MARGIN) {
        if (const std::optional<std::pair<qint64, qint64>> samples = SamplesAtColumn(pointer->x())) {
            const SampleHistory& history = ShownHistory();
            if (ShowsNumbers()) {
                lines = NumberReadoutLines(samples->first, samples->second, ShownNumbers(), timing);
            } else if (samples->second - samples->first == 1) {
                lines << SampleReadoutText(samples->first, history.Byte(samples->first), timing);
            } else {
                int low = 255;
                int high = 0;
                for (qint64 i = samples->first; i < samples->second; ++i) {
                    low = std::min<int>(low, history.Byte(i));
                    high = std::max<int>(high, history.Byte(i));
                }
                lines << SpanReadoutText(samples->first, samples->second, low, high, timing);
            }
        }
    }
    const CRect box = lines.isEmpty() ? CRect{} : ReadoutRect(client, pointer->x(), pointer->y(), lines);
    if (lines == m_readoutLines && box == m_readoutBox)
        return;
    // The window repaints where the box was from the picture, and draws it where it is.
    if (!m_readoutLines.isEmpty())
        InvalidateRect(&m_readoutBox, FALSE);
    m_readoutLines = lines;
    m_readoutBox = box;
    m_bReadoutShown = !lines.isEmpty();
    if (m_bReadoutShown)
        InvalidateRect(&m_readoutBox, FALSE);
}

void CKivrelView::InvalidateTrace(int from, int count) { InvalidateColumns(ChangedTraceColumns(from, count, g_ringLength)); }

void CKivrelView::InvalidateColumns(const std::vector<ColumnSpan>& spans)
{
    if (spans.empty())
        return;
    CRect client;
    GetClientRect(&client);
    // The trace keeps to the rows between the values FF and 00, widened by its pen.
    const PlotLayout layout = ComputePlotLayout(client);
    // Numbers reach the top row itself.
    const int highest = ShowsNumbers() ? layout.baseline - 16 * layout.rowStep : SampleY(layout, 0xFF);
    const int top = std::max(client.top, highest - TRACE_REACH);
    const int bottom = std::min(client.bottom, layout.baseline + TRACE_REACH + 1);
    for (const ColumnSpan& span : spans) {
        const CRect columns{span.first, top, span.last + 1, bottom};
        InvalidateRect(&columns, FALSE);
    }
}
