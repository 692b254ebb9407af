/*
 * Runs the program under test and the command-line tools as child processes. Kivrel keeps one
 * temporary home for its lifetime but a new QProcess for each start, so a restart finds the
 * earlier settings. windows and waitForWindow ask xdotool about the current process, and stop,
 * which the destructor also calls, ends it through endProcess.
 */
#include "Processes.h"

#include <QDir>
#include <QFile>

#include "ChildProcess.h"

namespace e2e {

QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setChildProcessModifier(DieWithParent);
    process.start(program, arguments);
    // Also false if the tool never started; the result is then empty.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

Kivrel::Kivrel()
{
    QDir home(m_home.path());
    home.mkpath(QStringLiteral("config"));
    home.mkpath(QStringLiteral("data"));
    home.mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Kivrel::~Kivrel() { stop(); }

void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // EndChild gets only the pid, so the QProcess must still notice the end itself:
    // waitForFinished brings its state up to date, on which the early return above relies.
    EndChild(pid_t(process.processId()));
    process.waitForFinished(5000);
}

void Kivrel::stop()
{
    if (m_process)
        endProcess(*m_process);
}

void Kivrel::start(const QStringList& arguments)
{
    if (m_process) {
        stop();
        // Collected before the old QProcess is destroyed, as its unread output would go with it.
        m_output += QString::fromLocal8Bit(m_process->readAll());
    }
    m_process = std::make_unique<QProcess>();
    const QDir home(m_home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // After the fixed values, so that the test's own variables win.
    env.insert(m_extraEnvironment);
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setChildProcessModifier(DieWithParent);
    m_process->start(QStringLiteral(KIVREL_PROGRAM), arguments);
    m_process->waitForStarted(5000);
}

bool Kivrel::waitForExit(int timeoutMs)
{
    // Needs an earlier start: m_process is not checked.
    return waitFor([this] { return m_process->state() == QProcess::NotRunning; }, timeoutMs);
}

// peek does not consume the text, so start can still move it to m_output.
QString Kivrel::output() const { return m_output + (m_process ? QString::fromLocal8Bit(m_process->peek(1 << 20)) : QString()); }

QString Kivrel::settingsFile() const
{
    return QDir(m_home.path()).filePath(QStringLiteral("config/kivrel/kivrel.conf"));
}

QStringList Kivrel::windows(const QString& titlePattern) const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return {};
    const QString out = tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(m_process->processId()), QStringLiteral("--name"), titlePattern});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Kivrel::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QStringList found;
    waitFor([&] { return (found = windows(titlePattern)).size() == 1; }, timeoutMs);
    return found.size() == 1 ? found.first() : QString();
}

}  // namespace e2e
