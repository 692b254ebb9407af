/*
 * Copies the line decoder's figures into a plain struct, and restarts the numbers in the format
 * COM1 has now.
 */
#include "view/LineDecoding.h"

#include "acquisition/PortNames.h"
#include "acquisition/SampleDecoder.h"

DecoderFigures LineDecoderFigures()
{
    const CSampleDecoder& decoder = LineDecoder();
    return {decoder.Settings(), decoder.Alignment(), decoder.SkippedLines(), decoder.ChannelsIgnored()};
}

void StartLineNumbers() { StartNumbers(SampleFormatForPortName(QStringLiteral("COM1"))); }
