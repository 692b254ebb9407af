#pragma once
// The resource set of a window: menu, accelerators, toolbar record, images and strings, all
// under one identifier. The program registers its set once at start.

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <cstdint>

#include "framework/Strings.h"

enum class AfxMenuKind { Popup, EndPopup, Item, GrayedItem, Separator };

struct AfxMenuEntry {
    AfxMenuKind kind;
    const char* text;  // "\t" sets the key name off to the right
    UINT nID;
};

struct AfxAccelEntry {
    QKeyCombination keys;
    UINT nID;
};

struct AfxResourceSet {
    UINT nID;
    const AfxMenuEntry* menu;
    int menuCount;
    const AfxAccelEntry* accelerators;
    int acceleratorCount;
    // Unsigned 16-bit words: version, image width, image height, item count, items (0 = separator).
    const std::uint16_t* toolbar;
    int toolbarWords;
    QImage (*toolbarBitmap)();
    QIcon (*icon)();
    const AfxStringEntry* strings;
    int stringCount;
    // What every document file begins with, for the desktop to know the type by content.
    const char* documentMagic = nullptr;
    // Words a desktop's menu search finds the program by, each ended by ';'.
    const char* shellKeywords = nullptr;
};

// Registers the program's resources (the set is not copied); nullptr removes them.
void AfxSetResources(const AfxResourceSet* resources);
// The registered set if it carries identifier nID, else nullptr.
const AfxResourceSet* AfxFindResources(UINT nID);
