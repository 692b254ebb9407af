/*
 * Checks what opening a capture file does to the sample store, the document and the application
 * around it. A typical test writes a patterned file, builds a CaptureFixture, fills the store with
 * the marker and opens the file, then compares the store with a layout saying which file byte each
 * position should hold. Marker bytes that survive show where nothing was written. The fill has to
 * come after the fixture is built and after any preparatory load, because the store is global.
 * Failing opens are told apart by when they fail: before reading, the current document stays;
 * during reading, an untitled one is left.
 */
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestMain.h"
#include "CaptureFixture.h"
#include "acquisition/SampleStore.h"
#include "framework/AfxIds.h"
#include "framework/AfxTypes.h"
#include "framework/FrameWnd.h"
#include "platform/FileNames.h"

namespace {

// Layout segments have inclusive ends, so this is the end of a segment that reaches the last
// position.
constexpr int LAST = SAMPLE_CAPACITY - 1;

// A descriptor of the test's own, closed when the test ends however it ends.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

class TestCaptureLoad : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The layouts describe a 400-byte header that lands in positions 0 to 399, followed by samples
    // that are stored from position 0 again. For 500 bytes, the 100 samples at offsets 400 to 499
    // replace positions 0 to 99, and positions 100 to 399 still hold header bytes.
    void loadRule_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<StoreLayout>("layout");

