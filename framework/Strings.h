#pragma once
// The string table: the program's strings over the platform layer's own standard texts.

#include <QString>

#include "framework/AfxTypes.h"

// The text of string nID, or a null string when there is none.
QString AfxLoadString(UINT nID);

// Puts the program's string table in front of the standard texts (it is not copied).
struct AfxStringEntry {
    UINT nID;
    const char* text;
};
void AfxSetStringTable(const AfxStringEntry* entries, int count);

// The part of a command's string before the first line feed (its prompt) or after it (its tooltip).
QString AfxCommandPrompt(UINT nID);
QString AfxCommandTooltip(UINT nID);
