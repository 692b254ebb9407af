#pragma once
// The process-wide sample store: a ring over the front of a fixed buffer.

inline constexpr int SAMPLE_CAPACITY = 100000;

extern unsigned char g_samples[SAMPLE_CAPACITY];
extern int g_ringLength;  // samples drawn; the write position wraps here
extern int g_writeIndex;  // where the next received byte goes; the trace breaks here

// Appends a batch of received bytes at g_writeIndex, wrapping at g_ringLength.
// Every batch also goes into the history (SampleHistory.h). Counts of 0 or less store nothing.
void AppendSamples(const unsigned char* bytes, int count);
