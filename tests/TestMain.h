#pragma once
// Several test classes in one program. Each class registers itself by name, and the program runs
// the one its first argument names (what follows is Qt Test's own options), so every class still
// runs alone in a process of its own, as ctest starts it. Use in place of Qt Test's main macros.

#include <QtTest>

namespace testmain {

// What a class needs around it, as Qt Test's three main macros give it.
enum class Application { None, Core, Widgets };

using Run = int (*)(int argc, char** argv);
bool Register(const char* name, Application application, Run run);

}  // namespace testmain

// Registers run under the class's name; run makes what it needs around the class when application
// is None.
#define KIVREL_TEST_REGISTER_RUN(TestObject, application, run) \
    namespace {                                                 \
    const bool registered##TestObject = testmain::Register(#TestObject, application, run); \
    }

#define KIVREL_TEST_REGISTER(TestObject, application)                                        \
    KIVREL_TEST_REGISTER_RUN(TestObject, application, [](int argc, char** argv) {            \
        TestObject test;                                                                     \
        return QTest::qExec(&test, argc, argv);                                              \
    })

#define KIVREL_TEST_MAIN(TestObject) KIVREL_TEST_REGISTER(TestObject, testmain::Application::Widgets)
#define KIVREL_TEST_GUILESS_MAIN(TestObject) KIVREL_TEST_REGISTER(TestObject, testmain::Application::Core)
#define KIVREL_TEST_APPLESS_MAIN(TestObject) KIVREL_TEST_REGISTER(TestObject, testmain::Application::None)
