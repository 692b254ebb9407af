#pragma once
// The recent-file list: most recent first, kept in the settings group "Recent File List".

#include <QSettings>
#include <QStringList>

QStringList AfxReadRecentFiles(QSettings& settings, int maxEntries);
void AfxWriteRecentFiles(QSettings& settings, const QStringList& files);

// Puts path at the top; the same path in another letter case moves up instead of doubling,
// and entries past maxEntries drop off.
void AfxAddRecentFile(QStringList& files, const QString& path, int maxEntries);

// The menu text of entry nIndex (0-based): "&1 " and the path shortened to maxLength characters.
QString AfxRecentFileMenuText(int nIndex, const QString& path, int maxLength = 30);

// Keeps the file name and the root, and drops folders from the middle until the path fits.
QString AfxAbbreviatePath(const QString& path, int maxLength);
