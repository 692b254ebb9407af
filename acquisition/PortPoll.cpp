#include "acquisition/PortPoll.h"

#include "acquisition/SampleStore.h"

int PollPort(CComPort& port, int nPort, const std::function<void(const unsigned char*, int)>& onBytes)
{
    unsigned char* data = nullptr;
    int n = port.ReadAvailable(&data, nPort);
    if (n <= 0)
        return n;
    int total = 0;
    for (int step = 1; n > 0; ++step) {
        AppendSamples(data, n);
        if (onBytes)
            onBytes(data, n);
        total += n;
        if (step == MAX_READS_PER_TICK)
            break;
        n = port.ReadAvailable(&data, nPort);
    }
    return total;
}
