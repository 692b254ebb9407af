#include <QtTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "PseudoTerminal.h"
#include "platform/LineSettings.h"
#include "platform/SerialLine.h"

namespace {

constexpr tcflag_t RATE_AS_NUMBER = 0010000;  // the kernel's BOTHER: the rate is in the second record

}  // namespace

class TestLineSettings : public QObject {
    Q_OBJECT

private slots:
    // A named rate goes in by its own constant, so stty and terminal programs read it back; any
    // other rate as the number itself.
    void rateConstant_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<uint>("constant");
        QTest::newRow("9600") << 9600 << uint(B9600);
        QTest::newRow("115200") << 115200 << uint(B115200);
        QTest::newRow("921600") << 921600 << uint(B921600);
        QTest::newRow("250000, no named rate") << 250000 << uint(RATE_AS_NUMBER);
        QTest::newRow("31250, no named rate") << 31250 << uint(RATE_AS_NUMBER);
    }

    void rateConstant()
    {
        QFETCH(int, rate);
        QFETCH(uint, constant);
        PseudoTerminal pty;
        if (!pty.isOpen())
            QSKIP("this machine offers no pseudo-terminals");
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QVERIFY(platform::applyRawLineSettings(fd, rate, {}));
        termios tio{};
        QCOMPARE(tcgetattr(fd, &tio), 0);
        ::close(fd);
        QCOMPARE(uint(tio.c_cflag & CBAUD), constant);
        QCOMPARE(pty.lineRate(), rate);
        QCOMPARE(uint(tio.c_cflag & CSIZE), uint(CS8));
    }

    // A tool that makes a pseudo-terminal links it first and sets its modes after (socat), so a
    // line opened in between finds itself in canonical mode, its bytes unread until a newline.
    // The line takes its raw settings back.
    void settingsTakenBackFromTheMaker()
    {
        PseudoTerminal pty;
        if (!pty.isOpen())
            QSKIP("this machine offers no pseudo-terminals");
        const int maker = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(maker >= 0);
        platform::SerialLine line;
        QVERIFY(line.open(QString::fromStdString(pty.slavePath()), 115200, {}, true));
        termios tio{};
        QCOMPARE(tcgetattr(maker, &tio), 0);
        tio.c_lflag |= ICANON | ECHO;
        tio.c_iflag |= ICRNL;
        QCOMPARE(tcsetattr(maker, TCSANOW, &tio), 0);
        ::close(maker);
        QVERIFY(pty.write("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(line.bytesWaiting(), qint64(3), 15000);
        char bytes[4] = {};
        QCOMPARE(line.read(bytes, 3), qint64(3));
        QCOMPARE(QByteArray(bytes), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestLineSettings)
#include "tst_line_settings.moc"
