#pragma once
// A serial device held the way serial tools on Linux share one: opened by its real path (links
// followed at every open), under the lock file every tool looks for (LCK..ttyUSB0), with an
// exclusive flock and the terminal's exclusive mode; a device another program holds in any of
// these ways (its lock file under any name the device goes by) is left alone; an exclusive mode
// that nobody alive holds any more (its holder was killed) is taken over. Raw bytes in any framing
// at any rate; reads never wait; a notifier that the owner arms to sleep until bytes come. The
// terminal's settings found at the open are given back at the close, and everything is let go the
// moment the device is seen gone, read or not.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "platform/LineSettings.h"
#include "platform/SerialFraming.h"

class QSocketNotifier;

namespace platform {

class UucpLock;

// Why a device did not open.
// ExclusiveLeftBehind: the terminal's exclusive mode keeps this process out, though no process
// alive holds the line (its holder was killed); only a privileged process may open it then.
enum class LineOpenFailure { None, NotFound, NoAccess, InUse, ExclusiveLeftBehind, NotATerminal, Other };

class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens device at baudRate in framing, DTR and RTS raised where the device has them; purge
    // drops what the driver held. Answers whether it is open; failure() tells why not, and
    // settingsAccepted() whether the driver took the settings.
    bool open(const QString& device, qint32 baudRate, const SerialFraming& framing, bool purge);
    // Opens the same device again after its descriptor broke while the device stayed (a
    // hang-up): the exclusive mode the broken descriptor could not clear is this line's own, and
    // the settings to give back are still those found at the first open.
    bool reopen(qint32 baudRate, const SerialFraming& framing);
    // Gives the settings found back and lets go of the device, its lock and exclusive mode.
    void close();

    // From a successful open until close(); a line whose device went has let go of it already,
    // and its reads answer -1 until it is closed.
    bool isOpen() const { return m_fd >= 0 || m_lostDevice; }
    bool settingsAccepted() const { return m_settingsAccepted; }
    LineOpenFailure failure() const { return m_failure; }
    // The group that owns the device when access was refused; the system's words for Other.
    const QString& failureDetail() const { return m_detail; }

    // Bytes the driver holds, or -1 when the descriptor broke (hang-up, device gone). Bytes
    // still on their way into the terminal are counted: none waits when this says 0.
    qint64 bytesWaiting() const;
    // Takes up to maxSize of the waiting bytes; -1 when the descriptor broke.
    qint64 read(char* data, qint64 maxSize);
    // Characters the driver dropped for a parity or framing error since the open; 0 where the
    // driver keeps no count.
    quint64 droppedBytes();

    // The device last opened is still at its real path: the same device node, not one made
    // since under the same name (a pseudo-terminal's number taken by a new terminal).
    bool deviceStillThere() const;

    // While a wake function is set, it is called once the device has bytes (or broke), after
    // which the line sleeps no more until it is set again. An empty function disarms.
    void wakeOnBytes(std::function<void()> wake);

private:
    bool fail(LineOpenFailure failure, const QString& detail = {});
    // Opens the real path, the last of m_names, at m_baudRate in m_framing; reopening after a
    // hang-up of this line's own.
    bool openRealPath(bool purge, bool reopening);
    // The descriptor hung up: when the device went with it, everything is let go at once.
    void hungUp();
    // Gives the settings back and closes the descriptor, the lock and the notifiers' sources.
    void letGo();
    // Lets go of a device that went; reads answer -1 until the owner closes the line.
    void loseDevice();
    // Lets go of a line of this process on the same path whose device is gone, so that it does
    // not keep the lock file of the terminal that now has the number.
    void releaseDeadLinesAt(const QByteArray& path);

    int m_fd = -1;
    int m_hangUpFd = -1;  // an epoll set holding m_fd: readable once m_fd hangs up
    bool m_lostDevice = false;
    int m_hangUpLooks = 0;
    qint32 m_baudRate = 0;
    SerialFraming m_framing;
    bool m_foundSettingsKept = false;
    TerminalSettings m_foundSettings;  // given back at the close
    TerminalSettings m_ourSettings;    // as the driver took them
    bool m_countsErrors = false;  // the driver counts parity and framing errors
    quint64 m_errorsAtOpen = 0;
    quint64 m_dropped = 0;
    QList<QByteArray> m_names;  // the names the device was reached by, its real path last
    QByteArray m_path;          // the real path last opened
    quint64 m_device = 0;
    quint64 m_node = 0;
    int m_nodeFd = -1;  // the node last opened, held by path only: kept past close to tell it went
    bool m_settingsAccepted = false;
    LineOpenFailure m_failure = LineOpenFailure::None;
    QString m_detail;
    std::unique_ptr<UucpLock> m_lock;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QSocketNotifier> m_hangUpNotifier;
    std::function<void()> m_wake;
};

}  // namespace platform
