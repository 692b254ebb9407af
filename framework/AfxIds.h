/*
 * Gives fixed numbers to menu commands, status indicators, child windows and message strings, so
 * that code on both sides of a command or text lookup can name the same thing. The constants are
 * inline, so any number of source files may include them without clashing definitions.
 */
#pragma once
// The standard command, string and child-window identifiers of the platform layer.

#include "framework/AfxTypes.h"

// Zero is taken by separators, so no real command may use it.
inline constexpr UINT ID_SEPARATOR = 0;

inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57606;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
// The last of sixteen consecutive numbers, both ends included: entry n, counted from 0, is
// ID_FILE_MRU_FILE1 + n. No other command may lie between them.
inline constexpr UINT ID_FILE_MRU_FILE16 = 57631;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
// Equal to AFX_IDW_TOOLBAR, as the next is to AFX_IDW_STATUS_BAR: command and window share a
// number, so change them in pairs.
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;

inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;

inline constexpr UINT AFX_IDW_TOOLBAR = 59392;
inline constexpr UINT AFX_IDW_STATUS_BAR = 59393;
inline constexpr UINT AFX_IDW_PANE_FIRST = 59648;

inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr UINT AFX_IDS_UNTITLED = 61443;
inline constexpr UINT AFX_IDS_OPENFILE = 61444;
inline constexpr UINT AFX_IDS_SAVEFILE = 61445;
inline constexpr UINT AFX_IDS_ALLFILTER = 61446;

inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61701;
inline constexpr UINT AFX_IDP_UNREG_DONE = 61709;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 61732;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 61735;
inline constexpr UINT AFX_IDP_FILE_SHARING = 61738;
inline constexpr UINT AFX_IDP_FILE_DISKFULL = 61741;
// Lies below the other file errors although it is listed last.
inline constexpr UINT AFX_IDP_FILE_GENERIC = 61729;
