#pragma once
// A file written whole or not at all: the bytes go to a new file beside it, reach the disk, and
// only then take its name, so a failure leaves the old file, or none, and nothing half written.
// The name is kept byte for byte (see FileNames.h), which Qt's save file cannot do.

#include <QByteArray>
#include <QString>

namespace platform {

// Answers the system's words when it failed ("No space left on device"), nothing when done.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
