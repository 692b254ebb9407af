#pragma once
// A recording of every byte read from the line, in the order it came, for as long as it runs: a WAV
// file whose header is brought up to date at least once a second while bytes come, when the line
// goes quiet and when the recording stops. At the format's size limit, and when the line's rate
// changes, it goes on in FILE-2.wav, FILE-3.wav, ... A file that cannot be written ends the
// recording, which then says why. The files are written on a thread of the recording's own; this
// side, called on the GUI thread, never waits for the disk but when the recording stops.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "acquisition/WavFile.h"

class CWavWriterThread;

class CLineRecorder {
public:
    // The header is refreshed at the first tick this long after the last refresh: with ticks 50 ms
    // apart it never falls a whole second behind.
    static constexpr qint64 REFRESH_INTERVAL_MS = 900;

    // fileLimit: the samples one file takes before the next begins.
    explicit CLineRecorder(quint64 fileLimit = WAV_DATA_LIMIT);
    ~CLineRecorder();
    CLineRecorder(const CLineRecorder&) = delete;
    CLineRecorder& operator=(const CLineRecorder&) = delete;

    // Begins a recording into path (ending any other); on failure Failure() says why.
    bool Start(const QString& path, quint32 framesPerSecond, qint64 nowMs);
    void Record(const unsigned char* bytes, int count);
    // The line is read at another rate or framing from now on: at another frame rate the file so
    // far is finished and the recording goes on at once in the next numbered file, whose header
    // has the new rate.
    void ContinueAt(quint32 framesPerSecond, qint64 nowMs);
    // Brings the header up to date when a refresh is due, or at once when quiet (no bytes came).
    void Tick(qint64 nowMs, bool quiet);
    // Ends the recording, waiting until its files are closed with their headers up to date.
    void Stop();
    // wake is called on this thread when what the files hold changed between ticks: a header
    // brought up to date, a file that could not be written.
    void WakeOnSaved(std::function<void()> wake) { m_wake = std::move(wake); }

    bool IsRecording() const { return m_writer != nullptr; }
    // The file named when it began, the one taking bytes now, and every byte taken since it began.
    QString Path() const { return m_path; }
    QString CurrentFile() const { return m_currentFile; }
    quint64 BytesRecorded() const { return m_bytesBefore + m_fileBytes; }
    // The bytes the files' headers count: what a reader finds, whatever happens next.
    quint64 BytesSaved() const;
    // The current file's frames a second, and whether they differ from the first file's.
    quint32 FramesPerSecond() const { return m_framesPerSecond; }
    bool RateChanged() const { return m_framesPerSecond != m_firstFramesPerSecond; }
    // Why the last recording stopped on its own, or why it could not start; empty otherwise.
    QString Failure() const { return m_failure; }

private:
    // The name of the n-th file of the recording: path itself, then path with "-n" before the suffix.
    QString FileName(int n) const;
    void NextFile();
    // Ends the recording when its writer failed.
    void TakeFailure();
    void Saved();

    quint64 m_fileLimit;
    std::unique_ptr<CWavWriterThread> m_writer;
    // Where the writer's news is handed to this thread.
    QObject m_receiver;
    std::function<void()> m_wake;
    QString m_path;
    QString m_currentFile;
    QString m_failure;
    quint32 m_framesPerSecond = 0;
    quint32 m_firstFramesPerSecond = 0;
    int m_fileNumber = 0;
    quint64 m_bytesBefore = 0;  // in the files already finished
    quint64 m_fileBytes = 0;    // in the current file
    quint64 m_bytesAsked = 0;   // what the last header asked for counts
    quint64 m_bytesSavedAtStop = 0;
    qint64 m_lastRefreshMs = 0;
};

// The one recording of the program's line.
CLineRecorder& LineRecording();
