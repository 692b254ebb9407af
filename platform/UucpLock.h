#pragma once
// The lock files serial tools on Linux agree on: /run/lock/LCK..ttyUSB0 holding the PID of the
// program that reads the line. Every tool writes its own name for the device (the real one, the
// name it was given, a link's) and its own PID format, so a line counts as held when any of those
// names holds a live PID in any of those formats, or any lock's live holder has the device open. Another program's lock file is only read: a
// dead holder's is left where it is unless it stands where this program's own lock goes.

#include <QByteArray>
#include <QList>
#include <sys/types.h>

namespace platform {

// The PID a lock file's content names: ASCII ("%10d\n", a bare number with or without a newline,
// "pid name user", "pid\nname\n") or a 4-byte binary PID. 0 where it names none.
pid_t lockHolder(const QByteArray& content);

// Every name a device reached through `given` goes by: the name itself, each link on the way,
// and its real path (realpath(3) of given) last.
QList<QByteArray> namesOnTheWay(const QByteArray& given, const QByteArray& realPath);

class UucpLock {
public:
    enum class Outcome { Taken, InUse, NoLockFolder };

    // folders: where lock files live, checked in this order; this program's own lock goes into
    // the first that may be written to.
    explicit UucpLock(QList<QByteArray> folders = {"/var/lock", "/run/lock"});
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // Looks for a live holder under each of names (see namesOnTheWay) and under the device-number
    // name of the last one; with none found, writes this process's lock for the last one.
    Outcome take(const QList<QByteArray>& names);
    // A live holder's lock stands under one of names, as take() looks for one; nothing is written.
    bool heldElsewhere(const QList<QByteArray>& names) const;
    // Removes this process's lock file, if it is still the one written.
    void release();

    // Where this process's lock for a device's real path goes: "LCK.." and the path after /dev/,
    // each "/" made "_" (LCK..ttyUSB0, LCK..pts_3).
    static QByteArray lockName(const QByteArray& realPath);

private:
    // InUse where take() finds a holder; else Taken, with the first lock folder that may be
    // written to in writable (empty where none may); NoLockFolder where names lead nowhere.
    Outcome survey(const QList<QByteArray>& names, QByteArray* writable) const;
    // A live holder's lock, or one that may be: unreadable, or naming no PID while still young.
    // node: the lock file judged, 0 where there is none.
    bool heldByOther(const QByteArray& lockPath, ino_t* node = nullptr) const;
    // A lock in folder, under any name, whose live holder has the device open: a tool started on
    // a link this program does not know of (a name in another folder) locks that link's name.
    bool lockedByHolder(const QByteArray& folder, dev_t device) const;
    Outcome write(const QByteArray& folder, const QByteArray& lockPath);

    QList<QByteArray> m_folders;
    QByteArray m_path;  // the lock file written, empty while none
    ino_t m_node = 0;
};

}  // namespace platform
