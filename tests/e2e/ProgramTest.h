#pragma once
// What every end-to-end test starts from: the display checked once, and for each test a fresh
// pseudo-terminal and a program run of its own, both ended again afterwards.

#include <QObject>
#include <QRect>
#include <QVector>
#include <memory>

#include "Processes.h"
#include "PseudoTerminalLine.h"

namespace e2e {

class ProgramTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<Kivrel> m_kivrel;
    QString m_window;
    QRect m_view;

    // Starts the program with the arguments and waits for its window, maximized, and for the
    // first picture in its view (m_window, m_view).
    void startShowing(const QStringList& arguments);
    // The ring of the view's width as it stands before any byte came.
    QVector<unsigned char> emptyRing() const;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

}  // namespace e2e
