// Feeds the text line parser random and mutated streams, cut into random chunks, and checks it
// against a reference written apart from it, over the whole stream at once: the stream split into
// lines, each line into comma fields and each field into blank-separated runs, values read with
// strtod. Rows, labels, the skipped count, the ignored channels and the bytes a row takes must all
// agree. Last, a long stream without a line break must leave memory as it was.
//   fuzz_text_line_parser [STREAMS [SEED]]

#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "acquisition/ChannelHistory.h"
#include "acquisition/TextLineParser.h"

namespace {

// The run in main makes each stream from one random generator and sends it down two paths: cut
// into chunks through a parser into one history, and whole through Expected and Reference into a
// second. Same then compares what the two histories gained, and the counters of both sides are
// compared next to it. The histories live for the whole run while the parser and the Reference are
// new for each stream, so both sides must be fed the same streams in the same order, and the first
// difference ends the run.
enum class Kind { Value, Word, Bad };

// One blank-separated piece of a field, or a label joined with its value. The value counts only
// where kind is Value, and a labelled run is never a Word.
struct Run {
    Kind kind;
    double value = 0;
    std::string label;  // labelled values, and words
    bool labelled = false;
};

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Sorts a text into number, word or bad: a Word can name a channel, while a Bad one spoils its
// whole line. The sign is taken off first, so "-inf" is judged like "inf", and a second sign as in
// "+-5" makes a Word.
Kind Number(const std::string& text, double& value)
{
    std::string s = text;
    double sign = 1;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        sign = s[0] == '-' ? -1 : 1;
        s.erase(0, 1);
    }
    // At least one digit must follow the prefix: a bare "0x" goes on to the decimal rules, where
    // the x makes it a Word.
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        unsigned long long whole = 0;
        bool over = false;
        for (std::size_t i = 2; i < s.size(); ++i) {
            if (!HexDigit(s[i]))
                return Kind::Word;
            // Setting bit 0x20 folds upper case into lower: 'F' becomes 'f', 5 past 'a', which
            // gives 15.
            const unsigned digit = unsigned(s[i] <= '9' ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10);
            // Tested before the multiplication, as unsigned arithmetic would wrap unnoticed. The
            // loop still runs to the end, so a later character that is no hex digit makes the text
            // a Word even after an overflow.
            over = over || whole > (~0ULL - digit) / 16;
            whole = whole * 16 + digit;
        }
        value = sign * double(whole);
        return over ? Kind::Bad : Kind::Value;
    }
    const std::string lower = Lower(s);
    if (lower == "nan" || lower == "inf" || lower == "infinity")
        return Kind::Bad;
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.'))
        return Kind::Word;
    // Keeps strtod away from spellings it knows beyond plain decimals. What passes may still be no
    // number: for "1e" strtod stops after the 1 and for "." it takes nothing, so the check of end
    // makes both Words.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return Kind::Word;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // spoil the test below.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size())
        return Kind::Word;
    // 1e999 becomes infinite and 1e-999 becomes 0, both Bad. 4e-320 is tiny but not zero, so it
    // stays a value even if ERANGE is reported for it.
    if (errno == ERANGE && (std::isinf(v) || v == 0))
        return Kind::Bad;
    value = sign * v;
    return Kind::Value;
}

