/*
 * Keeps the time base's picture current while repainting as little as it can. UpdatePicture lets
 * the time base follow the samples, invalidates the columns that changed and has UpdateMarks work
 * out the texts, ruler, level, bar and cursors. UpdateMarks compares them with those in m_marks,
 * repaints the differences and stores the new set, which ComposeTimeBase later draws without
 * computing it again. FollowLayout takes the same path for a new size but asks for no repaints.
 * SamplesAtColumn and ColumnOfSample translate between client columns and sample indices, so a
 * cursor can stay with its sample while the picture moves.
 */
#include <QDeadlineTimer>
#include <algorithm>

#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleStore.h"
#include "view/ChannelColours.h"
#include "view/DrawingResources.h"
#include "view/InfoLine.h"
#include "view/KivrelView.h"
#include "view/LineDecoding.h"
#include "view/Measurements.h"
#include "view/TimeBaseDrawing.h"
#include "view/VerticalScale.h"

namespace {

// A monotonic clock in milliseconds, so setting the system time does not disturb the intervals;
// only differences between two readings mean something.
qint64 NowMs() { return QDeadlineTimer::current().deadline(); }

// The measurement box is computed anew at most this often.
constexpr qint64 MEASURE_INTERVAL_MS = 250;
constexpr qint64 RATE_SHOWN_FOR_MS = 1000;

}  // namespace

void CKivrelView::UpdatePicture()
{
    CRect client;
    GetClientRect(&client);
    const PlotLayout layout = ComputePlotLayout(client);
    // Read before FollowTimeBase, so that the change from running to stopped can be seen. Only
    // that change holds the samples; later calls with the trigger still stopped leave the hold
    // alone.
    const bool wasStopped = m_timeBase.TriggerStopped();
    InvalidateColumns(FollowTimeBase(layout));
    // Single's picture is held as Freeze holds one, so it can be looked through.
    if (!wasStopped && m_timeBase.TriggerStopped()) {
        m_frozenSamples.Hold();
        ShowStatus();
    }
    UpdateDecor();
    UpdateMarks(layout);
}

// The samples drawn at client column x, as indices [first, second) clipped to the history. There
// are none outside the plot, in a sweep's gap, or where the history holds nothing for the column.
std::optional<std::pair<qint64, qint64>> CKivrelView::SamplesAtColumn(int x) const
{
    const int c = x - TRACE_LEFT;
    const int columns = m_timeBase.Columns();
    if (c < 0 || c >= columns)
        return std::nullopt;
    const SampleSeries& history = FrameSeries();
    std::pair<qint64, qint64> span;
    if (const std::optional<TraceFrame>& frame = m_timeBase.Frame()) {
        const std::optional<qint64> column = GridColumnAt(*frame, c, columns);
        if (!column)
            return std::nullopt;
        span = {frame->grid.FirstSample(*column), frame->grid.EndSample(*column)};
    } else {
        // The ring: the write position holds the oldest sample drawn.
        const int w = ShownSamples().writeIndex;
        // Columns left of w belong to the current pass, the others to the pass before. With 500
        // columns, End() 1120 and w 120, column 119 is sample 1119, the newest, and column 120 is
        // 1120 - 120 + 120 - 500 = 620, the oldest. Before the first pass is complete the
        // unwritten columns come out negative, and the clipping below drops them.
        span.first = history.End() - w + c - (c < w ? 0 : g_ringLength);
        span.second = span.first + 1;
    }
    span = {std::max(span.first, history.Begin()), std::min(span.second, history.End())};
    if (span.first >= span.second)
        return std::nullopt;
    return span;
}

