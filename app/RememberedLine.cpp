#include "app/RememberedLine.h"

#include "platform/SerialDevices.h"

void RememberLine(QSettings& settings, const QString& line, qint32 baudRate)
{
    if (!platform::isPseudoTerminal(line))
        settings.setValue(SETTINGS_COM1_DEVICE, line);
    settings.setValue(SETTINGS_COM1_BAUD, baudRate);
}
