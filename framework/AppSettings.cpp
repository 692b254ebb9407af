/*
 * Reads and writes one integer setting; a missing key reads as 0, the value the writer skips.
 */
#include "framework/AppSettings.h"

namespace {
const QString kPreviewPages = QStringLiteral("Settings/PreviewPages");
}  // namespace

int AfxReadPreviewPages(const QSettings& settings) { return settings.value(kPreviewPages, 0).toInt(); }

void AfxWritePreviewPages(QSettings& settings, int pages)
{
    if (pages != 0)
        settings.setValue(kPreviewPages, pages);
}
