#pragma once
// What the view's trace must show after given bytes arrived, checked against the screen.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <initializer_list>
#include <utility>

#include "Waiting.h"

namespace e2e {

// What the trace must show: the sample value of every ring position and the write position.
struct Trace {
    QVector<unsigned char> values;
    int writeIndex = 0;
};

// Runs of one level each, one after the other: {{40, 0x20}, {1, 0xF0}} is 40 bytes 0x20, then 0xF0.
QByteArray levels(std::initializer_list<std::pair<int, unsigned char>> runs);

// The ring after the bytes arrived one after the other, from write position 0 over the store.
Trace ringAfter(QVector<unsigned char> store, const QByteArray& received);

// Compares the view's picture with the trace; answers what differs first, or an empty string.
QString traceMismatch(const QImage& view, const Trace& trace);
// Samples that fit the view, and the height of a sample value, from the worked figures of the
// view sizes the tests meet (0 for any other size; traceMismatch names it).
int ringLengthFor(const QSize& view);
int sampleY(const QSize& view, unsigned char value);

// Waits until the view shows the trace; on time-out answers the last difference and leaves the
// picture in a PNG beside the test for whoever looks into the failure.
QString waitForTrace(const QRect& view, const Trace& trace, const QString& shotName, int timeoutMs = kWaitMs);

}  // namespace e2e
