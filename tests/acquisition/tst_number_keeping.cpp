// Numbers carried out: the CSV and float-WAV export of a two-channel history with labels, read
// back exact; recordings of both kinds as rows come, channels appear and the format changes; and
// what a recording killed mid-way leaves.

#include <QtTest>

#include <signal.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "ChildProcess.h"
#include "FileContents.h"
#include "NumberGap.h"
#include "TestMain.h"
#include "acquisition/ChannelHistory.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/NumberExport.h"
#include "acquisition/PortNames.h"

namespace {



quint32 u32At(const QByteArray& file, int offset) { return qFromLittleEndian<quint32>(file.constData() + offset); }
quint16 u16At(const QByteArray& file, int offset) { return qFromLittleEndian<quint16>(file.constData() + offset); }

// The floats of a WAV's data, which begins at byte 58.
QList<float> floatsOf(const QByteArray& wav)
{
    QList<float> values;
    for (qsizetype at = 58; at + 4 <= wav.size(); at += 4)
        values << qFromLittleEndian<float>(wav.constData() + at);
    return values;
}

// The program's history of numbers, emptied.
ChannelHistory& freshNumbers()
{
    ReceivedNumbers().Clear();
    return ReceivedNumbers();
}

// Two channels labelled "volts" and a,"b" (a comma and quotes), four rows over the traps: a
// fraction no float or short decimal holds, a value beyond a float, gaps, the shortest text of a
// double just above 1, a small exponent.
const ChannelHistory& twoChannels()
{
    ChannelHistory& numbers = freshNumbers();
    numbers.SetLabel(0, QStringLiteral("volts"));
    numbers.SetLabel(1, QStringLiteral("a,\"b\""));
    const double rows[4][2] = {{0.1, -2.5}, {1e300, NaN}, {NaN, 3}, {1.0000000000000002, 1e-7}};
    for (const auto& row : rows)
        numbers.AppendRow(row, 2);
    return numbers;
}

void appendRow(ChannelHistory& numbers, std::initializer_list<double> values) { numbers.AppendRow(values.begin(), int(values.size())); }

// Bit for bit, so that 0.1 read back as 0.1000000001 fails.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

class TestNumberKeeping : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Labels quoted as RFC 4180 has it, values as received (no rounding), a gap as an empty
    // field, times at 960 samples a second with nine decimals.
    void csvExport()
    {
        const ChannelHistory& numbers = twoChannels();
        QString error;
        QVERIFY2(ExportNumbers(path(QStringLiteral("numbers.csv")), numbers, 0, 4, CLineTiming(9600), &error), qPrintable(error));
        const QByteArray csv = readFile(path(QStringLiteral("numbers.csv")));
        QCOMPARE(csv, QByteArray("sample,seconds,volts,\"a,\"\"b\"\"\"\n"
                                 "0,0.000000000,0.1,-2.5\n"
                                 "1,0.001041666,1e+300,\n"
                                 "2,0.002083333,,3\n"
                                 "3,0.003125000,1.0000000000000002,1e-07\n"));
        // Read back, each field is the very double that was received.
        const QList<QByteArray> lines = csv.trimmed().split('\n').mid(1);
        for (int row = 0; row < 4; ++row) {
            const QList<QByteArray> fields = lines[row].split(',');
            for (int c = 0; c < 2; ++c) {
                const double sent = numbers.Value(c, row);
                if (std::isnan(sent))
                    QVERIFY(fields[2 + c].isEmpty());
                else
                    QVERIFY2(sameBits(fields[2 + c].toDouble(), sent), fields[2 + c].constData());
            }
        }
        // Rows from the middle are numbered, and timed, from the first exported.
        QCOMPARE(NumbersAsCsv(numbers, 2, 3, CLineTiming(9600)), QByteArray("sample,seconds,volts,\"a,\"\"b\"\"\"\n0,0.000000000,,3\n"));
    }

