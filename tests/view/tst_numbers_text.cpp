// What the picture and the message pane say of numbers: the readout of every channel, the
// measurements of one in decimal, the format on the info line, what decoding left out.

#include <QtTest>
#include <cmath>
#include <limits>

#include "NumberGap.h"
#include "TestMain.h"
#include "acquisition/ChannelHistory.h"
#include "view/InfoLine.h"
#include "view/Measurements.h"
#include "view/SampleReadout.h"
#include "view/StatusMessage.h"

namespace {
}  // namespace

// Checks the wording for decoded numbers, where a channel can have gaps, marked by NaN. The
// readout and measurement tests fill a ChannelHistory row by row and compare the lines made from
// it; the info line and message tests build their arguments straight from the data rows. No window
// is needed, as each function under test returns plain text.
class TestNumbersText : public QObject {
    Q_OBJECT

private slots:
    // Rows (1, 2), (3, —), (-2.5, —) of channels a and b, at 960 samples a second.
    void readoutListsEveryChannel_data()
    {
        // The span runs from first up to but not including end, so 0 and 3 are the rows 0, 1 and
        // 2.
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one row") << qint64(0) << qint64(1) << QStringList{"Sample 0, 0.000 s", "a: 1", "b: 2"};
        // Row 1 is at 1 / 960 = 0.00104 s, shown as 0.001 s. A channel with a gap keeps its line
        // and says none.
        QTest::newRow("a gap") << qint64(1) << qint64(2) << QStringList{"Sample 1, 0.001 s", "a: 3", "b: none"};
        // A column of several rows gives the lowest and highest number of each channel and the
        // time of its first row. Channel b has a single number there, so its gaps are passed over
        // and no range is shown.
        QTest::newRow("a column of three") << qint64(0) << qint64(3) << QStringList{"Samples 0-2, 0.000 s", "a: -2.5 to 3", "b: 2"};
    }

    void readoutListsEveryChannel()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, end);
        QFETCH(QStringList, expected);
        ChannelHistory numbers;
        for (const auto& [a, b] : {std::pair(1.0, 2.0), std::pair(3.0, NaN), std::pair(-2.5, NaN)}) {
            const double row[] = {a, b};
            numbers.AppendRow(row, 2);
        }
        numbers.SetLabel(0, QStringLiteral("a"));
        numbers.SetLabel(1, QStringLiteral("b"));
        QCOMPARE(NumberReadoutLines(first, end, numbers, CLineTiming(9600)), expected);
    }

    // A square of ±0.5, 8 rows a period, one row a gap: 31 numbers, 15 × -0.5 + 16 × 0.5 = 0.5,
    // a mean of 0.5 / 31. Over a range of 1.6 the hysteresis is 2 × 1.6 / 256 = 0.0125, so the
    // rising edges at 4, 12, 20 and 28 are 8 rows apart: 8.333 ms at 960 a second.
    void measurementsInDecimal()
    {
        ChannelHistory numbers;
        for (int i = 0; i < 32; ++i) {
            // The gap at row 10 falls in a low half (10 % 8 = 2), which is why 15 low numbers
            // stand against 16 high ones.
            const double value = i == 10 ? NaN : i % 8 < 4 ? -0.5 : 0.5;
            numbers.AppendRow(&value, 1);
        }
        // The last argument is the hysteresis in the channel's own units. The gap lies between the
        // edges at 4 and 12 and still counts as a row of time, so the period stays 8 rows.
        const Measurements measured = Measure(numbers.Channel(0), 0, 32, 2 * 1.6 / 256);
        QCOMPARE(measured.count, qint64(31));
        QCOMPARE(NumberMeasurementLines(QStringLiteral("b"), measured, 960),
                 (QStringList{"b", "Min -0.5", "Max 0.5", "Mean 0.016129", "Pk-pk 1", "Period 8.333 ms", "Freq 120.000 Hz"}));
        // A cursor in a gap has no ΔV.
        QCOMPARE(CursorLines(0, 1, 10, NaN, 960), (QStringList{"Δt 10.417 ms", "1/Δt 96.000 Hz"}));
    }

    void infoLineSaysTheFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // Text shows no channel count, unlike the binary formats below. With the trigger off, its
        // edge, level and label leave no trace.
        QTest::newRow("text") << int(SampleFormat::Text) << 1 << 0 << int(TriggerMode::Off) << 0 << 0.0 << "a"
                              << "/dev/ttyUSB0 115200 8N1 · text";
        // An alignment other than 0 is added as +1 after the channel count. The trigger names its
        // channel by label and gives the level in decimal.
        QTest::newRow("after one Skip Byte") << int(SampleFormat::I16le) << 2 << 1 << int(TriggerMode::Normal) << int(TriggerEdge::Rising) << 2.5
                                             << "b" << "/dev/ttyUSB0 115200 8N1 · i16le ×2 +1 · Trig b ↑ 2.5";
        // An alignment of 0 is left out, and a single channel still shows ×1.
        QTest::newRow("aligned") << int(SampleFormat::U16be) << 1 << 0 << int(TriggerMode::Auto) << int(TriggerEdge::Falling) << -100.0 << "ch1"
                                 << "/dev/ttyUSB0 115200 8N1 · u16be ×1 · Trig ch1 ↓ -100";
    }

    void infoLineSaysTheFormat()
    {
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(int, alignment);
        QFETCH(int, mode);
        QFETCH(int, edge);
        QFETCH(double, level);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        TriggerSettings trigger;
        trigger.mode = TriggerMode(mode);
        trigger.edge = TriggerEdge(edge);
        trigger.level = level;
        // The format and channel count form the inner pair, followed by the alignment and the
        // label of the trigger's channel.
        const NumbersInfo numbers{{SampleFormat(format), channels}, alignment, label};
        // The default framing reads 8N1. No measured rate and a default zoom add no text, so the
        // format follows the line's settings directly.
        QCOMPARE(InfoLineText(QStringLiteral("/dev/ttyUSB0"), 115200, {}, std::nullopt, Zoom{}, trigger, numbers), expected);
    }

    void decodingInTheMessagePane_data()
    {
        QTest::addColumn<qint64>("skipped");
        QTest::addColumn<bool>("ignored");
        QTest::addColumn<QString>("expected");
        // With nothing skipped or ignored there is no decoding text, and no separator stands
        // before Frozen.
        QTest::newRow("nothing") << qint64(0) << false << "Frozen";
        // One line is singular; the next row's 12 takes the plural.
        QTest::newRow("one line") << qint64(1) << false << "1 line skipped | Frozen";
        // The two decoding notes are joined by a comma, and the bar sets them apart from the
        // message that follows.
        QTest::newRow("both") << qint64(12) << true << "12 lines skipped, channels beyond 8 ignored | Frozen";
        QTest::newRow("channels") << qint64(0) << true << "channels beyond 8 ignored | Frozen";
    }

    void decodingInTheMessagePane()
    {
        QFETCH(qint64, skipped);
        QFETCH(bool, ignored);
        QFETCH(QString, expected);
        // DecodingMessage() words the two facts and IdleMessage() puts them in front of Frozen.
        // The arguments passed as {} add nothing to the text.
        QCOMPARE(IdleMessage({}, QStringLiteral("Frozen"), {}, DecodingMessage(skipped, ignored)), expected);
    }
};

// The test needs no GUI application, since it compares strings and draws nothing.
KIVREL_TEST_GUILESS_MAIN(TestNumbersText)
#include "tst_numbers_text.moc"
