/*
 * Keeps the settings made for port names during this process and works out which device or address
 * a name stands for. Each kind of setting has its own table, and a getter that finds no entry
 * answers the default. Names given by the user pass through LineForGivenName before they are
 * stored, so a later lookup returns them without resolving them again. The tables have no lock, so
 * callers must not use them from several threads at once.
 */
#include "acquisition/PortNames.h"

#include <QHash>

#include "acquisition/LineStatus.h"

#include "platform/SerialDevices.h"

namespace {

// Built on first use, like the other tables here. Keys are compared exactly, so "COM1" and "com1"
// are separate entries.
QHash<QString, QString>& mappedDevices()
{
    static QHash<QString, QString> devices;
    return devices;
}

QHash<QString, qint32>& baudRates()
{
    static QHash<QString, qint32> rates;
    return rates;
}

QHash<QString, platform::SerialFraming>& framings()
{
    static QHash<QString, platform::SerialFraming> framing;
    return framing;
}

QHash<QString, SampleFormatSettings>& sampleFormats()
{
    static QHash<QString, SampleFormatSettings> formats;
    return formats;
}

QHash<QString, double>& sampleRates()
{
    static QHash<QString, double> rates;
    return rates;
}

// The serial device COMn stands for, or an empty string for any other name.
QString ComDevice(const QString& name, Qt::CaseSensitivity sensitivity)
{
    if (!name.startsWith(QLatin1String("COM"), sensitivity))
        return {};
    const QStringView digits = QStringView(name).mid(3);
    // COM1 gives /dev/ttyS0 and COM10 gives /dev/ttyS9, while COM, COM0, COM01 and COM1x are no
    // COM names. Each character is checked because toInt alone would also take a sign or leading
    // spaces.
    bool ok = !digits.isEmpty() && digits.front() != QLatin1Char('0');
    for (const QChar digit : digits)
        ok = ok && digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
    // toInt clears ok when the number overflows an int, so an overlong COM number is refused too.
    const int number = ok ? digits.toInt(&ok) : 0;
    if (!ok)
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

}  // namespace

QString SerialDeviceForPortName(const QString& portName)
{
    const QString mapped = mappedDevices().value(portName);
    if (!mapped.isEmpty())
        return mapped;
    // Only upper-case COM counts here, unlike in LineForGivenName; other names come back
    // unchanged.
    const QString device = ComDevice(portName, Qt::CaseSensitive);
    return device.isEmpty() ? portName : device;
}

QString LineForGivenName(const QString& name)
{
    // A scheme in any case is kept in lower case, as the chooser keeps it.
    if (LineKindOf(name) != LineKind::Device) {
        const qsizetype end = name.indexOf(QLatin1Char(':'));
        return name.left(end).toLower() + name.mid(end);
    }
    const QString device = ComDevice(name, Qt::CaseInsensitive);
    return device.isEmpty() ? platform::serialDevicePath(name) : device;
}

void SetPortDevice(const QString& portName, const QString& device)
{
    if (device.isEmpty())
        mappedDevices().remove(portName);
    else
        mappedDevices().insert(portName, LineForGivenName(device));
}

qint32 SerialBaudRateForPortName(const QString& portName) { return baudRates().value(portName, DEFAULT_BAUD_RATE); }

void SetPortBaudRate(const QString& portName, qint32 baudRate)
{
    if (baudRate <= 0)
        baudRates().remove(portName);
    else
        baudRates().insert(portName, baudRate);
}

platform::SerialFraming SerialFramingForPortName(const QString& portName) { return framings().value(portName); }

void SetPortFraming(const QString& portName, const platform::SerialFraming& framing)
{
    // The default is not stored, since a lookup without an entry already answers a default-made
    // framing.
    if (framing == platform::SerialFraming{})
        framings().remove(portName);
    else
        framings().insert(portName, framing);
}

double SampleRateForPortName(const QString& portName) { return sampleRates().value(portName, 0); }

void SetPortSampleRate(const QString& portName, double samplesPerSecond)
{
    // Written as a test for above 0 so that NaN also ends in the removal.
    if (samplesPerSecond > 0)
        sampleRates().insert(portName, samplesPerSecond);
    else
        sampleRates().remove(portName);
}

SampleFormatSettings SampleFormatForPortName(const QString& portName) { return sampleFormats().value(portName); }

void SetPortSampleFormat(const QString& portName, const SampleFormatSettings& settings) { sampleFormats()[portName] = settings; }
