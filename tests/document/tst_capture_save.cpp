/*
 * Checks saving: which file gets written, when a name is asked for, and what is left behind when a
 * save is refused or breaks off. The tests fill the store with content that does not repeat like
 * the file pattern, send Save or Save As through the frame, and then look at the file, the folder
 * listing, the document and the recorded prompts and boxes. The answer to the file dialog must be
 * set before the command is sent, since an empty one means cancel. Tests that change permissions
 * or process limits restore them themselves.
 */
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "TestMain.h"
#include "CaptureFixture.h"
#include "acquisition/SampleStore.h"
#include "framework/AfxIds.h"
#include "framework/FrameWnd.h"

namespace {

// A store content that differs from every shifted copy of itself, unlike the file pattern.
void FillStoreScrambled()
{
    // The product wraps at 32 bits and its top byte is kept: i = 1 gives 0x9E3779B1, so 0x9E, and
    // i = 2 gives 0x3C6EF362, so 0x3C.
    for (int i = 0; i < SAMPLE_CAPACITY; ++i)
        g_samples[i] = static_cast<unsigned char>((std::uint32_t(i) * 2654435761u) >> 24);
}

// The bytes are copied, so a result taken before a later fill still holds the old content.
QByteArray Store() { return QByteArray(reinterpret_cast<const char*>(g_samples), SAMPLE_CAPACITY); }

// Hidden entries are included so that a temporary file left behind by a save is noticed.
QStringList Entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

}  // namespace

