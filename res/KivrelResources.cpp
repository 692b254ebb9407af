/*
 * Supplies the program's user interface as constant tables tied together by command numbers. Menu,
 * accelerators and toolbar name a command by its ID, so choosing an item, pressing its key and
 * clicking its button all mean the same command, and the string table holds the text for that ID.
 * KivrelResources() hands out the whole set as one object of pointers, counts and image functions.
 * The tables share nothing but the IDs, so a new command with a key and a button needs a row in
 * each of them, and a changed key must be changed in the menu text too.
 */
#include "res/KivrelResources.h"

#include "framework/AfxIds.h"
#include "res/AppIcon.h"
#include "res/ToolbarImages.h"

namespace {

using K = AfxMenuKind;

// A flat list read from top to bottom: a Popup row opens a menu, the rows after it are its items,
// and EndPopup closes it, so the two must stay paired. The six menus follow one another, none
// inside another. Text after a tab is the key as the user reads it, while the key itself is listed
// in kAccelerators: "&Save\tCtrl+S" goes with the Ctrl+S row for ID_FILE_SAVE. Rows that are not
// commands carry 0.
const AfxMenuEntry kMenu[] = {
    {K::Popup, "&File", 0},
    {K::Item, "&New\tCtrl+N", ID_FILE_NEW},
    {K::Item, "&Open...\tCtrl+O", ID_FILE_OPEN},
    {K::Item, "&Save\tCtrl+S", ID_FILE_SAVE},
    {K::Item, "Save &As...", ID_FILE_SAVE_AS},
    {K::Separator, nullptr, 0},
    {K::GrayedItem, "Recent File", ID_FILE_MRU_FILE1},
    {K::Separator, nullptr, 0},
    {K::Item, "E&xit", ID_APP_EXIT},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "&Edit", 0},
    {K::Item, "&Undo\tCtrl+Z", ID_EDIT_UNDO},
    {K::Separator, nullptr, 0},
    {K::Item, "Cu&t\tCtrl+X", ID_EDIT_CUT},
    {K::Item, "&Copy\tCtrl+C", ID_EDIT_COPY},
    {K::Item, "&Paste\tCtrl+V", ID_EDIT_PASTE},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "&View", 0},
    {K::Item, "&Toolbar", ID_VIEW_TOOLBAR},
    {K::Item, "&Status Bar", ID_VIEW_STATUS_BAR},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "&Line", 0},
    {K::Item, "&Choose Line...\tCtrl+L", ID_LINE_CHOOSE},
    {K::Item, "&Disconnect\tCtrl+D", ID_LINE_CONNECT},
    {K::Separator, nullptr, 0},
    {K::Item, "&Record...\tCtrl+R", ID_LINE_RECORD},
    {K::Item, "&Export Samples...\tCtrl+E", ID_LINE_EXPORT},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "&Trace", 0},
    {K::Item, "&Freeze\tSpace", ID_TRACE_FREEZE},
    {K::Separator, nullptr, 0},
    {K::Item, "Zoom &In\tCtrl++", ID_TRACE_ZOOM_IN},
    {K::Item, "Zoom &Out\tCtrl+-", ID_TRACE_ZOOM_OUT},
    {K::Item, "&Actual Size\tCtrl+0", ID_TRACE_ACTUAL_SIZE},
    {K::Separator, nullptr, 0},
    {K::Item, "&Trigger...\tCtrl+T", ID_TRACE_TRIGGER},
    {K::Item, "&Arm\tCtrl+Shift+T", ID_TRACE_ARM},
    {K::Item, "&Measurements\tCtrl+M", ID_TRACE_MEASUREMENTS},
    {K::Separator, nullptr, 0},
    {K::Item, "Sample &Rate...", ID_TRACE_SAMPLE_RATE},
    {K::Item, "&Vertical Range...", ID_TRACE_VERTICAL_RANGE},
    {K::Item, "S&kip Byte\tCtrl+K", ID_TRACE_SKIP_BYTE},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "&Help", 0},
    {K::Item, "&About kivrel...", ID_APP_ABOUT},
    {K::EndPopup, nullptr, 0},
};

