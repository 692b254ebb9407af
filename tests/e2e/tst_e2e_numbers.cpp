// Numbers as devices print them, in the real program with a pseudo-terminal as COM1: text lines
// and 16-bit binary samples drawn a trace a channel at their heights over decimal rows, and
// recordings of the numbers read back after the program was killed.
//
// On the 1024 x 678 view of these tests (see TraceCheck.cpp) the plot's 16 rows are 32 pixels
// apart, the baseline at y 618 and the top row at y 106; at Actual Size sample r of the line
// stands in column 60 + r. Over a range LOW..HIGH a value v stands at
// y = 618 - floor((v - LOW) x 512 / (HIGH - LOW)).

#include <QtTest>

#include <QElapsedTimer>
#include <QtEndian>
#include <cstring>

#include "E2eHarness.h"
#include "FileContents.h"
#include "PseudoTerminal.h"

using namespace e2e;

namespace {

constexpr QRgb kChannel2 = 0x0072B2;  // the second channel's blue


// The view's columns first..last (plot columns) each show colour at row y.
QString rowMismatch(const QImage& view, int first, int last, int y, QRgb colour)
{
    for (int c = first; c <= last; ++c)
        if ((view.pixel(60 + c, y) & 0xFFFFFF) != colour)
            return QStringLiteral("column %1 at y %2 is %3, not %4").arg(c).arg(y).arg(view.pixel(60 + c, y) & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(colour, 6, 16, QLatin1Char('0'));
    return {};
}

// Waits until both channels' rows show in columns first..last; on time-out answers the last
// difference and leaves the picture in a PNG beside the test.
QString waitForRows(const QRect& view, int first, int last, std::pair<int, QRgb> one, std::pair<int, QRgb> two, const QString& shotName)
{
    QString mismatch;
    QImage shot;
    const auto shows = [&] {
        shot = grab(view);
        mismatch = rowMismatch(shot, first, last, one.first, one.second);
        if (mismatch.isEmpty())
            mismatch = rowMismatch(shot, first, last, two.first, two.second);
        return mismatch.isEmpty();
    };
    if (waitFor(shows))
        return {};
    shot.save(QDir::current().filePath(shotName + QStringLiteral(".png")));
    return mismatch;
}

// The columns the row label at row y inks left of the axis: its text's width, right-aligned so
// that it ends left of the axis' tick (x 55). Bytes label every row with two hex digits; decimal
// labels are as wide as their digits.
std::pair<int, int> labelInk(const QImage& view, int y)
{
    int left = 60, right = -1;
    for (int x = 12; x < 55; ++x)  // right of the frame
        for (int row = y - 8; row <= y + 8; ++row)
            if (qGray(view.pixel(x, row)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// Labels one, two and three digits wide (and the minus), compared: each wider than the one before,
// all ending at the same column.
QString labelsMismatch(const QImage& view, const QList<int>& rowsNarrowToWide)
{
    std::pair<int, int> before{60, -1};
    for (const int y : rowsNarrowToWide) {
        const std::pair<int, int> ink = labelInk(view, y);
        if (ink.second < 0 || ink.first >= before.first || (before.second >= 0 && std::abs(ink.second - before.second) > 1))
            return QStringLiteral("the label at y %1 inks x %2..%3, the one before %4..%5").arg(y).arg(ink.first).arg(ink.second).arg(before.first).arg(before.second);
        before = ink;
    }
    return {};
}

// The text line of row r: channel a counts up, b down in halves.
QByteArray textLine(int r) { return "a:" + QByteArray::number(r) + ",b:" + QByteArray::number(-r / 2.0) + "\r\n"; }

}  // namespace

class TestE2eNumbers : public ProgramTest {
    Q_OBJECT

    QString port() const { return QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath())); }

    // The pointer off the plot, so no readout is drawn beside it.
    void pointerAway()
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(m_view.left() + 5), QString::number(m_view.top() + 5)});
    }

    // Starts the program with these options, then sends lines and kills it once some were
    // recorded; answers the lines sent.
    QList<QByteArray> recordUntilKilled(const QStringList& options, const QString& recording, int lines)
    {
        startShowing(QStringList{port()} << options << QStringLiteral("--record=%1").arg(recording));
        if (QTest::currentTestFailed())
            return {};
        // The first line is taken as the end of one begun before the program listened: it is sent
        // alone, and read, before the rows.
        QList<QByteArray> sent{"\n"};
        if (!m_pty->write("\n", 1) || !waitFor([&] { return m_pty->pendingOnSlave() == 0; }))
            return {};
        for (int r = 0; r < lines; ++r) {
            sent << textLine(r);
            if (!m_pty->write(sent.last().constData(), size_t(sent.last().size())))
                return {};
            if (r % 50 == 49)
                QTest::qWait(20);
        }
        // Brought up to date at least every second: two allowed for a busy machine.
        QTest::qWait(2500);
        m_kivrel->process().kill();
        m_kivrel->process().waitForFinished(kWaitMs);
        return sent;
    }

