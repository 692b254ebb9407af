#pragma once
// The zoom and the trigger as the command line writes them.

#include <QString>
#include <optional>

#include "view/TraceSettings.h"

// "N": N samples a column, a power of two from 1 to 64; "1/N": N columns a sample, a power of two
// from 2 to 16.
std::optional<Zoom> ParseZoom(const QString& text);

// "MODE,EDGE,LEVEL[,POSITION]": off, auto, normal or single; rising, falling or either (in any
// case); 0x00 to 0xFF or 0 to 255; 0 to 100, a "%" after it or not (50 when left out). As in
// "normal,rising,0x80,50%".
std::optional<TriggerSettings> ParseTrigger(const QString& text);
