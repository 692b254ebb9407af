#pragma once
// Who else has a terminal open: what decides whether a terminal's exclusive mode is still
// somebody's, or was left by a program that ended without letting go (killed).

#include <QByteArray>

namespace platform {

// Some process has the terminal at realPath open, ownFd of this process not counted. The
// process that made a pseudo-terminal (holding its master) keeps one descriptor of it as part of
// making it (socat does): only a second one counts. Processes whose descriptors may not be looked
// at are not counted.
bool otherProcessHasTerminalOpen(const QByteArray& realPath, int ownFd = -1);

// Some process holds a flock on the node at realPath.
bool flockHeldOn(const QByteArray& realPath);

}  // namespace platform
