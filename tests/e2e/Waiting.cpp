/*
 * Checks a condition at least once, then about every 20 ms while Qt events run, until time-out.
 */
#include "Waiting.h"

#include <QElapsedTimer>
#include <QTest>

namespace e2e {

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace e2e
