/*
 * Keeps recent paths in the settings as File1, File2 and so on, and turns a path into menu text.
 * Reading skips empty entries, writing replaces the whole group, and adding changes just the list
 * in memory, so the caller has to write it afterwards. For the menu a path is made displayable,
 * loses folders, and then gets its number.
 */
#include "framework/RecentFileList.h"

#include <QFontMetrics>

#include "platform/FileNames.h"

namespace {
const char* const kGroup = "Recent File List";
constexpr int MRU_MAX_LENGTH = 30;

QString menuText(int nIndex, const QString& shown)
{
    QString text = shown;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a path's "&" is no mnemonic
    // Index 0 gives "&1 " and index 9 gives "&10 ", so both answer to the key 1.
    return QStringLiteral("&%1 ").arg(nIndex + 1) + text;
}

}  // namespace

QStringList AfxReadRecentFiles(QSettings& settings, int maxEntries)
{
    QStringList files;
    settings.beginGroup(kGroup);
    for (int i = 1; i <= maxEntries; ++i) {
        const QVariant value = settings.value(QStringLiteral("File%1").arg(i));
        // The stored type tells the two forms apart: a byte array is a name that text could not
        // carry, as written below.
        const QString path = value.typeId() == QMetaType::QByteArray ? platform::decodeFileName(value.toByteArray()) : value.toString();
        if (!path.isEmpty())
            files << path;
    }
    settings.endGroup();
    return files;
}

void AfxWriteRecentFiles(QSettings& settings, const QStringList& files)
{
    // Without this, a list that has become shorter would leave its old higher-numbered entries for
    // the next read.
    settings.remove(kGroup);
    settings.beginGroup(kGroup);
    for (int i = 0; i < files.size(); ++i) {
        const QString key = QStringLiteral("File%1").arg(i + 1);
        if (platform::hasRawBytes(files[i]))
            settings.setValue(key, platform::encodeFileName(files[i]));
        else
            settings.setValue(key, files[i]);
    }
    settings.endGroup();
}

void AfxAddRecentFile(QStringList& files, const QString& path, int maxEntries)
{
    files.removeAll(path);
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
    // With "/home/user/work/plans/a.txt" and a limit of 20, the tries are
    // "/.../user/work/plans/a.txt" (26), "/.../work/plans/a.txt" (21) and "/.../plans/a.txt" (16),
    // which fits.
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
    return menuText(nIndex, AfxAbbreviatePath(platform::displayFileName(path), maxLength));
}

QString AfxRecentFileMenuText(int nIndex, const QString& path, const QFontMetrics& metrics, int maxWidth)
{
    const QString shown = AfxAbbreviatePath(platform::displayFileName(path), MRU_MAX_LENGTH);
    const QString prefix = menuText(nIndex, QString());
    // The number's width is taken off first, so the limit holds for the whole entry. Eliding comes
    // before "&" is doubled, as the pair shows as one character and must not be cut apart.
    return menuText(nIndex, metrics.elidedText(shown, Qt::ElideMiddle, maxWidth - metrics.horizontalAdvance(prefix)));
}
