/*
 * Gives each test a pseudo-terminal and a Kivrel object, made in init and dropped in cleanup;
 * startShowing then starts the program and fills m_window and m_view, which emptyRing needs.
 */
#include "ProgramTest.h"

#include <QTest>

#include "TestDisplay.h"
#include "TraceCheck.h"
#include "Waiting.h"
#include "WindowProbes.h"

namespace e2e {

void ProgramTest::initTestCase()
{
    if (displayToolsMissing())
        QSKIP(qPrintable(displayProblem()));
    QVERIFY2(displayProblem().isEmpty(), qPrintable(displayProblem()));
}

void ProgramTest::init()
{
    m_pty = OpenPseudoTerminal();
    if (!m_pty)
        QSKIP(kNoPseudoTerminals);
    m_kivrel = std::make_unique<Kivrel>();
}

void ProgramTest::startShowing(const QStringList& arguments)
{
    m_kivrel->start(arguments);
    m_window = m_kivrel->waitForWindow(QStringLiteral("^Untitled - kivrel$"));
    QVERIFY2(!m_window.isEmpty(), qPrintable(m_kivrel->output()));
    // Maximizing comes before the search for the view, so that m_view gets the final size, from
    // which emptyRing takes its length.
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_window), kWaitMs);
    const std::optional<QRect> view = waitForView(m_window);
    QVERIFY2(view, "no painted view in the window");
    m_view = *view;
}

QVector<unsigned char> ProgramTest::emptyRing() const { return QVector<unsigned char>(ringLengthFor(m_view.size()), 0); }

void ProgramTest::cleanup()
{
    m_kivrel.reset();
    m_pty.reset();
}

}  // namespace e2e
