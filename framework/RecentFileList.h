#pragma once
// The recent-file list: most recent first, kept in the settings group "Recent File List".

#include <QSettings>
#include <QStringList>

class QFontMetrics;

// A path that is not UTF-8 is kept as its bytes; the others as text, as they always were.
QStringList AfxReadRecentFiles(QSettings& settings, int maxEntries);
void AfxWriteRecentFiles(QSettings& settings, const QStringList& files);

// Puts path at the top; the same path (compared exactly, as the file system does) moves up
// instead of doubling, and entries past maxEntries drop off.
void AfxAddRecentFile(QStringList& files, const QString& path, int maxEntries);

// The menu text of entry nIndex (0-based): "&1 " and the path shortened to maxLength characters.
QString AfxRecentFileMenuText(int nIndex, const QString& path, int maxLength = 30);
// The same, no wider than maxWidth pixels in metrics: a file name that alone is too wide loses
// characters from its middle.
QString AfxRecentFileMenuText(int nIndex, const QString& path, const QFontMetrics& metrics, int maxWidth);

// Keeps the file name and the root, and drops folders from the middle until the path fits.
QString AfxAbbreviatePath(const QString& path, int maxLength);
