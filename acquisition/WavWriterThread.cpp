/*
 * Hands the writing of a recording to a worker thread, so that a caller who adds samples does not
 * wait for the disk. Open comes first and makes the file on the caller's thread; from then until
 * Finish has joined the worker, only the worker uses m_writer. Requests pass through the queue
 * m_jobs in the order they were asked for, and results come back as m_failure and m_bytesSaved,
 * all three under m_mutex. The progress callback runs on the worker's thread.
 */
#include "acquisition/WavWriterThread.h"

#include <QMutexLocker>
#include <QThread>

#include "platform/FileNames.h"

namespace {

// Both values go in with one call, so a "%2" within a file name is left as it is.
QString cannotWrite(const QString& path, const QString& why) { return QStringLiteral("cannot write %1: %2").arg(platform::displayFileName(path), why); }

}  // namespace

CWavWriterThread::CWavWriterThread(std::function<void()> progress) : m_progress(std::move(progress)) {}

CWavWriterThread::~CWavWriterThread() { Finish(); }

QString CWavWriterThread::Open(const QString& path, quint32 framesPerSecond)
{
    if (!m_writer.Open(path, framesPerSecond))
        return cannotWrite(path, m_writer.ErrorString());
    // Started only after the file is open, so a failure to create it goes straight back to the
    // caller.
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->start();
    return QString();
}

void CWavWriterThread::Append(const unsigned char* samples, int count)
{
    QMutexLocker lock(&m_mutex);
    // Samples asked for one after the other are one write.
    if (!m_jobs.empty() && m_jobs.back().kind == Job::Samples) {
        // The job is still queued, so the worker has not taken it: 100 bytes waiting and 50 more
        // make one write of 150. A Header or Next job in between keeps them apart.
        m_jobs.back().samples.append(reinterpret_cast<const char*>(samples), count);
        return;
    }
    // Ask takes the same mutex, which is not recursive.
    lock.unlock();
    Ask({Job::Samples, QByteArray(reinterpret_cast<const char*>(samples), count), QString(), 0});
}

void CWavWriterThread::UpdateHeader() { Ask({Job::Header, QByteArray(), QString(), 0}); }

void CWavWriterThread::NextFile(const QString& path, quint32 framesPerSecond) { Ask({Job::Next, QByteArray(), path, framesPerSecond}); }

QString CWavWriterThread::Finish()
{
    if (m_thread) {
        // Close queues behind all earlier jobs, so pending samples are written before the wait
        // ends.
        Ask({Job::Close, QByteArray(), QString(), 0});
        m_thread->wait();
        m_thread.reset();
    }
    return Failure();
}

quint64 CWavWriterThread::BytesSaved() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytesSaved;
}

QString CWavWriterThread::Failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

void CWavWriterThread::Ask(Job job)
{
    QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_jobCame.wakeOne();
}

void CWavWriterThread::Run()
{
    for (;;) {
        QMutexLocker lock(&m_mutex);
        while (m_jobs.empty())
            m_jobCame.wait(&m_mutex);
        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // After a failure nothing more is written: what reached the file stays a valid recording.
        const bool failed = !m_failure.isEmpty();
        lock.unlock();
        if (job.kind == Job::Close) {
            // After a failure Fail has already closed the writer.
            if (!failed && !m_writer.Close())
                Fail(cannotWrite(m_writer.FileName(), m_writer.ErrorString()));
            Published();
            return;
        }
        if (!failed)
            Do(job);
    }
}

void CWavWriterThread::Do(const Job& job)
{
    switch (job.kind) {
    case Job::Samples:
        if (!m_writer.Append(reinterpret_cast<const unsigned char*>(job.samples.constData()), job.samples.size()))
            Fail(cannotWrite(m_writer.FileName(), m_writer.ErrorString()));
        break;
    case Job::Header:
        if (!m_writer.UpdateHeader())
            Fail(cannotWrite(m_writer.FileName(), m_writer.ErrorString()));
        // Writing on would succeed into a file nobody can reach any more.
        else if (m_writer.IsRemoved())
            Fail(cannotWrite(m_writer.FileName(), QStringLiteral("the file or its folder was removed")));
        else
            Published();
        break;
    case Job::Next:
        if (!m_writer.Close()) {
            Fail(cannotWrite(m_writer.FileName(), m_writer.ErrorString()));
            break;
        }
        // Added before Open sets the writer's count back to 0: after a file of 1000 bytes, 200 in
        // the next make 1200.
        m_bytesInFilesBefore += m_writer.DataBytes();
        if (!m_writer.Open(job.path, job.framesPerSecond))
            Fail(cannotWrite(job.path, m_writer.ErrorString()));
        else
            Published();
        break;
    case Job::Close:
        break;
    }
}

void CWavWriterThread::Fail(QString failure)
{
    // What reached the file stays a valid recording as far as it goes.
    m_writer.Close();
    {
        QMutexLocker lock(&m_mutex);
        m_failure = std::move(failure);
    }
    // Called with the mutex released, as the callback may ask for Failure() or BytesSaved(), which
    // lock it.
    m_progress();
}

void CWavWriterThread::Published()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bytesSaved = m_bytesInFilesBefore + m_writer.HeaderBytes();
    }
    m_progress();
}
