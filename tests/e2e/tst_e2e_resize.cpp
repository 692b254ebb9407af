// The real program resized by the window manager and with its bars hidden and shown: whatever
// sizes came before, the view shows its whole picture.

#include <QtTest>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

namespace {

bool isGrey(QRgb p) { return (p & 0xFFFFFF) == kBackground; }
bool isFrame(QRgb p) { return (p & 0xFFFFFF) == kFrame; }

// What a whole picture shows wherever no text lies: grey margins edge to edge outside the frame
// line, the frame line whole, and inside it nothing but grey, frame-coloured lines and the red
// trace. A part left unpainted keeps black or an older picture there.
QString unpainted(const QImage& view)
{
    const int w = view.width(), h = view.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = view.pixel(x, y);
            const bool margin = x < 10 || y < 10 || x > w - 10 || y > h - 10;
            const bool frame = ((x == 10 || x == w - 10) && y >= 10 && y <= h - 10) || ((y == 10 || y == h - 10) && x >= 10 && x <= w - 10);
            // The row labels, and the caption's row: the caption and the info line.
            const bool text = (x < 60 && y > 10 && y < h - 10) || (y >= h - 32 && y < h - 10);
            if (margin && !isGrey(p))
                return QStringLiteral("margin not grey at (%1, %2)").arg(x).arg(y);
            if (frame && !isFrame(p))
                return QStringLiteral("frame line missing at (%1, %2)").arg(x).arg(y);
            if (!margin && !frame && !text && !isGrey(p) && !isFrame(p) && (p & 0xFFFFFF) != kTrace)
                return QStringLiteral("pixel 0x%1 at (%2, %3)").arg(p & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(x).arg(y);
        }
    }
    return {};
}

}  // namespace

class TestE2eResize : public ProgramTest {
    Q_OBJECT

    // A double click on the title bar, which the window manager takes as maximize or restore.
    void toggleMaximized()
    {
        const QRect client = windowGeometry(m_window);
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(client.center().x()), QString::number(client.top() - 8),
                                         QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                                         QStringLiteral("80"), QStringLiteral("1")});
    }

    void toggleBars()
    {
        activate(m_window);
        keys({QStringLiteral("alt+v"), QStringLiteral("t")});
        keys({QStringLiteral("alt+v"), QStringLiteral("s")});
    }

    void sizeTo(int width, int height)
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), m_window, QString::number(width), QString::number(height)});
    }

    // The view fills the window's width, and a stable picture is there with nothing unpainted.
    QString wholeView()
    {
        const std::optional<QRect> view = waitForView(m_window);
        if (!view)
            return QStringLiteral("no painted view");
        const QRect client = windowGeometry(m_window);
        if (view->left() != client.left() || view->width() != client.width())
            return QStringLiteral("the view spans x %1 to %2 of the window's %3 to %4")
                .arg(view->left()).arg(view->right()).arg(client.left()).arg(client.right());
        QString problem;
        waitFor([&] { return (problem = unpainted(grab(*view))).isEmpty(); });
        if (!problem.isEmpty())
            grab(*view).save(QDir::current().filePath(QStringLiteral("e2e-resize-unpainted.png")));
        return problem;
    }

private slots:

    void viewStaysWhole()
    {
        m_kivrel->start({QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath()))});
        m_window = m_kivrel->waitForWindow(QStringLiteral("^Untitled - kivrel$"));
        QVERIFY2(!m_window.isEmpty(), qPrintable(m_kivrel->output()));
        QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_window), kWaitMs);
        QCOMPARE(wholeView(), QString());

        // A climbing saw-tooth keeps the trace crossing the rows while the sizes change.
        QByteArray bytes;
        for (int i = 0; i < 2400; ++i)
            bytes.append(char((i * 5) & 0xFF));
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));

        toggleMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(!isMaximized(m_window), kWaitMs);
        sizeTo(480, 740);
        QCOMPARE(wholeView(), QString());
        toggleBars();
        QCOMPARE(wholeView(), QString());
        sizeTo(900, 400);
        QCOMPARE(wholeView(), QString());
        toggleBars();
        QCOMPARE(wholeView(), QString());
        toggleMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_window), kWaitMs);
        QCOMPARE(wholeView(), QString());
        const QRect client = windowGeometry(m_window);
        QCOMPARE(waitForView(m_window)->width(), client.width());
    }
};

KIVREL_E2E_MAIN(TestE2eResize)
#include "tst_e2e_resize.moc"