// The client column where a sample is drawn, or none when the history no longer holds it or the
// picture does not show it.
std::optional<int> CKivrelView::ColumnOfSample(qint64 index) const
{
    const int columns = m_timeBase.Columns();
    const SampleSeries& history = FrameSeries();
    if (columns <= 0 || index < history.Begin() || index >= history.End())
        return std::nullopt;
    const std::optional<TraceFrame>& frame = m_timeBase.Frame();
    if (!frame) {
        const qint64 back = history.End() - index;  // 1 for the newest
        if (back >= g_ringLength)
            return std::nullopt;
        const int w = ShownSamples().writeIndex;
        // The remainder of a negative number is negative in C++, hence the second one. With 500
        // columns, w 120 and back 200, -80 becomes 420: the sample lies near the right end,
        // written in the pass before.
        return TRACE_LEFT + int(((w - back) % g_ringLength + g_ringLength) % g_ringLength);
    }
    const qint64 column = frame->grid.ColumnOf(index);
    if (frame->kind == FrameKind::Window) {
        const qint64 c = column - frame->firstColumn;
        return c >= 0 && c < columns ? std::optional<int>(TRACE_LEFT + int(c)) : std::nullopt;
    }
    // A sweep shows columns - 1 grid columns, as the one written next is its gap. With 500 columns
    // and newestColumn 1119, grid columns 621 to 1119 are shown, and 621 stands at 621 % 500 =
    // 121.
    if (frame->kind == FrameKind::Sweep && column <= frame->newestColumn && column > frame->newestColumn - columns + 1)
        return TRACE_LEFT + int(column % columns);
    return std::nullopt;
}

