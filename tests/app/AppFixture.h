#pragma once
// What the application tests share: an application object that answers its own message boxes
// and file dialogs, a sandbox that keeps settings and desktop files out of the real home, and
// capture files to load.

#include <QDir>
#include <QMainWindow>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/KivrelApp.h"
#include "app/MainFrame.h"
#include "framework/AfxIds.h"
#include "view/KivrelView.h"

class TestApp : public CKivrelApp {
public:
    struct Prompt {
        QString proposed;
        UINT titleId;
        bool open;
    };

    TestApp() { m_pszAppName = QStringLiteral("kivrel"); }

    int DoMessageBox(const QString& prompt, UINT, UINT) override
    {
        messages << prompt;
        return 1;
    }

    // Cancels, unless the test put a file name in promptAnswer.
    BOOL DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate*) override
    {
        prompts.append({fileName, nIDSTitle, bOpenFileDialog != FALSE});
        if (promptAnswer.isEmpty())
            return FALSE;
        fileName = promptAnswer;
        return TRUE;
    }

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

    QStringList messages;
    QList<Prompt> prompts;
    QString promptAnswer;
    BOOL initResult = FALSE;
};

// Points the settings and the desktop folders into a temporary folder for its lifetime.
class Sandbox {
public:
    Sandbox()
    {
        QDir().mkpath(dataHome());
        QDir().mkpath(systemData());
        QDir().mkpath(path(QStringLiteral("bin")));
        for (const char* name : kVariables)
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", systemData().toLocal8Bit());
        // The desktop database tools would run detached on a folder the test removes.
        qputenv("PATH", path(QStringLiteral("bin")).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("config")));
        // COM1 stands for a device that does not exist: no test touches a real serial port.
        Settings()->setValue(QString::fromUtf8(SETTINGS_COM1_DEVICE), path(QStringLiteral("no-serial-device")));
    }

    ~Sandbox()
    {
        for (int i = 0; i < int(std::size(kVariables)); ++i) {
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    QString systemData() const { return path(QStringLiteral("system")); }

    std::unique_ptr<QSettings> Settings() const { return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat); }
    QString SettingsFile() const { return path(QStringLiteral("config/kivrel/kivrel.conf")); }
    // Where the settings were kept before they moved to the program's own folder.
    std::unique_ptr<QSettings> OlderSettings() const { return std::make_unique<QSettings>(OlderSettingsFile(), QSettings::IniFormat); }
    QString OlderSettingsFile() const { return path(QStringLiteral("config/Local AppWizard-Generated Applications/kivrel.conf")); }

    // A capture file: a 400-byte header of 'H', then the samples.
    QString WriteCapture(const QString& name, const QByteArray& samples) const
    {
        const QString file = path(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(QByteArray(400, 'H') + samples);
        return file;
    }

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "PATH"};
    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_saved;
};

// Makes the application object and runs its start-up with these arguments. The view opens no
// serial port (as it is, the first start in each test process would) unless a test asks for it.
template <typename App = TestApp>
std::unique_ptr<App> StartApp(const QStringList& arguments, bool openPort = false)
{
    g_bTimerStarted = openPort ? FALSE : TRUE;
    auto app = std::make_unique<App>();
    app->m_arguments = arguments;
    app->initResult = app->InitInstance();
    return app;
}

// How most application tests begin: a sandbox, the program started in it, and its frame.
//     auto [box, app, frame] = StartedApp();                       // no arguments, TestApp
//     auto [box, app, frame] = StartedApp<AboutApp>({"-dde"});
// The program ends before its sandbox goes.
template <typename App = TestApp>
struct StartedApp {
    explicit StartedApp(const QStringList& arguments = {}, bool openPort = false)
        : app(StartApp<App>(arguments, openPort)), frame(app->Frame())
    {
    }

    Sandbox box;
    std::unique_ptr<App> app;
    CMainFrame* frame;
};

// Shows the window and makes it the active one, so that its keys reach it.
inline bool activate(CMainFrame* frame)
{
    QMainWindow* window = frame->GetMainWindow();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
