#pragma once
// The main window's resource set: menu, accelerators, toolbar, images and string table, all
// under identifier 128.

#include "framework/Resources.h"

inline constexpr UINT IDR_MAINFRAME = 128;

const AfxResourceSet& KivrelResources();
