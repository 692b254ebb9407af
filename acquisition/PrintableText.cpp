/*
 * Copies text one UTF-16 unit at a time, replacing control characters and line separators with
 * visible escapes; a backslash already in the text stays single.
 */
#include "acquisition/PrintableText.h"

QString PrintableText(const QString& text)
{
    QString printable;
    printable.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // The named escapes must come before the range test below, which would turn a line feed
        // into \x0a.
        if (code == '\n')
            printable += QLatin1String("\\n");
        else if (code == '\r')
            printable += QLatin1String("\\r");
        else if (code == '\t')
            printable += QLatin1String("\\t");
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            printable += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (code == 0x2028 || code == 0x2029)
            printable += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            printable += c;
    }
    return printable;
}
