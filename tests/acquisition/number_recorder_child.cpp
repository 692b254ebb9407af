// Records rows of numbers into the file named by its argument (.csv or .wav) until it is killed:
// row r holds r / 10 and -r / 3 under the labels "up" and "down", 20 rows every 5 ms, each tick
// a second later on the recording's clock so that every tick brings the file up to date. After
// the fifth update it prints "saved BYTES" once, the data those updates put on the disk, and
// goes on recording.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "acquisition/ChannelHistory.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ChannelHistory& numbers = ReceivedNumbers();
    numbers.SetLabel(0, QStringLiteral("up"));
    numbers.SetLabel(1, QStringLiteral("down"));
    CLineRecorder recorder;
    qint64 clockMs = 0;
    if (!recorder.StartNumbers(QString::fromLocal8Bit(argv[1]), numbers, CLineTiming(9600), clockMs)) {
        std::fprintf(stderr, "%s\n", qPrintable(recorder.Failure()));
        return 1;
    }
    int updates = 0;
    recorder.WakeOnSaved([&] {
        if (++updates == 5) {
            std::printf("saved %llu\n", static_cast<unsigned long long>(recorder.BytesSaved()));
            std::fflush(stdout);
        }
    });
    qint64 row = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (int i = 0; i < 20; ++i, ++row) {
            const double values[] = {double(row) / 10, -double(row) / 3};
            numbers.AppendRow(values, 2);
        }
        recorder.Record(nullptr, 0);
        clockMs += 1000;
        recorder.Tick(clockMs, false);
    });
    tick.start(5);
    return app.exec();
}
