/*
 * Looks up a channel's trace colour in a fixed table, wrapping past its end.
 */
#include "view/ChannelColours.h"

#include <array>

#include "acquisition/SampleFormat.h"
#include "view/DrawingResources.h"

COLORREF ChannelColour(int channel)
{
    static constexpr std::array<COLORREF, MAX_CHANNELS> colours{
        TRACE_COLOR,
        RGB(0, 114, 178),    // blue
        RGB(240, 228, 66),   // yellow
        RGB(0, 158, 115),    // bluish green
        RGB(255, 255, 255),  // white
        RGB(230, 159, 0),    // orange
        RGB(86, 180, 233),   // sky blue
        RGB(204, 121, 167),  // reddish purple
    };
    // Channel MAX_CHANNELS gets channel 0's colour again, so a large number never reads past the
    // table.
    return colours[std::size_t(channel) % colours.size()];
}