// With keepEmpty, n separators give n + 1 pieces, so even an empty text yields one: "a,,b" gives
// "a", "" and "b". Without it, separators in a row count as one and those at the ends vanish.
std::vector<std::string> SplitAt(const std::string& s, const std::string& separators, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : s) {
        if (separators.find(c) == std::string::npos) {
            piece += c;
        } else {
            if (keepEmpty || !piece.empty())
                pieces.push_back(piece);
            piece.clear();
        }
    }
    if (keepEmpty || !piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// What the parser should have done with one stream. An empty key marks a channel that this stream
// has not named yet; labels left in the history by earlier streams play no part in finding a
// channel.
struct Reference {
    ChannelHistory& numbers;
    std::vector<std::string> keys = std::vector<std::string>(MAX_CHANNELS);
    qint64 skipped = 0;
    bool ignored = false;
    qint64 rowLines = 0, rowBytes = 0;

    void Name(int channel, const std::string& label)
    {
        keys[std::size_t(channel)] = label.substr(0, std::size_t(CTextLineParser::MAX_LABEL_BYTES));
        // The length is passed along because a label may contain a 0x00 byte, at which a plain C
        // string would end.
        numbers.SetLabel(channel, QString::fromUtf8(keys[std::size_t(channel)].data(), qsizetype(keys[std::size_t(channel)].size())));
    }

    // Finds the channel for a labelled value: the lowest one that already has this key, else the
    // value's own place, else the first channel with neither a key nor a plain value in this line.
    // Returns -1 when none is left.
    int ChannelOf(const std::string& label, int place, const std::vector<bool>& plain)
    {
        const std::string key = label.substr(0, std::size_t(CTextLineParser::MAX_LABEL_BYTES));
        for (int c = 0; c < MAX_CHANNELS; ++c)
            if (keys[std::size_t(c)] == key)
                return c;
        std::vector<int> free;
        for (int c = 0; c < MAX_CHANNELS; ++c)
            if (keys[std::size_t(c)].empty() && !plain[std::size_t(c)])
                free.push_back(c);
        if (free.empty())
            return -1;
        // No look at plain is needed here: the part at this place is the labelled one itself, so
        // its place cannot be plain.
        const bool placeFree = place < MAX_CHANNELS && keys[std::size_t(place)].empty();
        const int channel = placeFree ? place : free.front();
        Name(channel, key);
        return channel;
    }

    void Line(const std::string& line)
    {
        if (line.size() > std::size_t(CTextLineParser::MAX_LINE)) {
            ++skipped;
            return;
        }
        // Parts by place, a gap as no part.
        std::vector<std::unique_ptr<Run>> parts;
        const std::vector<std::string> fields = SplitAt(line, ",", true);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const std::vector<std::string> runs = SplitAt(fields[f], " \t\r", false);
            // A blank field holds its place unless it is the last: "1,,3" puts 3 at place 2, while
            // "1,2," has just two parts. A field with several runs takes a place for each.
            if (runs.empty() && f + 1 < fields.size())
                parts.push_back(nullptr);
            for (std::size_t r = 0; r < runs.size(); ++r) {
                auto run = std::make_unique<Run>();
                const std::size_t colon = runs[r].find(':');
                if (colon == std::string::npos) {
                    run->kind = Number(runs[r], run->value);
                    run->label = runs[r];
                } else {
                    run->labelled = true;
                    run->label = runs[r].substr(0, colon);
                    std::string value = runs[r].substr(colon + 1);
                    // The value is looked for within the same field only: "a:,5" leaves the label
                    // without a value, which is Bad.
                    if (value.empty() && r + 1 < runs.size())  // "A1: 512"
                        value = runs[++r];
                    run->kind = colon > 0 && Number(value, run->value) == Kind::Value ? Kind::Value : Kind::Bad;
                }
                parts.push_back(std::move(run));
            }
        }
        int words = 0, values = 0, bad = 0;
        for (const auto& part : parts) {
            if (!part)
                continue;
            words += part->kind == Kind::Word;
            values += part->kind == Kind::Value;
            bad += part->kind == Kind::Bad;
        }
        // An empty line, or one of blanks and commas alone, is neither a row nor skipped.
        if (words + values + bad == 0)
            return;
        // A line counts as a whole or not at all: "1,x" gives no row and names nothing.
        if (bad > 0 || (words > 0 && values > 0)) {
            ++skipped;
            return;
        }
        // A line of words alone names channels by place. A gap leaves its channel as it was:
        // "a,,c" names channels 0 and 2.
        if (words > 0) {
            for (std::size_t place = 0; place < parts.size(); ++place) {
                if (!parts[place])
                    continue;
                if (place >= std::size_t(MAX_CHANNELS))
                    ignored = true;
                else
                    Name(int(place), parts[place]->label);
            }
            return;
        }
        std::vector<double> row(MAX_CHANNELS, std::nan(""));
        std::vector<bool> plain(MAX_CHANNELS, false);
        // Worked out before any label is given a channel, so that a label does not take the place
        // of a plain value further on. With "a" on channel 0, the line "b:5,7" puts 7 on channel 1
        // and b on channel 2, giving the row NaN, 7, 5.
        for (std::size_t place = 0; place < parts.size() && place < std::size_t(MAX_CHANNELS); ++place)
            plain[place] = parts[place] && !parts[place]->labelled;
        int count = 0;
        for (std::size_t place = 0; place < parts.size(); ++place) {
            if (!parts[place])
                continue;
            const int channel = parts[place]->labelled ? ChannelOf(parts[place]->label, int(place), plain) : int(place);
            if (channel < 0 || channel >= MAX_CHANNELS) {
                ignored = true;
                continue;
            }
            // If two parts lead to the same channel, the later one stands: "a:1,a:2" leaves 2.
            row[std::size_t(channel)] = parts[place]->value;
            count = std::max(count, channel + 1);
        }
        if (count > 0)
            numbers.AppendRow(row.data(), count);
        // Only the first 64 lines of values count, including one whose values found no channel.
        // "1,2" ended by CR LF counts 5 bytes: the CR is still in the line and the line feed is
        // the 1 added.
        if (rowLines < 64) {
            ++rowLines;
            rowBytes += qint64(line.size()) + 1;
        }
    }
};

