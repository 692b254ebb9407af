#include "acquisition/LineRecorder.h"

#include <QFileInfo>
#include <algorithm>

#include "acquisition/WavWriterThread.h"

CLineRecorder::CLineRecorder(quint64 fileLimit) : m_fileLimit(fileLimit) {}

CLineRecorder::~CLineRecorder() { Stop(); }

bool CLineRecorder::Start(const QString& path, quint32 framesPerSecond, qint64 nowMs)
{
    Stop();
    m_path = path;
    m_failure.clear();
    m_framesPerSecond = framesPerSecond;
    m_firstFramesPerSecond = framesPerSecond;
    m_fileNumber = 1;
    m_currentFile = path;
    m_bytesBefore = 0;
    m_fileBytes = 0;
    m_bytesAsked = 0;
    m_bytesSavedAtStop = 0;
    m_lastRefreshMs = nowMs;
    // The writer's news comes on its own thread: it is taken here, in the order it came.
    auto writer = std::make_unique<CWavWriterThread>([this] { QMetaObject::invokeMethod(&m_receiver, [this] { Saved(); }, Qt::QueuedConnection); });
    m_failure = writer->Open(path, framesPerSecond);
    if (m_failure.isEmpty())
        m_writer = std::move(writer);
    return IsRecording();
}

void CLineRecorder::Record(const unsigned char* bytes, int count)
{
    while (IsRecording() && count > 0) {
        if (m_fileBytes >= m_fileLimit)
            NextFile();
        const int part = int(std::min<quint64>(quint64(count), m_fileLimit - m_fileBytes));
        m_writer->Append(bytes, part);
        m_fileBytes += quint64(part);
        bytes += part;
        count -= part;
    }
}

void CLineRecorder::ContinueAt(quint32 framesPerSecond, qint64 nowMs)
{
    if (!IsRecording() || framesPerSecond == m_framesPerSecond)
        return;
    m_framesPerSecond = framesPerSecond;
    m_lastRefreshMs = nowMs;
    NextFile();
}

void CLineRecorder::Tick(qint64 nowMs, bool quiet)
{
    TakeFailure();
    if (!IsRecording() || m_bytesAsked == BytesRecorded())
        return;
    if (!quiet && nowMs - m_lastRefreshMs < REFRESH_INTERVAL_MS)
        return;
    m_lastRefreshMs = nowMs;
    m_bytesAsked = BytesRecorded();
    m_writer->UpdateHeader();
}

void CLineRecorder::Stop()
{
    if (!IsRecording())
        return;
    m_failure = m_writer->Finish();
    m_bytesSavedAtStop = m_writer->BytesSaved();
    m_writer.reset();
}

quint64 CLineRecorder::BytesSaved() const { return m_writer ? m_writer->BytesSaved() : m_bytesSavedAtStop; }

QString CLineRecorder::FileName(int n) const
{
    if (n == 1)
        return m_path;
    const QFileInfo info(m_path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? m_path : m_path.chopped(suffix.size() + 1);
    return suffix.isEmpty() ? QStringLiteral("%1-%2").arg(stem).arg(n) : QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(suffix);
}

void CLineRecorder::NextFile()
{
    // Closing a file brings its header up to date.
    m_bytesBefore += m_fileBytes;
    m_fileBytes = 0;
    m_bytesAsked = m_bytesBefore;
    m_currentFile = FileName(++m_fileNumber);
    m_writer->NextFile(m_currentFile, m_framesPerSecond);
}

void CLineRecorder::TakeFailure()
{
    if (IsRecording() && !m_writer->Failure().isEmpty())
        Stop();
}

void CLineRecorder::Saved()
{
    TakeFailure();
    if (m_wake)
        m_wake();
}

CLineRecorder& LineRecording()
{
    static CLineRecorder recorder;
    return recorder;
}
