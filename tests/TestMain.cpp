/*
 * Runs one registered test class, chosen by the first argument. Classes enter themselves in a map
 * during static initialisation; main looks the name up, creates the application object the class
 * asked for, and returns its run's result.
 */
#include "TestMain.h"

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
    testmain::Application application;
    testmain::Run run;
};

// Filled by the classes' static registrations, before main.
std::map<std::string, Entry>& registry()
{
    // Local to the function, so it exists whichever source file's registration runs first.
    static std::map<std::string, Entry> entries;
    return entries;
}

}  // namespace

bool testmain::Register(const char* name, Application application, Run run)
{
    // A name already taken keeps its first entry, and the result is false.
    return registry().emplace(name, Entry{application, run}).second;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST_CLASS [Qt Test options]\ntest classes:", argv[0]);
        for (const auto& [name, entry] : registry())
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    // Qt Test reads the options after the class's name as if they came first.
    std::vector<char*> arguments{argv[0]};
    // "prog Foo -v2" becomes "prog -v2", count 2; the closing null pointer is added after
    // counting.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    std::unique_ptr<QCoreApplication> app;
    switch (found->second.application) {
    case testmain::Application::Widgets:
        app = std::make_unique<QApplication>(count, arguments.data());
        break;
    case testmain::Application::Core:
        app = std::make_unique<QCoreApplication>(count, arguments.data());
        break;
    case testmain::Application::None:
        break;
    }
    if (app)
        app->setAttribute(Qt::AA_Use96Dpi, true);
    return found->second.run(count, arguments.data());
}