// Several keys may lead to one command: Ctrl+Z and Alt+Backspace both give ID_EDIT_UNDO. Each
// combination stands here once, and a new row must keep to that. A modifier joined to a key
// already yields a QKeyCombination, but a bare key such as F6 or Space has to be wrapped, as Qt
// makes that conversion explicit. The two pane commands have keys and strings but no menu item.
const AfxAccelEntry kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
    {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    {Qt::CTRL | Qt::Key_L, ID_LINE_CHOOSE},
    {Qt::CTRL | Qt::Key_D, ID_LINE_CONNECT},
    {Qt::CTRL | Qt::Key_R, ID_LINE_RECORD},
    {Qt::CTRL | Qt::Key_E, ID_LINE_EXPORT},
    {QKeyCombination(Qt::Key_Space), ID_TRACE_FREEZE},
    // Zoom In on the plus and on the key under it, "=". Ctrl+Shift+= is Ctrl++ already (the
    // toolkit offers both for that press, and keypad keys as the main ones): a key of its own
    // would match the same press twice, which the toolkit takes as ambiguous and drops.
    {Qt::CTRL | Qt::Key_Plus, ID_TRACE_ZOOM_IN},
    {Qt::CTRL | Qt::Key_Equal, ID_TRACE_ZOOM_IN},
    {Qt::CTRL | Qt::Key_Minus, ID_TRACE_ZOOM_OUT},
    {Qt::CTRL | Qt::Key_0, ID_TRACE_ACTUAL_SIZE},
    {Qt::CTRL | Qt::Key_T, ID_TRACE_TRIGGER},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_T, ID_TRACE_ARM},
    {Qt::CTRL | Qt::Key_M, ID_TRACE_MEASUREMENTS},
    {Qt::CTRL | Qt::Key_K, ID_TRACE_SKIP_BYTE},
};

// Version 1, 16 x 15 images, five items: New, Open, Save, a separator, About.
const std::uint16_t kToolbar[] = {1, 16, 15, 5, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT};

// Lines within a string are separated by "\n" and told apart by position. A command's string has
// its long description first and its short name second. The IDR_MAINFRAME string follows MFC's
// document template order of seven fields: the second is empty here and its newline must stay, or
// the filter "Kivrel Files (*.bin wav)" and all after it would move up one place. The numbers
// 57616 to 57631 are the sixteen recent file commands, which share one description; the menu table
// names just the first, ID_FILE_MRU_FILE1.
const AfxStringEntry kStrings[] = {
    {IDR_MAINFRAME, "kivrel\n\nKivrel\nKivrel Files (*.bin wav)\n.bin wav\nKivrel.Document\nKivrel Document"},
    {AFX_IDS_APP_TITLE, "kivrel"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {57616, "Open this document"}, {57617, "Open this document"}, {57618, "Open this document"},
    {57619, "Open this document"}, {57620, "Open this document"}, {57621, "Open this document"},
    {57622, "Open this document"}, {57623, "Open this document"}, {57624, "Open this document"},
    {57625, "Open this document"}, {57626, "Open this document"}, {57627, "Open this document"},
    {57628, "Open this document"}, {57629, "Open this document"}, {57630, "Open this document"},
    {57631, "Open this document"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_LINE_CHOOSE, "Choose the serial line to read, on this machine or across the network\nChoose Line"},
    {ID_LINE_CONNECT, "Let go of the line so that other programs can use it, or read it again\nDisconnect or Connect"},
    {ID_LINE_RECORD, "Record every byte the line sends to a WAV file, or stop recording\nRecord"},
    {ID_LINE_EXPORT, "Export the samples on screen to a CSV or WAV file\nExport Samples"},
    {ID_TRACE_FREEZE, "Hold the picture while the line is read on\nFreeze"},
    {ID_TRACE_ZOOM_IN, "Show fewer samples, larger\nZoom In"},
    {ID_TRACE_ZOOM_OUT, "Show more samples, each column from the lowest to the highest of its samples\nZoom Out"},
    {ID_TRACE_ACTUAL_SIZE, "Show one sample a column, as the trace was first drawn\nActual Size"},
    {ID_TRACE_TRIGGER, "Hold a repeating signal still: trigger on an edge through a level\nTrigger"},
    {ID_TRACE_ARM, "Wait for the next trigger after a single one\nArm"},
    {ID_TRACE_MEASUREMENTS, "Show or hide the measurements of the samples in view\nMeasurements"},
    {ID_TRACE_SAMPLE_RATE, "Set the samples a second, or take them from the line's rate\nSample Rate"},
    {ID_TRACE_VERTICAL_RANGE, "Set the numbers the plot's height spans, or let them follow what is in view\nVertical Range"},
    {ID_TRACE_SKIP_BYTE, "Drop one byte of the line, so binary samples begin one byte later\nSkip Byte"},
};

}  // namespace

// Every call returns the same object, built on the first call and kept until the program ends, so
// callers may hold on to the reference. The tables it points to are static as well.
const AfxResourceSet& KivrelResources()
{
    // Values are matched to members by position, so their order matters. Each count comes from
    // std::size of its own table, so adding a row needs no other change. The two image functions
    // are stored by address and not called here: building the set draws nothing, and so doesn't
    // need the QGuiApplication that the icon does.
    static const AfxResourceSet resources = {
        IDR_MAINFRAME,
        kMenu, int(std::size(kMenu)),
        kAccelerators, int(std::size(kAccelerators)),
        kToolbar, int(std::size(kToolbar)),
        &KivrelToolbarStrip,
        &KivrelAppIcon,
        kStrings, int(std::size(kStrings)),
        "Kivrel capture\n",  // the first line of the header Save writes
        "serial;oscilloscope;scope;plot;trace;UART;RS-232;tty;COM;",  // as the installed desktop entry has them
    };
    return resources;
}
