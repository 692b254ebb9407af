#pragma once
// What the end-to-end tests ask of the program's windows on the display, and what they do to
// them as a user would.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "Waiting.h"

namespace e2e {

QString windowName(const QString& window);
QRect windowGeometry(const QString& window);  // the client area, in screen coordinates
bool isMaximized(const QString& window);
// Gives the window the focus through the window manager, as a click on it would.
void activate(const QString& window);
void keys(const QStringList& keys);

QImage grab(const QRect& screenArea);

// The view's client area inside image: the grey area whose frame line runs 10 pixels inside it.
std::optional<QRect> findView(const QImage& image);
// Waits until the window shows a painted view and answers its area in screen coordinates.
std::optional<QRect> waitForView(const QString& window, int timeoutMs = kWaitMs);

}  // namespace e2e
