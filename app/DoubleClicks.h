#pragma once
// A double click on a widget that has no use for one of its own.

#include <QWidget>
#include <functional>

// Calls call at each double click of the left button on widget, for as long as widget lives.
void CallOnDoubleClick(QWidget* widget, std::function<void()> call);
