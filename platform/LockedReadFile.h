#pragma once
// A file opened for loading: only a regular file, opened without waiting (a FIFO without a
// writer cannot hang the caller) and held under a shared lock, so no cooperating writer changes
// it meanwhile while others may still read it.

#include <QString>
#include <memory>

class QIODevice;

namespace platform {

struct ReadOpenFailure {
    enum Reason { None, SystemError, Folder, NotRegularFile, Locked, Unreadable };
    Reason reason = None;
    int systemError = 0;  // errno, for SystemError
};

// The open file, or nullptr with *failure telling why.
std::unique_ptr<QIODevice> openLockedForReading(const QString& path, ReadOpenFailure* failure);

}  // namespace platform
