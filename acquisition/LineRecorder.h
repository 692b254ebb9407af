#pragma once
// A recording of every byte read from the line, in the order it came, for as long as it runs: a WAV
// file whose header is brought up to date at least once a second while bytes come, when the line
// goes quiet and when the recording stops. At the format's size limit it goes on in FILE-2.wav,
// FILE-3.wav, ... A file that cannot be written ends the recording, which then says why.

#include <QString>

#include "acquisition/WavFile.h"

class CLineRecorder {
public:
    // The header is refreshed at the first tick this long after the last refresh: with ticks 50 ms
    // apart it never falls a whole second behind.
    static constexpr qint64 REFRESH_INTERVAL_MS = 900;

    // fileLimit: the samples one file takes before the next begins.
    explicit CLineRecorder(quint64 fileLimit = WAV_DATA_LIMIT) : m_fileLimit(fileLimit) {}

    // Begins a recording into path (ending any other); on failure Failure() says why.
    bool Start(const QString& path, quint32 framesPerSecond, qint64 nowMs);
    void Record(const unsigned char* bytes, int count);
    // Brings the header up to date when a refresh is due, or at once when quiet (no bytes came).
    void Tick(qint64 nowMs, bool quiet);
    // Ends the recording with its header up to date.
    void Stop();

    bool IsRecording() const { return m_writer.IsOpen(); }
    // The file named when it began, the one taking bytes now, and every byte taken since it began.
    QString Path() const { return m_path; }
    QString CurrentFile() const { return m_writer.FileName(); }
    quint64 BytesRecorded() const { return m_bytesBefore + m_writer.DataBytes(); }
    // The bytes the files' headers count: what a reader finds, whatever happens next.
    quint64 BytesSaved() const { return m_bytesBefore + m_writer.HeaderBytes(); }
    // Why the last recording stopped on its own, or why it could not start; empty otherwise.
    QString Failure() const { return m_failure; }

private:
    // The name of the n-th file of the recording: path itself, then path with "-n" before the suffix.
    QString FileName(int n) const;
    bool NextFile();
    void Fail(const CWavWriter& writer);

    quint64 m_fileLimit;
    CWavWriter m_writer;
    QString m_path;
    QString m_failure;
    quint32 m_framesPerSecond = 0;
    int m_fileNumber = 0;
    quint64 m_bytesBefore = 0;  // in the files already finished
    qint64 m_lastRefreshMs = 0;
};

// The one recording of the program's line.
CLineRecorder& LineRecording();
