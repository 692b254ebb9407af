#pragma once
// Registers a document type with the desktop the freedesktop way: a MIME type for the type
// and a desktop entry whose open command loads the file, under the user's data folder. What
// is installed for all users ($XDG_DATA_DIRS) is not registered again, since the user's copy
// would hide it.

#include <QImage>
#include <QList>
#include <QString>

namespace platform {

struct ShellTypeInfo {
    QString appName;       // names the desktop entry and the icon
    QString displayName;   // the program's name in menus
    QString typeId;        // e.g. "Program.Document"
    QString typeName;      // shown for files of the type
    QString extension;     // one extension, blanks included, e.g. ".bin wav"
    QString programPath;
    QList<QImage> icons;   // square, one per size
    QByteArray magic;      // what every file of the type begins with; empty: nothing
    QString keywords;      // for the desktop's menu search, each ended by ';'; empty: none
};

// $XDG_DATA_HOME, or ~/.local/share.
QString userDataHome();
// "application/x-" and the type identifier, lower case, points made dashes.
QString mimeTypeName(const QString& typeId);
// One argument of a desktop entry's Exec line, quoted as that format requires.
QString quoteExecArgument(const QString& argument);

// Writes (or leaves alone when already right) the MIME type, desktop entry and icons that are
// not installed; the extension is claimed only while no other type claims it. The desktop's
// databases are brought up to date once start-up is over. Failures are silent.
void registerShellFileTypes(const ShellTypeInfo& info, const QString& dataHome);
// Removes the registration and brings the databases up to date before it returns.
void unregisterShellFileTypes(const ShellTypeInfo& info, const QString& dataHome);

// Where the files go, for the tests and the uninstall.
QString mimePackagePath(const ShellTypeInfo& info, const QString& dataHome);
QString desktopEntryPath(const ShellTypeInfo& info, const QString& dataHome);

}  // namespace platform
