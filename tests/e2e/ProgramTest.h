#pragma once
// What every end-to-end test starts from: the display checked once, and for each test a fresh
// pseudo-terminal and a program run of its own, both ended again afterwards.

#include <QObject>
#include <memory>

#include "Processes.h"
#include "PseudoTerminalLine.h"

namespace e2e {

class ProgramTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<Kivrel> m_kivrel;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

}  // namespace e2e