    // 32-bit IEEE float (format 3) with the cbSize field and the fact chunk every format but PCM
    // has; a gap repeats the channel's last value, beyond a float is the largest float.
    void wavExport()
    {
        QString error;
        QVERIFY2(ExportNumbers(path(QStringLiteral("numbers.WAV")), twoChannels(), 0, 4, CLineTiming(9600), &error), qPrintable(error));
        const QByteArray wav = readFile(path(QStringLiteral("numbers.WAV")));
        QCOMPARE(wav.size(), 58 + 4 * 2 * 4);
        QCOMPARE(wav.mid(0, 4), QByteArray("RIFF"));
        QCOMPARE(u32At(wav, 4), 82u);  // 50 + 32 data bytes
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u32At(wav, 16), 18u);
        QCOMPARE(u16At(wav, 20), quint16(3));     // IEEE float
        QCOMPARE(u16At(wav, 22), quint16(2));     // channels
        QCOMPARE(u32At(wav, 24), 960u);           // frames a second
        QCOMPARE(u32At(wav, 28), 7680u);          // bytes a second: 960 × 8
        QCOMPARE(u16At(wav, 32), quint16(8));     // bytes a frame
        QCOMPARE(u16At(wav, 34), quint16(32));    // bits a sample
        QCOMPARE(u16At(wav, 36), quint16(0));     // cbSize
        QCOMPARE(wav.mid(38, 4), QByteArray("fact"));
        QCOMPARE(u32At(wav, 42), 4u);
        QCOMPARE(u32At(wav, 46), 4u);  // frames
        QCOMPARE(wav.mid(50, 4), QByteArray("data"));
        QCOMPARE(u32At(wav, 54), 32u);
        QCOMPARE(floatsOf(wav), (QList<float>{0.1f, -2.5f, FLT_MAX, -2.5f, FLT_MAX, 3.0f, 1.0f, 1e-7f}));
    }

    // Rows recorded as they come, from the first after the start: labels that came before the
    // first row head the file, a third channel goes on in the next file, and the rows of a line
    // whose history started over (with the same channels and labels) follow on.
    void recordingTakesTheRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << QStringLiteral("rec.csv");
        QTest::newRow("wav") << QStringLiteral("rec.wav");
    }

    void recordingTakesTheRows()
    {
        QFETCH(QString, name);
        ChannelHistory& numbers = freshNumbers();
        appendRow(numbers, {-1});
        CLineRecorder recorder;
        QVERIFY2(recorder.StartNumbers(path(name), numbers, CLineTiming(9600), 0), qPrintable(recorder.Failure()));
        QVERIFY(recorder.IsNumbers());
        numbers.SetLabel(0, QStringLiteral("a"));
        numbers.SetLabel(1, QStringLiteral("b"));
        appendRow(numbers, {1, 2});
        recorder.Record(nullptr, 0);
        appendRow(numbers, {3, 4});
        appendRow(numbers, {5});
        recorder.Record(nullptr, 0);
        recorder.Tick(1000, false);
        appendRow(numbers, {6, 7, 8});
        recorder.Record(nullptr, 0);
        numbers.Clear();
        numbers.SetLabel(0, QStringLiteral("a"));
        numbers.SetLabel(1, QStringLiteral("b"));
        appendRow(numbers, {9, 10, 11});
        recorder.Record(nullptr, 0);
        recorder.Stop();
        QVERIFY2(recorder.Failure().isEmpty(), qPrintable(recorder.Failure()));
        const QString second = path(name).replace(QStringLiteral("rec."), QStringLiteral("rec-2."));
        QCOMPARE(recorder.CurrentFile(), second);
        if (name.endsWith(QLatin1String(".csv"))) {
            QCOMPARE(readFile(path(name)), QByteArray("sample,seconds,a,b\n"
                                                      "0,0.000000000,1,2\n"
                                                      "1,0.001041666,3,4\n"
                                                      "2,0.002083333,5,\n"));
            QCOMPARE(readFile(second), QByteArray("sample,seconds,a,b,ch3\n"
                                                  "0,0.000000000,6,7,8\n"
                                                  "1,0.001041666,9,10,11\n"));
        } else {
            const QByteArray first = readFile(path(name));
            QCOMPARE(u16At(first, 22), quint16(2));
            QCOMPARE(u32At(first, 54), 24u);
            QCOMPARE(floatsOf(first), (QList<float>{1, 2, 3, 4, 5, 4}));
            const QByteArray next = readFile(second);
            QCOMPARE(u16At(next, 22), quint16(3));
            QCOMPARE(u32At(next, 46), 2u);
            QCOMPARE(floatsOf(next), (QList<float>{6, 7, 8, 9, 10, 11}));
        }
        QCOMPARE(recorder.BytesSaved(), quint64(QFileInfo(path(name)).size() + QFileInfo(second).size()) -
                                            (name.endsWith(QLatin1String(".wav")) ? 2 * 58 : 0));
    }

    // Another format chosen for the line ends the recording, which says why; a name that is
    // neither CSV nor WAV is refused before any file is made.
    void recordingEndsOrIsRefused()
    {
        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::Text, 1});
        const ChannelHistory& numbers = freshNumbers();
        CLineRecorder recorder;
        QVERIFY(recorder.StartNumbers(path(QStringLiteral("format.csv")), numbers, CLineTiming(9600), 0));
        recorder.Tick(0, true);
        QVERIFY(recorder.IsRecording());
        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::I16le, 2});
        recorder.Tick(50, true);
        QVERIFY(!recorder.IsRecording());
        QVERIFY2(recorder.Failure().contains(QStringLiteral("format")), qPrintable(recorder.Failure()));
        SetPortSampleFormat(QStringLiteral("COM1"), {});

        QVERIFY(!recorder.StartNumbers(path(QStringLiteral("numbers.txt")), numbers, CLineTiming(9600), 0));
        QVERIFY2(recorder.Failure().contains(QStringLiteral("name it .csv or .wav")), qPrintable(recorder.Failure()));
        QVERIFY(!QFile::exists(path(QStringLiteral("numbers.txt"))));
    }

    // A recording killed mid-way: the CSV holds every row up to the last update, each line
    // exact; the WAV's header is valid, counts whole frames, at least those of the last update,
    // and they are exact. Row r is r / 10 and -r / 3 (number_recorder_child.cpp).
    void killedRecordingReadsBackExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << QStringLiteral("killed.csv");
        QTest::newRow("wav") << QStringLiteral("killed.wav");
    }

    void killedRecordingReadsBackExact()
    {
        QFETCH(QString, name);
        const QString file = path(name);
        ChildProcess child;
        ChildOptions options;
        options.captureStdout = true;
        QVERIFY(child.start({NUMBER_RECORDER_CHILD, file.toStdString()}, options));
        const QByteArray said = QByteArray::fromStdString(child.readLine(60000));
        QVERIFY2(said.startsWith("saved "), said.constData());
        const quint64 saved = said.mid(6).toULongLong();
        QVERIFY(saved > 0);
        QCOMPARE(::kill(child.pid(), SIGKILL), 0);
        child.stop();

        const QByteArray left = readFile(file);
        if (name.endsWith(QLatin1String(".csv"))) {
            QVERIFY(quint64(left.size()) >= saved);
            QList<QByteArray> lines = left.split('\n');
            // The last line may have been cut short by the kill.
            const QByteArray cut = lines.takeLast();
            QCOMPARE(lines.takeFirst(), QByteArray("sample,seconds,up,down"));
            QVERIFY(quint64(left.size() - cut.size()) >= saved);
            for (int r = 0; r < lines.size(); ++r) {
                const QList<QByteArray> fields = lines[r].split(',');
                QCOMPARE(fields.size(), 4);
                QCOMPARE(fields[0].toInt(), r);
                QVERIFY2(sameBits(fields[2].toDouble(), double(r) / 10) && sameBits(fields[3].toDouble(), -double(r) / 3), lines[r].constData());
            }
        } else {
            QVERIFY(left.size() >= 58);
            const quint32 data = u32At(left, 54);
            QVERIFY2(data >= saved, qPrintable(QStringLiteral("%1 < %2").arg(data).arg(saved)));
            QCOMPARE(data % 8, 0u);
            QCOMPARE(u32At(left, 4), 50 + data);
            QCOMPARE(u32At(left, 46), data / 8);
            QVERIFY(quint64(left.size()) >= 58 + quint64(data));
            const QList<float> values = floatsOf(left.left(58 + data));
            for (int r = 0; r < values.size() / 2; ++r)
                QVERIFY2(values[2 * r] == float(double(r) / 10) && values[2 * r + 1] == float(-double(r) / 3), qPrintable(QString::number(r)));
        }
    }
};

KIVREL_TEST_GUILESS_MAIN(TestNumberKeeping)
#include "tst_number_keeping.moc"
