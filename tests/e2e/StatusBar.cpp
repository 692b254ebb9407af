#include "StatusBar.h"

#include <QLabel>

#include "WindowProbes.h"

namespace e2e {

namespace {

constexpr int kStatusRows = 40;  // the status bar lies within the window's bottom rows

// Dark pixels: the strokes of text, whatever the smoothing at their edges.
bool ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 110; }

}  // namespace

namespace {

// Whether shot holds text's strokes with their left edge within maxLeft pixels of its own.
bool shotShows(const QImage& shot, const QString& text, int maxLeft)
{
    QLabel label(text);
    label.adjustSize();
    const QImage expected = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect strokes;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (ink(expected, x, y))
                strokes |= QRect(x, y, 1, 1);
    if (strokes.isEmpty())
        return false;
    const int allowed = strokes.width() * strokes.height() / 50;
    for (int top = 0; top + strokes.height() <= shot.height(); ++top) {
        for (int left = 0; left < maxLeft && left + strokes.width() <= shot.width(); ++left) {
            int differing = 0;
            for (int y = 0; y < strokes.height() && differing <= allowed; ++y)
                for (int x = 0; x < strokes.width(); ++x)
                    differing += ink(expected, strokes.x() + x, strokes.y() + y) != ink(shot, left + x, top + y);
            if (differing <= allowed)
                return true;
        }
    }
    return false;
}

}  // namespace

bool statusShows(const QString& window, const QString& text)
{
    const QRect client = windowGeometry(window);
    return shotShows(grab(QRect(client.left(), client.bottom() - kStatusRows, client.width(), kStatusRows + 1)), text, 40);
}

bool areaShows(const QRect& area, const QString& text) { return shotShows(grab(area), text, area.width()); }

}  // namespace e2e
