#include "platform/ShellRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

QString globOf(const ShellTypeInfo& info) { return QLatin1Char('*') + info.extension; }

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Writes the file only when its content differs; answers whether it changed.
bool writeIfChanged(const QString& path, const QByteArray& content)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// The folders of what is installed for all users.
QStringList systemDataDirectories()
{
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    return (dataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dataDirs).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QStringList mimeDirectories(const QString& dataHome) { return QStringList{dataHome} + systemDataDirectories(); }

bool installedForAllUsers(const QString& relativePath)
{
    const QStringList dirs = systemDataDirectories();
    return std::any_of(dirs.begin(), dirs.end(), [&](const QString& dir) { return QFileInfo::exists(dir + QLatin1Char('/') + relativePath); });
}

// Installed as its own package, or known to a database that is already built.
bool mimeTypeInstalled(const ShellTypeInfo& info)
{
    if (installedForAllUsers(QStringLiteral("mime/packages/%1.xml").arg(info.appName)))
        return true;
    const QString type = mimeTypeName(info.typeId);
    for (const QString& dir : systemDataDirectories()) {
        QFile types(dir + QStringLiteral("/mime/types"));
        if (!types.open(QIODevice::ReadOnly))
            continue;
        while (!types.atEnd()) {
            if (QString::fromUtf8(types.readLine()).trimmed() == type)
                return true;
        }
    }
    return false;
}

QString desktopEntryName(const ShellTypeInfo& info) { return info.appName + QStringLiteral(".desktop"); }

QString iconName(const ShellTypeInfo& info, int size)
{
    return QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(info.appName);
}

// The first line of the desktop entry written here, which tells it from one the user made.
const QByteArray kEntryMark = "# Registered by the program for this user; removed once it is installed for all users.\n";

bool isOwnDesktopEntry(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readLine() == kEntryMark;
}

// The databases are brought up to date once start-up is over, or when the program ends without
// running: a removal in the same start then needs only its own run, and two runs on one folder
// at once can fail. The program is looked up when the update is asked for.
struct PendingUpdate {
    QString program;
    QString folder;
};

QList<PendingUpdate>& pendingUpdates()
{
    static QList<PendingUpdate> updates;
    return updates;
}

void startPendingUpdates()
{
    for (const PendingUpdate& update : std::exchange(pendingUpdates(), {}))
        QProcess::startDetached(update.program, {update.folder});
}

void updateOnceStartedUp(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    for (const PendingUpdate& update : pendingUpdates())
        if (update.program == program && update.folder == folder)
            return;
    if (pendingUpdates().isEmpty() && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), &startPendingUpdates);
        qAddPostRoutine(&startPendingUpdates);
    }
    pendingUpdates().append({program, folder});
}

void updateNow(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, {folder});
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished();
}

// Whether the package declares a type other than ours with the glob. Read as XML, since any
// quoting and spacing of the attributes is valid there.
bool packageClaims(const QString& path, const QString& glob, const QString& ours)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob") && type != ours && xml.attributes().value(QLatin1String("pattern")) == glob)
            return true;
    }
    return false;
}

// Whether a MIME type other than ours already claims the glob.
bool claimedByAnotherType(const ShellTypeInfo& info, const QString& dataHome)
{
    const QString ours = mimeTypeName(info.typeId);
    const QString glob = globOf(info);
    for (const QString& dir : mimeDirectories(dataHome)) {
        QFile globs(dir + QStringLiteral("/mime/globs2"));
        if (globs.open(QIODevice::ReadOnly)) {
            while (!globs.atEnd()) {
                const QStringList fields = QString::fromUtf8(globs.readLine()).trimmed().split(QLatin1Char(':'));
                if (fields.size() >= 3 && fields[2] == glob && fields[1] != ours)
                    return true;
            }
        }
    }
    // Packages the user added but whose database is not rebuilt yet.
    const QString ownPackage = info.typeId + QStringLiteral(".xml");
    const QDir packages(dataHome + QStringLiteral("/mime/packages"));
    for (const QString& name : packages.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (name != ownPackage && packageClaims(packages.filePath(name), glob, ours))
            return true;
    }
    return false;
}

// A string match's value: printable ASCII as it is, a backslash doubled, line feeds as "\\n", any
// other byte in octal, the escapes both the database compiler and Qt's reader take.
QString magicValue(const QByteArray& bytes)
{
    QString value;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            value += QStringLiteral("\\\\");
        else if (byte == '\n')
            value += QStringLiteral("\\n");
        else if (byte >= 0x20 && byte < 0x7F)
            value += QLatin1Char(c);
        else
            value += QStringLiteral("\\%1").arg(byte, 3, 8, QLatin1Char('0'));
    }
    return value;
}

