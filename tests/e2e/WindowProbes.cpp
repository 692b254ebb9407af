/*
 * Reads window state from the text that xdotool, xwininfo and xprop print, sends focus and keys
 * through xdotool, and finds the program's view by its colours in a picture of the screen.
 * waitForView joins these: windowGeometry gives the client area, grab takes its picture, findView
 * looks for the view in it, and the result is moved to screen coordinates, until two rounds agree.
 */
#include "WindowProbes.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QVector>
#include <utility>

#include "Processes.h"
#include "ViewColours.h"

namespace e2e {

namespace {

bool isBackground(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == kBackground; }

// The longest run of grey in a row: its start and length.
std::pair<int, int> longestGreyRun(const QImage& image, int y)
{
    int bestStart = 0, best = 0, start = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (isBackground(image, x, y)) {
            if (run++ == 0)
                start = x;
            // Only a longer run replaces the best, so the leftmost of equal runs wins; a row
            // without grey gives {0, 0}.
            if (run > best) {
                best = run;
                bestStart = start;
            }
        } else {
            run = 0;
        }
    }
    return {bestStart, best};
}

}  // namespace

QString windowName(const QString& window) { return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}); }

QRect windowGeometry(const QString& window)
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    // A label missing from the output gives 0, so with none of them found the rectangle is empty,
    // which waitForView takes as no view yet.
    const auto number = [&](const char* label) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

bool isMaximized(const QString& window)
{
    const QString state = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) && state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// --sync waits until the window is active, so that keys, which names no window, reaches this one.
void activate(const QString& window) { tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}); }

void keys(const QStringList& keys) { tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys); }

QImage grab(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> findView(const QImage& image)
{
    // The view's margins outside the frame line (10 rows at the top, 9 at the bottom) are grey
    // from edge to edge and are the widest grey rows in the window.
    QVector<std::pair<int, int>> runs(image.height());
    int widest = 0;
    for (int y = 0; y < image.height(); ++y) {
        runs[y] = longestGreyRun(image, y);
        widest = std::max(widest, runs[y].second);
    }
    if (widest < 100)
        return std::nullopt;
    // True when the given rows lie in the image and the longest grey run of each is as wide as the
    // widest and starts at left.
    const auto margin = [&](int y, int rows, int left) {
        for (int r = y; r < y + rows; ++r)
            if (r < 0 || r >= image.height() || runs[r].second != widest || runs[r].first != left)
                return false;
        return true;
    };
    for (int top = 0; top + 10 < image.height(); ++top) {
        const int left = runs[top].first;
        if (runs[top].second != widest || !margin(top, 10, left) || (image.pixel(left + 10, top + 10) & 0xFFFFFF) != kFrame)
            continue;
        // bottom is one past the view's last row, tried from the lowest up. A view of 678 rows at
        // top 0 has margin rows 0 to 9, frame lines at rows 10 and 668, and margin rows 669 to
        // 677, so bottom is 678.
        for (int bottom = image.height(); bottom - 10 > top + 10; --bottom) {
            if (!margin(bottom - 9, 9, left))
                continue;
            const QRect view(left, top, widest, bottom - top);
            if ((image.pixel(left + widest - 10, top + 10) & 0xFFFFFF) == kFrame && (image.pixel(left + 10, bottom - 10) & 0xFFFFFF) == kFrame)
                return view;
        }
    }
    return std::nullopt;
}

std::optional<QRect> waitForView(const QString& window, int timeoutMs)
{
    // The same place twice in a row: the window manager has done with the window.
    std::optional<QRect> last;
    std::optional<QRect> found;
    waitFor([&] {
        const QRect client = windowGeometry(window);
        std::optional<QRect> view = client.isEmpty() ? std::nullopt : findView(grab(client));
        if (view)
            view->translate(client.topLeft());
        // Two failed searches in a row also compare equal, both being nullopt, so a view must have
        // been found as well.
        const bool stable = view && last == view;
        last = view;
        if (stable)
            found = view;
        return stable;
    }, timeoutMs);
    if (!found)
        grab(windowGeometry(window)).save(QDir::current().filePath(QStringLiteral("e2e-no-view.png")));
    return found;
}

}  // namespace e2e
