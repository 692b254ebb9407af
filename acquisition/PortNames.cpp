#include "acquisition/PortNames.h"

#include <QHash>

#include "platform/SerialDevices.h"

namespace {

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

}  // namespace

QString SerialDeviceForPortName(const QString& portName)
{
    const QString mapped = mappedDevices().value(portName);
    if (!mapped.isEmpty())
        return mapped;
    bool ok = false;
    const int number = portName.startsWith(QLatin1String("COM")) ? portName.mid(3).toInt(&ok) : 0;
    if (!ok || number < 1)
        return portName;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

void SetPortDevice(const QString& portName, const QString& device)
{
    if (device.isEmpty())
        mappedDevices().remove(portName);
    else if (device.contains(QLatin1String("://")))
        mappedDevices().insert(portName, device);  // a line over the network
    else
        mappedDevices().insert(portName, platform::serialDevicePath(device));
}

qint32 SerialBaudRateForPortName(const QString& portName) { return baudRates().value(portName, DEFAULT_BAUD_RATE); }

void SetPortBaudRate(const QString& portName, qint32 baudRate)
{
    if (baudRate <= 0)
        baudRates().remove(portName);
    else
        baudRates().insert(portName, baudRate);
}