private slots:
    // "a:10,b:150" lines: round rows 0 to 160 in steps of 10 (150 - 10 with 5 % either side is
    // 3 to 157), a at y 618 - 32 = 586 in red and b at 618 - 480 = 138 in blue, in the columns of
    // the 199 rows after the first line (dropped: it may have begun before the program read).
    void textLinesAtTheirHeights()
    {
        startShowing({port(), QStringLiteral("--format=text")});
        if (QTest::currentTestFailed())
            return;
        pointerAway();
        QByteArray lines;
        for (int r = 0; r < 200; ++r)
            lines += "a:10,b:150\r\n";
        QVERIFY(m_pty->write(lines.constData(), size_t(lines.size())));
        const QString mismatch = waitForRows(m_view, 1, 197, {586, kTrace}, {138, kChannel2}, QStringLiteral("e2e-numbers-text"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Nothing past the newest row.
        const QImage view = grab(m_view);
        QVERIFY((view.pixel(60 + 205, 586) & 0xFFFFFF) != kTrace);
        // The rows in decimal: 0 at the baseline, 80 in the middle, 160 at the top.
        const QString labels = labelsMismatch(view, {618, 362, 106});
        QVERIFY2(labels.isEmpty(), qPrintable(labels));
    }

    // i16le, two channels: frames of 1000 and -1000 (E8 03, 18 FC). Round rows -1200 to 2000 in
    // steps of 200 (2000 with 5 % either side is -1100 to 1100): 1000 at 618 - 352 = 266 in red,
    // -1000 at 618 - 32 = 586 in blue.
    void binarySamplesAtTheirHeights()
    {
        startShowing({port(), QStringLiteral("--format=i16le"), QStringLiteral("--channels=2")});
        if (QTest::currentTestFailed())
            return;
        pointerAway();
        QByteArray frames;
        for (int r = 0; r < 300; ++r)
            frames += QByteArray::fromHex("e80318fc");
        QVERIFY(m_pty->write(frames.constData(), size_t(frames.size())));
        const QString mismatch = waitForRows(m_view, 1, 298, {266, kTrace}, {586, kChannel2}, QStringLiteral("e2e-numbers-i16le"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // 0 at row 6 (y 426), 200 at row 7 (y 394), 2000 at the top, -1200 at the baseline.
        const QString labels = labelsMismatch(grab(m_view), {426, 394, 106, 618});
        QVERIFY2(labels.isEmpty(), qPrintable(labels));
    }

    // Recorded as CSV and killed: every line the file holds is a whole row, exact, in order.
    void csvRecordingAfterAKill()
    {
        const QString recording = QDir(QDir::tempPath()).filePath(QStringLiteral("kivrel-e2e-numbers-%1.csv").arg(QCoreApplication::applicationPid()));
        const auto removed = qScopeGuard([&] { QFile::remove(recording); });
        const QList<QByteArray> sent = recordUntilKilled({QStringLiteral("--format=text")}, recording, 2000);
        QVERIFY(!sent.isEmpty());
        QList<QByteArray> lines = readFile(recording).split('\n');
        QVERIFY2(lines.size() > 1 && lines.takeFirst() == "sample,seconds,a,b", qPrintable(QString::fromLatin1(readFile(recording).left(80))));
        QCOMPARE(lines.takeLast(), QByteArray());  // the file ends with a whole line
        QCOMPARE(lines.size(), 2000);
        for (int r = 0; r < lines.size(); ++r) {
            const QList<QByteArray> fields = lines[r].split(',');
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[0], QByteArray::number(r));
            QCOMPARE(fields[2].toDouble(), double(r));
            QCOMPARE(fields[3].toDouble(), -r / 2.0);
        }
    }

    // Recorded as 32-bit float WAV and killed: the header counts whole frames of two channels,
    // and every frame holds the line's numbers exactly.
    void floatWavRecordingAfterAKill()
    {
        const QString recording = QDir(QDir::tempPath()).filePath(QStringLiteral("kivrel-e2e-numbers-%1.wav").arg(QCoreApplication::applicationPid()));
        const auto removed = qScopeGuard([&] { QFile::remove(recording); });
        const QList<QByteArray> sent = recordUntilKilled({QStringLiteral("--format=text")}, recording, 2000);
        QVERIFY(!sent.isEmpty());
        const QByteArray file = readFile(recording);
        // RIFF, fmt of 18 bytes (format 3, 2 channels, 32 bits), fact, then data: 58 bytes.
        QVERIFY2(file.size() >= 58 && file.startsWith("RIFF") && file.mid(8, 8) == "WAVEfmt ", "not a WAV file");
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 20), quint16(3));
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 22), quint16(2));
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 34), quint16(32));
        QCOMPARE(file.mid(50, 4), QByteArray("data"));
        const quint32 data = qFromLittleEndian<quint32>(file.constData() + 54);
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 46), data / 8);  // fact: frames
        QCOMPARE(data, quint32(2000 * 8));
        QVERIFY(file.size() >= 58 + qint64(data));
        for (int r = 0; r < 2000; ++r) {
            float a = 0, b = 0;
            std::memcpy(&a, file.constData() + 58 + 8 * r, 4);
            std::memcpy(&b, file.constData() + 58 + 8 * r + 4, 4);
            QCOMPARE(a, float(r));
            QCOMPARE(b, float(-r / 2.0));
        }
    }
};

KIVREL_E2E_MAIN(TestE2eNumbers)
#include "tst_e2e_numbers.moc"
