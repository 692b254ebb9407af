#include "acquisition/LineRecorder.h"

#include <QFileInfo>
#include <algorithm>

bool CLineRecorder::Start(const QString& path, quint32 framesPerSecond, qint64 nowMs)
{
    Stop();
    m_path = path;
    m_failure.clear();
    m_framesPerSecond = framesPerSecond;
    m_fileNumber = 0;
    m_bytesBefore = 0;
    m_lastRefreshMs = nowMs;
    return NextFile();
}

void CLineRecorder::Record(const unsigned char* bytes, int count)
{
    while (IsRecording() && count > 0) {
        if (m_writer.DataBytes() >= m_fileLimit && !NextFile())
            return;
        const int part = int(std::min<quint64>(quint64(count), m_fileLimit - m_writer.DataBytes()));
        if (!m_writer.Append(bytes, part)) {
            Fail(m_writer);
            return;
        }
        bytes += part;
        count -= part;
    }
}

void CLineRecorder::Tick(qint64 nowMs, bool quiet)
{
    if (!IsRecording() || !m_writer.HeaderBehind())
        return;
    if (!quiet && nowMs - m_lastRefreshMs < REFRESH_INTERVAL_MS)
        return;
    m_lastRefreshMs = nowMs;
    if (!m_writer.UpdateHeader()) {
        Fail(m_writer);
    } else if (!QFileInfo::exists(m_writer.FileName())) {
        // Writing on would succeed into a file nobody can reach any more.
        m_failure = QStringLiteral("cannot write %1: the file or its folder was removed").arg(m_writer.FileName());
        m_writer.Close();
    }
}

void CLineRecorder::Stop()
{
    if (IsRecording() && !m_writer.Close())
        Fail(m_writer);
}

QString CLineRecorder::FileName(int n) const
{
    if (n == 1)
        return m_path;
    const QFileInfo info(m_path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? m_path : m_path.chopped(suffix.size() + 1);
    return suffix.isEmpty() ? QStringLiteral("%1-%2").arg(stem).arg(n) : QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(suffix);
}

bool CLineRecorder::NextFile()
{
    if (IsRecording()) {
        m_bytesBefore += m_writer.DataBytes();
        if (!m_writer.Close()) {
            Fail(m_writer);
            return false;
        }
    }
    ++m_fileNumber;
    if (!m_writer.Open(FileName(m_fileNumber), m_framesPerSecond)) {
        Fail(m_writer);
        return false;
    }
    return true;
}

void CLineRecorder::Fail(const CWavWriter& writer)
{
    m_failure = QStringLiteral("cannot write %1: %2").arg(writer.FileName(), writer.ErrorString());
    // What reached the file stays a valid recording as far as it goes.
    m_writer.Close();
}

CLineRecorder& LineRecording()
{
    static CLineRecorder recorder;
    return recorder;
}
