#include "res/AppIcon.h"

#include <QPixmap>

#include <array>
#include <string_view>

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
using Glyph = std::array<std::string_view, kGlyphHeight>;

constexpr Glyph kLetterK = {
    "X...X",
    "X..X.",
    "X.X..",
    "XX...",
    "X.X..",
    "X..X.",
    "X...X",
};

constexpr Glyph kLetterV = {
    "X...X",
    "X...X",
    "X...X",
    "X...X",
    "X...X",
    ".X.X.",
    "..X..",
};

constexpr std::array<const Glyph*, 2> kLettering = {&kLetterK, &kLetterV};

constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kOlive = 0xFF808000;  // frame: keeps the square's edge visible on light panels
constexpr QRgb kBlack = 0xFF000000;

// The drawn icon, 16 or 32 pixels square.
QImage drawnIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(kYellow);
    for (int i = 0; i < size; ++i) {
        image.setPixel(i, 0, kOlive);
        image.setPixel(i, size - 1, kOlive);
        image.setPixel(0, i, kOlive);
        image.setPixel(size - 1, i, kOlive);
    }

    // The 5 x 7 glyphs, one pixel apart, doubled on the large icon; they stay above the middle
    // line at both sizes (rows 1..7 of 16, 1..14 of 32).
    const int scale = size / 16;
    const int advance = (kGlyphWidth + 1) * scale;
    const int lineWidth = int(kLettering.size()) * advance - scale;
    const int left = (size - lineWidth) / 2;
    const int top = 1;
    for (std::size_t n = 0; n < kLettering.size(); ++n) {
        const Glyph& glyph = *kLettering[n];
        for (int gy = 0; gy < kGlyphHeight; ++gy)
            for (int gx = 0; gx < kGlyphWidth; ++gx) {
                if (glyph[std::size_t(gy)][std::size_t(gx)] != 'X')
                    continue;
                const int x = left + int(n) * advance + gx * scale;
                const int y = top + gy * scale;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel(x + dx, y + dy, kBlack);
            }
    }
    return image;
}

}  // namespace

QList<int> KivrelAppIconSizes() { return {16, 32, 48, 64, 128, 256}; }

QImage KivrelAppIconImage(int size)
{
    if (!KivrelAppIconSizes().contains(size))
        return {};
    // The larger drawing where it divides the size: 48 is three times 16, the rest multiples of 32.
    const int drawn = size % 32 == 0 ? 32 : 16;
    const QImage image = drawnIcon(drawn);
    return size == drawn ? image : image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon KivrelAppIcon()
{
    QIcon icon;
    for (const int size : KivrelAppIconSizes())
        icon.addPixmap(QPixmap::fromImage(KivrelAppIconImage(size)));
    return icon;
}
