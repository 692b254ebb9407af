// Recording and exporting the line's bytes: a character's time at every rate and framing, WAV
// headers against worked bytes, the header kept up to date as a recording grows (on the writer's
// own thread), the split at the file limit and at a rate change, what cannot be written and why,
// and the CSV lines.

#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <iterator>

#include "FileContents.h"
#include "TestMain.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/RecordingThread.h"
#include "acquisition/SampleExport.h"
#include "acquisition/WavFile.h"
#include "platform/FileNames.h"

namespace {


QByteArray bytesUpTo(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i * 7 + 1));
    return bytes;
}

const unsigned char* data(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }

// The two lengths of a header: RIFF (bytes 4..7) and data (bytes 40..43), little-endian.
QPair<quint32, quint32> headerLengths(const QByteArray& file)
{
    return {qFromLittleEndian<quint32>(file.constData() + 4), qFromLittleEndian<quint32>(file.constData() + 40)};
}

quint32 dataLength(const QString& path)
{
    const QByteArray file = readFile(path);
    return file.size() >= WAV_HEADER_SIZE ? headerLengths(file).second : 0;
}

// A file by its exact bytes, for names that are not UTF-8.
QByteArray readRawName(const QByteArray& name)
{
    std::ifstream file(name.constData(), std::ios::binary);
    return file ? QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(file), {})) : QByteArray("(missing)");
}

// Puts /dev/full behind the descriptor that holds path open: every write to it from now on finds
// the disk full.
bool fillDiskUnder(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) != target)
            continue;
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        const bool swapped = full >= 0 && ::dup2(full, fd.toInt()) >= 0;
        ::close(full);
        return swapped;
    }
    return false;
}

// Files may grow to limit bytes while it lives; a write past it ends short, the next fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{limit, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit m_old{};
};

}  // namespace

