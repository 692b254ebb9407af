#include "ProgramTest.h"

#include <QTest>

#include "TestDisplay.h"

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

void ProgramTest::cleanup()
{
    m_kivrel.reset();
    m_pty.reset();
}

}  // namespace e2e
