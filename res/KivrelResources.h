#pragma once
// The main window's resource set: menu, accelerators, toolbar, images and string table, all
// under identifier 128.

#include "framework/Resources.h"

inline constexpr UINT IDR_MAINFRAME = 128;

// The "Line" menu's commands: what the program offers beyond its original four menus.
inline constexpr UINT ID_LINE_CHOOSE = 32771;
inline constexpr UINT ID_LINE_FREEZE = 32772;
inline constexpr UINT ID_LINE_RECORD = 32773;
inline constexpr UINT ID_LINE_EXPORT = 32774;
inline constexpr UINT ID_LINE_CONNECT = 32775;

const AfxResourceSet& KivrelResources();
