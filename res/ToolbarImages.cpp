/*
 * Draws the toolbar's buttons from text, one character a pixel. Each button is a table of rows
 * whose characters are looked up in a small palette, and KivrelToolbarStrip() paints the buttons
 * side by side into one image. The tables are checked while compiling, which is what lets the
 * drawing loop use each lookup's result without testing it for null.
 */
#include "res/ToolbarImages.h"

#include <array>
#include <string_view>

namespace {

using Button = std::array<std::string_view, kToolbarButtonHeight>;

// The classic 16 colours: lower case the dark half, upper case the bright half. Light grey is
// the background and becomes transparent, so no button draws with it.
struct PaletteEntry {
    char key;
    QRgb rgb;
};
// Case matters: 'k' is black, 'K' is dark grey. The colours have no alpha; it is added when
// drawing.
constexpr PaletteEntry kPalette[] = {
    {'k', 0x000000}, {'r', 0x800000}, {'g', 0x008000}, {'y', 0x808000},
    {'b', 0x000080}, {'m', 0x800080}, {'c', 0x008080}, {'.', 0xC0C0C0},
    {'K', 0x808080}, {'R', 0xFF0000}, {'G', 0x00FF00}, {'Y', 0xFFFF00},
    {'B', 0x0000FF}, {'M', 0xFF00FF}, {'C', 0x00FFFF}, {'W', 0xFFFFFF},
};
// Must equal the colour of '.', since drawing compares colours and not characters. If only one of
// them changed, the background would turn opaque.
constexpr QRgb kTransparentKey = 0xC0C0C0;

constexpr const PaletteEntry* findEntry(char key)
{
    for (const PaletteEntry& e : kPalette)
        if (e.key == key)
            return &e;
    return nullptr;
}

constexpr Button kNew = {
    "..kkkkkkkk......",
    "..kWWWWWWkk.....",
    "..kWWWWWWkWk....",
    "..kWWWWWWkWWk...",
    "..kWWWWWWkkkkk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
};

constexpr Button kOpen = {
    "..........kkk...",
    ".........k...k.k",
    "..............kk",
    ".kkk.........kkk",
    "kYWYk...........",
    "kWYYYkkkkkkk....",
    "kYYyyyyyyyyk....",
    "kYYyyyyyyyyk....",
    "kYYYYYkkkkkkkkkk",
    "kYYYYkYYYYYYYYk.",
    "kYYYkYYYYYYYYk..",
    "kYYkYYYYYYYYk...",
    "kYkYYYYYYYYk....",
    "kkYYYYYYYYk.....",
    "kkkkkkkkkk......",
};

constexpr Button kSave = {
    ".kkkkkkkkkkkkkk.",
    ".kbWWWWWWWWWWbk.",
    ".kbWKKKKKKKKWbk.",
    ".kbWWWWWWWWWWbk.",
    ".kbWKKKKKKKKWbk.",
    ".kbWWWWWWWWWWbk.",
    ".kbWWWWWWWWWWbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbWKKKKKKKbbk.",
    ".kbbWKKkkKKKbbk.",
    ".kbbWKKkkKKKbbk.",
    ".kbbWKKkkKKKbbk.",
    ".kbbWKKKKKKKbbk.",
    ".kkkkkkkkkkkkkk.",
};

constexpr Button kAbout = {
    "....kkkkkkk.....",
    "...kYYYYYYYk....",
    "..kYYkkkkkYYk...",
    "..kYYk...kYYk...",
    "...kk....kYYk...",
    "........kYYk....",
    ".......kYYk.....",
    "......kYYk......",
    "......kYYk......",
    "......kkkk......",
    "................",
    "......kkkk......",
    "......kYYk......",
    "......kYYk......",
    "......kkkk......",
};

// The order here is the order in the strip, and it matches the commands in the toolbar table,
// whose separator has no image.
constexpr std::array<const Button*, kToolbarButtonCount> kButtons = {&kNew, &kOpen, &kSave, &kAbout};

// A mistyped table fails the build rather than drawing a hole.
constexpr bool wellFormed(const Button& button)
{
    // A table with too few rows fails too: the missing ones are empty views, of length 0 instead
    // of 16.
    for (std::string_view row : button) {
        if (row.size() != kToolbarButtonWidth)
            return false;
        for (char c : row)
            if (!findEntry(c))
                return false;
    }
    return true;
}
// A new button has to be added to this check as well as to kButtons, or a bad character in it
// would reach the null result of findEntry.
static_assert(wellFormed(kNew) && wellFormed(kOpen) && wellFormed(kSave) && wellFormed(kAbout));

}  // namespace

QImage KivrelToolbarStrip()
{
    // QImage leaves its pixels uninitialised; the loops below write every one.
    QImage strip(kToolbarButtonWidth * kToolbarButtonCount, kToolbarButtonHeight, QImage::Format_ARGB32);
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const Button& button = *kButtons[std::size_t(i)];
        for (int y = 0; y < kToolbarButtonHeight; ++y) {
            // ARGB32 stores one QRgb a pixel, so the offset counts pixels: button 3, About, begins
            // at column 48.
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y)) + i * kToolbarButtonWidth;
            for (int x = 0; x < kToolbarButtonWidth; ++x) {
                const QRgb rgb = findEntry(button[std::size_t(y)][std::size_t(x)])->rgb;
                // For example 'r', 0x800000, becomes the opaque 0xFF800000, and '.' becomes 0.
                line[x] = rgb == kTransparentKey ? qRgba(0, 0, 0, 0) : (0xFF000000u | rgb);
            }
        }
    }
    return strip;
}
