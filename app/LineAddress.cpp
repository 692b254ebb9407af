#include "app/LineAddress.h"

#include <QRegularExpression>
#include <QUrl>

#include "platform/SerialDevices.h"

namespace {

QString networkLine(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("tcp") && scheme != QLatin1String("rfc2217")))
        return {};
    // Nothing but a host and a port: anything else would be silently ignored by the line.
    const bool bare = url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() && !url.hasFragment();
    if (!bare || url.host().isEmpty() || url.port() < 1)
        return {};
    return scheme + QLatin1String("://") + url.authority(QUrl::FullyEncoded);
}

}  // namespace

QString LineForAddress(const QString& text)
{
    const QString address = text.trimmed();
    if (address.contains(QLatin1String("://")))
        return networkLine(address);
    static const QRegularExpression comPort(QStringLiteral("^COM([1-9][0-9]{0,3})$"));
    if (const QRegularExpressionMatch com = comPort.match(address); com.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(com.captured(1).toInt() - 1);
    return platform::serialDevicePath(address);
}
