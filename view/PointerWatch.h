#pragma once
// Follows the pointer over a widget: where it is each time it moves, and nothing once it left.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

class CPointerWatch : public QObject {
public:
    using Handler = std::function<void(std::optional<QPoint>)>;

    CPointerWatch(QWidget* widget, Handler handler);

    // The pointer's place in the widget, if it is over it.
    std::optional<QPoint> Pointer() const { return m_pointer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
    std::optional<QPoint> m_pointer;
};
