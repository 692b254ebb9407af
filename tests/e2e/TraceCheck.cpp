#include "TraceCheck.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>

#include "ViewColours.h"
#include "Waiting.h"
#include "WindowProbes.h"

namespace e2e {

QByteArray levels(std::initializer_list<std::pair<int, unsigned char>> runs)
{
    QByteArray bytes;
    for (const auto& [count, value] : runs)
        bytes.append(count, char(value));
    return bytes;
}

Trace ringAfter(QVector<unsigned char> store, const QByteArray& received)
{
    Trace trace{std::move(store), 0};
    // No ring for a view size without worked figures: traceMismatch names the size.
    if (trace.values.isEmpty())
        return trace;
    for (const char byte : received) {
        trace.values[trace.writeIndex] = static_cast<unsigned char>(byte);
        trace.writeIndex = (trace.writeIndex + 1) % int(trace.values.size());
    }
    return trace;
}

namespace {

// The layout of the view sizes these tests meet, worked out by hand. The maximized window on the
// 1024 x 768 screen, below openbox's title bar, the menu, the toolbar and above the status bar,
// leaves a view of 1024 x 678:
//   row step  ((678 - 10) - (0 + 10)) x 80 / 100 / 16 = 52640 / 100 / 16 = 526 / 16 = 32
//   ring      ((1024 - 10) - (0 + 10)) x 90 / 100 - 60 = 90360 / 100 - 60 = 903 - 60 = 843
//   baseline  678 - 60 = 618, so sample v lies at 618 - v x 32 / 16 = 618 - 2v
// Under weston with an 800 x 600 output, the maximized window, below weston's panel and the
// window's own decoration, leaves a view of 794 x 464:
//   row step  ((464 - 10) - (0 + 10)) x 80 / 100 / 16 = 35520 / 100 / 16 = 355 / 16 = 22
//   ring      ((794 - 10) - (0 + 10)) x 90 / 100 - 60 = 69660 / 100 - 60 = 696 - 60 = 636
//   baseline  464 - 60 = 404, so sample v lies at 404 - v x 22 / 16
struct WorkedLayout {
    QSize view;
    int ringLength;
    int rowStep;
    int baseline;
};
constexpr WorkedLayout kWorkedLayouts[] = {{QSize(1024, 678), 843, 32, 618}, {QSize(794, 464), 636, 22, 404}};

const WorkedLayout* workedLayout(const QSize& view)
{
    for (const WorkedLayout& layout : kWorkedLayouts)
        if (layout.view == view)
            return &layout;
    return nullptr;
}

}  // namespace

int ringLengthFor(const QSize& view)
{
    const WorkedLayout* layout = workedLayout(view);
    return layout ? layout->ringLength : 0;
}

int sampleY(const QSize& view, unsigned char value)
{
    const WorkedLayout* layout = workedLayout(view);
    return layout ? layout->baseline - int(value) * layout->rowStep / 16 : 0;
}

QString traceMismatch(const QImage& view, const Trace& trace)
{
    const QSize size = view.size();
    if (!workedLayout(size))
        return QStringLiteral("no worked layout figures for a view of %1 x %2: add them to the tests").arg(size.width()).arg(size.height());
    const int ring = ringLengthFor(size);
    if (int(trace.values.size()) != ring)
        return QStringLiteral("the ring holds %1 samples at %2x%3, the expectation %4").arg(ring).arg(size.width()).arg(size.height()).arg(trace.values.size());
    const auto red = [&](int x, int y) { return (view.pixel(x, y) & 0xFFFFFF) == kTrace; };
    const auto y = [&](int i) { return sampleY(size, trace.values[i]); };
    const auto value = [&](int i) { return int(trace.values[i]); };

    // Nothing red left of the first point or right of the last one (square ends reach one pixel).
    for (const int x : {0, 57, 60 + ring + 1, size.width() - 1})
        for (int r = 0; r < size.height(); ++r)
            if (red(x, r))
                return QStringLiteral("red at (%1, %2), outside the trace").arg(x).arg(r);

    for (int i = 2; i < ring; ++i) {
        const int x = 60 + i;
        // Every point that starts or ends a stroke is red, and its column holds nothing beyond
        // the heights of the samples whose segments reach it (with the pen's half width).
        const bool alone = i == trace.writeIndex && i + 1 == ring;
        if (!alone && !red(x, y(i)))
            return QStringLiteral("sample %1 (0x%2) is not red at (%3, %4)").arg(i).arg(value(i), 2, 16, QLatin1Char('0')).arg(x).arg(y(i));
        int top = y(i), bottom = y(i);
        for (int k = i - 2; k <= std::min(i + 2, ring - 1); ++k) {
            top = std::min(top, y(k));
            bottom = std::max(bottom, y(k));
        }
        for (int r = 0; r < size.height(); ++r)
            if (red(x, r) && (r < top - 2 || r > bottom + 2))
                return QStringLiteral("column of sample %1 is red at y %2, beyond the samples around it (y %3 to %4)").arg(i).arg(r).arg(top).arg(bottom);
        // From one sample to the next the trace climbs through every row in between, except at
        // the write position, where it breaks. A gap shows only between two level runs, since
        // the neighbouring climbs would cover it.
        const int from = y(i - 1), to = y(i);
        if (std::abs(from - to) <= 4)
            continue;
        const bool gap = i == trace.writeIndex;
        if (gap && (trace.values[i - 2] != trace.values[i - 1] || (i + 1 < ring && trace.values[i] != trace.values[i + 1])))
            continue;
        const int low = std::min(from, to), high = std::max(from, to);
        for (int r = low + 2; r <= high - 2; ++r) {
            const bool joined = red(x - 1, r) || red(x, r);
            if (gap && joined)
                return QStringLiteral("the trace is joined across the write position %1 (red at y %2)").arg(i).arg(r);
            if (!gap && !joined)
                return QStringLiteral("the trace breaks between samples %1 and %2 (nothing red at y %3)").arg(i - 1).arg(i).arg(r);
        }
    }
    return {};
}

QString waitForTrace(const QRect& view, const Trace& trace, const QString& shotName, int timeoutMs)
{
    QString mismatch;
    QImage shot;
    if (waitFor([&] { return (mismatch = traceMismatch(shot = grab(view), trace)).isEmpty(); }, timeoutMs))
        return {};
    shot.save(QDir::current().filePath(shotName + QStringLiteral(".png")));
    return mismatch;
}

}  // namespace e2e