class TestLineRecording : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void header_data()
    {
        QTest::addColumn<quint32>("framesPerSecond");
        QTest::addColumn<quint64>("dataBytes");
        QTest::addColumn<QByteArray>("expected");
        // RIFF, length 36 + data (+1 pad when odd), WAVE, "fmt " 16, PCM 1, mono 1, rate, rate
        // bytes a second, 1 byte a frame, 8 bits, "data", data length.
        const auto header = [](const char* riffLength, const char* rate, const char* dataLength) {
            return QByteArray::fromHex(QByteArray("52494646") + riffLength + "57415645" + "666d7420" + "10000000" + "0100" + "0100" + rate + rate +
                                       "0100" + "0800" + "64617461" + dataLength);
        };
        QTest::newRow("empty at 9600 baud") << 960u << quint64(0) << header("24000000", "c0030000", "00000000");
        QTest::newRow("one sample: padded to even") << 960u << quint64(1) << header("26000000", "c0030000", "01000000");
        QTest::newRow("one second at 9600 baud") << 960u << quint64(960) << header("e4030000", "c0030000", "c0030000");
        QTest::newRow("one second at 115200 baud") << 11520u << quint64(11520) << header("242d0000", "002d0000", "002d0000");
        // 4294967258 = 0xFFFFFFDA: the largest even count whose RIFF length, 0xFFFFFFFE, fits 32 bits.
        QTest::newRow("the file limit") << 960u << quint64(4294967258u) << header("feffffff", "c0030000", "daffffff");
        // 4 GiB - 1 samples would make the RIFF length overflow: no header counts past the limit,
        // the recording goes on in the next file before that.
        QTest::newRow("4 GiB - 1 samples") << 960u << quint64(4294967295u) << header("feffffff", "c0030000", "daffffff");
    }

    void header()
    {
        QFETCH(quint32, framesPerSecond);
        QFETCH(quint64, dataBytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(expected.size(), 44);
        QCOMPARE(WavHeader(framesPerSecond, dataBytes).toHex(), expected.toHex());
    }

    // One character's time, as the recording, the export and the readout take it.
    void lineTiming_data()
    {
        QTest::addColumn<qint32>("baudRate");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");  // platform::Parity
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<double>("charactersPerSecond");
        QTest::addColumn<quint32>("wavFrameRate");
        QTest::addColumn<qint64>("sample1Nanoseconds");
        QTest::addColumn<qint64>("sample300Milliseconds");
        const int none = int(platform::Parity::None);
        // 8N1 is 10 bits. 9600 / 10 = 960; sample 1 at 1/960 s = 0.001041666|67, sample 300 at 0.3125 s.
        QTest::newRow("9600 8N1") << 9600 << 8 << none << 1 << 960.0 << 960u << qint64(1041666) << qint64(312);
        // 11520 a second: 1/11520 = 0.000086805|56 s; 300/11520 = 0.02604 s.
        QTest::newRow("115200 8N1") << 115200 << 8 << none << 1 << 11520.0 << 11520u << qint64(86805) << qint64(26);
        // 7.5 a second: the WAV rounds the half up to 8; 1/7.5 = 0.133333333|3 s; 300/7.5 = 40 s.
        QTest::newRow("75 8N1") << 75 << 8 << none << 1 << 7.5 << 8u << qint64(133333333) << qint64(40000);
        // 13.4 a second: the WAV rounds to 13; 1/13.4 = 0.074626865|67 s; 300/13.4 = 22.388|06 s.
        QTest::newRow("134 8N1") << 134 << 8 << none << 1 << 13.4 << 13u << qint64(74626865) << qint64(22388);
        // 7E2 is 1 + 7 + 1 + 2 = 11 bits: 9600 / 11 = 872.72..., to 873 in the WAV; 11/9600 =
        // 0.001145833|33 s; 300 × 11 / 9600 = 0.34375 s.
        QTest::newRow("9600 7E2") << 9600 << 7 << int(platform::Parity::Even) << 2 << 9600.0 / 11 << 873u << qint64(1145833) << qint64(343);
        // 5N1 is 7 bits: 300 / 7 = 42.857..., to 43; 7/300 = 0.023333333|3 s; 300 × 7 / 300 = 7 s.
        QTest::newRow("300 5N1") << 300 << 5 << none << 1 << 300.0 / 7 << 43u << qint64(23333333) << qint64(7000);
        // 0.1 characters a second: the WAV takes at least one frame a second.
        QTest::newRow("1 baud") << 1 << 8 << none << 1 << 0.1 << 1u << qint64(10000000000) << qint64(3000000);
    }

    void lineTiming()
    {
        QFETCH(qint32, baudRate);
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(double, charactersPerSecond);
        QFETCH(quint32, wavFrameRate);
        QFETCH(qint64, sample1Nanoseconds);
        QFETCH(qint64, sample300Milliseconds);
        platform::SerialFraming framing;
        framing.dataBits = dataBits;
        framing.parity = platform::Parity(parity);
        framing.stopBits = stopBits;
        const CLineTiming timing(baudRate, framing);
        QCOMPARE(timing.CharactersPerSecond(), charactersPerSecond);
        QCOMPARE(timing.WavFrameRate(), wavFrameRate);
        QCOMPARE(timing.SampleTime(1, 1000000000), sample1Nanoseconds);
        QCOMPARE(timing.SampleTime(300, 1000), sample300Milliseconds);
    }

    // A rate the user set, kept to the millihertz: the same times in whole numbers.
    void setSampleRate_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::addColumn<double>("charactersPerSecond");
        QTest::addColumn<quint32>("wavFrameRate");
        QTest::addColumn<qint64>("sample1Nanoseconds");
        QTest::addColumn<qint64>("sample300Milliseconds");
        // 1/100 s; 300/100 = 3 s.
        QTest::newRow("100") << 100.0 << 100.0 << 100u << qint64(10000000) << qint64(3000);
        // 1000500 mHz: 1/1000.5 = 0.000999500|25 s; 300/1000.5 = 0.2998|5 s; the WAV rounds the half up.
        QTest::newRow("1000.5") << 1000.5 << 1000.5 << 1001u << qint64(999500) << qint64(299);
        // To the millihertz: 333333 mHz; 1/333.333 = 0.003000003|0 s; 300/333.333 = 0.9000009 s.
        QTest::newRow("333.3333 to 333.333") << 333.3333 << 333.333 << 333u << qint64(3000003) << qint64(900);
        // Half a sample a second: 2 s a sample, 600 s for 300; the WAV takes at least 1.
        QTest::newRow("0.5") << 0.5 << 0.5 << 1u << qint64(2000000000) << qint64(600000);
        // Below a millihertz: a millihertz, 1000 s a sample.
        QTest::newRow("below the least") << 0.0001 << 0.001 << 1u << qint64(1000000000000) << qint64(300000000);
        // Beyond the most: 4 million, 250 ns a sample; 300 in 75 µs.
        QTest::newRow("beyond the most") << 1e9 << 4e6 << 4000000u << qint64(250) << qint64(0);
    }

    void setSampleRate()
    {
        QFETCH(double, samplesPerSecond);
        QFETCH(double, charactersPerSecond);
        QFETCH(quint32, wavFrameRate);
        QFETCH(qint64, sample1Nanoseconds);
        QFETCH(qint64, sample300Milliseconds);
        const CLineTiming timing = CLineTiming::FromSamplesPerSecond(samplesPerSecond);
        QCOMPARE(timing.CharactersPerSecond(), charactersPerSecond);
        QCOMPARE(timing.WavFrameRate(), wavFrameRate);
        QCOMPARE(timing.SampleTime(1, 1000000000), sample1Nanoseconds);
        QCOMPARE(timing.SampleTime(300, 1000), sample300Milliseconds);
    }

    // COM1's timing takes the rate set for it, and the line's again once it is cleared.
    void com1TimingFollowsTheSetRate()
    {
        const QString com1 = QStringLiteral("COM1");
        SetPortBaudRate(com1, 115200);
        SetPortSampleRate(com1, 50);
        const qint64 set = Com1Timing().SampleTime(1, 1000000);
        SetPortSampleRate(com1, 0);
        const qint64 fromLine = Com1Timing().SampleTime(1, 1000000);
        SetPortBaudRate(com1, 0);
        QCOMPARE(set, 20000);      // 1/50 s
        QCOMPARE(fromLine, 86);    // 1/11520 s = 86.8 µs
    }

    // Nanoseconds of a late sample at a slow rate: index × bits × 10^9 would pass 2^63.
    void lateSampleTime()
    {
        // 2^31 - 1 samples at 75 baud 8N1: 21474836470 / 75 = 286331152 s and 70/75 of one.
        QCOMPARE(CLineTiming(75).SampleTime(2147483647, 1000000000), qint64(286331152933333333));
        // And at the most samples a second set: 2147483647 / 4000000 = 536.87091175 s, in
        // millihertz 3483647000 left over, whose × 10^9 still fits.
        QCOMPARE(CLineTiming::FromSamplesPerSecond(CLineTiming::MAX_SAMPLE_RATE).SampleTime(2147483647, 1000000000), qint64(536870911750));
    }

    // The file on disk says what the writer had when its header was last brought up to date: an
    // odd count carries a pad byte, which the next samples overwrite.
    void headerFollowsTheSamples()
    {
        const QString file = path(QStringLiteral("grow.wav"));
        const QByteArray samples = bytesUpTo(8);
        CWavWriter writer;
        QVERIFY(writer.Open(file, 960));
        QCOMPARE(readFile(file), WavHeader(960, 0));

        QVERIFY(writer.Append(data(samples), 5));
        QVERIFY(writer.HeaderBehind());
        QCOMPARE(headerLengths(readFile(file)), qMakePair(quint32(36), quint32(0)));
        QVERIFY(writer.UpdateHeader());
        QVERIFY(!writer.HeaderBehind());
        QCOMPARE(readFile(file), WavHeader(960, 5) + samples.left(5) + QByteArray(1, '\0'));

        QVERIFY(writer.Append(data(samples) + 5, 3));
        QVERIFY(writer.Close());
        QCOMPARE(readFile(file), WavHeader(960, 8) + samples);
    }

    // A refresh at the first tick 0.9 s after the last one, at once when the line went quiet,
    // and at the stop; nothing is rewritten while nothing new came. Each header written (the stop's
    // included) wakes the recording's owner once.
    void recorderRefreshesTheHeader()
    {
        const QString file = path(QStringLiteral("line.wav"));
        const QByteArray samples = bytesUpTo(300);
        CLineRecorder recorder;
        int wakes = 0;
        recorder.WakeOnSaved([&wakes] { ++wakes; });
        QVERIFY(recorder.Start(file, 960, 10000));
        recorder.Record(data(samples), 100);
        recorder.Tick(10050, false);
        recorder.Tick(10850, false);
        recorder.Tick(10900, false);
        QTRY_COMPARE(dataLength(file), 100u);
        QTRY_COMPARE(recorder.BytesSaved(), quint64(100));

        recorder.Record(data(samples) + 100, 100);
        recorder.Tick(10950, true);
        QTRY_COMPARE(dataLength(file), 200u);
        recorder.Tick(10960, true);

        recorder.Record(data(samples) + 200, 100);
        recorder.Tick(11000, false);
        QCOMPARE(recorder.BytesRecorded(), quint64(300));
        recorder.Stop();
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(readFile(file), WavHeader(960, 300) + samples);
        QVERIFY(recorder.Failure().isEmpty());
        // Every wake was asked for before the stop returned.
        QCoreApplication::processEvents();
        QCOMPARE(wakes, 3);
    }

    // Samples wait for the next header, but not without bound: once 64 KiB wait they go to the
    // file before it, which still counts only what was saved.
    void fastLineWritesBeforeTheHeader()
    {
        const QString file = path(QStringLiteral("fast.wav"));
        const QByteArray samples = bytesUpTo(int(CRecordingThread::WRITE_AT_BYTES));
        CLineRecorder recorder;
        QVERIFY(recorder.Start(file, 115200, 0));
        recorder.Record(data(samples), 1000);
        recorder.Record(data(samples) + 1000, int(samples.size()) - 1000);
        QTRY_COMPARE(QFileInfo(file).size(), qint64(WAV_HEADER_SIZE) + samples.size());
        QCOMPARE(dataLength(file), 0u);
        recorder.Stop();
        QCOMPARE(readFile(file), WavHeader(115200, samples.size()) + samples);
    }

    // Many small reads with refreshes between them, odd counts (a pad byte each time) included:
    // the file read back after the stop is exactly what came.
    void recordingReadBackExact()
    {
        const QString file = path(QStringLiteral("exact.wav"));
        QByteArray samples;
        for (int i = 0; i < 200 * 997; ++i)
            samples.append(char((i * 31 + i / 256) & 0xFF));
        CLineRecorder recorder;
        QVERIFY(recorder.Start(file, 11520, 0));
        for (int i = 0; i < 200; ++i) {
            recorder.Record(data(samples) + i * 997, 997);
            recorder.Tick((i + 1) * 50, i % 7 == 0);
        }
        recorder.Stop();
        QVERIFY2(readFile(file) == WavHeader(11520, samples.size()) + samples, "the file is not what was recorded");
    }

    // Past the limit the bytes go on in FILE-2, FILE-3, ... each a whole file; a file is begun
    // only when a byte comes for it.
    void recorderSplitsAtTheLimit()
    {
        const QByteArray samples = bytesUpTo(30);
        CLineRecorder recorder(10);
        QVERIFY(recorder.Start(path(QStringLiteral("split.wav")), 960, 0));
        for (int at = 0; at < 20; at += 5)
            recorder.Record(data(samples) + at, 5);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("split-2.wav")));
        recorder.Record(data(samples) + 20, 10);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("split-3.wav")));
        recorder.Stop();
        QCOMPARE(recorder.BytesRecorded(), quint64(30));
        QCOMPARE(readFile(path(QStringLiteral("split.wav"))), WavHeader(960, 10) + samples.mid(0, 10));
        QCOMPARE(readFile(path(QStringLiteral("split-2.wav"))), WavHeader(960, 10) + samples.mid(10, 10));
        QCOMPARE(readFile(path(QStringLiteral("split-3.wav"))), WavHeader(960, 10) + samples.mid(20, 10));
        QVERIFY(!QFile::exists(path(QStringLiteral("split-4.wav"))));
    }

    // At another frame rate the recording goes on at once in the next numbered file, whose header
    // has the new rate; the same frame rate (another framing of as many bits) changes nothing.
    void rateChangeGoesOnInTheNextFile()
    {
        const QByteArray samples = bytesUpTo(12);
        CLineRecorder recorder(100);
        QVERIFY(recorder.Start(path(QStringLiteral("rate.wav")), 960, 0));
        recorder.Record(data(samples), 5);
        recorder.ContinueAt(960, 100);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("rate.wav")));
        QVERIFY(!recorder.RateChanged());
        recorder.ContinueAt(11520, 200);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("rate-2.wav")));
        QCOMPARE(recorder.FramesPerSecond(), 11520u);
        QVERIFY(recorder.RateChanged());
        recorder.Record(data(samples) + 5, 4);
        recorder.ContinueAt(960, 300);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("rate-3.wav")));
        QVERIFY(!recorder.RateChanged());
        recorder.Record(data(samples) + 9, 3);
        recorder.Stop();
        QCOMPARE(recorder.BytesRecorded(), quint64(12));
        QCOMPARE(readFile(path(QStringLiteral("rate.wav"))), WavHeader(960, 5) + samples.mid(0, 5) + QByteArray(1, '\0'));
        QCOMPARE(readFile(path(QStringLiteral("rate-2.wav"))), WavHeader(11520, 4) + samples.mid(5, 4));
        QCOMPARE(readFile(path(QStringLiteral("rate-3.wav"))), WavHeader(960, 3) + samples.mid(9, 3) + QByteArray(1, '\0'));
        // Not recording: nothing to go on with.
        recorder.ContinueAt(11520, 400);
        QVERIFY(!QFile::exists(path(QStringLiteral("rate-4.wav"))));
    }

    // What is not a regular file is refused at once (a FIFO nobody reads would hold the open for
    // good), and so is a file where none can be made; nothing is recorded, nothing removed.
    void recordingThatCannotStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a FIFO nobody reads") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
        QTest::newRow("a device") << QStringLiteral("/dev/full") << QStringLiteral("it is not a regular file");
        QTest::newRow("a folder") << QStringLiteral(".") << QStringLiteral("Is a directory");
        QTest::newRow("no such folder") << QStringLiteral("no-such-folder/rec.wav") << QStringLiteral("No such file or directory");
    }

    void recordingThatCannotStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QTemporaryDir dir;
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
        if (!file.startsWith(QLatin1Char('/')))
            file = QDir::cleanPath(dir.filePath(file));
        CLineRecorder recorder;
        QVERIFY(!recorder.Start(file, 960, 0));
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(recorder.Failure(), QStringLiteral("cannot write %1: %2").arg(file, reason));
        recorder.Record(data(bytesUpTo(3)), 3);
        recorder.Tick(5000, true);
        QCOMPARE(recorder.BytesRecorded(), quint64(0));
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/full")));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("fifo"))).exists());
    }

    // A write that fails ends the recording in the system's own words, even when the disk fills in
    // the middle of a write; the header keeps counting what the file holds.
    void writeFailureSaysWhy_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << true << QStringLiteral("No space left on device");
        // 1 MiB allowed: a write of 1 MiB + 100 samples after the header ends short, and the next
        // write for its rest says why.
        QTest::newRow("past the file size limit") << false << QStringLiteral("File too large");
    }

    void writeFailureSaysWhy()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("full.wav"));
        const QByteArray samples = bytesUpTo(1024 * 1024 + 100);
        CLineRecorder recorder;
        QVERIFY(recorder.Start(file, 960, 0));
        recorder.Record(data(samples), 10);
        recorder.Tick(0, true);
        QTRY_COMPARE(recorder.BytesSaved(), quint64(10));
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            QVERIFY(fillDiskUnder(file));
        else
            limit.emplace(1024 * 1024);
        recorder.Record(data(samples) + 10, samples.size() - 10);
        recorder.Tick(50, true);
        QTRY_VERIFY(!recorder.IsRecording());
        limit.reset();
        QCOMPARE(recorder.Failure(), QStringLiteral("cannot write %1: %2").arg(file, reason));
        QCOMPARE(dataLength(file), 10u);
    }

    // A name that is not UTF-8 is the file's name byte for byte: a recording, its numbered files,
    // an export.
    void nameThatIsNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(m_dir.path());
        const QString name = platform::decodeFileName(folder + "/rec-\xff\xe9.wav");
        const QByteArray samples = bytesUpTo(4);
        CLineRecorder recorder;
        QVERIFY2(recorder.Start(name, 960, 0), qPrintable(recorder.Failure()));
        recorder.Record(data(samples), 2);
        recorder.ContinueAt(11520, 0);
        recorder.Record(data(samples) + 2, 2);
        recorder.Stop();
        QVERIFY2(recorder.Failure().isEmpty(), qPrintable(recorder.Failure()));
        QString error;
        const bool exported = ExportSamples(platform::decodeFileName(folder + "/out-\xff.csv"), data(samples), 2, CLineTiming(9600), &error);
        const QByteArray first = readRawName(folder + "/rec-\xff\xe9.wav");
        const QByteArray second = readRawName(folder + "/rec-\xff\xe9-2.wav");
        const QByteArray csv = readRawName(folder + "/out-\xff.csv");
        // Qt could not remove them with the folder.
        for (const char* name : {"/rec-\xff\xe9.wav", "/rec-\xff\xe9-2.wav", "/out-\xff.csv"})
            ::unlink(folder + name);
        QCOMPARE(first, WavHeader(960, 2) + samples.left(2));
        QCOMPARE(second, WavHeader(11520, 2) + samples.mid(2));
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(csv, QByteArray("sample,seconds,value\n0,0.000000000,1\n1,0.001041666,8\n"));
    }

    // Removed from under the recording, the file would take bytes nobody can reach: it stops and says so.
    void recordingWhoseFolderWasRemoved()
    {
        const QString folder = path(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/rec.wav");
        CLineRecorder recorder;
        QVERIFY(recorder.Start(file, 960, 0));
        recorder.Record(data(bytesUpTo(10)), 10);
        QVERIFY(QDir(folder).removeRecursively());
        recorder.Tick(50, true);
        QTRY_VERIFY(!recorder.IsRecording());
        QCOMPARE(recorder.Failure(), QStringLiteral("cannot write %1: the file or its folder was removed").arg(file));
    }

    void csvLines()
    {
        const unsigned char samples[] = {0x00, 0xE0, 0xFF, 0x7F};
        // i / 960 s at 9600 baud, cut to nanoseconds: 0.001041666|67, 0.002083333|33, 0.003125.
        QCOMPARE(SamplesAsCsv(samples, 4, CLineTiming(9600)), QByteArray("sample,seconds,value\n"
                                                                        "0,0.000000000,0\n"
                                                                        "1,0.001041666,224\n"
                                                                        "2,0.002083333,255\n"
                                                                        "3,0.003125000,127\n"));
        // i / 11520 s at 115200 baud: 0.000086805|56.
        QCOMPARE(SamplesAsCsv(samples, 2, CLineTiming(115200)), QByteArray("sample,seconds,value\n0,0.000000000,0\n1,0.000086805,224\n"));
        // i / 7.5 s at 75 baud: 0.133333333|3, 0.266666666|7, 0.4.
        QCOMPARE(SamplesAsCsv(samples, 4, CLineTiming(75)), QByteArray("sample,seconds,value\n"
                                                                      "0,0.000000000,0\n"
                                                                      "1,0.133333333,224\n"
                                                                      "2,0.266666666,255\n"
                                                                      "3,0.400000000,127\n"));
        QCOMPARE(SamplesAsCsv(samples, 0, CLineTiming(9600)), QByteArray("sample,seconds,value\n"));
    }

    void exportByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("csv") << QStringLiteral("out.csv") << QByteArray("sample,seconds,value\n0,0.000000000,16\n1,0.001041666,32\n2,0.002083333,48\n");
        QTest::newRow("wav, upper case, padded") << QStringLiteral("out.WAV") << WavHeader(960, 3) + QByteArray("\x10\x20\x30\x00", 4);
    }

    void exportByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        const unsigned char samples[] = {0x10, 0x20, 0x30};
        QString error;
        QVERIFY2(ExportSamples(path(name), samples, 3, CLineTiming(9600), &error), qPrintable(error));
        QCOMPARE(readFile(path(name)), expected);
    }

    void exportRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown extension") << QStringLiteral("out.txt") << QStringLiteral("name it .csv or .wav");
        QTest::newRow("no such folder") << QStringLiteral("gone/out.csv") << QStringLiteral("cannot write");
    }

    void exportRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const unsigned char samples[] = {1, 2, 3};
        const QTemporaryDir dir;
        QString error;
        QVERIFY(!ExportSamples(dir.filePath(name), samples, 3, CLineTiming(9600), &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

KIVREL_TEST_GUILESS_MAIN(TestLineRecording)
#include "tst_line_recording.moc"