// Builds a complete new set of marks, then compares it with m_marks. With repaintChanges false the
// set is stored without invalidating anything, for a caller whose whole picture is being painted
// already.
void CKivrelView::UpdateMarks(const PlotLayout& layout, bool repaintChanges)
{
    const qint64 now = NowMs();
    const SampleSeries& history = FrameSeries();
    const bool numbers = ShowsNumbers();
    const CLineTiming timing = Com1Timing();
    const double perSecond = timing.CharactersPerSecond();
    const Zoom zoom = GetZoom();
    Marks marks;

    const QString com1 = QStringLiteral("COM1");
    // The bytes a second is taken anew once a second: a figure that changed at every tick would
    // repaint the line at every tick.
    if (!IsConnected()) {
        m_shownByteRate.reset();
    } else if (m_byteRateShownAtMs == 0 || now - m_byteRateShownAtMs >= RATE_SHOWN_FOR_MS) {
        m_shownByteRate = m_byteRate.BytesPerSecond(now);
        // Zero means that no figure was taken yet, so a clock reading of 0 is stored as 1.
        m_byteRateShownAtMs = std::max<qint64>(1, now);
    }
    std::optional<NumbersInfo> numbersInfo;
    if (numbers) {
        const DecoderFigures figures = LineDecoderFigures();
        numbersInfo = NumbersInfo{SampleFormatForPortName(com1), figures.alignment, ShownNumbers().Label(Trigger().channel)};
    }
    marks.info = InfoLineText(SerialDeviceForPortName(com1), SerialBaudRateForPortName(com1), SerialFramingForPortName(com1), m_shownByteRate,
                              zoom, Trigger(), numbersInfo);
    if (const std::optional<TraceFrame>& frame = m_timeBase.Frame(); frame && frame->kind != FrameKind::Empty) {
        // With 4 samples per column, 1 column per sample and 960 characters a second, a column
        // lasts 4 / 1 / 960 s, about 4.2 ms.
        const double secondsPerColumn = double(zoom.SamplesPerColumn()) / zoom.ColumnsPerSample() / perSecond;
        // Zero at the trigger; in the history at the first sample; across a sweep at its left edge.
        double zero = 0;
        // Zero may lie outside the plot: a window whose firstColumn is 300 columns past that of
        // sample 0 has it at -300, and the ruler counts on from there.
        if (const std::optional<int> at = m_timeBase.TriggerColumn())
            zero = *at;
        else if (frame->kind == FrameKind::Window)
            zero = double(frame->grid.ColumnOf(0) - frame->firstColumn);
        const std::vector<RulerTick> ticks = RulerTicks(secondsPerColumn, layout.ringLength, zero, 80);
        // Ticks carry no widths, so only columns and texts are compared. If all agree, the old
        // labels are kept with their measured widths.
        const bool same = std::equal(ticks.begin(), ticks.end(), m_marks.ruler.begin(), m_marks.ruler.end(),
                                     [](const RulerTick& t, const RulerLabel& l) { return TRACE_LEFT + t.column == l.x && t.label == l.text; });
        marks.ruler = same ? m_marks.ruler : RulerLabels(ticks);
    }
    if (Trigger().mode != TriggerMode::Off) {
        // Numbers are placed by the vertical range. Bytes are placed by rowStep, in sixteenths of
        // a pixel: level 100 with a rowStep of 24 lies 150 pixels above the baseline.
        if (numbers)
            marks.level = std::pair(RangeY(layout, ShownVerticalRange(), Trigger().level), ChannelColour(Trigger().channel));
        else
            marks.level = std::pair(layout.baseline - (int(Trigger().level) * layout.rowStep) / 16, TRACE_COLOR);
    }
    const auto [first, end] = m_timeBase.ShownSamples(history);
    // An empty history would make span zero, so it gets no bar. In a history of 1000 samples, a
    // view of samples 250 to 500 gives 0.25 and 0.5.
    if ((IsFrozen() || m_timeBase.IsBrowsing()) && history.End() > history.Begin()) {
        const double span = double(history.End() - history.Begin());
        marks.bar = std::pair(double(first - history.Begin()) / span, double(end - history.Begin()) / span);
    }
    if (m_bMeasurements) {
        // Setting m_measuredAtMs to 0 elsewhere forces new figures here. Between two computations
        // the old lines are carried over, so they compare equal and cause no repaint.
        if (m_measuredAtMs == 0 || now - m_measuredAtMs >= MEASURE_INTERVAL_MS || m_marks.box.isEmpty()) {
            m_measuredAtMs = std::max<qint64>(1, now);
            if (numbers) {
                const VerticalRange range = ShownVerticalRange();
                // The trigger's hysteresis: 2 of 256 rows' worth.
                const Measurements measured = Measure(history, first, end, 2 * (range.high - range.low) / 256);
                marks.box = NumberMeasurementLines(ShownNumbers().Label(Trigger().channel), measured, perSecond);
            } else {
                marks.box = MeasurementLines(Measure(history, first, end), perSecond);
            }
            // Value is read at both cursors, so both samples must still be in the history.
            if (m_cursorA && m_cursorB && *m_cursorA >= history.Begin() && *m_cursorB >= history.Begin() && *m_cursorA < history.End() &&
                *m_cursorB < history.End())
                marks.box << CursorLines(*m_cursorA, history.Value(*m_cursorA), *m_cursorB, history.Value(*m_cursorB), perSecond);
        } else {
            marks.box = m_marks.box;
        }
        // Cursor columns are found at every call, not at the box's interval, so the lines keep up
        // with the trace.
        if (m_cursorA)
            marks.cursorA = ColumnOfSample(*m_cursorA);
        if (m_cursorB)
            marks.cursorB = ColumnOfSample(*m_cursorB);
    }

    CRect client;
    GetClientRect(&client);
    marks.client = client;
    // Both rectangles depend on the client area as well as the text, so a new size has them
    // measured again even for the same text.
    const bool sameClient = client == m_marks.client;
    marks.infoRect = sameClient && marks.info == m_marks.info ? m_marks.infoRect : InfoLineRect(client, marks.info);
    marks.boxRect = sameClient && marks.box == m_marks.box ? m_marks.boxRect : MeasurementBoxRect(client, layout, marks.box);
    // What changed is repainted where it was and where it is.
    if (!repaintChanges) {
        m_marks = std::move(marks);
        return;
    }
    // Takes the rectangle by value, so that temporaries have an address to pass on.
    const auto repaint = [this](CRect r) { InvalidateRect(&r, FALSE); };
    if (marks.info != m_marks.info) {
        repaint(m_marks.infoRect);
        repaint(marks.infoRect);
    }
    if (marks.ruler != m_marks.ruler)
        repaint(RulerRect(layout));
    // The pair holds row and colour, so a new colour on the same row is repainted too.
    if (marks.level != m_marks.level) {
        if (m_marks.level)
            repaint(LevelMarkRect(layout, m_marks.level->first));
        if (marks.level)
            repaint(LevelMarkRect(layout, marks.level->first));
    }
    if (marks.bar != m_marks.bar)
        repaint(HistoryBarRect(client, layout));
    if (marks.box != m_marks.box) {
        repaint(m_marks.boxRect);
        repaint(marks.boxRect);
    }
    for (const auto& [was, is] : {std::pair(m_marks.cursorA, marks.cursorA), std::pair(m_marks.cursorB, marks.cursorB)}) {
        if (was == is)
            continue;
        if (was)
            repaint(CursorRect(client, layout, *was));
        if (is)
            repaint(CursorRect(client, layout, *is));
    }
    // Stored last, because the repaints above need the old rectangles and columns.
    m_marks = std::move(marks);
}

