#pragma once
// Shared by the view tests: a view with its own window, rendered offscreen into an image.

#include <QBackingStore>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QtMath>
#include <QWidget>
#include <QtTest>
#include <cstring>
#include <memory>

#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"

// The worked example's client area.
inline const CRect kClient{0, 0, 800, 600};

// Counts the paints that reach the view's window.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Shows widget at 1920 x 300 with counter counting its paints, and waits until the paints of
// showing it have passed (until none came for a while: a busy machine delivers them late); the
// count then starts from zero. False when the window never showed or painted.
inline bool ShowCountingPaints(QWidget* widget, PaintCounter& counter, int deadlineMs)
{
    widget->resize(1920, 300);
    widget->installEventFilter(&counter);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return false;
    QDeadlineTimer deadline(deadlineMs);
    while (counter.paints == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    if (counter.paints == 0)
        return false;
    for (int seen = -1; seen != counter.paints && !deadline.hasExpired();) {
        seen = counter.paints;
        QTest::qWait(200);
    }
    counter.paints = 0;
    return true;
}

// The store as it is at process start.
inline void ResetSampleStore()
{
    std::memset(g_samples, 0, sizeof g_samples);
    g_ringLength = 500;
    g_writeIndex = 0;
}

inline void FillSamples(unsigned char value) { std::memset(g_samples, value, sizeof g_samples); }

// A view with a window of its own, as the frame would make it.
inline std::unique_ptr<CKivrelView> MakeView(int width, int height)
{
    auto view = std::make_unique<CKivrelView>();
    if (view->Create(nullptr))
        view->GetSafeWidget()->resize(width, height);
    return view;
}

// Runs one paint of the view and returns what reached its window, drawn at ratio device pixels
// to a logical pixel as on a scaled screen.
inline QImage RenderView(CKivrelView& view, qreal ratio = 1)
{
    QWidget* widget = view.GetSafeWidget();
    QImage image(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

inline bool IsFrameColour(QRgb p) { return p == qRgb(0, 0, 1); }
inline bool IsTraceColour(QRgb p) { return p == qRgb(255, 0, 0); }
inline bool IsBackground(QRgb p) { return p == qRgb(160, 160, 160); }
// Frame lines and text alike: text may be smoothed, so anything well below the grey counts.
inline bool IsDark(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96; }

// The smallest rectangle holding every pixel of box that passes test; empty when none does.
inline QRect PixelBounds(const QImage& image, const QRect& box, bool (*test)(QRgb))
{
    QRect bounds;
    const QRect r = box & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline bool AnyPixelIn(const QImage& image, const QRect& box, bool (*test)(QRgb))
{
    const QRect r = box & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

// The full paint cycle on a surface of its own, at the resolution the view paints at: the grey
// fill of the client rectangle, then the whole plot.
inline QImage FullComposition(CKivrelView& view, QSize size)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(view.m_pMemDC, size.width(), size.height());
    QImage picture;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        const CRect client{0, 0, size.width(), size.height()};
        const CRect saved = g_rcDraw;
        g_rcDraw = client;
        dc.IntersectClipRect(&client);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
        dc.FillRect(&client, &g_brushBackground);
        view.DrawPlot(&dc);
        g_rcDraw = saved;
    }
    return bitmap.Image();  // the image keeps its pixels when the bitmap goes
}

// What the window shows: the contents of its backing store, in the screen's pixels (a grab of
// the window on a scaled screen gives only as many pixels as it has logical ones).
inline QImage OnScreen(QWidget* widget)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QPaintDevice* device = widget->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}
