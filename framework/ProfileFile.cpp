#include "framework/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::unique_ptr<QSettings> ownProfile(const QString& appName)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, appName, appName);
}

// Without a key, or with the application's own name, there was never another place.
std::unique_ptr<QSettings> olderProfile(const QString& appName, const QString& registryKey)
{
    if (registryKey.isEmpty() || registryKey == appName)
        return nullptr;
    auto older = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, registryKey, appName);
    // Only that file: not the key's organisation-wide file beside it, nor the system's.
    older->setFallbacksEnabled(false);
    return older;
}

void removeProfile(std::unique_ptr<QSettings> settings)
{
    const QString file = settings->fileName();
    // Cleared first, so the object's own write at its end leaves nothing to bring the file back.
    settings->clear();
    settings.reset();
    QFile::remove(file);
    QDir().rmdir(QFileInfo(file).path());
}

}  // namespace

std::unique_ptr<QSettings> AfxOpenProfile(const QString& appName, const QString& registryKey)
{
    auto settings = ownProfile(appName);
    if (QFileInfo::exists(settings->fileName()))
        return settings;
    if (const auto older = olderProfile(appName, registryKey); older && QFileInfo::exists(older->fileName())) {
        for (const QString& key : older->allKeys())
            settings->setValue(key, older->value(key));
        settings->sync();
    }
    return settings;
}

void AfxRemoveProfile(const QString& appName, const QString& registryKey)
{
    removeProfile(ownProfile(appName));
    if (auto older = olderProfile(appName, registryKey))
        removeProfile(std::move(older));
}
