#pragma once
// The stable names udev gives serial devices: a link under /dev/serial/by-id named after the
// board's maker, model and serial number, so it finds the same board in whatever socket it is.

#include <QHash>
#include <QString>

namespace platform {

inline constexpr const char* SERIAL_BY_ID_FOLDER = "/dev/serial/by-id";

// Each device that a link in folder leads to (by its real path), with that link; where two
// links lead to one device, the first by name. Empty when the folder is not there.
QHash<QString, QString> serialDeviceIds(const QString& folder = QString::fromLatin1(SERIAL_BY_ID_FOLDER));

}  // namespace platform
