#pragma once
// A recording's file writes on a thread of their own, done in the order they were asked for: the
// samples, the header brought up to date (samples synced to the disk before the header that counts
// them, then the header synced), the change to the next file. Samples wait for the next of the
// other jobs, or until WRITE_AT_BYTES of them wait, so a slow line wakes the thread about once a
// header. The asking thread never waits for the disk, except at the end.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>

#include "acquisition/RecordingFile.h"

class QThread;

class CRecordingThread {
public:
    static constexpr qsizetype WRITE_AT_BYTES = 64 * 1024;

    // progress is called on the writing thread after each header brought up to date and at a
    // failure.
    explicit CRecordingThread(std::function<void()> progress);
    ~CRecordingThread();
    CRecordingThread(const CRecordingThread&) = delete;
    CRecordingThread& operator=(const CRecordingThread&) = delete;

    // Makes the first file on the calling thread, so that one that cannot be made is known at
    // once, then starts the thread; on failure answers why.
    QString Open(const QString& path, const RecordingFormat& format);
    void Append(const unsigned char* samples, int count);
    void UpdateHeader();
    // Closes the file with its header up to date and goes on in the file at path (made anew when
    // it is the same).
    void NextFile(const QString& path, const RecordingFormat& format);
    // Does everything asked, closes the file with its header up to date and ends the thread;
    // answers the first failure, or nothing.
    QString Finish();

    // The samples that the headers written so far count, over all files.
    quint64 BytesSaved() const;
    // "cannot write FILE: why" once a write failed; nothing more is written after that.
    QString Failure() const;

private:
    struct Job {
        enum Kind { Samples, Header, Next, Close } kind;
        QByteArray samples;
        QString path;
        RecordingFormat format;
    };

    void Ask(Job job);
    void Run();
    void Do(const Job& job);
    void Fail(QString failure);
    void Published();

    std::function<void()> m_progress;
    // Only the writing thread touches the file once the thread runs.
    std::unique_ptr<CRecordingFile> m_file;
    QString m_fileName;
    quint64 m_bytesInFilesBefore = 0;
    std::unique_ptr<QThread> m_thread;

    mutable QMutex m_mutex;
    QWaitCondition m_jobCame;
    std::deque<Job> m_jobs;
    quint64 m_bytesSaved = 0;
    QString m_failure;
};
