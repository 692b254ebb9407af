#pragma once
// Samples written out for other programs: CSV (sample,seconds,value) or WAV, as the file's name
// ends, written whole or not at all (platform/WholeFile.h) so a failure leaves no file behind.

#include <QByteArray>
#include <QString>

class CLineTiming;

enum class ExportFormat { Unknown, Csv, Wav };

// By the name's extension, in any case: .csv or .wav.
ExportFormat ExportFormatForPath(const QString& path);

// A header line, then for each sample its index, its time on the line in seconds and its value. The
// times have nine decimals, cut to the nanosecond: enough for a reader to work out the rate again
// exactly at any line rate (960 from 0.001041666 apart).
QByteArray SamplesAsCsv(const unsigned char* samples, int count, const CLineTiming& timing);

// Writes the samples in the format the path's extension names; on failure answers false with
// the reason in *error and leaves no file.
bool ExportSamples(const QString& path, const unsigned char* samples, int count, const CLineTiming& timing, QString* error);
