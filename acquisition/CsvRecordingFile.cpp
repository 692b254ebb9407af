/*
 * Writes CSV bytes at the running offset m_dataBytes and notes in m_syncedBytes how many of them a
 * successful sync has covered, keeping the first error until the next Open.
 */
#include "acquisition/CsvRecordingFile.h"

bool CCsvRecordingFile::Open(const QString& path)
{
    Close();
    m_dataBytes = 0;
    m_syncedBytes = 0;
    m_error.clear();
    return m_file.create(path) || Failed();
}

bool CCsvRecordingFile::Append(const unsigned char* bytes, qint64 count)
{
    if (!m_file.isOpen() || count <= 0)
        return m_file.isOpen();
    if (!m_file.writeAt(qint64(m_dataBytes), reinterpret_cast<const char*>(bytes), count))
        return Failed();
    // Counted only once written, so after a failed write the offset still points to the end of the
    // good data.
    m_dataBytes += quint64(count);
    return true;
}

bool CCsvRecordingFile::UpdateHeader()
{
    if (!m_file.isOpen())
        return false;
    if (!m_file.sync())
        return Failed();
    m_syncedBytes = m_dataBytes;
    return true;
}

bool CCsvRecordingFile::Close()
{
    if (!m_file.isOpen())
        return true;
    bool written = UpdateHeader();
    if (!m_file.close())
        written = Failed();
    return written;
}

bool CCsvRecordingFile::Failed()
{
    if (m_error.isEmpty())
        m_error = m_file.errorString();
    return false;
}
