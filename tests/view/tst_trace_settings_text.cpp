// The zoom and the trigger as the command line writes them: what is taken, and what is refused.

#include <QtTest>

#include "TestMain.h"
#include "view/TraceSettingsText.h"

// Feeds ParseZoom and ParseTrigger texts as a user might type them and checks both the verdict and
// the parsed value. Each parser answers with an optional, so a refusal is an empty result. Every
// row says in its taken column whether the text must be accepted, and the value columns count only
// if it is. The refused rows lie close to accepted ones, so a parser that grows more lenient fails
// here.
class TestTraceSettingsText : public QObject {
    Q_OBJECT

private slots:
    // Accepted levels run from -4 to 6, that is from 1/16 to 64. Refused rows carry a level of 0
    // only as filler: zoom() does not compare it.
    void zoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("level");  // 2^level samples a column, 2^-level columns a sample
        QTest::newRow("1, actual size") << "1" << true << 0;
        QTest::newRow("2") << "2" << true << 1;
        QTest::newRow("16") << "16" << true << 4;
        QTest::newRow("64, the most") << "64" << true << 6;
        QTest::newRow("1/2") << "1/2" << true << -1;
        QTest::newRow("1/16, the most") << "1/16" << true << -4;
        QTest::newRow("3, not a power of two") << "3" << false << 0;
        QTest::newRow("128, beyond") << "128" << false << 0;
        QTest::newRow("0") << "0" << false << 0;
        // Equal in value to 1, but refused, as 2/4 is although it equals 1/2: a zoom has one
        // spelling.
        QTest::newRow("1/1") << "1/1" << false << 0;
        QTest::newRow("1/32, beyond") << "1/32" << false << 0;
        QTest::newRow("1/3") << "1/3" << false << 0;
        QTest::newRow("2/4") << "2/4" << false << 0;
        QTest::newRow("leading zero") << "04" << false << 0;
        QTest::newRow("sign") << "+4" << false << 0;
        // Blanks are not trimmed, and the sign and the leading zero above are not skipped, though
        // a common number parser would accept such texts.
        QTest::newRow("blank") << " 4" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("1/") << "1/" << false << 0;
        // 2^32 wraps to 0 in 32 bits: never a zoom.
        QTest::newRow("4294967296") << "4294967296" << false << 0;
    }

    void zoom()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(int, level);
        const std::optional<Zoom> zoom = ParseZoom(text);
        // A failed QCOMPARE returns from the slot, so past this line taken also means that zoom
        // holds a value and may be dereferenced.
        QCOMPARE(zoom.has_value(), taken);
        if (taken)
            QCOMPARE(zoom->level, level);
    }

    // The form is mode, edge, level and an optional position, parted by commas. The accepted rows
    // reach both ends of each range, level 0 and 255, position 0 and 100.
    void trigger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Mode and edge travel as int, so the enums need no metatype of their own; trigger() casts
        // them back.
        QTest::addColumn<int>("mode");  // TriggerMode
        QTest::addColumn<int>("edge");  // TriggerEdge
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("position");
        const int off = int(TriggerMode::Off), autoMode = int(TriggerMode::Auto), normal = int(TriggerMode::Normal), single = int(TriggerMode::Single);
        const int rising = int(TriggerEdge::Rising), falling = int(TriggerEdge::Falling), either = int(TriggerEdge::Either);
        QTest::newRow("the example") << "normal,rising,0x80,50" << true << normal << rising << 0x80 << 50;
        QTest::newRow("position left out: 50") << "single,falling,0x10" << true << single << falling << 0x10 << 50;
        QTest::newRow("position with %") << "auto,either,0xff,25%" << true << autoMode << either << 0xFF << 25;
        QTest::newRow("decimal level") << "off,rising,255,0" << true << off << rising << 255 << 0;
        QTest::newRow("one hex digit") << "normal,rising,0x7,100" << true << normal << rising << 7 << 100;
        // Case is ignored in the words, in the 0X prefix and in the hex digits.
        QTest::newRow("any case") << "NORMAL,Falling,0XA0,100%" << true << normal << falling << 0xA0 << 100;
        QTest::newRow("level 0") << "normal,rising,0,50" << true << normal << rising << 0 << 50;
        QTest::newRow("level 256") << "normal,rising,256" << false << 0 << 0 << 0 << 0;
        QTest::newRow("level 0x100") << "normal,rising,0x100" << false << 0 << 0 << 0 << 0;
        QTest::newRow("level negative") << "normal,rising,-1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("level 0x") << "normal,rising,0x" << false << 0 << 0 << 0 << 0;
        // Without the prefix a level is read as decimal, so letters are refused rather than taken
        // as hex.
        QTest::newRow("level hex without 0x") << "normal,rising,ff" << false << 0 << 0 << 0 << 0;
        QTest::newRow("position 101") << "normal,rising,0x80,101" << false << 0 << 0 << 0 << 0;
        QTest::newRow("position negative") << "normal,rising,0x80,-1" << false << 0 << 0 << 0 << 0;
        // Neither newRow nor QString treats the text as a format, so both percent signs reach the
        // parser; one is allowed, as in 25%.
        QTest::newRow("position %% twice") << "normal,rising,0x80,50%%" << false << 0 << 0 << 0 << 0;
        // A trailing comma makes an empty fourth part, which is not the same as leaving the
        // position out and gets no default of 50.
        QTest::newRow("position empty") << "normal,rising,0x80," << false << 0 << 0 << 0 << 0;
        QTest::newRow("unknown mode") << "repeat,rising,0x80" << false << 0 << 0 << 0 << 0;
        QTest::newRow("unknown edge") << "normal,up,0x80" << false << 0 << 0 << 0 << 0;
        // Parts are known by their place, not by their word: two valid words in the wrong order
        // are refused.
        QTest::newRow("edge and mode swapped") << "rising,normal,0x80" << false << 0 << 0 << 0 << 0;
        QTest::newRow("no level") << "normal,rising" << false << 0 << 0 << 0 << 0;
        QTest::newRow("five parts") << "normal,rising,0x80,50,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("blanks") << "normal, rising, 0x80" << false << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
    }

    void trigger()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(int, mode);
        QFETCH(int, edge);
        QFETCH(int, level);
        QFETCH(int, position);
        const std::optional<TriggerSettings> trigger = ParseTrigger(text);
        QCOMPARE(trigger.has_value(), taken);
        // The parentheses keep the commas in the braces from splitting the macro's arguments. The
        // cast to double is needed because braces do not allow an int variable to narrow to
        // double.
        if (taken)
            QCOMPARE(*trigger, (TriggerSettings{TriggerMode(mode), TriggerEdge(edge), double(level), position}));
    }
};

KIVREL_TEST_MAIN(TestTraceSettingsText)
#include "tst_trace_settings_text.moc"
