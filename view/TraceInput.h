#pragma once
// The keys, wheel and clicks that move through the time base over a widget: Left/Right a tenth
// of the view, Page Up/Down a whole view, Home/End the history's ends, the wheel likewise and,
// with Ctrl, the zoom; a click sets cursor A, Shift+click cursor B.

#include <QObject>
#include <functional>

class QWidget;

class CTraceInput : public QObject {
public:
    struct Handlers {
        std::function<void(int tenths)> browse;
        std::function<void(bool newest)> browseToEnd;
        std::function<void(int steps)> zoom;  // positive: in
        std::function<void(int x, bool b)> cursor;
    };

    CTraceInput(QWidget* widget, Handlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handlers m_handlers;
    int m_wheelEighths = 0;  // a wheel turned by less than a notch adds up
};
