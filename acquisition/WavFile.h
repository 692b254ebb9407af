#pragma once
// WAV files of the line's bytes: PCM, one channel, 8-bit unsigned, so each byte is one frame
// unchanged. A file grows as bytes come; its header's lengths say what it holds each time they are
// brought up to date, so a reader, or what a crash leaves, finds a valid file.

#include <QByteArray>
#include <QFile>
#include <QString>

inline constexpr int WAV_HEADER_SIZE = 44;
// The most data one file holds: the RIFF length (36 + data, padded to even) must fit 32 bits, and an
// even count needs no pad byte. 4 GiB - 38 bytes.
inline constexpr quint64 WAV_DATA_LIMIT = 0xFFFFFFFFull - 37;

// Frames a second for a line rate: one byte is ten bits on an 8N1 line (960 at 9600).
quint32 WavFrameRate(qint32 baudRate);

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

    // Creates (or empties) the file with the header of an empty recording; nothing is left behind
    // when even that cannot be written.
    bool Open(const QString& path, quint32 framesPerSecond);
    // Appends samples; the caller keeps DataBytes() within WAV_DATA_LIMIT.
    bool Append(const unsigned char* samples, qint64 count);
    // Writes out what was appended, then the header that counts it.
    bool UpdateHeader();
    // Brings the header up to date and closes; answers whether all went to the file.
    bool Close();

    bool IsOpen() const { return m_file.isOpen(); }
    quint64 DataBytes() const { return m_dataBytes; }
    quint64 HeaderBytes() const { return m_headerBytes; }
    // Whether samples came since the header was last brought up to date.
    bool HeaderBehind() const { return m_dataBytes != m_headerBytes; }
    QString FileName() const { return m_file.fileName(); }
    // Why the first write that failed since Open failed.
    QString ErrorString() const { return m_error; }

private:
    bool Failed();
    // Waits for what was written to reach the disk.
    bool Synced();


    QFile m_file;
    quint32 m_framesPerSecond = 0;
    quint64 m_dataBytes = 0;
    quint64 m_headerBytes = 0;
    QString m_error;
};
