// The line chooser as a keyboard user meets it: the current line ready to be typed over, Enter
// and Esc, the rates it takes, and the devices present as they come and go.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include "Deadline.h"
#include "TestMain.h"
#include "app/LineChooser.h"

namespace {


const char* const kBoardId = "/dev/serial/by-id/usb-Bench_Board_A50285BI-if00-port0";

QList<NamedSerialDevice> twoDevices()
{
    return {{QStringLiteral("/dev/ttyS0"), {QStringLiteral("/dev/ttyS0"), {}, {}, {}}},
            {QString::fromLatin1(kBoardId), {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Bench board"), QStringLiteral("Bench"), QStringLiteral("A50285BI")}}};
}

// A chooser on screen, opened as the window opens it, with the devices the test hands it.
struct ShownChooser {
    explicit ShownChooser(QList<NamedSerialDevice>* devices, const QString& line = QStringLiteral("/dev/ttyS0"), qint32 rate = 9600,
                          const platform::SerialFraming& framing = {}, const SampleFormatSettings& format = {})
        : chooser(line, rate, framing, format, [devices] { return *devices; })
    {
        chooser.open();
        activated = QTest::qWaitForWindowActive(&chooser);
    }

    QLineEdit* address() const { return chooser.findChild<QLineEdit*>(QStringLiteral("address")); }
    QTreeWidget* list() const { return chooser.findChild<QTreeWidget*>(QStringLiteral("devices")); }
    QComboBox* rate() const { return chooser.findChild<QComboBox*>(QStringLiteral("rate")); }
    QComboBox* box(const char* name) const { return chooser.findChild<QComboBox*>(QLatin1String(name)); }
    QSpinBox* channels() const { return chooser.findChild<QSpinBox*>(QStringLiteral("channels")); }
    QPushButton* ok() const { return chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }
    QStringList rows(int column) const
    {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts << list()->topLevelItem(i)->text(column);
        return texts;
    }

    CLineChooser chooser;
    bool activated = false;
};

// The widget that has the keyboard, counting a combo box's own line edit as the combo box.
QWidget* keyboardOwner()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
        return focus->parentWidget();
    return focus;
}

}  // namespace

class TestLineChooser : public QObject {
    Q_OBJECT

    QList<NamedSerialDevice> m_devices;

private slots:
    void init() { m_devices = twoDevices(); }

    // It opens on the current line, focused and selected, so typing replaces it; the current
    // line's device is the one selected in the list, without touching the address.
    void opensOnTheCurrentLine()
    {
        ShownChooser shown(&m_devices, QStringLiteral("/dev/ttyUSB0"), 115200);
        QVERIFY(shown.activated);
        QCOMPARE(QApplication::focusWidget(), shown.address());
        QCOMPARE(shown.address()->text(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(shown.address()->selectedText(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(shown.rate()->currentText(), QStringLiteral("115200"));
        QCOMPARE(shown.list()->currentItem(), shown.list()->topLevelItem(1));
        QCOMPARE(shown.address()->text(), QStringLiteral("/dev/ttyUSB0"));
    }

    // What is typed and Enter: the line taken at once, read as the program keeps it; text that
    // names no line leaves the chooser open with OK dead.
    void enterTakesTheTypedLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");  // empty: not taken
        QTest::newRow("device path") << "/dev/ttyACM1" << "/dev/ttyACM1";
        QTest::newRow("bare name") << "ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("COM3") << "COM3" << "/dev/ttyS2";
        QTest::newRow("spaces around") << "  /dev/ttyUSB1 " << "/dev/ttyUSB1";
        QTest::newRow("tcp") << "tcp://bench-pi:2000" << "tcp://bench-pi:2000";
        QTest::newRow("rfc2217") << "rfc2217://10.0.0.7:4001" << "rfc2217://10.0.0.7:4001";
        QTest::newRow("scheme and host in capitals") << "RFC2217://Bench-Pi:4001" << "rfc2217://bench-pi:4001";
        QTest::newRow("IPv6") << "tcp://[::1]:2000" << "tcp://[::1]:2000";
        QTest::newRow("nothing") << "" << "";
        QTest::newRow("no port") << "tcp://bench-pi" << "";
        QTest::newRow("port 0") << "tcp://bench-pi:0" << "";
        QTest::newRow("port too high") << "tcp://bench-pi:65536" << "";
        QTest::newRow("a path after the port") << "tcp://bench-pi:2000/x" << "";
        QTest::newRow("another scheme") << "http://bench-pi:80" << "";
    }

    void enterTakesTheTypedLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        ShownChooser shown(&m_devices);
        QVERIFY(shown.activated);
        QTest::keyClick(shown.address(), Qt::Key_Backspace);
        QTest::keyClicks(shown.address(), typed);
        QTest::keyClick(shown.address(), Qt::Key_Return);
        if (line.isEmpty()) {
            QVERIFY(shown.chooser.isVisible());
            QVERIFY(!shown.ok()->isEnabled());
            return;
        }
        QVERIFY(!shown.chooser.isVisible());
        QCOMPARE(shown.chooser.result(), int(QDialog::Accepted));
        QCOMPARE(shown.chooser.Line(), line);
        QCOMPARE(shown.chooser.BaudRate(), 9600);
    }

    // Esc leaves, whatever was typed or chosen, and says so.
    void escapeLeaves()
    {
        ShownChooser shown(&m_devices);
        QVERIFY(shown.activated);
        QTest::keyClicks(shown.address(), QStringLiteral("ttyACM0"));
        QTest::keyClick(shown.address(), Qt::Key_Escape);
        QVERIFY(!shown.chooser.isVisible());
        QCOMPARE(shown.chooser.result(), int(QDialog::Rejected));
    }

    // Any whole number of baud from 1 to 20000000, typed over the list's; keys that make no
    // such number are not taken.
    void rate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rate");  // 0: OK is dead
        QTest::newRow("0") << "0" << "0" << 0;
        QTest::newRow("1") << "1" << "1" << 1;
        QTest::newRow("250000") << "250000" << "250000" << 250000;
        QTest::newRow("20000000") << "20000000" << "20000000" << 20000000;
        QTest::newRow("20000001") << "20000001" << "20000001" << 0;
        QTest::newRow("a digit more") << "200000000" << "20000000" << 20000000;
        QTest::newRow("letters") << "fast" << "" << 0;
        QTest::newRow("group separator") << "1,200" << "1200" << 1200;
        QTest::newRow("negative") << "-9600" << "9600" << 9600;
    }

    void rate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, rate);
        ShownChooser chooser(&m_devices);
        QVERIFY(chooser.activated);
        chooser.rate()->lineEdit()->selectAll();
        QTest::keyClick(chooser.rate()->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(chooser.rate()->lineEdit(), typed);
        QCOMPARE(chooser.rate()->currentText(), shown);
        QCOMPARE(chooser.chooser.BaudRate(), rate);
        QCOMPARE(chooser.ok()->isEnabled(), rate > 0);
        QTest::keyClick(chooser.rate()->lineEdit(), Qt::Key_Return);
        QCOMPARE(chooser.chooser.result(), int(rate > 0 ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(chooser.chooser.isVisible(), rate == 0);
    }

    // The arrows step through the common rates from the rate in force, which takes its place
    // among them.
    void rateByTheArrows_data()
    {
        QTest::addColumn<int>("inForce");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("up");
        QTest::newRow("listed") << 9600 << "19200" << "4800";
        QTest::newRow("not listed") << 250000 << "460800" << "230400";
        QTest::newRow("above the list") << 4000000 << "4000000" << "2000000";
    }

    void rateByTheArrows()
    {
        QFETCH(int, inForce);
        QFETCH(QString, down);
        QFETCH(QString, up);
        ShownChooser shown(&m_devices, QStringLiteral("/dev/ttyS0"), inForce);
        QVERIFY(shown.activated);
        QCOMPARE(shown.rate()->currentText(), QString::number(inForce));
        QTest::keyClick(shown.rate(), Qt::Key_Down);
        QCOMPARE(shown.rate()->currentText(), down);
        QTest::keyClick(shown.rate(), Qt::Key_Up);
        QTest::keyClick(shown.rate(), Qt::Key_Up);
        QCOMPARE(shown.rate()->currentText(), up);
        QCOMPARE(shown.chooser.BaudRate(), up.toInt());
    }

    // The list shows what the system tells of each device, under its stable name where it has
    // one; Tab reaches the list, the arrows choose in it and Enter takes the choice, by that name.
    void listChosenWithTheKeyboard()
    {
        ShownChooser shown(&m_devices, QStringLiteral("ttyACM9"));
        QVERIFY(shown.activated);
        QCOMPARE(shown.rows(0), (QStringList{"/dev/ttyS0", kBoardId}));
        QCOMPARE(shown.rows(1), (QStringList{"", "/dev/ttyUSB0"}));
        QCOMPARE(shown.rows(2), (QStringList{"", "Bench board"}));
        QCOMPARE(shown.rows(3), (QStringList{"", "Bench"}));
        QCOMPARE(shown.rows(4), (QStringList{"", "A50285BI"}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(keyboardOwner(), shown.list());
        QTest::keyClick(shown.list(), Qt::Key_Down);
        QTest::keyClick(shown.list(), Qt::Key_Down);
        QCOMPARE(shown.address()->text(), QString::fromLatin1(kBoardId));
        QTest::keyClick(shown.list(), Qt::Key_Up);
        QCOMPARE(shown.address()->text(), QStringLiteral("/dev/ttyS0"));
        QTest::keyClick(shown.list(), Qt::Key_Down);
        QTest::keyClick(shown.list(), Qt::Key_Return);
        QCOMPARE(shown.chooser.result(), int(QDialog::Accepted));
        QCOMPARE(shown.chooser.Line(), QString::fromLatin1(kBoardId));
    }

    // What was typed stays when Tab reaches the list, whether or not the line the chooser opened
    // on is listed (and so selected there): Enter takes the typed line, not a device of the list.
    void typedLineSurvivesTheList_data()
    {
        QTest::addColumn<QString>("openedOn");
        QTest::newRow("opened on a listed device") << "/dev/ttyS0";
        QTest::newRow("opened on a line not listed") << "/dev/ttyACM9";
    }

    void typedLineSurvivesTheList()
    {
        QFETCH(QString, openedOn);
        ShownChooser shown(&m_devices, openedOn);
        QVERIFY(shown.activated);
        QTest::keyClicks(shown.address(), QStringLiteral("/dev/ttyACM7"));
        QTest::keyClick(shown.address(), Qt::Key_Tab);
        QCOMPARE(keyboardOwner(), shown.list());
        QCOMPARE(shown.address()->text(), QStringLiteral("/dev/ttyACM7"));
        QTest::keyClick(shown.list(), Qt::Key_Return);
        QCOMPARE(shown.chooser.result(), int(QDialog::Accepted));
        QCOMPARE(shown.chooser.Line(), QStringLiteral("/dev/ttyACM7"));
    }

    // It opens on the framing in force; what the boxes show is the framing taken.
    void framing_data()
    {
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("8N1") << 8 << int(platform::Parity::None) << 1 << int(platform::FlowControl::None) << QStringList{"8", "None", "1", "None"};
        QTest::newRow("7E1 RTS/CTS") << 7 << int(platform::Parity::Even) << 1 << int(platform::FlowControl::RtsCts)
                                     << QStringList{"7", "Even", "1", "RTS/CTS"};
        QTest::newRow("5S2 XON/XOFF") << 5 << int(platform::Parity::Space) << 2 << int(platform::FlowControl::XonXoff)
                                      << QStringList{"5", "Space", "2", "XON/XOFF"};
    }

    void framing()
    {
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, flow);
        QFETCH(QStringList, shown);
        const platform::SerialFraming framing{dataBits, platform::Parity(parity), stopBits, platform::FlowControl(flow)};
        ShownChooser opened(&m_devices, QStringLiteral("/dev/ttyS0"), 9600, framing);
        QVERIFY(opened.activated);
        const QStringList boxes{opened.box("dataBits")->currentText(), opened.box("parity")->currentText(), opened.box("stopBits")->currentText(),
                                opened.box("flow")->currentText()};
        QCOMPARE(boxes, shown);
        QCOMPARE(opened.chooser.Framing(), framing);
    }

    // 8 data bits up to 7, parity down to odd, two stop bits, the last flow control.
    void framingByTheKeyboard()
    {
        ShownChooser chosen(&m_devices);
        QVERIFY(chosen.activated);
        QTest::keyClick(chosen.box("dataBits"), Qt::Key_Up);
        QTest::keyClick(chosen.box("parity"), Qt::Key_Down);
        QTest::keyClick(chosen.box("parity"), Qt::Key_Down);
        QTest::keyClick(chosen.box("stopBits"), Qt::Key_Down);
        QTest::keyClick(chosen.box("flow"), Qt::Key_End);
        QCOMPARE(chosen.chooser.Framing(), (platform::SerialFraming{7, platform::Parity::Odd, 2, platform::FlowControl::XonXoff}));
    }

    // It opens on the sample format in force; channels count only for binary samples (text finds
    // its own), and what the boxes show is the format taken.
    void sampleFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("channelsEnabled");
        QTest::newRow("bytes") << int(SampleFormat::Bytes) << 1 << "bytes" << false;
        QTest::newRow("text") << int(SampleFormat::Text) << 1 << "text" << false;
        QTest::newRow("i16le, 2 channels") << int(SampleFormat::I16le) << 2 << "i16le" << true;
        QTest::newRow("f32le, 8 channels") << int(SampleFormat::F32le) << 8 << "f32le" << true;
    }

    void sampleFormat()
    {
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(QString, shown);
        QFETCH(bool, channelsEnabled);
        const SampleFormatSettings settings{SampleFormat(format), channels};
        ShownChooser opened(&m_devices, QStringLiteral("/dev/ttyS0"), 9600, {}, settings);
        QVERIFY(opened.activated);
        QCOMPARE(opened.box("format")->currentText(), shown);
        QCOMPARE(opened.channels()->isEnabled(), channelsEnabled);
        QCOMPARE(opened.chooser.Format(), settings);
    }

    // From bytes to text by the keyboard, then to u16be with three channels.
    void sampleFormatByTheKeyboard()
    {
        ShownChooser chosen(&m_devices);
        QVERIFY(chosen.activated);
        QTest::keyClick(chosen.box("format"), Qt::Key_Down);
        QCOMPARE(chosen.chooser.Format(), (SampleFormatSettings{SampleFormat::Text, 1}));
        QTest::keyClick(chosen.box("format"), Qt::Key_Down);
        QTest::keyClick(chosen.box("format"), Qt::Key_Down);
        QVERIFY(chosen.channels()->isEnabled());
        QTest::keyClick(chosen.channels(), Qt::Key_Up);
        QTest::keyClick(chosen.channels(), Qt::Key_Up);
        QCOMPARE(chosen.chooser.Format(), (SampleFormatSettings{SampleFormat::U16be, 3}));
    }

    // The rate box shows the largest rate it takes whole.
    void rateBoxHoldsEightDigits()
    {
        ShownChooser shown(&m_devices);
        QVERIFY(shown.activated);
        QLineEdit* rate = shown.rate()->lineEdit();
        rate->setText(QStringLiteral("20000000"));
        QVERIFY2(rate->width() >= rate->fontMetrics().horizontalAdvance(QStringLiteral("20000000")) + 4,
                 qPrintable(QStringLiteral("%1 px").arg(rate->width())));
    }

    // Tab goes address, list, rate, the framing, OK, Cancel, and round again.
    void tabOrder()
    {
        ShownChooser shown(&m_devices);
        QVERIFY(shown.activated);
        const QList<QWidget*> order{shown.list(),
                                    shown.rate(),
                                    shown.box("dataBits"),
                                    shown.box("parity"),
                                    shown.box("stopBits"),
                                    shown.box("flow"),
                                    shown.box("format"),
                                    shown.ok(),
                                    shown.chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                                    shown.address()};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(keyboardOwner(), next);
        }
    }

    // A board plugged in while the chooser is open shows within two seconds, marked new, bold
    // and chosen; one pulled out leaves the list.
    void devicesComeAndGo()
    {
        ShownChooser shown(&m_devices);
        QVERIFY(shown.activated);
        const QString probe = QStringLiteral("/dev/serial/by-id/usb-Probe_1234-if00");
        m_devices.append({probe, {QStringLiteral("/dev/ttyACM0"), QStringLiteral("Probe"), {}, QStringLiteral("1234")}});
        QTRY_COMPARE_WITH_TIMEOUT(shown.list()->topLevelItemCount(), 3, kDeadlineMs);
        QTreeWidgetItem* plugged = shown.list()->topLevelItem(2);
        QCOMPARE(plugged->text(0), probe + QStringLiteral(" (new)"));
        QVERIFY(plugged->font(0).bold());
        QVERIFY(!shown.list()->topLevelItem(1)->font(0).bold());
        QCOMPARE(shown.list()->currentItem(), plugged);
        QCOMPARE(shown.address()->text(), probe);
        QCOMPARE(QApplication::focusWidget(), shown.address());

        m_devices.removeAt(1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.list()->topLevelItemCount(), 2, kDeadlineMs);
        QCOMPARE(shown.rows(0), (QStringList{"/dev/ttyS0", probe + QStringLiteral(" (new)")}));
        QCOMPARE(shown.list()->currentItem(), shown.list()->topLevelItem(1));
        QTest::keyClick(shown.address(), Qt::Key_Return);
        QCOMPARE(shown.chooser.Line(), probe);
    }
};

KIVREL_TEST_MAIN(TestLineChooser)
#include "tst_line_chooser.moc"
