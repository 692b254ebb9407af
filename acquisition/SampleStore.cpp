/*
 * Sends each received batch first to the byte history, then to the decoder if samples are numbers,
 * and last into the display ring.
 */
#include "acquisition/SampleStore.h"

#include "acquisition/SampleDecoder.h"
#include "acquisition/SampleHistory.h"

unsigned char g_samples[SAMPLE_CAPACITY] = {};
int g_ringLength = 500;
int g_writeIndex = 0;

void AppendSamples(const unsigned char* bytes, int count)
{
    if (count <= 0)
        return;
    ReceivedHistory().Append(bytes, count);
    if (CSampleDecoder& decoder = LineDecoder(); IsNumberFormat(decoder.Settings().format))
        decoder.Take(bytes, count, ReceivedNumbers());
    const int ringLength = g_ringLength;  // one value for the whole batch
    int w = g_writeIndex;
    for (int i = 0; i < count; ++i) {
        // Whatever the globals hold, never write outside the buffer.
        if (w < 0 || w >= SAMPLE_CAPACITY)
            w = 0;
        g_samples[w] = bytes[i];
        ++w;
        g_writeIndex = w;
        // With a ring length of 500, the byte stored at 499 sends the next to 0. The capacity test
        // covers a longer ring length.
        if (w >= ringLength || w >= SAMPLE_CAPACITY) {
            w = 0;
            g_writeIndex = 0;
        }
    }
}
