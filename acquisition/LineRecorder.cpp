/*
 * Records what the line receives, either its bytes as WAV or the rows of a ChannelHistory as CSV
 * or float WAV, and goes on in numbered files when one is full or its layout or rate changes.
 * Start or StartNumbers opens a writer, Record hands it data, Tick asks for header updates and
 * Stop finishes it. The writer reports from its own thread, and its news is queued to Saved, where
 * a failure ends the recording. m_fileBytes counts the current file and m_bytesBefore the ones
 * finished before it.
 */
#include "acquisition/LineRecorder.h"

#include <QFileInfo>
#include <algorithm>

#include "acquisition/NumberRows.h"
#include "acquisition/PortNames.h"
#include "acquisition/RecordingThread.h"
#include "acquisition/SampleExport.h"
#include "platform/FileNames.h"

namespace {

// Looked up at each call, so that EndedByFormat notices a change made during a recording.
SampleFormatSettings com1Format() { return SampleFormatForPortName(QStringLiteral("COM1")); }

}  // namespace

CLineRecorder::CLineRecorder(quint64 fileLimit) : m_fileLimit(fileLimit) {}

CLineRecorder::~CLineRecorder() { Stop(); }

bool CLineRecorder::Start(const QString& path, quint32 framesPerSecond, qint64 nowMs)
{
    Stop();
    m_numbers = nullptr;
    return Begin(path, {RecordingFormat::ByteWav, framesPerSecond, 1}, nowMs);
}

bool CLineRecorder::StartNumbers(const QString& path, const ChannelHistory& numbers, const CLineTiming& timing, qint64 nowMs)
{
    Stop();
    m_numbers = nullptr;
    const ExportFormat kind = ExportFormatForPath(path);
    if (kind == ExportFormat::Unknown) {
        m_failure = QStringLiteral("%1: name it .csv or .wav").arg(platform::displayFileName(path));
        return false;
    }
    // At least one channel, so the file has a layout even before the first row; FitFile corrects
    // it when rows come.
    const RecordingFormat format{kind == ExportFormat::Csv ? RecordingFormat::Csv : RecordingFormat::FloatWav, timing.WavFrameRate(),
                                 std::max(1, numbers.Channels())};
    if (!Begin(path, format, nowMs))
        return false;
    // Set only once the file is open, and kept by address: numbers must outlive the recording.
    // Recording starts at End, so rows already in the history are left out.
    m_numbers = &numbers;
    m_generation = numbers.Generation();
    m_nextRow = numbers.End();
    m_timing = timing;
    m_held.clear();
    // Comes after m_numbers is set, because the head line is made from it.
    BeginCsvFile();
    return true;
}

bool CLineRecorder::Begin(const QString& path, const RecordingFormat& format, qint64 nowMs)
{
    m_path = path;
    m_failure.clear();
    m_format = format;
    m_firstFramesPerSecond = format.framesPerSecond;
    m_lineFormat = com1Format();
    m_fileNumber = 1;
    m_currentFile = path;
    m_bytesBefore = 0;
    m_fileBytes = 0;
    m_bytesAsked = 0;
    m_bytesSavedAtStop = 0;
    m_lastRefreshMs = nowMs;
    m_fileRows = 0;
    m_fileHead.clear();
    // The writer's news comes on its own thread: it is taken here, in the order it came.
    auto writer = std::make_unique<CRecordingThread>([this] { QMetaObject::invokeMethod(&m_receiver, [this] { Saved(); }, Qt::QueuedConnection); });
    // A writer that could not open its file is dropped on return, and only the reason stays.
    m_failure = writer->Open(path, format);
    if (m_failure.isEmpty())
        m_writer = std::move(writer);
    return IsRecording();
}

void CLineRecorder::Record(const unsigned char* bytes, int count)
{
    if (!IsRecording() || EndedByFormat())
        return;
    // The bytes themselves are not used here: their rows are read from the history, so they must
    // have been appended there before this call.
    if (m_numbers) {
        TakeRows();
        return;
    }
    while (IsRecording() && count > 0) {
        // With a limit of 100 and 90 bytes in the file, 25 more are split into 10 here and 15 in
        // the next file. Checking before the write means a new file is begun only when there is a
        // byte for it.
        if (m_fileBytes >= m_fileLimit)
            NextFile();
        const int part = int(std::min<quint64>(quint64(count), m_fileLimit - m_fileBytes));
        m_writer->Append(bytes, part);
        m_fileBytes += quint64(part);
        bytes += part;
        count -= part;
    }
}

