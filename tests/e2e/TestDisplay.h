#pragma once
// The X server the end-to-end tests run on: Xvfb with openbox as window manager, of the test
// program's own, started before the tests and ended after them.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "TestMain.h"

namespace e2e {

// Why the test program's X server is not there; empty when it runs.
QString displayProblem();
// True when Xvfb, openbox and xdotool are missing altogether (a reason to skip, not to fail).
bool displayToolsMissing();

// Starts the X server and window manager, connects a QApplication to them, runs the test class
// and ends both again, whatever the outcome.
int exec(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest);

#define KIVREL_E2E_MAIN(TestClass)                                                                      \
    KIVREL_TEST_REGISTER_RUN(TestClass, testmain::Application::None, [](int argc, char** argv) {       \
        return e2e::exec(argc, argv, [] { return std::unique_ptr<QObject>(new TestClass); });         \
    })

}  // namespace e2e
