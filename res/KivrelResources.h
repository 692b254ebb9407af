#pragma once
// The main window's resource set: menu, accelerators, toolbar, images and string table, all
// under identifier 128.

#include "framework/Resources.h"

inline constexpr UINT IDR_MAINFRAME = 128;

// The "Line" and "Trace" menus' commands: what the program offers beyond its original four
// menus. Freeze kept its number when it moved from Line to Trace.
inline constexpr UINT ID_LINE_CHOOSE = 32771;
inline constexpr UINT ID_TRACE_FREEZE = 32772;
inline constexpr UINT ID_LINE_RECORD = 32773;
inline constexpr UINT ID_LINE_EXPORT = 32774;
inline constexpr UINT ID_LINE_CONNECT = 32775;
inline constexpr UINT ID_TRACE_ZOOM_IN = 32776;
inline constexpr UINT ID_TRACE_ZOOM_OUT = 32777;
inline constexpr UINT ID_TRACE_ACTUAL_SIZE = 32778;
inline constexpr UINT ID_TRACE_TRIGGER = 32779;
inline constexpr UINT ID_TRACE_ARM = 32780;
inline constexpr UINT ID_TRACE_MEASUREMENTS = 32781;
inline constexpr UINT ID_TRACE_SAMPLE_RATE = 32782;
inline constexpr UINT ID_TRACE_VERTICAL_RANGE = 32783;
inline constexpr UINT ID_TRACE_SKIP_BYTE = 32784;

const AfxResourceSet& KivrelResources();
