#pragma once
// The line's decoder as the view sees it: the figures it shows, and a fresh start in the format
// chosen for COM1.

#include <QtGlobal>

#include "acquisition/SampleFormat.h"

struct DecoderFigures {
    SampleFormatSettings settings;
    int alignment = 0;  // binary: bytes Skip Byte dropped, modulo a frame
    qint64 skippedLines = 0;
    bool channelsIgnored = false;
};

DecoderFigures LineDecoderFigures();
// The numbers start over in the format chosen for COM1.
void StartLineNumbers();
