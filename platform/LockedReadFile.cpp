/*
 * Opens the path first and judges the descriptor afterwards, so the type check, the lock and the
 * reads concern one file even if the name is re-pointed meanwhile.
 */
#include "platform/LockedReadFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileNames.h"

namespace platform {

namespace {

// Holds the descriptor, and with it the lock, for as long as the file is open.
class LockedFile : public QFile {
public:
    explicit LockedFile(int fd) : m_fd(fd) {}
    ~LockedFile() override
    {
        // QFile lets go while the descriptor is still valid; DontCloseHandle leaves the real close
        // to the next line.
        close();
        ::close(m_fd);
    }

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<QIODevice> openLockedForReading(const QString& path, ReadOpenFailure* failure)
{
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *failure = {ReadOpenFailure::SystemError, errno};
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *failure = {S_ISDIR(st.st_mode) ? ReadOpenFailure::Folder : ReadOpenFailure::NotRegularFile, 0};
        return nullptr;
    }
    // A writer holding a lock is a sharing violation.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // Zero l_start and l_len cover the whole file, however long it grows. Errors other than a
    // conflict, such as a file system without locks, let the open go on unlocked.
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES)) {
        ::close(fd);
        *failure = {ReadOpenFailure::Locked, 0};
        return nullptr;
    }
    // From here the object owns fd: if its open fails, its destructor closes it.
    auto file = std::make_unique<LockedFile>(fd);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        *failure = {ReadOpenFailure::Unreadable, 0};
        return nullptr;
    }
    return file;
}

}  // namespace platform