Reference Expected(const std::string& stream, ChannelHistory& numbers)
{
    Reference ref{numbers};
    std::vector<std::string> lines = SplitAt(stream, "\n", true);
    lines.pop_back();  // not ended by a line break
    // Starts at 1 because what comes before the first line break may be the tail of a line. Of
    // "1\n2\n3" only the 2 is read.
    for (std::size_t k = 1; k < lines.size(); ++k)
        ref.Line(lines[k]);
    return ref;
}

// Bytes that matter to the parser come often.
std::string Token(std::mt19937_64& rng)
{
    static const char* const tokens[] = {"0", "1", "7", "42", "-", "+", ".", "e", "E", "e-", "x", "0x", "0X1f", "ff", "g", ",", ",", " ",
                                         "  ", "\t", "\r", "\n", "\r\n", ":", ": ", "a", "temp", "nan", "NaN", "inf", "Infinity",
                                         "1e999", "1e-999", "4e-320", "\x01", "\x1b", "\xc3\xa9", "\xff"};
    // One time in eight a byte of any value, which is also how 0x00 gets in: the tokens are C
    // strings and cannot hold it.
    if (rng() % 8 == 0)
        return std::string(1, char(rng()));
    return tokens[rng() % (sizeof tokens / sizeof *tokens)];
}

std::string Number(std::mt19937_64& rng)
{
    char text[64];
    // Converted to a signed type before 100000 is taken off, as the unsigned result of rng would
    // wrap instead of going negative.
    const double v = double(std::int64_t(rng() % 200001) - 100000) / double(1 + rng() % 1000);
    switch (rng() % 6) {
    case 0:
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
        break;
    case 1:
        std::snprintf(text, sizeof text, "%.3f", v);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%g", v);
        break;
    case 3:
        std::snprintf(text, sizeof text, "%e", v);
        break;
    case 4:
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(rng() % 65536));
        break;
    default:
        std::snprintf(text, sizeof text, "%+.1f", v);
    }
    return text;
}

// Lines as devices print them: plain, labelled, headers, now and then a long one.
std::string Session(std::mt19937_64& rng)
{
    static const char* const labels[] = {"a", "b", "temp", "hum", "A1", "x_axis", "ch", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"};
    static const char* const separators[] = {",", ", ", " ", "\t", " , "};
    std::string s;
    const char* const separator = separators[rng() % 5];
    const int columns = 1 + int(rng() % 10);
    for (int n = int(rng() % 60); n > 0; --n) {
        const int style = int(rng() % 10);
        if (style == 0) {
            for (int c = 0; c < columns; ++c)
                s += std::string(c ? separator : "") + labels[rng() % 16];
        } else if (style == 1) {
            // 4090 to 4101 bytes before the line end. A number of that many 1s overflows a double
            // and is skipped at any length; commas alone are skipped only when the line is over
            // MAX_LINE.
            s += std::string(std::size_t(4090 + rng() % 12), rng() % 2 ? '1' : ',');
        } else {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    s += separator;
                // Of ten styles, 0 is a header and 1 a long line, 2 to 4 carry labels and 5 to 9
                // are plain.
                if (style < 5)
                    s += std::string(labels[rng() % 16]) + (rng() % 2 ? ":" : ": ");
                // About one value in twelve is left out, which makes gaps and labels without a
                // value.
                if (rng() % 12)
                    s += Number(rng);
            }
        }
        s += rng() % 2 ? "\r\n" : "\n";
    }
    return s;
}

void Mutate(std::string& s, std::mt19937_64& rng)
{
    for (int m = int(rng() % 6); m > 0; --m) {
        // Below the size unless the text is empty; then 0 is still a valid place to insert, while
        // overwriting and erasing are passed over.
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 3) {
        case 0:
            if (!s.empty())
                s[at] = char(rng());
            break;
        case 1:
            s.insert(at, Token(rng));
            break;
        default:
            if (!s.empty())
                s.erase(at, 1 + rng() % 8);
        }
    }
}

