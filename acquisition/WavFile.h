#pragma once
// WAV files of a recording or an export: the line's bytes as PCM, one channel, 8-bit unsigned, so
// each byte is one frame unchanged; or numbers as 32-bit IEEE float, one WAV channel per channel.
// A file grows as samples come; its header's lengths say what it holds each time they are
// brought up to date, so a reader, or what a crash leaves, finds a valid file.

#include <QByteArray>
#include <QString>

#include "acquisition/RecordingFile.h"
#include "platform/OutputFile.h"

// What one frame holds: a byte (8-bit PCM, one channel) or a float for each of channels.
struct WavFormat {
    bool isFloat = false;
    int channels = 1;
};

// The header of a byte file: RIFF, "fmt " (PCM, 16 bytes), "data".
inline constexpr int WAV_HEADER_SIZE = 44;
// The header of a float file. Every format but PCM has an 18-byte "fmt " (cbSize 0 for IEEE float)
// and a "fact" chunk that counts the frames: RIFF 12, "fmt " 26, "fact" 12, "data" 8.
inline constexpr int FLOAT_WAV_HEADER_SIZE = 58;
// The most data one byte file holds: the RIFF length (36 + data, padded to even) must fit 32 bits,
// and an even count needs no pad byte. 4 GiB - 38 bytes.
inline constexpr quint64 WAV_DATA_LIMIT = 0xFFFFFFFFull - 37;

int WavHeaderSize(const WavFormat& format);
// The bytes of one frame: 1, or 4 a channel.
int WavFrameBytes(const WavFormat& format);
// The most data one file of this format holds, in whole frames.
quint64 WavDataLimit(const WavFormat& format);

// The header of a file of dataBytes data (whole frames, at most WavDataLimit).
QByteArray WavHeader(quint32 framesPerSecond, quint64 dataBytes, const WavFormat& format = {});

// The pad byte that keeps the RIFF chunks even, after an odd count of samples.
inline quint64 WavPadding(quint64 dataBytes) { return dataBytes & 1; }

class CWavWriter final : public CRecordingFile {
public:
    CWavWriter() = default;
    ~CWavWriter() override { Close(); }
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    // Creates (or empties) the regular file with the header of an empty recording; nothing is left
    // behind when even that cannot be written.
    bool Open(const QString& path, quint32 framesPerSecond, const WavFormat& format = {});
    // Appends whole frames; the caller keeps DataBytes() within WavDataLimit.
    bool Append(const unsigned char* samples, qint64 count) override;
    // Writes out what was appended, then the header that counts it.
    bool UpdateHeader() override;
    // Brings the header up to date and closes; answers whether all went to the file.
    bool Close() override;

    bool IsOpen() const { return m_file.isOpen(); }
    bool IsRemoved() const override { return m_file.isOpen() && m_file.isRemoved(); }
    quint64 DataBytes() const override { return m_dataBytes; }
    quint64 HeaderBytes() const override { return m_headerBytes; }
    // Whether samples came since the header was last brought up to date.
    bool HeaderBehind() const { return m_dataBytes != m_headerBytes; }
    QString FileName() const override { return m_file.path(); }
    QString ErrorString() const override { return m_error; }

private:
    bool Failed();

    platform::OutputFile m_file;
    quint32 m_framesPerSecond = 0;
    WavFormat m_format;
    quint64 m_dataBytes = 0;
    quint64 m_headerBytes = 0;
    QString m_error;
};
