#pragma once
// The program's one view: polls the serial port every 50 ms while bytes come (and sleeps until
// they come while the line is quiet) into the sample store, and draws the ring as a trace,
// composed off screen and copied to the window in one piece.

#include <memory>
#include <optional>

#include "acquisition/ComPort.h"
#include "framework/View.h"
#include "framework/gdi/DC.h"
#include "view/FrozenSamples.h"
#include "view/LineState.h"
#include "view/ByteRateMeter.h"
#include "view/PlotDecor.h"
#include "view/PlotLayout.h"
#include "view/PointerWatch.h"
#include "view/StatusMessage.h"
#include "view/TimeBase.h"
#include "view/TimeBaseDrawing.h"
#include "view/TraceInput.h"
#include "view/TraceSettings.h"

class CKivrelDoc;

inline constexpr UINT_PTR POLL_TIMER_ID = 1;
inline constexpr UINT POLL_INTERVAL_MS = 50;
// Reads between two ticks, without painting, while the line is fast: a pseudo-terminal holds
// about 20 KiB, which 500 kB/s fills in 40 ms, and a full queue holds the sender back.
inline constexpr UINT_PTR DRAIN_TIMER_ID = 10;
inline constexpr UINT DRAIN_INTERVAL_MS = 10;
// Once bytes stop, the info line's bytes a second is brought down after a second.
inline constexpr UINT_PTR RATE_TIMER_ID = 11;
inline constexpr UINT RATE_REFRESH_MS = 1100;
// A tick that found this much (160 kB/s) reads between ticks until one finds less.
inline constexpr int DRAIN_FROM_BYTES_PER_TICK = 8192;
extern BOOL g_bTimerStarted;

class CKivrelView : public CView {
    DECLARE_DYNCREATE(CKivrelView)

public:
    CKivrelView();
    ~CKivrelView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // The whole picture in one pass: background, trace and the time base's marks.
    void DrawPlot(CDC* pDC);

    void OnTimer(UINT_PTR nIDEvent);
    // The port has bytes after a quiet spell: read and paint at once, then go on at the poll's pace.
    void OnBytesArrived();
    // COM1 was set to another line or rate: lets go of the line held at once, opens the new one
    // (or says why it did not open) and reads it from now on at the poll's pace. A disconnected
    // view is connected again.
    void ChangeLine();
    // Lets go of the line entirely (lock, exclusive mode, the terminal's own settings given back)
    // so that another program can have it, and reads nothing until Connect; a recording ends.
    // capture names the file on screen, for the message pane.
    void Disconnect(const QString& capture = {});
    // Reads the line again after Disconnect.
    void Connect() { ChangeLine(); }
    bool IsConnected() const { return m_bConnected; }
    // Asks for a repaint of the columns that count samples appended at write position from
    // change; nothing else of the picture changes with them.
    void InvalidateTrace(int from, int count);

    // Holds the picture still while the line is read on (the store and a recording take every
    // byte); released, the picture is the store as it is now.
    void SetFrozen(bool frozen);
    bool IsFrozen() const { return m_frozenSamples.IsHeld(); }
    // What the picture shows: the held copy while frozen, the store otherwise.
    TraceSamples ShownSamples() const { return m_frozenSamples.Samples(); }
    // Says the line's state, the freeze and the recording where the message pane says "Ready".
    void ShowStatus();

    // The time base (TraceCommands.cpp). Zoom steps by powers of two between Zoom::IN_MOST and
    // Zoom::OUT_MOST; Actual Size is the ring as it always was.
    void SetZoom(Zoom zoom);
    Zoom GetZoom() const { return m_timeBase.GetZoom(); }
    void ZoomIn() { SetZoom({GetZoom().level - 1}); }
    void ZoomOut() { SetZoom({GetZoom().level + 1}); }
    void ActualSize() { SetZoom({}); }
    // A new trigger looks for edges in everything the history holds, then in what comes.
    void SetTrigger(const TriggerSettings& trigger);
    const TriggerSettings& Trigger() const { return m_timeBase.Trigger(); }
    // Single: holds its first edge's picture ("Stopped"); armed, it waits for the next edge.
    void ArmTrigger();
    bool IsTriggerStopped() const { return m_timeBase.TriggerStopped(); }
    // The measurement box over the samples in view, and the cursors' differences.
    void ShowMeasurements(bool shown);
    bool MeasurementsShown() const { return m_bMeasurements; }
    // The line's sample rate was set: times on the picture follow it.
    void TimingChanged();
    // Moves a held picture through the history, in tenths of a view (negative: back), or to its
    // oldest or newest end; a live picture is held first.
    void Browse(int tenths);
    void BrowseToEnd(bool newest);
    // Sets cursor A (or B) at the sample under client column x.
    void SetCursor(int x, bool b);
    // What the picture stands on, after the line was read or the picture held, moved or zoomed:
    // repaints the columns and marks that changed.
    void UpdatePicture();
    // The samples the time-base views show: the held copy while frozen, the history otherwise.
    const SampleHistory& ShownHistory() const { return m_frozenSamples.History(); }

