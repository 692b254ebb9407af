/*
 * Registers a document type with a freedesktop desktop by writing a MIME package, a desktop entry
 * and two icons under a data folder, and removes them again. Registration first looks whether
 * another type already claims the file extension, then writes what differs and has the desktop's
 * databases rebuilt only for what changed. The path functions are shared by both directions, so
 * removal finds exactly what registration wrote, provided the type's description and the data
 * folder are the same.
 */
#include "framework/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

QString globOf(const AfxShellTypeInfo& info) { return QLatin1Char('*') + info.extension; }

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Writes the file only when its content differs; answers whether it changed.
bool writeIfChanged(const QString& path, const QByteArray& content)
{
    // False also stands for a file that could not be written, so callers rebuild no database after
    // a failure.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit; if a write fails,
    // commit answers false and the old file stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

QStringList mimeDirectories(const QString& dataHome)
{
    QStringList dirs{dataHome};
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    dirs << dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

// Whether the package declares a type other than ours with the glob. Read as XML, since any
// quoting and spacing of the attributes is valid there.
bool packageClaims(const QString& path, const QString& glob, const QString& ours)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // Holds the type of the mime-type element read last, which is the one a following glob belongs
    // to. Malformed XML ends the loop, and what was read before the error still counts.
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
bool claimedByAnotherType(const AfxShellTypeInfo& info, const QString& dataHome)
{
    const QString ours = AfxMimeTypeName(info.typeId);
    const QString glob = globOf(info);
    for (const QString& dir : mimeDirectories(dataHome)) {
        QFile globs(dir + QStringLiteral("/mime/globs2"));
        if (globs.open(QIODevice::ReadOnly)) {
            while (!globs.atEnd()) {
                // A line reads weight:type:glob, so "50:application/x-foo:*.foo" gives the type in
                // field 1 and the glob in field 2. More fields may follow; comment lines without
                // colons fall out by their count.
                const QStringList fields = QString::fromUtf8(globs.readLine()).trimmed().split(QLatin1Char(':'));
                if (fields.size() >= 3 && fields[2] == glob && fields[1] != ours)
                    return true;
            }
        }
    }
    // Packages the user added but whose database is not rebuilt yet.
    const QString ownPackage = info.typeId + QStringLiteral(".xml");
    // Our own package is passed over by its file name; otherwise a claim written by an earlier
    // registration might be taken for someone else's.
    const QDir packages(dataHome + QStringLiteral("/mime/packages"));
    for (const QString& name : packages.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (name != ownPackage && packageClaims(packages.filePath(name), glob, ours))
            return true;
    }
    return false;
}

QByteArray mimePackage(const AfxShellTypeInfo& info, bool withGlob)
{
    QString xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        << "  <mime-type type=\"" << AfxMimeTypeName(info.typeId) << "\">\n"
        << "    <comment>" << xmlEscaped(info.typeName) << "</comment>\n"
        << "    <icon name=\"" << xmlEscaped(info.appName) << "\"/>\n";
    // Without the glob the type is still declared, and the desktop entry still names it, but the
    // extension stays with the type that had it first.
    if (withGlob)
        out << "    <glob pattern=\"" << xmlEscaped(globOf(info)) << "\"/>\n";
    out << "  </mime-type>\n</mime-info>\n";
    return xml.toUtf8();
}

QByteArray desktopEntry(const AfxShellTypeInfo& info)
{
    // Both commands below use the quoted path. With %f the desktop passes a single file, so
    // several selected files mean several starts.
    const QString program = AfxQuoteExecArgument(info.programPath);
    QString text;
    QTextStream out(&text);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << info.displayName << "\n"
        << "Comment=" << info.typeName << "\n"
        << "Exec=" << program << " -dde %f\n"
        << "Icon=" << info.appName << "\n"
        << "MimeType=" << AfxMimeTypeName(info.typeId) << ";\n"
        << "Terminal=false\n"
        << "Categories=Development;Electronics;\n"
        << "Actions=Print;\n"
        << "\n[Desktop Action Print]\n"
        << "Name=Print\n"
        << "Exec=" << program << " -p %f\n";
    return text.toUtf8();
}

QString iconPath(const AfxShellTypeInfo& info, const QString& dataHome, int size)
{
    // One arg call fills both places of %2: size 32 gives "32x32".
    return QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(dataHome).arg(size).arg(info.appName);
}

void runIfPresent(const QString& program, const QString& argument)
{
    // A desktop without the tool is no error. The tool runs detached, so the database may still be
    // stale when the caller goes on.
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        QProcess::startDetached(path, {argument});
}

}  // namespace

QString AfxUserDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QString AfxMimeTypeName(const QString& typeId)
{
    // "Foo.Document" becomes "application/x-foo-document".
    return QStringLiteral("application/x-") + typeId.toLower().replace(QLatin1Char('.'), QLatin1Char('-'));
}

QString AfxQuoteExecArgument(const QString& argument)
{
    // Two layers of escaping, innermost first. The path /a$b% becomes /a\$b% in the loop, then
    // gets its quotes, and ends as "/a\\$b%%" once the backslash and the percent sign are doubled.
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
    // The line break and tab escapes must follow the doubling of backslashes; done earlier, their
    // own backslash would be doubled and the reader would see a backslash and a letter.
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

QString AfxMimePackagePath(const AfxShellTypeInfo& info, const QString& dataHome)
{
    return dataHome + QStringLiteral("/mime/packages/") + info.typeId + QStringLiteral(".xml");
}

QString AfxDesktopEntryPath(const AfxShellTypeInfo& info, const QString& dataHome)
{
    return dataHome + QStringLiteral("/applications/") + info.appName + QStringLiteral(".desktop");
}

void AfxRegisterShellFileTypes(const AfxShellTypeInfo& info, const QString& dataHome)
{
    // Asked anew at each registration: if another type has claimed the extension since, the
    // package's content differs, is written without the glob, and the database is rebuilt.
    const bool withGlob = !claimedByAnotherType(info, dataHome);
    const bool mimeChanged = writeIfChanged(AfxMimePackagePath(info, dataHome), mimePackage(info, withGlob));
    const bool entryChanged = writeIfChanged(AfxDesktopEntryPath(info, dataHome), desktopEntry(info));
    for (const auto& [size, image] : {std::pair{32, info.icon32}, std::pair{16, info.icon16}}) {
        if (image.isNull())
            continue;
        const QString path = iconPath(info, dataHome, size);
        // An icon already there is kept, so a new image under the same name shows only after the
        // old file was removed.
        if (!QFile::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            image.save(path, "PNG");
        }
    }
    // The tool takes the mime folder, not the packages folder below it.
    if (mimeChanged)
        runIfPresent(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
    if (entryChanged)
        runIfPresent(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
}

void AfxUnregisterShellFileTypes(const AfxShellTypeInfo& info, const QString& dataHome)
{
    // remove answers false for a file that was not there, so unregistering a second time starts no
    // tool.
    const bool mimeRemoved = QFile::remove(AfxMimePackagePath(info, dataHome));
    const bool entryRemoved = QFile::remove(AfxDesktopEntryPath(info, dataHome));
    QFile::remove(iconPath(info, dataHome, 32));
    QFile::remove(iconPath(info, dataHome, 16));
    if (mimeRemoved)
        runIfPresent(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
    if (entryRemoved)
        runIfPresent(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
}
