#pragma once
// Received numbers written out for other programs: rows of a history as CSV
// (sample,seconds,LABEL1,LABEL2,...) or as a 32-bit float WAV with a WAV channel for each channel,
// as the file's name ends, written whole or not at all like the samples' export.

#include <QByteArray>
#include <QString>

#include "acquisition/ChannelHistory.h"

class CLineTiming;

// Rows [first, end) of numbers (what of them the history still holds), numbered from 0 with
// their times from the first; every channel the history has, at least one.
QByteArray NumbersAsCsv(const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing);
QByteArray NumbersAsWav(const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing);

// Writes the rows in the format the path's extension names (.csv or .wav, in any case); on
// failure answers false with the reason in *error and leaves no file.
bool ExportNumbers(const QString& path, const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing, QString* error);
