#include "platform/WholeFile.h"

#include <QRandomGenerator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileNames.h"
#include "platform/FileSync.h"
#include "platform/OutputFile.h"

namespace platform {

namespace {

// A new file beside name, under a name of its own; -1 with errno set when none can be made.
int createBeside(const QByteArray& name, QByteArray* tempName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(tempName->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = encodeFileName(path);
    QByteArray tempName;
    const int fd = createBeside(name, &tempName);
    if (fd < 0)
        return qt_error_string(errno);
    // A file written over keeps who may read it.
    struct stat old {};
    if (::stat(name.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    const int error = writeAllAt(fd, 0, bytes.constData(), bytes.size());
    QString words = error != 0 ? qt_error_string(error) : syncFileData(fd);
    if (::close(fd) != 0 && errno != EINTR && words.isEmpty())
        words = qt_error_string(errno);
    if (words.isEmpty() && ::rename(tempName.constData(), name.constData()) != 0)
        words = qt_error_string(errno);
    if (!words.isEmpty())
        ::unlink(tempName.constData());
    return words;
}

}  // namespace platform
