#pragma once
// Samples written out for other programs: CSV (sample,seconds,value) or WAV, as the file's name
// ends, through a save file so a failure leaves no file behind.

#include <QByteArray>
#include <QString>

enum class ExportFormat { Unknown, Csv, Wav };

// By the name's extension, in any case: .csv or .wav.
ExportFormat ExportFormatForPath(const QString& path);

// A header line, then for each sample its index, its time at the line's rate (six decimals) and its value.
QByteArray SamplesAsCsv(const unsigned char* samples, int count, qint32 baudRate);

// Writes the samples in the format the path's extension names; on failure answers false with
// the reason in *error and leaves no file.
bool ExportSamples(const QString& path, const unsigned char* samples, int count, qint32 baudRate, QString* error);
