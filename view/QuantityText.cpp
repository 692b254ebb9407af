/*
 * Formats times, frequencies, numbers and bytes as short locale-independent strings, choosing the
 * unit from the value before it is rounded.
 */
#include "view/QuantityText.h"

#include <cmath>

QString SecondsText(double seconds)
{
    const double magnitude = std::abs(seconds);
    // The unit goes by magnitude, so -0.25 reads "-0.250 s".
    if (magnitude >= 0.1)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 3);
    if (magnitude >= 0.001)
        return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', 3);
    // Without this case zero would read "0.0 µs".
    if (seconds == 0)
        return QStringLiteral("0 s");
    return QStringLiteral("%1 µs").arg(seconds * 1e6, 0, 'f', 1);
}

QString HertzText(double hertz)
{
    if (std::abs(hertz) >= 1000)
        return QStringLiteral("%1 kHz").arg(hertz / 1e3, 0, 'f', 3);
    return QStringLiteral("%1 Hz").arg(hertz, 0, 'f', 3);
}

QString NumberText(double value, int digits) { return QString::number(value, 'g', digits); }

QString HexByteText(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }
