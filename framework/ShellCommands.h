#pragma once
// The shell's commands: the command line read into a CCommandLineInfo and carried out. A start
// with "-dde FILE" hands FILE to the instance already running, when there is one (it holds the
// serial port); the instance that goes on to run takes such requests from then on, each once its
// window exists and no dialog or message box of its own is up.

#include <QString>
#include <QStringList>
#include <memory>

#include "framework/AfxTypes.h"
#include "framework/CommandLineInfo.h"

class CAppServices;

namespace platform {
class ShellOpenChannel;
}

// Reads the arguments (without the program's name) into rCmdInfo; a switch begins with "-".
void AfxParseCommandLine(const QStringList& arguments, CCommandLineInfo& rCmdInfo);

// The application as its shell commands need it, besides its services (AppServices.h).
class CShellCommandHost {
public:
    // A new document, as File > New makes one.
    virtual void NewDocument() = 0;
    // The window of the document opened next is not shown: a file printed from the shell.
    virtual void StartHidden() = 0;
    // The command did what the start was for: the program ends now, with success. Without
    // bSaveSettings its settings are left as they are (removed, or the running instance's).
    virtual void CommandDone(bool bSaveSettings) = 0;
    // Removes the desktop registration and the settings.
    virtual void Unregister() = 0;
    // Where the instances of this program with these settings take open requests.
    virtual QString ShellOpenChannelName() const = 0;

protected:
    CShellCommandHost() = default;
    CShellCommandHost(const CShellCommandHost&) = default;
    CShellCommandHost& operator=(const CShellCommandHost&) = default;
    ~CShellCommandHost() = default;
};

class CShellCommands {
public:
    CShellCommands(CAppServices& app, CShellCommandHost& host);
    ~CShellCommands();
    CShellCommands(const CShellCommands&) = delete;
    CShellCommands& operator=(const CShellCommands&) = delete;

    // Lets the desktop's open requests reach this instance.
    void EnableShellOpen() { m_bShellOpen = true; }
    // Carries out the command; answers whether the program goes on to run, and then takes open
    // requests.
    BOOL Process(CCommandLineInfo& rCmdInfo);
    // Takes no more open requests.
    void StopShellOpen();

private:
    BOOL CarryOut(CCommandLineInfo& rCmdInfo);
    // Answers whether this instance now takes the shell's open requests.
    bool ListenForShellOpen();
    void OnShellOpen(const QString& path);

    CAppServices& m_app;
    CShellCommandHost& m_host;
    bool m_bShellOpen = false;
    std::unique_ptr<platform::ShellOpenChannel> m_channel;
};
