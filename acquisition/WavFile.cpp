#include "acquisition/WavFile.h"

#include <QtEndian>
#include <algorithm>

namespace {

void putTag(char* at, const char (&tag)[5]) { std::copy(tag, tag + 4, at); }
void put16(char* at, quint16 value) { qToLittleEndian(value, at); }
void put32(char* at, quint32 value) { qToLittleEndian(value, at); }

}  // namespace

QByteArray WavHeader(quint32 framesPerSecond, quint64 dataBytes)
{
    dataBytes = std::min(dataBytes, WAV_DATA_LIMIT);
    QByteArray header(WAV_HEADER_SIZE, '\0');
    char* h = header.data();
    putTag(h, "RIFF");
    put32(h + 4, quint32(36 + dataBytes + WavPadding(dataBytes)));
    putTag(h + 8, "WAVE");
    putTag(h + 12, "fmt ");
    put32(h + 16, 16);  // the format chunk's length
    put16(h + 20, 1);   // PCM
    put16(h + 22, 1);   // one channel
    put32(h + 24, framesPerSecond);
    put32(h + 28, framesPerSecond);  // bytes a second: one byte a frame
    put16(h + 32, 1);                // bytes a frame
    put16(h + 34, 8);                // bits a sample
    putTag(h + 36, "data");
    put32(h + 40, quint32(dataBytes));
    return header;
}

bool CWavWriter::Open(const QString& path, quint32 framesPerSecond)
{
    Close();
    m_framesPerSecond = framesPerSecond;
    m_dataBytes = 0;
    m_headerBytes = 0;
    m_error.clear();
    if (!m_file.create(path))
        return Failed();
    const QByteArray header = WavHeader(framesPerSecond, 0);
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
    if (!m_file.writeAt(WAV_HEADER_SIZE + qint64(m_dataBytes), reinterpret_cast<const char*>(samples), count))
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
    if (WavPadding(m_dataBytes) && !m_file.writeAt(WAV_HEADER_SIZE + qint64(m_dataBytes), "", 1))
        return Failed();
    if (!m_file.sync())
        return Failed();
    // The whole header in one write within the file's first block.
    const QByteArray header = WavHeader(m_framesPerSecond, m_dataBytes);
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
