#include "framework/RecentFileList.h"

namespace {
const char* const kGroup = "Recent File List";
}

QStringList AfxReadRecentFiles(QSettings& settings, int maxEntries)
{
    QStringList files;
    settings.beginGroup(kGroup);
    for (int i = 1; i <= maxEntries; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty())
            files << path;
    }
    settings.endGroup();
    return files;
}

void AfxWriteRecentFiles(QSettings& settings, const QStringList& files)
{
    settings.remove(kGroup);
    settings.beginGroup(kGroup);
    for (int i = 0; i < files.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), files[i]);
    settings.endGroup();
}

void AfxAddRecentFile(QStringList& files, const QString& path, int maxEntries)
{
    for (int i = files.size() - 1; i >= 0; --i)
        if (files[i].compare(path, Qt::CaseInsensitive) == 0)
            files.removeAt(i);
    files.prepend(path);
    while (files.size() > maxEntries)
        files.removeLast();
}

QString AfxAbbreviatePath(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString fileName = parts.last();
    if (parts.size() < 3 || fileName.size() + 4 > maxLength)
        return fileName;
    // "/" + "..." + as many trailing folders as fit + file name.
    const QString root = parts.first() + QLatin1Char('/') + QStringLiteral("...");
    for (int first = 2; first < parts.size() - 1; ++first) {
        const QString candidate = root + QLatin1Char('/') + parts.mid(first).join(QLatin1Char('/'));
        if (candidate.size() <= maxLength)
            return candidate;
    }
    const QString candidate = root + QLatin1Char('/') + fileName;
    return candidate.size() <= maxLength ? candidate : fileName;
}

QString AfxRecentFileMenuText(int nIndex, const QString& path, int maxLength)
{
    QString shown = AfxAbbreviatePath(path, maxLength);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a path's "&" is no mnemonic
    return QStringLiteral("&%1 ").arg(nIndex + 1) + shown;
}
