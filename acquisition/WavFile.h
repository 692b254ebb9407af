#pragma once
// WAV files of the line's bytes: PCM, one channel, 8-bit unsigned, so each byte is one frame
// unchanged. A file grows as bytes come; its header's lengths say what it holds each time they are
// brought up to date, so a reader, or what a crash leaves, finds a valid file.

#include <QByteArray>
#include <QString>

#include "platform/OutputFile.h"

inline constexpr int WAV_HEADER_SIZE = 44;
// The most data one file holds: the RIFF length (36 + data, padded to even) must fit 32 bits, and an
// even count needs no pad byte. 4 GiB - 38 bytes.
inline constexpr quint64 WAV_DATA_LIMIT = 0xFFFFFFFFull - 37;

// The 44-byte header of a file of dataBytes samples (at most WAV_DATA_LIMIT).
QByteArray WavHeader(quint32 framesPerSecond, quint64 dataBytes);

// The pad byte that keeps the RIFF chunks even, after an odd count of samples.
inline quint64 WavPadding(quint64 dataBytes) { return dataBytes & 1; }

class CWavWriter {
public:
    CWavWriter() = default;
    ~CWavWriter() { Close(); }
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    // Creates (or empties) the regular file with the header of an empty recording; nothing is left
    // behind when even that cannot be written.
    bool Open(const QString& path, quint32 framesPerSecond);
    // Appends samples; the caller keeps DataBytes() within WAV_DATA_LIMIT.
    bool Append(const unsigned char* samples, qint64 count);
    // Writes out what was appended, then the header that counts it.
    bool UpdateHeader();
    // Brings the header up to date and closes; answers whether all went to the file.
    bool Close();

    bool IsOpen() const { return m_file.isOpen(); }
    // Whether the file was removed from under the writer: what it takes from then on is lost.
    bool IsRemoved() const { return m_file.isOpen() && m_file.isRemoved(); }
    quint64 DataBytes() const { return m_dataBytes; }
    quint64 HeaderBytes() const { return m_headerBytes; }
    // Whether samples came since the header was last brought up to date.
    bool HeaderBehind() const { return m_dataBytes != m_headerBytes; }
    QString FileName() const { return m_file.path(); }
    // Why the first write that failed since Open failed.
    QString ErrorString() const { return m_error; }

private:
    bool Failed();

    platform::OutputFile m_file;
    quint32 m_framesPerSecond = 0;
    quint64 m_dataBytes = 0;
    quint64 m_headerBytes = 0;
    QString m_error;
};
