#pragma once
// Which columns of the picture a batch of received samples changes.

#include <vector>

struct ColumnSpan {
    int first;  // leftmost column
    int last;   // rightmost column, included
};

// The columns whose trace pixels can differ after count samples were appended at write position
// from of a ring of ringLength samples: the segments into and out of every sample written, the
// joins at the old and the new write position, and the pen's reach beyond them. Two spans when
// the batch wrapped past the ring's end.
std::vector<ColumnSpan> ChangedTraceColumns(int from, int count, int ringLength);
