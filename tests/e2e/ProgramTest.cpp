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
    m_pty = std::make_unique<PseudoTerminal>();
    if (!m_pty->isOpen())
        QSKIP("this machine offers no pseudo-terminals");
    m_kivrel = std::make_unique<Kivrel>();
}

void ProgramTest::cleanup()
{
    m_kivrel.reset();
    m_pty.reset();
}

}  // namespace e2e
