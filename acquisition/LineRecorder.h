#pragma once
// A recording of what the line brings, in the order it came, for as long as it runs. In bytes, every
// byte read, as a WAV file of 8-bit samples. In a numbers format, every row of numbers decoded
// from then on, as CSV lines or as a 32-bit float WAV (by the name's extension). The files are
// brought up to date (a WAV's header, a CSV's lines put on the disk) at least once a second while
// samples come, when the line goes quiet and when the recording stops, so a crash loses at most
// the last second. At the WAV format's size limit, when the line's rate changes, and when the
// channels (or a CSV's labels) change, it goes on in FILE-2.wav, FILE-3.wav, ... A file that cannot
// be written ends the recording, and so does another sample format chosen for the line; the
// recording then says why. The files are written on a thread of the recording's own; this side,
// called on the GUI thread, never waits for the disk but when the recording stops.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "acquisition/ChannelHistory.h"
#include "acquisition/LineTiming.h"
#include "acquisition/RecordingFile.h"
#include "acquisition/SampleFormat.h"
#include "acquisition/WavFile.h"

class CRecordingThread;

class CLineRecorder {
public:
    // The header is refreshed at the first tick this long after the last refresh: with ticks 50 ms
    // apart it never falls a whole second behind.
    static constexpr qint64 REFRESH_INTERVAL_MS = 900;

    // fileLimit: the data bytes one WAV file takes before the next begins.
    explicit CLineRecorder(quint64 fileLimit = WAV_DATA_LIMIT);
    ~CLineRecorder();
    CLineRecorder(const CLineRecorder&) = delete;
    CLineRecorder& operator=(const CLineRecorder&) = delete;

    // Begins a recording of the line's bytes into path (ending any other); on failure Failure()
    // says why.
    bool Start(const QString& path, quint32 framesPerSecond, qint64 nowMs);
    // Begins a recording of the rows appended to numbers from now on, as CSV (path ends in .csv)
    // or float WAV (.wav), times and frame rate from timing; on failure Failure() says why.
    bool StartNumbers(const QString& path, const ChannelHistory& numbers, const CLineTiming& timing, qint64 nowMs);
    // After each read step: a bytes recording takes the bytes, a numbers recording the rows
    // appended since it last looked.
    void Record(const unsigned char* bytes, int count);
    // The line is read at another rate or framing from now on: at another frame rate the file so
    // far is finished and the recording goes on at once in the next numbered file, whose header
    // has the new rate (a numbers CSV: whose times follow COM1's timing from its first row).
    void ContinueAt(quint32 framesPerSecond, qint64 nowMs);
    // Brings the header up to date when a refresh is due, or at once when quiet (no bytes came).
    void Tick(qint64 nowMs, bool quiet);
    // Ends the recording, waiting until its files are closed with their headers up to date.
    void Stop();
    // wake is called on this thread when what the files hold changed between ticks: a header
    // brought up to date, a file that could not be written.
    void WakeOnSaved(std::function<void()> wake) { m_wake = std::move(wake); }

    bool IsRecording() const { return m_writer != nullptr; }
    // Whether the recording takes rows of numbers rather than bytes.
    bool IsNumbers() const { return m_numbers != nullptr; }
    // The file named when it began, the one taking data now, and every data byte taken since it
    // began.
    QString Path() const { return m_path; }
    QString CurrentFile() const { return m_currentFile; }
    quint64 BytesRecorded() const { return m_bytesBefore + m_fileBytes; }
    // The data bytes the files' headers count (a CSV's: put on the disk): what a reader finds,
    // whatever happens next.
    quint64 BytesSaved() const;
    // The current file's frames a second, and whether they differ from the first file's.
    quint32 FramesPerSecond() const { return m_format.framesPerSecond; }
    bool RateChanged() const { return m_format.framesPerSecond != m_firstFramesPerSecond; }
    // Why the last recording stopped on its own, or why it could not start; empty otherwise.
    QString Failure() const { return m_failure; }

private:
    bool Begin(const QString& path, const RecordingFormat& format, qint64 nowMs);
    // The name of the n-th file of the recording: path itself, then path with "-n" before the suffix.
    QString FileName(int n) const;
    void NextFile();
    // Makes the current file anew in the current format (it holds no rows yet).
    void RemakeFile();
    void Write(const QByteArray& data);
    // A numbers recording: writes the rows appended since it last looked.
    void TakeRows();
    // Before rows go into the file: one with other channels or labels goes on in another file.
    void FitFile(const ChannelHistory& numbers);
    void BeginCsvFile();
    // Ends the recording when another sample format was chosen for the line.
    bool EndedByFormat();
    // Ends the recording when its writer failed.
    void TakeFailure();
    void Saved();

    quint64 m_fileLimit;
    std::unique_ptr<CRecordingThread> m_writer;
    // Where the writer's news is handed to this thread.
    QObject m_receiver;
    std::function<void()> m_wake;
    QString m_path;
    QString m_currentFile;
    QString m_failure;
    RecordingFormat m_format;  // the current file's
    quint32 m_firstFramesPerSecond = 0;
    SampleFormatSettings m_lineFormat;  // COM1's when it began
    int m_fileNumber = 0;
    quint64 m_bytesBefore = 0;  // in the files already finished
    quint64 m_fileBytes = 0;    // in the current file
    quint64 m_bytesAsked = 0;   // what the last header asked for counts
    quint64 m_bytesSavedAtStop = 0;
    qint64 m_lastRefreshMs = 0;

    // A numbers recording: where its rows come from, the next row to take, the rows and CSV head
    // of the current file, the CSV's times and each channel's last value (a WAV holds no gaps).
    const ChannelHistory* m_numbers = nullptr;
    quint64 m_generation = 0;
    qint64 m_nextRow = 0;
    qint64 m_fileRows = 0;
    QByteArray m_fileHead;
    std::optional<CLineTiming> m_timing;
    std::vector<float> m_held;
};

// The one recording of the program's line.
CLineRecorder& LineRecording();
