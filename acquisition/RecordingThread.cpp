#include "acquisition/RecordingThread.h"

#include <QMutexLocker>
#include <QThread>

#include "acquisition/CsvRecordingFile.h"
#include "acquisition/WavFile.h"
#include "platform/FileNames.h"

namespace {

QString cannotWrite(const QString& path, const QString& why) { return QStringLiteral("cannot write %1: %2").arg(platform::displayFileName(path), why); }

// The file made at path for this format, or nothing with *error saying why.
std::unique_ptr<CRecordingFile> createFile(const QString& path, const RecordingFormat& format, QString* error)
{
    if (format.kind == RecordingFormat::Csv) {
        auto csv = std::make_unique<CCsvRecordingFile>();
        if (csv->Open(path))
            return csv;
        *error = csv->ErrorString();
        return nullptr;
    }
    auto wav = std::make_unique<CWavWriter>();
    if (wav->Open(path, format.framesPerSecond, {format.kind == RecordingFormat::FloatWav, format.channels}))
        return wav;
    *error = wav->ErrorString();
    return nullptr;
}

}  // namespace

CRecordingThread::CRecordingThread(std::function<void()> progress) : m_progress(std::move(progress)) {}

CRecordingThread::~CRecordingThread() { Finish(); }

QString CRecordingThread::Open(const QString& path, const RecordingFormat& format)
{
    QString error;
    m_file = createFile(path, format, &error);
    m_fileName = path;
    if (!m_file)
        return cannotWrite(path, error);
    m_thread.reset(QThread::create([this] { Run(); }));
    // The system's name for the thread: what its time and wake-ups are known by.
    m_thread->setObjectName(QStringLiteral("recording"));
    m_thread->start();
    return QString();
}

void CRecordingThread::Append(const unsigned char* samples, int count)
{
    QMutexLocker lock(&m_mutex);
    // Samples asked for one after the other are one write, made when the next header is asked
    // for: a wake-up of the writer for every read of a slow line would cost more than the write.
    if (m_jobs.empty() || m_jobs.back().kind != Job::Samples)
        m_jobs.push_back({Job::Samples, QByteArray(), QString(), {}});
    QByteArray& waiting = m_jobs.back().samples;
    waiting.append(reinterpret_cast<const char*>(samples), count);
    // A fast line's samples go on their way before they pile up.
    if (waiting.size() >= WRITE_AT_BYTES)
        m_jobCame.wakeOne();
}

void CRecordingThread::UpdateHeader() { Ask({Job::Header, QByteArray(), QString(), {}}); }

void CRecordingThread::NextFile(const QString& path, const RecordingFormat& format) { Ask({Job::Next, QByteArray(), path, format}); }

QString CRecordingThread::Finish()
{
    if (m_thread) {
        Ask({Job::Close, QByteArray(), QString(), {}});
        m_thread->wait();
        m_thread.reset();
    }
    return Failure();
}

quint64 CRecordingThread::BytesSaved() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytesSaved;
}

QString CRecordingThread::Failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

void CRecordingThread::Ask(Job job)
{
    QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_jobCame.wakeOne();
}

void CRecordingThread::Run()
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
            if (!failed && !m_file->Close())
                Fail(cannotWrite(m_fileName, m_file->ErrorString()));
            Published();
            return;
        }
        if (!failed)
            Do(job);
    }
}

void CRecordingThread::Do(const Job& job)
{
    switch (job.kind) {
    case Job::Samples:
        if (!m_file->Append(reinterpret_cast<const unsigned char*>(job.samples.constData()), job.samples.size()))
            Fail(cannotWrite(m_fileName, m_file->ErrorString()));
        break;
    case Job::Header:
        if (!m_file->UpdateHeader())
            Fail(cannotWrite(m_fileName, m_file->ErrorString()));
        // Writing on would succeed into a file nobody can reach any more.
        else if (m_file->IsRemoved())
            Fail(cannotWrite(m_fileName, QStringLiteral("the file or its folder was removed")));
        else
            Published();
        break;
    case Job::Next: {
        if (!m_file->Close()) {
            Fail(cannotWrite(m_fileName, m_file->ErrorString()));
            break;
        }
        QString error;
        std::unique_ptr<CRecordingFile> next = createFile(job.path, job.format, &error);
        if (!next) {
            Fail(cannotWrite(job.path, error));
            break;
        }
        // A file made anew under its own name no longer holds what it held.
        if (job.path != m_fileName)
            m_bytesInFilesBefore += m_file->DataBytes();
        m_file = std::move(next);
        m_fileName = job.path;
        Published();
        break;
    }
    case Job::Close:
        break;
    }
}

void CRecordingThread::Fail(QString failure)
{
    // What reached the file stays a valid recording as far as it goes.
    m_file->Close();
    {
        QMutexLocker lock(&m_mutex);
        m_failure = std::move(failure);
    }
    m_progress();
}

void CRecordingThread::Published()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bytesSaved = m_bytesInFilesBefore + m_file->HeaderBytes();
    }
    m_progress();
}
