#include <QtTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "TestMain.h"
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

    // The framing goes in as asked where the driver takes it: stop bits and flow control on a
    // pseudo-terminal. Whatever the framing, a character with a parity or framing error is
    // dropped (INPCK and IGNPAR). A pseudo-terminal keeps 8 data bits without parity: any other
    // is refused.
    void framing_data()
    {
        using platform::FlowControl;
        using platform::Parity;
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<uint>("cflags");  // CSTOPB and CRTSCTS as taken
        QTest::addColumn<uint>("iflags");  // IXON and IXOFF as taken
        QTest::newRow("8N1") << 8 << int(Parity::None) << 1 << int(FlowControl::None) << true << 0u << 0u;
        QTest::newRow("8N2") << 8 << int(Parity::None) << 2 << int(FlowControl::None) << true << uint(CSTOPB) << 0u;
        QTest::newRow("8N1 RTS/CTS") << 8 << int(Parity::None) << 1 << int(FlowControl::RtsCts) << true << uint(CRTSCTS) << 0u;
        QTest::newRow("8N1 XON/XOFF") << 8 << int(Parity::None) << 1 << int(FlowControl::XonXoff) << true << 0u << uint(IXON | IXOFF);
        QTest::newRow("7E1") << 7 << int(Parity::Even) << 1 << int(FlowControl::None) << false << 0u << 0u;
        QTest::newRow("8M1") << 8 << int(Parity::Mark) << 1 << int(FlowControl::None) << false << 0u << 0u;
        QTest::newRow("5N1") << 5 << int(Parity::None) << 1 << int(FlowControl::None) << false << 0u << 0u;
    }

    void framing()
    {
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, flow);
        QFETCH(bool, accepted);
        QFETCH(uint, cflags);
        QFETCH(uint, iflags);
        PseudoTerminal pty;
        if (!pty.isOpen())
            QSKIP("this machine offers no pseudo-terminals");
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        const platform::SerialFraming framing{dataBits, platform::Parity(parity), stopBits, platform::FlowControl(flow)};
        QCOMPARE(platform::applyRawLineSettings(fd, 9600, framing), accepted);
        termios tio{};
        QCOMPARE(tcgetattr(fd, &tio), 0);
        QCOMPARE(platform::rawLineSettingsHold(fd, framing), accepted);
        quint64 errors = 0;
        QVERIFY(!platform::lineErrorCount(fd, &errors));  // a pseudo-terminal counts none
        ::close(fd);
        if (accepted) {
            QCOMPARE(uint(tio.c_cflag & (CSTOPB | CRTSCTS)), cflags);
            QCOMPARE(uint(tio.c_iflag & (IXON | IXOFF)), iflags);
        }
        QCOMPARE(uint(tio.c_iflag & (INPCK | IGNPAR)), uint(INPCK | IGNPAR));
        QCOMPARE(pty.lineRate(), 9600);
    }

    // A tool that makes a pseudo-terminal links it first and sets its modes after (socat), so a
    // line opened in between finds itself in canonical mode, its bytes unread until a newline.
    // The line takes its raw settings back, and gives the maker's back at its close.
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

        line.close();
        const int after = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(after >= 0);
        termios given{};
        QCOMPARE(tcgetattr(after, &given), 0);
        ::close(after);
        QCOMPARE(given.c_lflag & (ICANON | ECHO), tcflag_t(ICANON | ECHO));
        QCOMPARE(given.c_iflag & ICRNL, tcflag_t(ICRNL));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestLineSettings)
#include "tst_line_settings.moc"