class TestCaptureSave : public QObject {
    Q_OBJECT

private slots:
    // Save on an untitled document asks for a name, writes the whole store and takes the name.
    void saveThenLoadRestoresTheStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("round trip.bin wav"));
        CaptureFixture f;
        FillStoreScrambled();
        const QByteArray saved = Store();
        f.m_app.m_promptAnswer = path;

        QVERIFY(f.Command(ID_FILE_SAVE));

        QCOMPARE(f.m_app.m_prompts.size(), 1);
        QCOMPARE(f.m_app.m_prompts[0].title, QStringLiteral("Save As"));
        QCOMPARE(f.m_app.m_prompts[0].proposed, QStringLiteral("Untitled.bin wav"));
        QVERIFY(!f.m_app.m_prompts[0].open);
        QVERIFY(f.m_app.m_boxes.isEmpty());
        const QByteArray file = ReadWholeFile(path);
        QCOMPARE(file.size(), CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY);
        QVERIFY2(file.startsWith("Kivrel capture"), file.left(40).constData());
        QVERIFY(file.mid(CAPTURE_HEADER_SIZE) == saved);
        QCOMPARE(f.Doc()->GetPathName(), path);
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("round trip.bin wav"));
        QCOMPARE(f.m_app.RecentFiles().value(0), path);
        QVERIFY(!f.Doc()->IsModified());

        // Wipes the samples, so a match at the end can come only from the file.
        FillStore(STORE_MARKER);
        // Opening the current document's own path again does not read it, so the document has to
        // become untitled first.
        QVERIFY(f.Command(ID_FILE_NEW));
        QVERIFY(f.Open(path));
        QVERIFY(Store() == saved);
    }

    // A document with a writable file is saved in place, without a question.
    void saveWritesTheDocumentsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("short.bin wav"));
        QVERIFY(WriteCaptureFile(path, 300));
        CaptureFixture f;
        QVERIFY(f.Open(path));
        FillStoreScrambled();

        QVERIFY(f.Command(ID_FILE_SAVE));

        QVERIFY(f.m_app.m_prompts.isEmpty());
        QVERIFY(f.m_app.m_boxes.isEmpty());
        // The file started with 300 bytes, less than a header, and must now hold the full set of
        // samples after one.
        QVERIFY(ReadWholeFile(path).mid(CAPTURE_HEADER_SIZE) == Store());
        QCOMPARE(f.Doc()->GetPathName(), path);
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("short.bin wav")});
    }

    void savePrompt_data()
    {
        QTest::addColumn<QString>("state");
        // The rows cast their ids to UINT because Qt Test requires the data to have exactly the
        // column's type.
        QTest::addColumn<UINT>("command");
        QTest::addColumn<QString>("proposed");  // %1: the document's file

        QTest::newRow("Save, untitled") << "untitled" << UINT(ID_FILE_SAVE) << "Untitled.bin wav";
        QTest::newRow("Save As, loaded") << "loaded" << UINT(ID_FILE_SAVE_AS) << "%1";
        QTest::newRow("Save, file gone") << "gone" << UINT(ID_FILE_SAVE) << "%1";
        QTest::newRow("Save, file read-only") << "read-only" << UINT(ID_FILE_SAVE) << "%1";
    }

    // When Save asks for a name, and that a cancelled dialog writes and changes nothing.
    void savePrompt()
    {
        QFETCH(QString, state);
        QFETCH(UINT, command);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.bin wav"));
        QVERIFY(WriteCaptureFile(path, 1000));
        CaptureFixture f;
        if (state != "untitled")
            QVERIFY(f.Open(path));
        // Removed after loading, so the document still has a path but no file behind it.
        if (state == "gone")
            QVERIFY(QFile::remove(path));
        if (state == "read-only") {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
            if (QFileInfo(path).isWritable())
                QSKIP("read-only files stay writable for this user (running as root?)");
        }
        const QStringList entries = Entries(dir.path());
        // Empty when the file is gone. The folder listing is what shows whether the cancelled save
        // created it again.
        const QByteArray before = ReadWholeFile(path);
        const QString title = f.Doc()->GetTitle();
        FillStoreScrambled();

        // The prompt answer is still empty, so the dialog counts as cancelled; the command itself
        // is nevertheless reported as handled.
        QVERIFY(f.Command(command));

        QCOMPARE(f.m_app.m_prompts.size(), 1);
        QCOMPARE(f.m_app.m_prompts[0].title, QStringLiteral("Save As"));
        QCOMPARE(f.m_app.m_prompts[0].proposed, QString(proposed).replace(QStringLiteral("%1"), path));
        QVERIFY(!f.m_app.m_prompts[0].open);
        QVERIFY(f.m_app.m_boxes.isEmpty());
        QCOMPARE(Entries(dir.path()), entries);
        QVERIFY(ReadWholeFile(path) == before);
        QCOMPARE(f.Doc()->GetTitle(), title);
        QCOMPARE(f.Doc()->GetPathName(), state == "untitled" ? QString() : path);
    }

    // A writable file in a folder that takes no new file is written over in place.
    void saveInReadOnlyFolder()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.bin wav"));
        QVERIFY(WriteCaptureFile(old, 1000));
        CaptureFixture f;
        QVERIFY(f.Open(old));
        FillStoreScrambled();
        const QFileDevice::Permissions dirPermissions = QFile::permissions(dir.path());
        // Declared after dir, so it runs before the temporary folder is removed, which needs write
        // permission there.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), dirPermissions); });
        // Reading and searching stay allowed, so the old file can still be reached and listed;
        // creating, renaming or removing entries is not.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(dir.filePath(QStringLiteral("probe")));
        // If a new file can be created in spite of the mode, the situation under test does not
        // exist for this user.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("folder permissions do not stop this user from writing (running as root?)");
        }

        QVERIFY(f.Command(ID_FILE_SAVE));

        QVERIFY(f.m_app.m_boxes.isEmpty());
        QVERIFY(f.m_app.m_prompts.isEmpty());
        const QByteArray saved = ReadWholeFile(old);
        QCOMPARE(saved.size(), CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY);
        QVERIFY(saved.mid(CAPTURE_HEADER_SIZE) == QByteArray(reinterpret_cast<const char*>(g_samples), SAMPLE_CAPACITY));
        // The probe and any helper file of the save must be absent here.
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("old.bin wav")});
    }

    void saveFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        // Neither a new file in the folder nor writing over the old one is allowed.
        QTest::newRow("read-only file in a read-only folder") << "read-only folder" << "Access to %1 was denied.";
        QTest::newRow("parent is a regular file") << "parent is a file" << "%1 was not found.";
        // Fails part way through the writing, whoever runs the test.
        QTest::newRow("file size limit") << "size limit" << "An unknown error occurred while accessing %1.";
    }

    // A save that cannot be done says why and leaves the file and the document as they were.
    void saveFailure()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.bin wav"));
        QVERIFY(WriteCaptureFile(old, 1000));
        const QByteArray before = ReadWholeFile(old);
        CaptureFixture f;
        QVERIFY(f.Open(old));
        FillStoreScrambled();
        const QFileDevice::Permissions dirPermissions = QFile::permissions(dir.path());
        const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), dirPermissions); });

        QString target = old;
        const QFileDevice::Permissions filePermissions = QFile::permissions(old);
        // Guards run in reverse order: the file's mode is restored first, which needs only search
        // permission on the folder, and then the folder's.
        const auto restoreFile = qScopeGuard([&] { QFile::setPermissions(old, filePermissions); });
        if (kind == "read-only folder") {
            QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile probe(dir.filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("folder permissions do not stop this user from writing (running as root?)");
            }
            // Save As is answered with the document's own path, so the refusal concerns the file
            // whose content is checked below.
            f.m_app.m_promptAnswer = old;
            QVERIFY(f.Command(ID_FILE_SAVE_AS));
        } else if (kind == "size limit") {
            rlimit limit {};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
            // Leaves room for the header and half of the samples, so the write must fail midway.
            // Only the soft limit is lowered; an unprivileged process could not raise the hard one
            // again.
            const rlimit small = {CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY / 2, limit.rlim_max};
            // By default this signal ends the process. When it is ignored, the write that passes
            // the limit returns an error instead.
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            // The result is kept and checked after the limit and the signal handler are back,
            // because a failing QVERIFY returns at once and would leave both changed for later
            // tests.
            const bool sent = f.Command(ID_FILE_SAVE);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, oldSignal);
            QVERIFY(sent);
        } else {
            // Uses the regular file as if it were a folder, so no such path can exist.
            target = old + QStringLiteral("/new.bin wav");
            f.m_app.m_promptAnswer = target;
            QVERIFY(f.Command(ID_FILE_SAVE_AS));
        }

        QCOMPARE(f.m_app.m_boxes.size(), 1);
        QCOMPARE(f.m_app.m_boxes[0].text, message.arg(target));
        QCOMPARE(f.m_app.m_boxes[0].caption, QStringLiteral("kivrel"));
        QCOMPARE(f.m_app.m_boxes[0].type & MB_ICON_MASK, MB_ICONEXCLAMATION);
        // Holds for the size limit too: a save that breaks midway must not have touched the old
        // bytes, and the listing below shows that no partial file remains.
        QVERIFY(ReadWholeFile(old) == before);
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("old.bin wav")});
        QCOMPARE(f.Doc()->GetPathName(), old);
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("old.bin wav"));
        QCOMPARE(f.m_app.RecentFiles().value(0), old);
    }
};

KIVREL_TEST_MAIN(TestCaptureSave)
#include "tst_capture_save.moc"
