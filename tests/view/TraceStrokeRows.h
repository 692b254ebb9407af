#pragma once
// Trace strokes as values of a test's data table.

#include <QMetaType>

#include "view/TraceFrame.h"

inline TraceStroke Stroke(int top, int bottom) { return {top, bottom, true}; }

Q_DECLARE_METATYPE(TraceStroke)