    // Whether COM1's format is one of numbers and no capture file (bytes) is on screen: the
    // picture then draws a trace a channel over a decimal vertical range, read from the numbers
    // (the held copy while frozen).
    bool ShowsNumbers() const;
    const ChannelHistory& ShownNumbers() const { return m_frozenSamples.Numbers(); }
    // The range set by the user (none: automatic), and the one the picture shows.
    void SetVerticalRange(std::optional<VerticalRange> range);
    const std::optional<VerticalRange>& FixedVerticalRange() const { return m_timeBase.FixedVerticalRange(); }
    VerticalRange ShownVerticalRange() const { return m_timeBase.ShownVerticalRange(); }

    CDC* m_pMemDC;
    int m_nPort = 0;
    CComPort m_comPort;
    CLineState m_lineState;
    // The poll timer's interval: POLL_INTERVAL_MS while bytes come, the port's retry interval
    // while it is not open, 0 while the view sleeps until the port has bytes.
    UINT m_nPollInterval = 0;

    DECLARE_MESSAGE_MAP()

private:
    // Reads what waits into the store (and a recording); answers the count, or -1 without a port.
    int ReadLine();
    // Sets the pace for the next tick from what this one found: n bytes, and whether the port
    // is open.
    void PaceNextTick(int n);
    // Grows the surface when the client area outgrew it and clips it to the client area of
    // this paint, so the whole picture is drawn whatever sizes came before.
    void FitBackBuffer(CDC* pDC, int width, int height);
    // The part paint of the picture (client coordinates): the background kept for this size
    // (drawn and kept anew for a new size), then the trace over it. The whole picture is the
    // part that covers the client area.
    void ComposePart(const CRect& paint);
    // The sample under the pointer in the message pane while it is over the plot; the pane's
    // own text again once it left.
    void ShowReadout(std::optional<QPoint> pointer);
    // The strokes and marks for the layout of this paint.
    void FollowLayout(const PlotLayout& layout);
    // The time base takes what the picture shows now; answers the columns that changed.
    std::vector<ColumnSpan> FollowTimeBase(const PlotLayout& layout);
    // The series the frame stands on: the history, or the trigger's channel of the numbers.
    const SampleSeries& FrameSeries() const;
    // The row labels and the legend as they should be now; the background kept behind the trace
    // is drawn anew, and the window repainted, when they change.
    void UpdateDecor();
    // The time base's layers over the background in the part paint of the picture.
    void ComposeTimeBase(CDC* pDC, const PlotLayout& layout, const CRect& paint);
    // Everything drawn besides the trace, as it should be now; the parts that differ from what
    // shows are repainted when asked.
    void UpdateMarks(const PlotLayout& layout, bool repaintChanges = true);
    // Asks for a repaint of the trace's rows in these client columns.
    void InvalidateColumns(const std::vector<ColumnSpan>& spans);
    // The samples a client column shows: [first, end), none where no sample stands.
    std::optional<std::pair<qint64, qint64>> SamplesAtColumn(int x) const;
    // The client column that shows sample index, if any.
    std::optional<int> ColumnOfSample(qint64 index) const;

    // The line is wanted: read, or tried again while it does not open. A capture opened while it
    // was read, or Line > Disconnect, lets it go.
    bool m_bConnected = true;
    // A capture file the user opened is on screen (until the line is read again).
    bool m_bCaptureShown = false;
    // What was read between ticks and is not painted yet: from the write position at the first
    // such read, so many samples.
    int m_nUnpaintedFrom = 0;
    int m_nUnpainted = 0;
    CFrozenSamples m_frozenSamples;
    std::unique_ptr<CPointerWatch> m_pointerWatch;
    bool m_bReadoutShown = false;
    QString m_strStatus;
    CRecordingState m_recordingState;
    CTimeBase m_timeBase;
    std::unique_ptr<CTraceInput> m_traceInput;
    CByteRateMeter m_byteRate;
    std::optional<double> m_shownByteRate;
    qint64 m_byteRateShownAtMs = 0;
    bool m_bMeasurements = false;
    std::optional<qint64> m_cursorA;
    std::optional<qint64> m_cursorB;
    qint64 m_measuredAtMs = 0;
    // What shows besides the trace, and the readout box on the window.
    struct Marks {
        CRect client{};  // the rectangles below are for this client area
        QString info;
        CRect infoRect{};
        std::vector<RulerLabel> ruler;
        std::optional<std::pair<int, COLORREF>> level;  // its y and colour
        std::optional<std::pair<double, double>> bar;
        QStringList box;
        CRect boxRect{};
        std::optional<int> cursorA;
        std::optional<int> cursorB;
    } m_marks;
    CRect m_readoutBox{};
    QStringList m_readoutLines;
    PlotDecor m_decor;
};
