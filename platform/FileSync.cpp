/*
 * Repeats fdatasync while signals interrupt it, takes EINVAL and EROFS as done, and returns other
 * errors as text.
 */
#include "platform/FileSync.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

QString syncFileData(int fd)
{
    while (::fdatasync(fd) != 0) {
        if (errno == EINVAL || errno == EROFS)
            return QString();
        if (errno != EINTR)
            return qt_error_string(errno);
    }
    return QString();
}

}  // namespace platform
