/*
 * Builds a complete application around a test document and supplies the capture files and store
 * checks that tests compare against. The fixture's constructor points the settings at a temporary
 * folder, resets the static switches and counters, registers the template and starts an untitled
 * document. Opening a file then goes through TestDoc::GetFile, which can wrap the file in a
 * TapDevice, while message boxes and file prompts end up in lists on TestApp. The switches and
 * counters are statics shared between fixtures, so a test sets them after constructing its
 * fixture.
 */
#include "CaptureFixture.h"

#include <QFile>
#include <QSettings>
#include <algorithm>

#include "acquisition/SampleStore.h"
#include "app/MainFrame.h"
#include "framework/AfxIds.h"
#include "framework/DocTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/Strings.h"
#include "res/KivrelResources.h"

bool WriteCaptureFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data(int(std::min<qint64>(size, 200000)), Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(FileByte(i));
    // Beyond the pattern the file reads as zeros, so layouts must take their offsets from the
    // first 200000 bytes. A size of 0 writes nothing and leaves an empty file.
    return file.write(data) == data.size() && file.resize(size);
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString StoreMismatch(const StoreLayout& layout)
{
    int covered = 0;
    // Bounds are inclusive and position p expects file byte fileOffset + p - from: in {0, 99, 400}
    // position 0 expects 400 % 233 = 167.
    for (const StoreSegment& seg : layout) {
        for (int p = seg.from; p <= seg.to; ++p) {
            const int want = seg.fileOffset < 0 ? STORE_MARKER : FileByte(seg.fileOffset + p - seg.from);
            if (g_samples[p] != want)
                return QStringLiteral("position %1 holds %2, expected %3").arg(p).arg(g_samples[p]).arg(want);
        }
        covered += seg.to - seg.from + 1;
    }
    // Catches a layout with a gap, whose positions would otherwise go unchecked.
    if (covered != SAMPLE_CAPACITY)
        return QStringLiteral("the layout covers %1 positions").arg(covered);
    return {};
}

void FillStore(unsigned char value) { std::fill(std::begin(g_samples), std::end(g_samples), value); }

int TestApp::DoMessageBox(const QString& prompt, UINT nType, UINT)
{
    m_boxes.append({prompt, m_pszAppName, nType});
    return 1;  // OK
}

BOOL TestApp::DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate*)
{
    // Logged before fileName is overwritten, so the entry keeps the name the program proposed.
    m_prompts.append({AfxLoadString(nIDSTitle), fileName, bOpenFileDialog != FALSE});
    if (m_promptAnswer.isEmpty())
        return FALSE;
    fileName = m_promptAnswer;
    return TRUE;
}

IMPLEMENT_DYNCREATE(TestView, CView)

void TestView::OnInitialUpdate()
{
    ++s_initialUpdates;
    CView::OnInitialUpdate();
}

namespace {

// Passes reads through to the opened file, counting them, until the byte limit breaks it.
class TapDevice : public QIODevice {
public:
    TapDevice(std::unique_ptr<QIODevice> file, qint64 failAfter) : m_file(std::move(file)), m_failAfter(failAfter) {}

    bool isSequential() const override { return m_file->isSequential(); }
    qint64 size() const override { return m_file->size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failAfter >= 0) {
            // The count runs on across reads: with a limit of 250, a first request for 400 bytes
            // is cut to 250, and the next one finds left at 0 and fails.
            const qint64 left = m_failAfter - TestDoc::s_bytesRead;
            if (left <= 0) {
                setErrorString(QStringLiteral("read error"));
                return -1;
            }
            maxSize = std::min(maxSize, left);
        }
        const qint64 n = m_file->read(data, maxSize);
        if (n > 0)
            TestDoc::s_bytesRead += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> m_file;
    qint64 m_failAfter;
};

}  // namespace

IMPLEMENT_DYNCREATE(TestDoc, CKivrelDoc)

std::unique_ptr<QIODevice> TestDoc::GetFile(const QString& path, CFileException* error)
{
    std::unique_ptr<QIODevice> file = CKivrelDoc::GetFile(path, error);
    if (!file || !s_tap)
        return file;
    auto tap = std::make_unique<TapDevice>(std::move(file), s_failAfter);
    // Unbuffered keeps QIODevice from reading ahead by itself, so the counter follows what the
    // reader asks for.
    tap->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return tap;
}

CaptureFixture::CaptureFixture()
{
    qputenv("XDG_CONFIG_HOME", m_settingsHome.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_settingsHome.filePath(QStringLiteral("data")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsHome.path());
    // Statics outlive a fixture, so values left by an earlier test are cleared here.
    TestView::s_initialUpdates = 0;
    TestDoc::s_tap = false;
    TestDoc::s_failAfter = -1;
    TestDoc::s_bytesRead = 0;

    // What InitInstance sets up, minus the command line, the serial view and the desktop files.
    m_app.m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    m_app.SetRegistryKey(QString::fromUtf8(SETTINGS_REGISTRY_KEY));
    m_app.LoadStdProfileSettings(6);
    m_app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(TestView)));
    m_app.OnFileNew();
}

// The window goes first, then the members in reverse order: m_app before the settings folder.
CaptureFixture::~CaptureFixture() { m_app.DestroyMainWindow(); }

CDocument* CaptureFixture::Doc() const { return m_app.GetDocTemplate()->GetOnlyDocument(); }

CFrameWnd* CaptureFixture::Frame() const { return dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd); }

bool CaptureFixture::Command(UINT nID) { return Frame() && Frame()->SendCommand(nID); }
