/*
 * Converts file names between the system's bytes and QString so that decoding and then encoding
 * gives the same bytes back. Decoding tries a UTF-8 sequence at each position and otherwise keeps
 * one byte as a lone low surrogate. Encoding, the raw-byte query and the display form all
 * recognise such a byte by the same test.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {

namespace {

constexpr char16_t RAW_BYTE_BASE = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the well-formed UTF-8 sequence at text[i], and its length; 0 when there is none.
int decodeSequence(const QByteArray& text, qsizetype i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    // The smallest code point that needs this length: C0 AF would yield 0x2F, below 0x80, and is
    // refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(c))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// A kept byte is a lone low surrogate: the second half of a surrogate pair is a character's.
bool isRawByteAt(const QString& text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= RAW_BYTE_BASE + 0x80 && c <= RAW_BYTE_BASE + 0xFF && !(i > 0 && text[i - 1].isHighSurrogate());
}

}  // namespace

QString decodeFileName(const QByteArray& name)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        char32_t codePoint = 0;
        const int length = decodeSequence(name, i, codePoint);
        if (length == 0) {
            // Only bytes from 0x80 up get here, since ASCII always decodes. A lone E9 becomes
            // U+DCE9, and decoding resumes at the very next byte.
            result += QChar(char16_t(RAW_BYTE_BASE + static_cast<unsigned char>(name[i])));
            ++i;
            continue;
        }
        result += QStringView(QChar::fromUcs4(codePoint));
        i += length;
    }
    return result;
}

QByteArray encodeFileName(const QString& name)
{
    QByteArray result;
    result.reserve(name.size());
    qsizetype start = 0;  // the first character not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isRawByteAt(name, i))
            continue;
        // toUtf8() would replace a lone surrogate, so the text is cut at each kept byte: the run
        // before it is converted, then the byte itself is appended.
        result += QStringView(name).mid(start, i - start).toUtf8();
        result += char(name[i].unicode() - RAW_BYTE_BASE);
        start = i + 1;
    }
    result += QStringView(name).mid(start).toUtf8();
    return result;
}

bool hasRawBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isRawByteAt(name, i))
            return true;
    return false;
}

QString displayFileName(const QString& name)
{
    if (!hasRawBytes(name))
        return name;
    QString shown = name;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isRawByteAt(name, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QString absolutePath(const QString& path)
{
    // An empty path stays empty instead of turning into the working folder.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    std::vector<char> buffer(PATH_MAX);
    // getcwd gives the folder's bytes, so raw ones survive decoding; Qt's own answer serves only
    // when that call fails.
    const QString folder = getcwd(buffer.data(), buffer.size()) ? decodeFileName(QByteArray(buffer.data())) : QDir::currentPath();
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

// Without a slash lastIndexOf gives -1 and the whole path is returned; a path ending in a slash
// gives an empty title.
QString fileTitle(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QStringList decodeArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << decodeFileName(QByteArray(argv[i]));
    return arguments;
}

}  // namespace platform
