// Recording and exporting the line's bytes: WAV headers against worked bytes, the header kept up
// to date as a recording grows, the split at the file limit, and the CSV lines.

#include <QtTest>

#include "acquisition/LineRecorder.h"
#include "acquisition/SampleExport.h"
#include "acquisition/WavFile.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    void frameRate_data()
    {
        QTest::addColumn<qint32>("baudRate");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("9600") << 9600 << 960u;
        QTest::newRow("115200") << 115200 << 11520u;
        QTest::newRow("75: whole frames") << 75 << 7u;
        QTest::newRow("5: at least one") << 5 << 1u;
    }

    void frameRate()
    {
        QFETCH(qint32, baudRate);
        QFETCH(quint32, expected);
        QCOMPARE(WavFrameRate(baudRate), expected);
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
    // and at the stop; nothing is rewritten while nothing new came.
    void recorderRefreshesTheHeader()
    {
        const QString file = path(QStringLiteral("line.wav"));
        const QByteArray samples = bytesUpTo(300);
        CLineRecorder recorder;
        QVERIFY(recorder.Start(file, 960, 10000));
        recorder.Record(data(samples), 100);
        recorder.Tick(10050, false);
        recorder.Tick(10850, false);
        QCOMPARE(headerLengths(readFile(file)).second, 0u);
        recorder.Tick(10900, false);
        QCOMPARE(headerLengths(readFile(file)).second, 100u);

        recorder.Record(data(samples) + 100, 100);
        recorder.Tick(10950, true);
        QCOMPARE(headerLengths(readFile(file)).second, 200u);

        recorder.Record(data(samples) + 200, 100);
        recorder.Tick(11000, false);
        QCOMPARE(headerLengths(readFile(file)).second, 200u);
        recorder.Stop();
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(readFile(file), WavHeader(960, 300) + samples);
        QCOMPARE(recorder.BytesRecorded(), quint64(300));
        QVERIFY(recorder.Failure().isEmpty());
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
        QVERIFY(!QFile::exists(path(QStringLiteral("split-3.wav"))));
        recorder.Record(data(samples) + 20, 10);
        QCOMPARE(recorder.CurrentFile(), path(QStringLiteral("split-3.wav")));
        recorder.Stop();
        QCOMPARE(recorder.BytesRecorded(), quint64(30));
        QCOMPARE(readFile(path(QStringLiteral("split.wav"))), WavHeader(960, 10) + samples.mid(0, 10));
        QCOMPARE(readFile(path(QStringLiteral("split-2.wav"))), WavHeader(960, 10) + samples.mid(10, 10));
        QCOMPARE(readFile(path(QStringLiteral("split-3.wav"))), WavHeader(960, 10) + samples.mid(20, 10));
        QVERIFY(!QFile::exists(path(QStringLiteral("split-4.wav"))));
    }

    // A recording that cannot be written says why, and records nothing more.
    void recordingThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a full disk") << QStringLiteral("/dev/full");
        QTest::newRow("no such folder") << QStringLiteral("no-such-folder/rec.wav");
    }

    void recordingThatCannotBeWritten()
    {
        QFETCH(QString, file);
        if (!file.startsWith(QLatin1Char('/')))
            file = path(file);
        CLineRecorder recorder;
        QVERIFY(!recorder.Start(file, 960, 0));
        QVERIFY(!recorder.IsRecording());
        QVERIFY2(recorder.Failure().startsWith(QStringLiteral("cannot write %1: ").arg(file)), qPrintable(recorder.Failure()));
        recorder.Record(data(bytesUpTo(3)), 3);
        recorder.Tick(5000, true);
        QCOMPARE(recorder.BytesRecorded(), quint64(0));
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/full")));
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
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(recorder.Failure(), QStringLiteral("cannot write %1: the file or its folder was removed").arg(file));
    }

    void csvLines()
    {
        const unsigned char samples[] = {0x00, 0xE0, 0xFF, 0x7F};
        // i / 960 at 9600 baud, i / 11520 at 115200 baud.
        QCOMPARE(SamplesAsCsv(samples, 4, 9600), QByteArray("sample,seconds,value\n"
                                                            "0,0.000000,0\n"
                                                            "1,0.001042,224\n"
                                                            "2,0.002083,255\n"
                                                            "3,0.003125,127\n"));
        QCOMPARE(SamplesAsCsv(samples, 2, 115200), QByteArray("sample,seconds,value\n0,0.000000,0\n1,0.000087,224\n"));
        QCOMPARE(SamplesAsCsv(samples, 0, 9600), QByteArray("sample,seconds,value\n"));
    }

    void exportByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("csv") << QStringLiteral("out.csv") << QByteArray("sample,seconds,value\n0,0.000000,16\n1,0.001042,32\n2,0.002083,48\n");
        QTest::newRow("wav, upper case, padded") << QStringLiteral("out.WAV") << WavHeader(960, 3) + QByteArray("\x10\x20\x30\x00", 4);
    }

    void exportByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        const unsigned char samples[] = {0x10, 0x20, 0x30};
        QString error;
        QVERIFY2(ExportSamples(path(name), samples, 3, 9600, &error), qPrintable(error));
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
        QVERIFY(!ExportSamples(dir.filePath(name), samples, 3, 9600, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLineRecording)
#include "tst_line_recording.moc"
