#include "view/TraceChanges.h"

#include <algorithm>

#include "acquisition/SampleStore.h"
#include "view/KivrelView.h"
#include "view/PlotLayout.h"

namespace {

// The columns of the segments that end at samples first to last, or start there.
ColumnSpan Columns(int first, int last) { return {TRACE_LEFT + first - 1 - TRACE_REACH, TRACE_LEFT + last + 1 + TRACE_REACH}; }

}  // namespace

std::vector<ColumnSpan> ChangedTraceColumns(int from, int count, int ringLength)
{
    if (count <= 0 || ringLength <= 0)
        return {};
    if (from < 0 || from >= ringLength || count >= ringLength)
        return {Columns(0, ringLength - 1)};
    const int end = from + count;  // the new write position, before wrapping
    if (end < ringLength)
        return {Columns(from, end)};
    return {Columns(from, ringLength - 1), Columns(0, end - ringLength)};
}

void CKivrelView::InvalidateTrace(int from, int count)
{
    CRect client;
    GetClientRect(&client);
    // The trace keeps to the rows between the values FF and 00, widened by its pen.
    const PlotLayout layout = ComputePlotLayout(client);
    const int top = std::max(client.top, SampleY(layout, 0xFF) - TRACE_REACH);
    const int bottom = std::min(client.bottom, layout.baseline + TRACE_REACH + 1);
    for (const ColumnSpan& span : ChangedTraceColumns(from, count, g_ringLength)) {
        const CRect columns{span.first, top, span.last + 1, bottom};
        InvalidateRect(&columns, FALSE);
    }
}