void CLineRecorder::TakeRows()
{
    const ChannelHistory& numbers = *m_numbers;
    // The same format chosen anew starts its rows over.
    if (numbers.Generation() != m_generation) {
        m_generation = numbers.Generation();
        m_nextRow = numbers.Begin();
    }
    // Rows that the history has already overwritten are passed over.
    const qint64 first = std::max(m_nextRow, numbers.Begin());
    const qint64 end = numbers.End();
    if (first >= end)
        return;
    m_nextRow = end;
    FitFile(numbers);
    // The size limit is not applied to CSV: all the new rows go into the current file.
    if (m_format.kind == RecordingFormat::Csv) {
        QByteArray lines;
        AppendNumbersCsv(lines, numbers, m_format.channels, first, end, m_fileRows, *m_timing);
        Write(lines);
        m_fileRows += end - first;
        return;
    }
    const WavFormat wav{true, m_format.channels};
    const quint64 frameBytes = quint64(WavFrameBytes(wav));
    // Rounded down to whole frames, so that no frame is split between files: with frames of 8
    // bytes, a limit of 100 becomes 96. It is never less than one frame, so the loop below always
    // moves on.
    const quint64 limit = std::max(frameBytes, std::min(m_fileLimit, WavDataLimit(wav)) / frameBytes * frameBytes);
    for (qint64 row = first; row < end;) {
        if (m_fileBytes + frameBytes > limit)
            NextFile();
        const qint64 rows = std::min(end - row, qint64((limit - m_fileBytes) / frameBytes));
        QByteArray frames;
        AppendFloatFrames(frames, numbers, m_format.channels, row, row + rows, m_held);
        Write(frames);
        m_fileRows += rows;
        row += rows;
    }
}

void CLineRecorder::FitFile(const ChannelHistory& numbers)
{
    const int channels = std::max(1, numbers.Channels());
    const bool csv = m_format.kind == RecordingFormat::Csv;
    // A CSV is also fitted anew when the head line it would get now differs from the one written.
    if (channels == m_format.channels && (!csv || NumbersCsvHead(numbers, channels) == m_fileHead))
        return;
    m_format.channels = channels;
    // A file without rows has nothing worth keeping, so it is made again under the same name
    // instead of being left behind empty.
    if (m_fileRows == 0)
        RemakeFile();
    else
        NextFile();
}

void CLineRecorder::BeginCsvFile()
{
    m_fileRows = 0;
    if (m_format.kind != RecordingFormat::Csv)
        return;
    m_fileHead = NumbersCsvHead(*m_numbers, m_format.channels);
    Write(m_fileHead);
}

void CLineRecorder::Write(const QByteArray& data)
{
    m_writer->Append(reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    m_fileBytes += quint64(data.size());
}

void CLineRecorder::ContinueAt(quint32 framesPerSecond, qint64 nowMs)
{
    if (!IsRecording() || framesPerSecond == m_format.framesPerSecond)
        return;
    m_format.framesPerSecond = framesPerSecond;
    if (m_numbers)
        m_timing = Com1Timing();
    m_lastRefreshMs = nowMs;
    // The rate is part of the format a file is opened with, so a new rate needs a new file.
    NextFile();
}

void CLineRecorder::Tick(qint64 nowMs, bool quiet)
{
    TakeFailure();
    // Nothing is asked of the writer when no bytes were added since the last update.
    if (!IsRecording() || EndedByFormat() || m_bytesAsked == BytesRecorded())
        return;
    // A quiet line is brought up to date at once; a busy one waits out the interval.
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
    // Read before the writer goes, since BytesSaved answers from this copy afterwards.
    m_bytesSavedAtStop = m_writer->BytesSaved();
    m_writer.reset();
}

quint64 CLineRecorder::BytesSaved() const { return m_writer ? m_writer->BytesSaved() : m_bytesSavedAtStop; }

QString CLineRecorder::FileName(int n) const
{
    if (n == 1)
        return m_path;
    // File 2 of "log.csv" is "log-2.csv", and of "log" it is "log-2". The extra character cut from
    // the path is the dot, and only the last suffix counts: "a.tar.gz" gives "a.tar-2.gz".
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
    m_writer->NextFile(m_currentFile, m_format);
    if (m_numbers)
        BeginCsvFile();
}

void CLineRecorder::RemakeFile()
{
    // The bytes of the file being replaced are not added to m_bytesBefore, as they are no longer
    // part of the recording.
    m_fileBytes = 0;
    m_bytesAsked = m_bytesBefore;
    m_writer->NextFile(m_currentFile, m_format);
    BeginCsvFile();
}

bool CLineRecorder::EndedByFormat()
{
    if (com1Format() == m_lineFormat)
        return false;
    // Stop sets m_failure from the writer, so the message about the format can only follow it, and
    // a failure of the writer's own takes precedence.
    Stop();
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("another sample format was chosen for the line");
    return true;
}

void CLineRecorder::TakeFailure()
{
    if (IsRecording() && !m_writer->Failure().isEmpty())
        Stop();
}

void CLineRecorder::Saved()
{
    // Done before the wake, so whoever is woken already finds a failed recording stopped.
    TakeFailure();
    if (m_wake)
        m_wake();
}

CLineRecorder& LineRecording()
{
    static CLineRecorder recorder;
    return recorder;
}
