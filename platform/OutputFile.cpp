#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileNames.h"
#include "platform/FileSync.h"

namespace platform {

bool OutputFile::create(const QString& path)
{
    close();
    m_path = path;
    m_error.clear();
    const QByteArray name = encodeFileName(path);
    // Without O_NONBLOCK a FIFO nobody reads holds open() for good.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // ENXIO: a FIFO, or a device, that nobody is behind.
        struct stat st {};
        if (error == ENXIO && ::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            m_error = QStringLiteral("it is not a regular file");
            return false;
        }
        return fail(error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("it is not a regular file");
        return false;
    }
    m_fd = fd;
    if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
        fail(errno);
        close();
        return false;
    }
    return true;
}

int writeAllAt(int fd, qint64 offset, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A short write is no failure yet: the next one says what stopped it (ENOSPC, EFBIG).
        offset += written;
        data += written;
        size -= written;
    }
    return 0;
}

bool OutputFile::writeAt(qint64 offset, const char* data, qint64 size)
{
    const int error = writeAllAt(m_fd, offset, data, size);
    return error == 0 || fail(error);
}

bool OutputFile::sync()
{
    const QString error = syncFileData(m_fd);
    if (!error.isEmpty())
        m_error = error;
    return error.isEmpty();
}

bool OutputFile::isRemoved() const
{
    struct stat st {};
    return ::fstat(m_fd, &st) == 0 && st.st_nlink == 0;
}

bool OutputFile::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    // Linux frees the descriptor even when close() reports an error: it is never retried.
    return ::close(fd) == 0 || errno == EINTR || fail(errno);
}

void OutputFile::remove()
{
    close();
    ::unlink(encodeFileName(m_path).constData());
}

bool OutputFile::fail(int error)
{
    m_error = qt_error_string(error);
    return false;
}

}  // namespace platform
