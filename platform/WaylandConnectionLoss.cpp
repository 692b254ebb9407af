#include "platform/WaylandConnectionLoss.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <utility>

namespace platform {

namespace {

// How long Qt's thread is held for the GUI thread to end the program; past it Qt ends the process
// as it would have.
constexpr int kEndingWaitMs = 3000;

// Read by whichever thread logs.
std::atomic<QtMessageHandler> g_previous = nullptr;
// Read and cleared on the GUI thread only.
std::function<void()> g_onLoss;

// Qt's words when it gives up the connection: the peer gone, or any error that ends it.
bool connectionLost(const QString& message)
{
    return message.startsWith(QLatin1String("The Wayland connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void endOnGuiThread()
{
    if (g_onLoss)
        std::exchange(g_onLoss, nullptr)();
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (const QtMessageHandler previous = g_previous)
        previous(type, context, message);
    QCoreApplication* app = QCoreApplication::instance();
    if (type != QtWarningMsg || !app || !connectionLost(message))
        return;
    if (QThread::currentThread() == app->thread()) {
        endOnGuiThread();
        return;
    }
    // Qt's thread that reads the connection found it broken and ends the process as soon as this
    // returns: it waits while the GUI thread ends the program, which ends the process itself.
    static QSemaphore ended;
    QMetaObject::invokeMethod(app, [] {
        endOnGuiThread();
        ended.release();
    }, Qt::QueuedConnection);
    ended.tryAcquire(1, kEndingWaitMs);
}

}  // namespace

WaylandConnectionLoss::WaylandConnectionLoss(std::function<void()> onLoss)
{
    g_onLoss = std::move(onLoss);
    g_previous = qInstallMessageHandler(onMessage);
}

WaylandConnectionLoss::~WaylandConnectionLoss()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_onLoss = nullptr;
}

}  // namespace platform
