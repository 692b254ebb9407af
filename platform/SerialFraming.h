#pragma once
// How the characters on a serial line are framed: data bits, parity, stop bits and flow control.

namespace platform {

enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, RtsCts, XonXoff };

struct SerialFraming {
    int dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    int stopBits = 1;  // 1 or 2
    FlowControl flow = FlowControl::None;

    bool operator==(const SerialFraming&) const = default;
};

// Bits one character takes on the wire: the start bit, its data bits, a parity bit when there is
// one, and its stop bits.
inline int BitsPerCharacter(const SerialFraming& framing)
{
    return 1 + framing.dataBits + (framing.parity == Parity::None ? 0 : 1) + framing.stopBits;
}

}  // namespace platform
