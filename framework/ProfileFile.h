#pragma once
// Where an application keeps its settings on Linux: a folder of its own name,
// $XDG_CONFIG_HOME/<app>/<app>.conf. The registry key names no folder any more, only the place older
// versions used, $XDG_CONFIG_HOME/<key>/<app>.conf: while the application's own file does not exist,
// the older file's keys are carried over into it, so no setting or recent-file list is lost; once
// it exists, the older file is never read again.

#include <QSettings>
#include <QString>
#include <memory>

std::unique_ptr<QSettings> AfxOpenProfile(const QString& appName, const QString& registryKey);

// Removes the settings file and the older one, and their folders when nothing else is left in them.
void AfxRemoveProfile(const QString& appName, const QString& registryKey);
