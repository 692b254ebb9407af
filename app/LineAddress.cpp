#include "app/LineAddress.h"

#include <QUrl>

#include "acquisition/PortNames.h"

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
    // COMn and device names as --port reads them.
    return address.isEmpty() ? QString() : LineForGivenName(address);
}
