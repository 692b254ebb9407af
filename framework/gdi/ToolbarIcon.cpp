/*
 * Fits a toolbar image to the button face and size it is shown at. A pixmap request scales the
 * image's proportions into the asked size, reads the palette's button colour, lightens weak
 * outline pixels at the image's own resolution, and only then picks nearest pixels. Painting takes
 * the same path with the size in device pixels. The engine keeps just the source image, so each
 * request works from the current palette.
 */
#include "framework/gdi/ToolbarIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace {

constexpr qreal kMinimumContrast = 3.0;  // what a graphic needs against its background to be seen
constexpr QRgb kLightOutline = 0xFFFFFFFF;

// Relative luminance as the contrast ratio defines it (sRGB, linearised).
qreal luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const qreal c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// White on black gives 1.05 / 0.05 = 21 and equal colours give 1; the argument order does not
// matter.
qreal contrast(qreal a, qreal b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A face is dark when white stands out more against it than black does.
bool isDark(qreal faceLuminance) { return contrast(faceLuminance, 1.0) > contrast(faceLuminance, 0.0); }

// Positions outside the image count as transparent, which makes border pixels outline; a partly
// transparent pixel counts as opaque.
bool opaque(const QImage& image, int x, int y) { return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) != 0; }

// An opaque pixel beside the background or at the image's edge: part of the shape's outline.
bool onOutline(const QImage& image, int x, int y)
{
    return !opaque(image, x - 1, y) || !opaque(image, x + 1, y) || !opaque(image, x, y - 1) || !opaque(image, x, y + 1);
}

QImage onFace(const QImage& source, const QColor& face)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // A face counts as dark below a luminance of about 0.179, where white still reaches about
    // 4.58:1, so a lightened pixel clears the minimum.
    const qreal faceLuminance = luminance(face.rgb());
    if (!isDark(faceLuminance))
        return image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (opaque(source, x, y) && onOutline(source, x, y) && contrast(luminance(source.pixel(x, y)), faceLuminance) < kMinimumContrast)
                image.setPixel(x, y, kLightOutline);
    return image;
}

// Each target pixel takes the source pixel under its centre.
QImage nearest(const QImage& source, const QSize& size)
{
    if (size == source.size())
        return source;
    QImage target(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        // The centre (y + 0.5) * source / target, doubled to stay in integers: from 16 rows to 24,
        // target rows 0 to 3 take source rows 0, 1, 1, 2.
        const int sy = int((2 * qint64(y) + 1) * source.height() / (2 * qint64(size.height())));
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[(2 * qint64(x) + 1) * source.width() / (2 * qint64(size.width()))];
    }
    return target;
}

class ToolbarIconEngine : public QIconEngine {
public:
    explicit ToolbarIconEngine(const QImage& image) : m_image(image) {}

    QIconEngine* clone() const override { return new ToolbarIconEngine(m_image); }

    // The image grown or shrunk by one factor for both sides, as large as fits into size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (m_image.isNull() || size.isEmpty())
            return {};
        const qreal scale = std::min(qreal(size.width()) / m_image.width(), qreal(size.height()) / m_image.height());
        // A 16 x 15 image in 24 x 24 has scale 1.5 and becomes 24 x 23. Rounding may not pass the
        // asked size, and a very thin image keeps at least one pixel.
        return QSize(qRound(m_image.width() * scale), qRound(m_image.height() * scale)).boundedTo(size).expandedTo(QSize(1, 1));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize target = actualSize(size, mode, state);
        if (target.isEmpty())
            return {};
        const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
        QPixmap pixmap = QPixmap::fromImage(AfxToolbarImage(m_image, face, target));
        // Widget styles need a QApplication; under any other application object a disabled icon
        // looks like the normal one.
        if (mode == QIcon::Disabled && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        // Set after rendering, so that a 32 x 32 pixmap covers a 16 x 16 rect at ratio 2.
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), shown);
    }

private:
    QImage m_image;
};

}  // namespace

QImage AfxToolbarImage(const QImage& image, const QColor& face, const QSize& size) { return nearest(onFace(image, face), size); }

QIcon AfxToolbarIcon(const QImage& image) { return QIcon(new ToolbarIconEngine(image)); }
