#pragma once
// What the framework keeps in every application's settings besides the recent-file list and the
// program's own keys: the number of pages the print preview shows, as "Settings/PreviewPages".

#include <QSettings>

int AfxReadPreviewPages(const QSettings& settings);
// None (0) is not written: a profile that never held the key does not gain it.
void AfxWritePreviewPages(QSettings& settings, int pages);
