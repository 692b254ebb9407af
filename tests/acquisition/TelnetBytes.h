#pragma once
// Telnet and com-port bytes, written out as RFC 854 and RFC 2217 number them.

#include <QByteArray>
#include <initializer_list>

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The server's answer to the purge.
inline const QByteArray PURGED = bytes({255, 250, 44, 112, 1, 255, 240});
