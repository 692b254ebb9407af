#pragma once
// File names as Linux has them: byte strings, nearly always UTF-8. A byte that is not part of
// valid UTF-8 is kept as a lone surrogate U+DC80..U+DCFF, so the name goes back to the file
// system unchanged (Qt's own conversion turns such bytes into U+FFFD for good). Names that are
// valid UTF-8 read exactly as Qt reads them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

QString decodeFileName(const QByteArray& name);
QByteArray encodeFileName(const QString& name);
// Whether name keeps bytes that are not UTF-8: Qt's file classes cannot reach such a file.
bool hasRawBytes(const QString& name);
// The name as shown to the user: each kept byte as U+FFFD.
QString displayFileName(const QString& name);

// Absolute and without "." or ".." parts, made from the strings alone, raw bytes kept.
QString absolutePath(const QString& path);
// The last part of path: the file's name without its folder.
QString fileTitle(const QString& path);

// The program's arguments, from argv[1] on.
QStringList decodeArguments(int argc, char** argv);

}  // namespace platform
