/*
 * Finds texts by number in two tables, the program's first and the standard one after it, so a
 * program can replace a standard text by using its number. The prompt and tooltip functions cut
 * their part out of one such text.
 */
#include "framework/Strings.h"

#include "framework/AfxIds.h"

namespace {

const AfxStringEntry kStandardStrings[] = {
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_UNREG_DONE, "System registry entries have been removed and the INI file (if any) was deleted."},
    {AFX_IDP_FILE_NOT_FOUND, "%1 was not found."},
    {AFX_IDP_FILE_ACCESS_DENIED, "Access to %1 was denied."},
    {AFX_IDP_FILE_SHARING, "A sharing violation occurred while accessing %1."},
    {AFX_IDP_FILE_DISKFULL, "Disk full while accessing %1."},
    {AFX_IDP_FILE_GENERIC, "An unknown error occurred while accessing %1."},
};

// Only the pointer is kept: the table must outlive every lookup. Until one is set, the count of 0
// keeps find from touching the null pointer.
const AfxStringEntry* g_programStrings = nullptr;
int g_programStringCount = 0;

const char* find(const AfxStringEntry* entries, int count, UINT nID)
{
    // With a duplicate number the first entry wins.
    for (int i = 0; i < count; ++i)
        if (entries[i].nID == nID)
            return entries[i].text;
    return nullptr;
}

}  // namespace

void AfxSetStringTable(const AfxStringEntry* entries, int count)
{
    g_programStrings = entries;
    g_programStringCount = count;
}

QString AfxLoadString(UINT nID)
{
    if (const char* text = find(g_programStrings, g_programStringCount, nID))
        return QString::fromUtf8(text);
    if (const char* text = find(kStandardStrings, int(std::size(kStandardStrings)), nID))
        return QString::fromUtf8(text);
    return {};
}

QString AfxCommandPrompt(UINT nID) { return AfxLoadString(nID).section(QLatin1Char('\n'), 0, 0); }

QString AfxCommandTooltip(UINT nID)
{
    const QString text = AfxLoadString(nID);
    // "Opens a file\nOpen" has the tooltip "Open"; a text without a line feed is all prompt.
    return text.contains(QLatin1Char('\n')) ? text.section(QLatin1Char('\n'), 1, 1) : QString();
}
