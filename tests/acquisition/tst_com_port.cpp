#include <QtTest>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <memory>

#include "PseudoTerminal.h"
#include "acquisition/ComPort.h"
#include "framework/SerialDevices.h"

namespace {

// Lets the port's notifier pick up what the pseudo-terminal delivered.
void settle() { QTest::qWait(30); }

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 256);
    return bytes;
}

}  // namespace

class TestComPort : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;

private slots:
    void init()
    {
        m_pty = std::make_unique<PseudoTerminal>();
        if (!m_pty->isOpen())
            QSKIP("this machine offers no pseudo-terminals");
        AfxSetPortDevice("COM1", QString::fromStdString(m_pty->slavePath()));
    }

    void cleanup()
    {
        AfxSetPortDevice("COM1", {});
        AfxSetPortDevice("COM2", {});
        AfxSetPortDevice("COM3", {});
    }

    void defaultDeviceNames()
    {
        AfxSetPortDevice("COM1", {});
        QCOMPARE(AfxSerialDeviceForPortName("COM1"), QString("/dev/ttyS0"));
        QCOMPARE(AfxSerialDeviceForPortName("COM2"), QString("/dev/ttyS1"));
    }

    void readsWhatArrived()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const QByteArray sent("\x05\x00\xff\x10\x80", 5);  // a 0x00 byte is data like any other
        QVERIFY(m_pty->write(sent.constData(), sent.size()));
        settle();

        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 5);
        QVERIFY(data != nullptr);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 5), sent);
        QCOMPARE(data[5], 0);

        unsigned char* const before = data;
        QCOMPARE(port.ReadAvailable(&data, 0), 0);  // nothing waiting: pointer untouched
        QCOMPARE(data, before);
    }

    void takesAtMost1024PerCall()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const QByteArray sent = pattern(1500);
        QVERIFY(m_pty->write(sent.constData(), sent.size()));
        settle();

        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 1024);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 1024), sent.left(1024));
        settle();
        QCOMPARE(port.ReadAvailable(&data, 0), 476);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 476), sent.mid(1024));
    }

    void missingDevice()
    {
        AfxSetPortDevice("COM1", "/nonexistent/ttyKIVREL");
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        unsigned char marker = 0;
        unsigned char* data = &marker;
        QCOMPARE(port.ReadAvailable(&data, 0), -1);
        QCOMPARE(data, &marker);

        // The slot stayed free: a later call tries again.
        AfxSetPortDevice("COM1", QString::fromStdString(m_pty->slavePath()));
        QVERIFY(port.OpenPort(0));
    }

    void secondOpenKeepsWaitingBytes()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        QVERIFY(m_pty->write("abc"));
        settle();
        QVERIFY(port.OpenPort(0));  // already open: no purge
        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 3);
    }

    void otherIndicesShareSlotOne()
    {
        PseudoTerminal com3;
        AfxSetPortDevice("COM2", QString::fromStdString(m_pty->slavePath()));
        AfxSetPortDevice("COM3", QString::fromStdString(com3.slavePath()));

        CComPort port;
        QVERIFY(port.OpenPort(1));
        QVERIFY(port.OpenPort(2));  // slot 1 is taken: nothing opened for COM3
        CComPort other;
        QVERIFY(other.OpenPort(2));  // so COM3 is still free

        QVERIFY(m_pty->write("xy"));
        settle();
        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 2), 2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 2), QByteArray("xy"));
        QCOMPARE(port.ReadAvailable(&data, 0), -1);  // slot 0 was never opened
    }

    void heldDeviceCannotBeOpenedTwice()
    {
        CComPort first;
        QVERIFY(first.OpenPort(0));
        CComPort second;
        QVERIFY(!second.OpenPort(0));
        unsigned char* data = nullptr;
        QCOMPARE(second.ReadAvailable(&data, 0), -1);
    }

    void vanishedDeviceStaysIdle()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        QVERIFY(m_pty->write("z"));
        settle();
        m_pty->close();  // the adapter is pulled out

        unsigned char* data = nullptr;
        const double cpuBefore = cpuSeconds();
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(50);
            const int n = port.ReadAvailable(&data, 0);
            QVERIFY2(n == 0 || (i == 0 && n == 1), qPrintable(QString::number(n)));
        }
        // A port that re-reports its error would burn the whole half second.
        QVERIFY2(cpuSeconds() - cpuBefore < 0.25, "the event loop spins on a vanished device");
    }

    // A pseudo-terminal's number goes to the next terminal opened: that one is somebody else's.
    void vanishedPseudoTerminalIsNotTakenUpAgain()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const std::string path = m_pty->slavePath();
        m_pty->close();
        QTest::qWait(50);
        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 0);

        PseudoTerminal next;
        if (next.slavePath() != path)
            QSKIP("the pseudo-terminal's number was not handed on");
        QVERIFY(next.write("mine"));
        for (int i = 0; i < 15; ++i) {
            QTest::qWait(50);
            QCOMPARE(port.ReadAvailable(&data, 0), 0);
        }
        QCOMPARE(next.pendingOnSlave(), 4);
    }

    void deviceComesBackUnderTheSameName()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("ttyKIVREL");
        QVERIFY(QFile::link(QString::fromStdString(m_pty->slavePath()), link));
        AfxSetPortDevice("COM1", link);

        CComPort port;
        QVERIFY(port.OpenPort(0));
        m_pty->close();
        unsigned char* data = nullptr;
        QTest::qWait(50);
        QCOMPARE(port.ReadAvailable(&data, 0), 0);

        PseudoTerminal replugged;
        QFile::remove(link);
        QVERIFY(QFile::link(QString::fromStdString(replugged.slavePath()), link));
        QVERIFY(replugged.write("back"));

        QByteArray received;
        QDeadlineTimer deadline(3000);
        while (received.size() < 4 && !deadline.hasExpired()) {
            QTest::qWait(50);
            const int n = port.ReadAvailable(&data, 0);
            if (n > 0)
                received.append(reinterpret_cast<char*>(data), n);
        }
        QCOMPARE(received, QByteArray("back"));
    }
};

QTEST_GUILESS_MAIN(TestComPort)
#include "tst_com_port.moc"
