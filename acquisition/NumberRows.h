#pragma once
// Rows of received numbers as the bytes of a file, the same for an export and a recording: CSV
// lines with the values as received, or frames of a 32-bit float WAV.

#include <QByteArray>
#include <vector>

#include "acquisition/ChannelHistory.h"

class CLineTiming;

// A time in seconds with nine decimals, cut to the nanosecond: "1.041666666".
QByteArray CsvSeconds(qint64 nanoseconds);

// "sample,seconds,LABEL1,...\n" for channels 0..channels-1; a label that holds a comma or a quote
// is quoted, its quotes doubled (RFC 4180).
QByteArray NumbersCsvHead(const ChannelHistory& numbers, int channels);

// A line for each of rows [first, end): its sample number (row first is number firstSample), its
// time on the line and each channel's value as the shortest text that reads back as the same
// double; an empty field where the row holds no value for the channel.
void AppendNumbersCsv(QByteArray& out, const ChannelHistory& numbers, int channels, qint64 first, qint64 end, qint64 firstSample,
                      const CLineTiming& timing);

// A frame for each of rows [first, end): each channel's value as a little-endian float. A WAV has
// no gap, so a row without a value for a channel repeats the last one it had (held[c], 0 before
// any; kept up to date for the next rows).
void AppendFloatFrames(QByteArray& out, const ChannelHistory& numbers, int channels, qint64 first, qint64 end, std::vector<float>& held);
