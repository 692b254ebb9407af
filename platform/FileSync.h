#pragma once
// Data on the disk itself, not only handed to the system: what a power loss cannot take back.

#include <QString>

namespace platform {

// Waits until the data written to the open file descriptor is on its device; answers the system's
// words when the device refused it, nothing when done. A descriptor that cannot be synced (a
// pipe, a character device) counts as done.
QString syncFileData(int fd);

}  // namespace platform
