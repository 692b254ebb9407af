/*
 * Turns serial framing and flow control into short text and back, with nothing returned for text
 * that does not fit.
 */
#include "acquisition/FramingText.h"

#include <cstring>

namespace {

// The order must be that of platform::Parity's values: they index this string, and a letter's
// position in it is cast back to a Parity.
constexpr char PARITY_LETTERS[] = "NEOMS";

}  // namespace

QString FramingText(const platform::SerialFraming& framing)
{
    return QStringLiteral("%1%2%3").arg(framing.dataBits).arg(QLatin1Char(PARITY_LETTERS[int(framing.parity)])).arg(framing.stopBits);
}

QString FramingWithFlowText(const platform::SerialFraming& framing)
{
    QString text = FramingText(framing);
    if (framing.flow == platform::FlowControl::RtsCts)
        text += QLatin1String(" RTS/CTS");
    else if (framing.flow == platform::FlowControl::XonXoff)
        text += QLatin1String(" XON/XOFF");
    return text;
}

std::optional<platform::SerialFraming> ParseFraming(const QString& text, platform::SerialFraming base)
{
    if (text.size() != 3)
        return std::nullopt;
    // A character that is no digit gives a number outside the ranges checked below, so it needs no
    // check of its own.
    const int dataBits = text[0].unicode() - '0';
    const int stopBits = text[2].unicode() - '0';
    const char parity = char(text[1].toUpper().unicode());
    // strchr also finds the closing zero of the string, so a null character has to be kept away
    // from it.
    const char* letter = parity ? std::strchr(PARITY_LETTERS, parity) : nullptr;
    // The cast to char keeps only the low byte, so U+014E would pass for N (0x4E) without the
    // check against 127.
    if (dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2) || !letter || text[1].unicode() > 127)
        return std::nullopt;
    base.dataBits = dataBits;
    base.parity = platform::Parity(letter - PARITY_LETTERS);
    base.stopBits = stopBits;
    return base;
}

QString FlowName(platform::FlowControl flow)
{
    switch (flow) {
    case platform::FlowControl::None:
        break;
    case platform::FlowControl::RtsCts:
        return QStringLiteral("rtscts");
    case platform::FlowControl::XonXoff:
        return QStringLiteral("xonxoff");
    }
    return QStringLiteral("none");
}

std::optional<platform::FlowControl> ParseFlow(const QString& text)
{
    for (const platform::FlowControl flow : {platform::FlowControl::None, platform::FlowControl::RtsCts, platform::FlowControl::XonXoff}) {
        // Compared with FlowName's own words, so what is written can be read back.
        if (text.compare(FlowName(flow), Qt::CaseInsensitive) == 0)
            return flow;
    }
    return std::nullopt;
}
