#include "platform/SerialDeviceIds.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QHash<QString, QString> serialDeviceIds(const QString& folder)
{
    QHash<QString, QString> ids;
    const QDir dir(folder);
    // Device nodes are neither files nor folders to QDir: System lists them and the links to them.
    const QFileInfoList links = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (!link.isSymLink())
            continue;
        const QString device = link.canonicalFilePath();
        if (!device.isEmpty() && !ids.contains(device))
            ids.insert(device, link.absoluteFilePath());
    }
    return ids;
}

}  // namespace platform