QByteArray mimePackage(const ShellTypeInfo& info, bool withGlob)
{
    QString xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        << "  <mime-type type=\"" << mimeTypeName(info.typeId) << "\">\n"
        << "    <comment>" << xmlEscaped(info.typeName) << "</comment>\n"
        << "    <icon name=\"" << xmlEscaped(info.appName) << "\"/>\n";
    if (withGlob)
        out << "    <glob pattern=\"" << xmlEscaped(globOf(info)) << "\"/>\n";
    if (!info.magic.isEmpty())
        out << "    <magic>\n      <match type=\"string\" offset=\"0\" value=\"" << xmlEscaped(magicValue(info.magic)) << "\"/>\n    </magic>\n";
    out << "  </mime-type>\n</mime-info>\n";
    return xml.toUtf8();
}

QByteArray desktopEntry(const ShellTypeInfo& info)
{
    const QString program = quoteExecArgument(info.programPath);
    QString text;
    QTextStream out(&text);
    out << kEntryMark
        << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << info.displayName << "\n"
        << "Comment=" << info.typeName << "\n"
        << "Exec=" << program << " -dde %f\n"
        << "Icon=" << info.appName << "\n"
        << "MimeType=" << mimeTypeName(info.typeId) << ";\n"
        << "Terminal=false\n"
        << "Categories=Development;Electronics;\n";
    if (!info.keywords.isEmpty())
        out << "Keywords=" << info.keywords << "\n";
    return text.toUtf8();
}

QString iconPath(const ShellTypeInfo& info, const QString& dataHome, int size)
{
    return dataHome + QLatin1Char('/') + iconName(info, size);
}

}  // namespace

QString userDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QString mimeTypeName(const QString& typeId)
{
    return QStringLiteral("application/x-") + typeId.toLower().replace(QLatin1Char('.'), QLatin1Char('-'));
}

QString quoteExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The value is itself a string: its backslashes are escaped once more, and "%" is literal only doubled.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Line breaks and tabs in a name would end or split the line: the string escapes keep them.
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

QString mimePackagePath(const ShellTypeInfo& info, const QString& dataHome)
{
    return dataHome + QStringLiteral("/mime/packages/") + info.typeId + QStringLiteral(".xml");
}

QString desktopEntryPath(const ShellTypeInfo& info, const QString& dataHome)
{
    return dataHome + QStringLiteral("/applications/") + info.appName + QStringLiteral(".desktop");
}

void registerShellFileTypes(const ShellTypeInfo& info, const QString& dataHome)
{
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString package = mimePackagePath(info, dataHome);
    if (mimeTypeInstalled(info) ? QFile::remove(package) : writeIfChanged(package, mimePackage(info, !claimedByAnotherType(info, dataHome))))
        updateOnceStartedUp(QStringLiteral("update-mime-database"), mimeFolder);

    const QString entry = desktopEntryPath(info, dataHome);
    const bool entryInstalled = installedForAllUsers(QStringLiteral("applications/") + desktopEntryName(info));
    if (entryInstalled ? isOwnDesktopEntry(entry) && QFile::remove(entry) : writeIfChanged(entry, desktopEntry(info)))
        updateOnceStartedUp(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));

    for (const QImage& image : info.icons) {
        const int size = image.width();
        const QString path = iconPath(info, dataHome, size);
        if (installedForAllUsers(iconName(info, size))) {
            QFile::remove(path);
        } else if (!QFile::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            image.save(path, "PNG");
        }
    }
}

void unregisterShellFileTypes(const ShellTypeInfo& info, const QString& dataHome)
{
    // What start-up left to update is done here too, in the same single run.
    const QList<PendingUpdate> pending = std::exchange(pendingUpdates(), {});
    const auto left = [&pending](const QString& folder) {
        return std::any_of(pending.begin(), pending.end(), [&](const PendingUpdate& update) { return update.folder == folder; });
    };
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString entryFolder = dataHome + QStringLiteral("/applications");
    const bool mimeRemoved = QFile::remove(mimePackagePath(info, dataHome));
    const bool entryRemoved = QFile::remove(desktopEntryPath(info, dataHome));
    for (const QImage& image : info.icons)
        QFile::remove(iconPath(info, dataHome, image.width()));
    if (mimeRemoved || left(mimeFolder))
        updateNow(QStringLiteral("update-mime-database"), mimeFolder);
    if (entryRemoved || left(entryFolder))
        updateNow(QStringLiteral("update-desktop-database"), entryFolder);
}

}  // namespace platform
