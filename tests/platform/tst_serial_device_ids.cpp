// The stable names of serial devices: the links in a by-id folder, read back to the devices
// they lead to.

#include <QtTest>

#include "TestMain.h"
#include "platform/SerialDeviceIds.h"

class TestSerialDeviceIds : public QObject {
    Q_OBJECT

private slots:
    // Stand-ins for device nodes and a by-id folder of links to them, as udev makes it
    // (relative links), with what udev never leaves there but a folder may hold.
    void linksLeadToTheirDevices()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("serial/by-id")));
        const QString devices = QDir(dir.path()).canonicalPath();
        for (const char* node : {"ttyUSB0", "ttyACM0", "ttyACM1"}) {
            QFile file(devices + QLatin1Char('/') + QLatin1String(node));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString byId = devices + QStringLiteral("/serial/by-id/");
        QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"), byId + QStringLiteral("usb-FTDI_FT232R_A50285BI-if00-port0")));
        // Two links to one device: the first by name is its name.
        QVERIFY(QFile::link(QStringLiteral("../../ttyACM0"), byId + QStringLiteral("usb-Board_B-if02")));
        QVERIFY(QFile::link(QStringLiteral("../../ttyACM0"), byId + QStringLiteral("usb-Board_A-if00")));
        QVERIFY(QFile::link(QStringLiteral("../../ttyGONE"), byId + QStringLiteral("usb-Unplugged-if00")));
        QFile notALink(byId + QStringLiteral("README"));
        QVERIFY(notALink.open(QIODevice::WriteOnly));

        const QHash<QString, QString> ids = platform::serialDeviceIds(byId);
        const QHash<QString, QString> expected{
            {devices + QStringLiteral("/ttyUSB0"), byId + QStringLiteral("usb-FTDI_FT232R_A50285BI-if00-port0")},
            {devices + QStringLiteral("/ttyACM0"), byId + QStringLiteral("usb-Board_A-if00")},
        };
        QCOMPARE(ids, expected);
    }

    // No USB serial device plugged in since boot: udev has made no folder.
    void noFolderNoNames() { QVERIFY(platform::serialDeviceIds(QStringLiteral("/nonexistent/serial/by-id")).isEmpty()); }
};

KIVREL_TEST_MAIN(TestSerialDeviceIds)
#include "tst_serial_device_ids.moc"
