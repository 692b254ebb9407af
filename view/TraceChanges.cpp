#include "view/TraceChanges.h"

#include <algorithm>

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
