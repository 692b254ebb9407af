#pragma once
// The colour of each channel's trace in a numbers format.

#include "framework/AfxTypes.h"

// Channel 0 is the bytes' red; the others are the Okabe-Ito colours, which stay apart for the
// common kinds of colour blindness, ordered for contrast on the grey plot, with white in place of
// their black (the grid's ink) and without their vermillion (too near the red).
COLORREF ChannelColour(int channel);
