/*
 * Hands out the store's buffer by pointer, with no samples copied.
 */
#include "view/TraceSamples.h"

#include "acquisition/SampleStore.h"

TraceSamples StoreSamples() { return {g_samples, g_writeIndex}; }