// The rows from row on and every label.
bool Same(const ChannelHistory& a, const ChannelHistory& b, qint64 from)
{
    if (a.End() != b.End() || a.Channels() != b.Channels())
        return false;
    for (int c = 0; c < a.Channels(); ++c) {
        if (a.Label(c) != b.Label(c))
            return false;
        for (qint64 row = std::max(from, a.Begin()); row < a.End(); ++row) {
            const double x = a.Value(c, row), y = b.Value(c, row);
            // NaN stands for a gap and does not equal itself, so two of them are matched
            // explicitly.
            if (!(x == y || (std::isnan(x) && std::isnan(y))))
                return false;
        }
    }
    return true;
}

// A high-water mark, in KiB on Linux, that never falls: memory given back again still shows once
// it went past the earlier peak.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    const long streams = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 4096;
    std::mt19937_64 rng(seed);
    unsigned long long bytesFed = 0;
    qint64 skipped = 0;
    // Kept from stream to stream, as allocating them is most of the cost; rows and labels stay
    // alike as long as both sides do.
    ChannelHistory numbers, expected;
    for (long k = 0; k < streams; ++k) {
        std::string stream;
        if (rng() % 3 == 0) {
            for (int n = int(rng() % 400); n > 0; --n)
                stream += Token(rng);
        } else {
            stream = Session(rng);
            Mutate(stream, rng);
        }
        CTextLineParser parser;
        const qint64 from = numbers.End();
        const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
        for (std::size_t at = 0; at < stream.size();) {
            // Half the chunks have 1 to 8 bytes, which cuts within numbers and labels, the others
            // up to 5000. At least one byte is taken, so the loop ends.
            const std::size_t len = std::min<std::size_t>(rng() % 2 ? 1 + rng() % 8 : 1 + rng() % 5000, stream.size() - at);
            parser.Take(bytes + at, int(len), numbers);
            at += len;
        }
        bytesFed += stream.size();
        const Reference ref = Expected(stream, expected);
        const double refBytesPerRow = ref.rowLines ? double(ref.rowBytes) / double(ref.rowLines) : 0;
        if (!Same(numbers, expected, from) || parser.SkippedLines() != ref.skipped || parser.ChannelsIgnored() != ref.ignored ||
            parser.BytesPerRow() != refBytesPerRow) {
            std::fprintf(stderr, "stream %ld (seed %llu): rows %lld/%lld, channels %d/%d, skipped %lld/%lld, ignored %d/%d\n", k, seed,
                         static_cast<long long>(numbers.End() - from), static_cast<long long>(expected.End() - from), numbers.Channels(),
                         expected.Channels(), static_cast<long long>(parser.SkippedLines()), static_cast<long long>(ref.skipped),
                         int(parser.ChannelsIgnored()), int(ref.ignored));
            // The whole stream in hex, so that a failing case can be fed again without the random
            // generator.
            for (unsigned char b : stream)
                std::fprintf(stderr, "%02x", b);
            std::fprintf(stderr, "\n");
            return 1;
        }
        skipped += ref.skipped;
    }
    // 256 MiB without a line break, in chunks of 64 KiB: nothing of it may be kept.
    const long before = PeakKiB();
    {
        CTextLineParser parser;
        std::vector<unsigned char> chunk(65536);
        for (unsigned char& b : chunk)
            b = static_cast<unsigned char>(rng() % 2 ? '1' : ',');
        // One line break at the start, so that what follows belongs to a line whose beginning was
        // seen. It is then overwritten, and the 4096 further chunks hold none.
        chunk[0] = '\n';
        parser.Take(chunk.data(), int(chunk.size()), numbers);
        chunk[0] = ':';
        for (int n = 0; n < 4096; ++n)
            parser.Take(chunk.data(), int(chunk.size()), numbers);
    }
    const long grown = PeakKiB() - before;
    // The allowance covers the chunk itself and small allocations; keeping the stream would take
    // 262144 KiB.
    if (grown > 1024) {
        std::fprintf(stderr, "a stream without a line break took %ld KiB\n", grown);
        return 1;
    }
    std::printf("%ld streams, %llu bytes, %lld rows, %lld lines skipped, peak resident %ld KiB\n", streams, bytesFed,
                static_cast<long long>(numbers.End()), static_cast<long long>(skipped), PeakKiB());
    return 0;
}
