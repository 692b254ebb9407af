#include "acquisition/WavFile.h"

#include <QtEndian>
#include <algorithm>

namespace {

void putTag(char* at, const char (&tag)[5]) { std::copy(tag, tag + 4, at); }
void put16(char* at, quint16 value) { qToLittleEndian(value, at); }
void put32(char* at, quint32 value) { qToLittleEndian(value, at); }

}  // namespace

int WavHeaderSize(const WavFormat& format) { return format.isFloat ? FLOAT_WAV_HEADER_SIZE : WAV_HEADER_SIZE; }

int WavFrameBytes(const WavFormat& format) { return format.isFloat ? 4 * format.channels : 1; }

quint64 WavDataLimit(const WavFormat& format)
{
    if (!format.isFloat)
        return WAV_DATA_LIMIT;
    // RIFF length 50 + data; float frames are even, so no pad byte.
    const quint64 frameBytes = quint64(WavFrameBytes(format));
    return (0xFFFFFFFFull - (FLOAT_WAV_HEADER_SIZE - 8)) / frameBytes * frameBytes;
}

QByteArray WavHeader(quint32 framesPerSecond, quint64 dataBytes, const WavFormat& format)
{
    dataBytes = std::min(dataBytes, WavDataLimit(format));
    const int size = WavHeaderSize(format);
    const quint16 frameBytes = quint16(WavFrameBytes(format));
    QByteArray header(size, '\0');
    char* h = header.data();
    putTag(h, "RIFF");
    put32(h + 4, quint32(size - 8 + dataBytes + WavPadding(dataBytes)));
    putTag(h + 8, "WAVE");
    putTag(h + 12, "fmt ");
    put32(h + 16, format.isFloat ? 18 : 16);  // the format chunk's length
    put16(h + 20, format.isFloat ? 3 : 1);    // IEEE float or PCM
    put16(h + 22, quint16(format.isFloat ? format.channels : 1));
    put32(h + 24, framesPerSecond);
    put32(h + 28, framesPerSecond * frameBytes);  // bytes a second
    put16(h + 32, frameBytes);
    put16(h + 34, format.isFloat ? 32 : 8);  // bits a sample
    char* data = h + 36;
    if (format.isFloat) {
        // cbSize (h + 36) stays 0; the fact chunk counts frames.
        putTag(h + 38, "fact");
        put32(h + 42, 4);
        put32(h + 46, quint32(dataBytes / frameBytes));
        data = h + 50;
    }
    putTag(data, "data");
    put32(data + 4, quint32(dataBytes));
    return header;
}

bool CWavWriter::Open(const QString& path, quint32 framesPerSecond, const WavFormat& format)
{
    Close();
    m_framesPerSecond = framesPerSecond;
    m_format = format;
    m_dataBytes = 0;
    m_headerBytes = 0;
    m_error.clear();
    if (!m_file.create(path))
        return Failed();
    const QByteArray header = WavHeader(framesPerSecond, 0, format);
    if (!m_file.writeAt(0, header.constData(), header.size())) {
        Failed();
        // A file without its whole header is no WAV file: none at all is better.
        m_file.remove();
        return false;
    }
    return true;
}

bool CWavWriter::Append(const unsigned char* samples, qint64 count)
{
    if (!m_file.isOpen() || count <= 0)
        return m_file.isOpen();
    if (!m_file.writeAt(WavHeaderSize(m_format) + qint64(m_dataBytes), reinterpret_cast<const char*>(samples), count))
        return Failed();
    m_dataBytes += quint64(count);
    return true;
}

bool CWavWriter::UpdateHeader()
{
    if (!m_file.isOpen())
        return false;
    // The samples reach the disk before the header that counts them, so not even a power loss
    // leaves a header that counts more than the file holds. The pad byte goes where the next
    // samples will overwrite it.
    if (WavPadding(m_dataBytes) && !m_file.writeAt(WavHeaderSize(m_format) + qint64(m_dataBytes), "", 1))
        return Failed();
    if (!m_file.sync())
        return Failed();
    // The whole header in one write within the file's first block.
    const QByteArray header = WavHeader(m_framesPerSecond, m_dataBytes, m_format);
    if (!m_file.writeAt(0, header.constData(), header.size()) || !m_file.sync())
        return Failed();
    m_headerBytes = m_dataBytes;
    return true;
}

bool CWavWriter::Close()
{
    if (!m_file.isOpen())
        return true;
    bool written = UpdateHeader();
    if (!m_file.close())
        written = Failed();
    return written;
}

bool CWavWriter::Failed()
{
    if (m_error.isEmpty())
        m_error = m_file.errorString();
    return false;
}
