#pragma once
// Text from outside (a server's words, a device name, a path, the system's words) as one line
// a person can read: control characters and line breaks written as escapes.

#include <QString>

// "a\nb" -> "a\\nb"; other control characters as \xHH (C0, DEL, C1) or \uHHHH (line and
// paragraph separators); everything else as it is.
QString PrintableText(const QString& text);