void CKivrelView::FollowLayout(const PlotLayout& layout)
{
    // A new size is painted whole: the strokes and marks follow it without asking for more paints.
    if (m_timeBase.FollowsLayout(layout))
        return;
    FollowTimeBase(layout);
    UpdateDecor();
    UpdateMarks(layout, false);
}

// Draws from back to front what meets paint: later calls cover earlier ones, so their order
// decides what stays readable.
void CKivrelView::ComposeTimeBase(CDC* pDC, const PlotLayout& layout, const CRect& paint)
{
    // Right and bottom edges are exclusive: rectangles that only touch do not meet.
    const auto meets = [&paint](const CRect& r) { return r.left < paint.right && paint.left < r.right && r.top < paint.bottom && paint.top < r.bottom; };
    // The ruler's ticks lie under the trace.
    if (!m_marks.ruler.empty() && meets(RulerRect(layout)))
        DrawRuler(pDC, layout, m_marks.ruler, paint);
    // Without a frame the picture is the ring, whose trace is not drawn here. DrawStrokes includes
    // its last column, hence paint.right - 1.
    if (m_timeBase.Frame()) {
        // Channel 1 last, on top: the trigger's default and the bytes' one trace.
        for (int c = m_timeBase.StrokeChannels() - 1; c >= 0; --c)
            DrawStrokes(pDC, m_timeBase.Strokes(c), paint.left, paint.right - 1, ChannelColour(c));
    }
    if (m_marks.level && meets(LevelMarkRect(layout, m_marks.level->first)))
        DrawLevelMark(pDC, layout, m_marks.level->first, m_marks.level->second);
    if (m_marks.bar && meets(HistoryBarRect(g_rcDraw, layout)))
        DrawHistoryBar(pDC, g_rcDraw, layout, m_marks.bar->first, m_marks.bar->second);
    if (m_marks.cursorA && meets(CursorRect(g_rcDraw, layout, *m_marks.cursorA)))
        DrawCursor(pDC, g_rcDraw, layout, *m_marks.cursorA, QStringLiteral("A"));
    if (m_marks.cursorB && meets(CursorRect(g_rcDraw, layout, *m_marks.cursorB)))
        DrawCursor(pDC, g_rcDraw, layout, *m_marks.cursorB, QStringLiteral("B"));
    if (!m_marks.box.isEmpty() && meets(m_marks.boxRect))
        DrawTextBox(pDC, m_marks.boxRect, m_marks.box);
    if (!m_marks.info.isEmpty() && meets(m_marks.infoRect))
        DrawInfoLine(pDC, m_marks.infoRect, m_marks.info);
}
