// Choosing the line in the real program: Ctrl+L, a device typed, Enter; what it sends is drawn,
// and the next start reads the same line.

#include <QtTest>

#include <QSettings>
#include <QTemporaryDir>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

class TestE2eChooseLine : public ProgramTest {
    Q_OBJECT

private slots:
    void chosenLineIsReadAndKept()
    {
        QTemporaryDir dir;
        // A link to the terminal: a path, so it is kept (a terminal's own number is not).
        const QString board = dir.filePath(QStringLiteral("board"));
        QVERIFY(QFile::link(QString::fromStdString(m_pty->slavePath()), board));
        const QString nothing = dir.filePath(QStringLiteral("nothing"));
        m_kivrel->start({QStringLiteral("--port=%1").arg(nothing)});
        const QString window = m_kivrel->waitForWindow(QStringLiteral("^Untitled - kivrel$"));
        QVERIFY2(!window.isEmpty(), qPrintable(m_kivrel->output()));
        const std::optional<QRect> view = waitForView(window);
        QVERIFY2(view, "no painted view in the window");

        activate(window);
        keys({QStringLiteral("ctrl+l")});
        const QString chooser = m_kivrel->waitForWindow(QStringLiteral("^Choose Line$"));
        QVERIFY2(!chooser.isEmpty(), qPrintable(m_kivrel->output()));
        tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), board});
        keys({QStringLiteral("Return")});
        QVERIFY2(waitFor([&] { return m_kivrel->windows(QStringLiteral("^Choose Line$")).isEmpty(); }), "the chooser stayed open");
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(QStringLiteral("kivrel: COM1 (%1): open at 9600 baud 8N1\n").arg(board)); }),
                 qPrintable(m_kivrel->output()));

        const QByteArray bytes = QByteArray(50, char(0x40)) + QByteArray(50, char(0xB0));
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));
        const QString mismatch = waitForTrace(*view, ringAfter(QVector<unsigned char>(ringLengthFor(view->size()), 0), bytes),
                                              QStringLiteral("e2e-choose-line"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The next start, without --port, reads the line chosen.
        m_kivrel->stop();
        QCOMPARE(QSettings(m_kivrel->settingsFile(), QSettings::IniFormat).value(QStringLiteral("Settings/COM1")).toString(), board);
        m_kivrel->start({});
        const QString again = m_kivrel->waitForWindow(QStringLiteral("^Untitled - kivrel$"));
        QVERIFY2(!again.isEmpty(), qPrintable(m_kivrel->output()));
        const std::optional<QRect> viewAgain = waitForView(again);
        QVERIFY2(viewAgain, "no painted view in the window");
        const QByteArray more = QByteArray(40, char(0xE0));
        // The line opened before the window showed: nothing written from here is purged.
        QVERIFY(m_pty->write(more.constData(), size_t(more.size())));
        const QString mismatchAgain = waitForTrace(*viewAgain, ringAfter(QVector<unsigned char>(ringLengthFor(viewAgain->size()), 0), more),
                                                   QStringLiteral("e2e-choose-line-again"));
        QVERIFY2(mismatchAgain.isEmpty(), qPrintable(mismatchAgain));
    }
};

KIVREL_E2E_MAIN(TestE2eChooseLine)
#include "tst_e2e_choose_line.moc"
