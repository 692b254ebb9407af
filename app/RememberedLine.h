#pragma once
// The line COM1 reads and its rate, as kept in the settings for the next starts.

#include <QSettings>

inline constexpr const char* SETTINGS_COM1_DEVICE = "Settings/COM1";
inline constexpr const char* SETTINGS_COM1_BAUD = "Settings/COM1Baud";

// Keeps the line chosen in the window. A pseudo-terminal is not kept (its number goes to the
// next terminal opened): the line kept before stays.
void RememberLine(QSettings& settings, const QString& line, qint32 baudRate);