        QTest::newRow("empty") << qint64(0) << StoreLayout{{0, LAST, -1}};
        QTest::newRow("300: header only") << qint64(300) << StoreLayout{{0, 299, 0}, {300, LAST, -1}};
        // Samples overwrite the header bytes only as far as they reach.
        QTest::newRow("500: samples over part of the header")
            << qint64(500) << StoreLayout{{0, 99, 400}, {100, 399, 100}, {400, LAST, -1}};
        QTest::newRow("1000") << qint64(1000) << StoreLayout{{0, 599, 400}, {600, LAST, -1}};
        QTest::newRow("100400: full store") << qint64(100400) << StoreLayout{{0, LAST, 400}};
        QTest::newRow("200000: tail unused") << qint64(200000) << StoreLayout{{0, LAST, 400}};
        QTest::newRow("500 MB, sparse") << (qint64(500) << 20) << StoreLayout{{0, LAST, 400}};
    }

    // Every load also keeps the ring as it is: received bytes go on from the write position.
    void loadRule()
    {
        QFETCH(qint64, size);
        QFETCH(StoreLayout, layout);
        const QString path = FilePath(QStringLiteral("capture %1.bin wav").arg(size));
        QVERIFY(WriteCaptureFile(path, size));
        CaptureFixture f;
        FillStore(STORE_MARKER);
        // Values in the middle of the ring, so a load that reset or advanced either one would
        // show.
        g_ringLength = 700;
        g_writeIndex = 120;
        const int updates = TestView::s_initialUpdates;

        QCOMPARE(f.Open(path), f.Doc());

        // Has to come before AppendSamples, which changes position 120.
        const QString mismatch = StoreMismatch(layout);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(g_ringLength, 700);
        QCOMPARE(g_writeIndex, 120);
        const unsigned char received = 0x5A;
        AppendSamples(&received, 1);
        // The check cannot pass by accident: before the append, position 120 holds 0x5A (90) in
        // none of the rows. It holds 520 % 233 = 54 when samples reach it, 120 when it keeps a
        // header byte, and the marker for the empty file.
        QCOMPARE(g_samples[120], received);

        QCOMPARE(f.Doc()->GetPathName(), path);
        QCOMPARE(f.Doc()->GetTitle(), QFileInfo(path).fileName());
        QVERIFY(!f.Doc()->IsModified());
        QCOMPARE(f.m_app.RecentFiles().value(0), path);
        // Compared with a count taken before the open, because creating the fixture's first
        // document can already have raised it.
        QCOMPARE(TestView::s_initialUpdates, updates + 1);
        QVERIFY(f.m_app.m_boxes.isEmpty());
    }

    // However long the file, the load takes what the store can hold and stops.
    void hugeFileReadsOnlyWhatFits()
    {
        const QString path = FilePath(QStringLiteral("huge.bin wav"));
        QVERIFY(WriteCaptureFile(path, qint64(500) << 20));
        CaptureFixture f;
        // Set after the fixture, whose constructor turns the tap off, and before Open, since
        // GetFile looks at it when the file is opened.
        TestDoc::s_tap = true;

        QVERIFY(f.Open(path));

        // Room for one read-ahead block, in case the archive buffers.
        QVERIFY2(TestDoc::s_bytesRead <= CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY + 64 * 1024,
                 qPrintable(QString::number(TestDoc::s_bytesRead)));
        // The read limit alone would also accept a load that stopped too early, so the full store
        // is checked as well.
        const QString mismatch = StoreMismatch({{0, LAST, 400}});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void reopen_data()
    {
        QTest::addColumn<QString>("spelling");  // how the current document's path is named again

        QTest::newRow("same path") << QStringLiteral("%1/Capture.bin wav");
        QTest::newRow("quoted") << QStringLiteral("\"%1/Capture.bin wav\"");
        // Resolves to the same file only while the current directory is the test folder.
        QTest::newRow("relative") << QStringLiteral("Capture.bin wav");
    }

    // The current document is not read again until New has made the document untitled.
    void reopen()
    {
        QFETCH(QString, spelling);
        const QString path = FilePath(QStringLiteral("Capture.bin wav"));
        QVERIFY(WriteCaptureFile(path, 1000));
        CaptureFixture f;
        QVERIFY(f.Open(path));
        FillStore(STORE_MARKER);  // as if received bytes had overwritten the samples
        const int updates = TestView::s_initialUpdates;
        const QString oldCurrent = QDir::currentPath();
        // Needed for the relative row. The old directory is put back right after the open, before
        // any check that could leave the function early.
        QVERIFY(QDir::setCurrent(m_dir.path()));

        CDocument* reopened = f.Open(QString(spelling).replace(QStringLiteral("%1"), m_dir.path()));
        QDir::setCurrent(oldCurrent);

        QCOMPARE(reopened, f.Doc());
        QVERIFY(f.m_app.m_boxes.isEmpty());
        // An untouched marker everywhere proves that the second open read nothing.
        QVERIFY(StoreMismatch({{0, LAST, -1}}).isEmpty());
        QCOMPARE(f.Doc()->GetPathName(), path);
        QCOMPARE(TestView::s_initialUpdates, updates);

        QVERIFY(f.Command(ID_FILE_NEW));
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("Untitled"));
        QVERIFY(f.Doc()->GetPathName().isEmpty());
        QVERIFY2(StoreMismatch({{0, LAST, -1}}).isEmpty(), "New cleared the samples");
        // New counts as one initial update; the repeated open before it added none.
        QCOMPARE(TestView::s_initialUpdates, updates + 1);

        // With the document untitled, the same path is loaded for real: 1000 bytes give 600
        // samples, and the marker remains from position 600 on.
        QVERIFY(f.Open(path));
        const QString mismatch = StoreMismatch({{0, 599, 400}, {600, LAST, -1}});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Names differing only in letter case are two files, as the file system has them.
    void otherLetterCaseIsAnotherFile()
    {
        const QString upper = FilePath(QStringLiteral("Case.bin"));
        const QString lower = FilePath(QStringLiteral("case.bin"));
        // Different lengths give different layouts, so the store tells which of the two files was
        // read.
        QVERIFY(WriteCaptureFile(upper, 300));
        QVERIFY(WriteCaptureFile(lower, 500));
        CaptureFixture f;
        QVERIFY(f.Open(upper));
        // Had the second name been taken for the document already open, the marker would stay in
        // place and the layout check below would fail.
        FillStore(STORE_MARKER);

        QCOMPARE(f.Open(lower), f.Doc());

        const QString mismatch = StoreMismatch({{0, 99, 400}, {100, 399, 100}, {400, LAST, -1}});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("case.bin"));
        // Both names are kept as separate entries, the latest first.
        QCOMPARE(f.m_app.RecentFiles(), (QStringList{lower, upper}));
    }

    // Files that report no size but hold data (as under /proc) are read to their end.
    void fileReportingNoSizeIsReadToItsEnd()
    {
        const QString path = QStringLiteral("/proc/self/cmdline");
        // The case depends on a file whose reported size is 0 although it has content; elsewhere
        // there is nothing to test.
        if (!QFileInfo::exists(path) || QFileInfo(path).size() != 0)
            QSKIP("no /proc here");
        QFile expected(path);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QByteArray content = expected.readAll();
        // Content shorter than the header stays where it was read, from position 0 on, so it can
        // be compared directly with the start of the store.
        QVERIFY(content.size() > 0 && content.size() < CAPTURE_HEADER_SIZE);
        CaptureFixture f;
        FillStore(STORE_MARKER);

        QVERIFY(f.Open(path));

        QVERIFY(f.m_app.m_boxes.isEmpty());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_samples), content.size()), content);
        // The position right after the content must still be the marker, which shows that the load
        // stopped at the real end.
        QCOMPARE(g_samples[content.size()], STORE_MARKER);
    }

    // A name that is not UTF-8 opens, and the document keeps its bytes.
    void nonUtf8Name()
    {
        // A lone 0xE9 byte followed by a dot is not valid UTF-8.
        const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xe9.bin";
        const QString path = platform::decodeFileName(name);
        // Created through the system call with the raw bytes, so that no conversion by Qt can
        // alter the name.
        Fd out{::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
        QVERIFY(out.fd >= 0);
        const auto removeFile = qScopeGuard([&] { ::unlink(name.constData()); });
        QByteArray content(1000, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(FileByte(i));
        QCOMPARE(::write(out.fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        CaptureFixture f;
        FillStore(STORE_MARKER);

        QCOMPARE(f.Open(path), f.Doc());

        QVERIFY(f.m_app.m_boxes.isEmpty());
        QVERIFY(StoreMismatch({{0, 599, 400}, {600, LAST, -1}}).isEmpty());
        // Encoding the path must give back the exact bytes, while the title shows the replacement
        // character in place of the bad byte.
        QCOMPARE(platform::encodeFileName(f.Doc()->GetPathName()), name);
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("caf\uFFFD.bin"));
        QCOMPARE(platform::encodeFileName(f.m_app.RecentFiles().value(0)), name);
    }

    // The kind selects the setup branch in badInput(). "missing" matches none of them, so its path
    // simply does not exist, and a kind starting with a slash is itself the path to open.
    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        const QString notFound = QStringLiteral("%1 was not found.");
        const QString denied = QStringLiteral("Access to %1 was denied.");
        const QString unknown = QStringLiteral("An unknown error occurred while accessing %1.");
        const QString sharing = QStringLiteral("A sharing violation occurred while accessing %1.");
        QTest::newRow("missing") << "missing" << notFound;
        QTest::newRow("dangling symlink") << "dangling symlink" << notFound;
        QTest::newRow("no read permission") << "no read permission" << denied;
        QTest::newRow("directory") << "directory" << denied;
        QTest::newRow("FIFO without writer") << "fifo" << unknown;
        QTest::newRow("/dev/null") << "/dev/null" << unknown;
        QTest::newRow("/dev/zero") << "/dev/zero" << unknown;
        QTest::newRow("write lock, open file description") << "ofd lock" << sharing;
        QTest::newRow("write lock, process") << "posix lock" << sharing;
    }

    // A file that cannot be opened changes nothing but shows the reason.
    void badInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("bad.bin wav"));
        // Declared at function level so that a lock taken below is still held when the open is
        // tried.
        Fd holder;
        if (kind == "dangling symlink") {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        } else if (kind == "no read permission") {
            QVERIFY(WriteCaptureFile(path, 1000));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // Really opening the file is the reliable test, because root can read it in spite of
            // its mode.
            Fd probe{::open(QFile::encodeName(path).constData(), O_RDONLY)};
            if (probe.fd >= 0)
                QSKIP("file permissions do not stop this user from reading (running as root?)");
        } else if (kind == "directory") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "fifo") {
            // A blocking open for reading would wait here for a writer; the load is expected to
            // return with an error instead.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind.startsWith('/')) {
            path = kind;
            if (!QFileInfo::exists(path))
                QSKIP("no such device node here");
        } else if (kind.endsWith("lock")) {
            // The file is written and closed before it is locked, because a process lock is
            // dropped as soon as the process closes any descriptor of that file.
            QVERIFY(WriteCaptureFile(path, 1000));
            holder.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(holder.fd >= 0);
            // The zeroed fields matter: start 0 with length 0 locks the whole file, and an open
            // file description lock requires l_pid to be 0.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // Both locks are held by the test process itself. A traditional process lock does not
            // conflict with another one of the same process, but it does conflict with an open
            // file description lock.
            QCOMPARE(::fcntl(holder.fd, kind == "ofd lock" ? F_OFD_SETLK : F_SETLK, &lock), 0);
        }

        const QString loaded = FilePath(QStringLiteral("loaded.bin wav"));
        QVERIFY(WriteCaptureFile(loaded, 1000));
        CaptureFixture f;
        // A document that is already loaded gives the failed open something to damage: its path,
        // title, recent list entry and samples are compared afterwards.
        QVERIFY(f.Open(loaded));
        FillStore(STORE_MARKER);
        const QStringList recent = f.m_app.RecentFiles();
        const int updates = TestView::s_initialUpdates;

        QCOMPARE(f.Open(path), nullptr);

        QCOMPARE(f.m_app.m_boxes.size(), 1);
        QCOMPARE(f.m_app.m_boxes[0].text, message.arg(path));
        QCOMPARE(f.m_app.m_boxes[0].caption, QStringLiteral("kivrel"));
        QCOMPARE(f.m_app.m_boxes[0].type & MB_ICON_MASK, MB_ICONEXCLAMATION);
        QVERIFY(StoreMismatch({{0, LAST, -1}}).isEmpty());
        QCOMPARE(f.Doc()->GetPathName(), loaded);
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("loaded.bin wav"));
        QVERIFY(!f.Doc()->IsModified());
        QCOMPARE(f.m_app.RecentFiles(), recent);
        QCOMPARE(TestView::s_initialUpdates, updates);
    }

    // The limit counts bytes from the start of the file. At 250 the header is cut short and
    // positions 0 to 249 are filled; at 1000 the header's 400 bytes are followed by 600 samples,
    // which cover the header bytes completely.
    void readFailure_data()
    {
        QTest::addColumn<qint64>("failAfter");
        QTest::addColumn<StoreLayout>("layout");

        QTest::newRow("in the header") << qint64(250) << StoreLayout{{0, 249, 0}, {250, LAST, -1}};
        QTest::newRow("in the samples") << qint64(1000) << StoreLayout{{0, 599, 400}, {600, LAST, -1}};
    }

    // A load that breaks off keeps what it read and leaves an untitled document.
    void readFailure()
    {
        QFETCH(qint64, failAfter);
        QFETCH(StoreLayout, layout);
        const QString first = FilePath(QStringLiteral("first.bin wav"));
        const QString path = FilePath(QStringLiteral("breaks.bin wav"));
        QVERIFY(WriteCaptureFile(first, 300));
        QVERIFY(WriteCaptureFile(path, 100400));
        CaptureFixture f;
        // Opened with the tap still off, so these bytes do not count towards the limit.
        QVERIFY(f.Open(first));
        FillStore(STORE_MARKER);
        const int updates = TestView::s_initialUpdates;
        TestDoc::s_tap = true;
        TestDoc::s_failAfter = failAfter;

        QCOMPARE(f.Open(path), nullptr);

        const QString mismatch = StoreMismatch(layout);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(f.m_app.m_boxes.size(), 1);
        QCOMPARE(f.m_app.m_boxes[0].text, QStringLiteral("An unknown error occurred while accessing %1.").arg(path));
        QCOMPARE(f.m_app.m_boxes[0].caption, QStringLiteral("kivrel"));
        QCOMPARE(f.m_app.m_boxes[0].type & MB_ICON_MASK, MB_ICONEXCLAMATION);
        // Unlike a file that cannot be opened at all, one that breaks while being read costs the
        // previous document its name and path.
        QCOMPARE(f.Doc()->GetTitle(), QStringLiteral("Untitled"));
        QVERIFY(f.Doc()->GetPathName().isEmpty());
        QVERIFY(!f.Doc()->IsModified());
        QVERIFY(!f.m_app.RecentFiles().contains(path));
        QCOMPARE(TestView::s_initialUpdates, updates);
    }
};

KIVREL_TEST_MAIN(TestCaptureLoad)
#include "tst_capture_load.moc"
