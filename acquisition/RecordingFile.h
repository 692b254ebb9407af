#pragma once
// One file of a recording as its writing thread sees it: bytes appended in order and, at
// intervals, made safe on the disk together with whatever says how much of the file counts.

#include <QString>

class CRecordingFile {
public:
    virtual ~CRecordingFile() = default;

    virtual bool Append(const unsigned char* bytes, qint64 count) = 0;
    // Puts what was appended on the disk, then brings up to date what counts it.
    virtual bool UpdateHeader() = 0;
    // Brings the header up to date and closes; answers whether all went to the file.
    virtual bool Close() = 0;

    // Whether the file lost its name meanwhile: what it takes from then on is lost.
    virtual bool IsRemoved() const = 0;
    // The data bytes appended, and those the header last written counts.
    virtual quint64 DataBytes() const = 0;
    virtual quint64 HeaderBytes() const = 0;
    virtual QString FileName() const = 0;
    // Why the first write that failed since the file was made failed.
    virtual QString ErrorString() const = 0;
};

// What a recording's files hold: the line's bytes as 8-bit WAV, or numbers as 32-bit float WAV
// or as CSV lines.
struct RecordingFormat {
    enum Kind { ByteWav, FloatWav, Csv } kind = ByteWav;
    quint32 framesPerSecond = 0;  // WAV
    int channels = 1;             // float WAV
};
