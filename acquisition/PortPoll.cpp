/*
 * Reads what a port holds in a bounded number of steps, passing each chunk to the sample store and
 * then to the callback.
 */
#include "acquisition/PortPoll.h"

#include "acquisition/SampleStore.h"

int PollPort(CComPort& port, int nPort, const std::function<void(const unsigned char*, int)>& onBytes)
{
    unsigned char* data = nullptr;
    int n = port.ReadAvailable(&data, nPort);
    if (n <= 0)
        return n;
    AppendSamples(data, n);
    if (onBytes)
        onBytes(data, n);
    int total = n;
    // A step shorter than MAX_READ means the port was drained, so reading stops there.
    for (int step = 1; step < MAX_READS_PER_TICK && n == CComPort::MAX_READ; ++step) {
        n = port.ReadAvailable(&data, nPort);
        if (n <= 0)
            break;
        AppendSamples(data, n);
        if (onBytes)
            onBytes(data, n);
        total += n;
    }
    return total;
}
