// Composition of one frame as the paint does it before the copy to the window: the grey fill
// of the client rectangle, then the plot, on the memory context with the back buffer selected.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <random>

#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"

namespace {

enum class Pattern { Sine, Random, Alternating };

void FillStore(Pattern pattern)
{
    std::mt19937 random(12345);
    for (int i = 0; i < SAMPLE_CAPACITY; ++i) {
        switch (pattern) {
        case Pattern::Sine: g_samples[i] = static_cast<unsigned char>(std::lround(127.5 + 127.5 * std::sin(2.0 * M_PI * i / 400.0))); break;
        case Pattern::Random: g_samples[i] = static_cast<unsigned char>(random() & 0xFF); break;
        case Pattern::Alternating: g_samples[i] = (i & 1) ? 0xFF : 0x00; break;
        }
    }
}

void Compose(benchmark::State& state, int width, int height, Pattern pattern)
{
    FillStore(pattern);
    CKivrelView view;  // makes the pens
    {
        // The surface as the first paint builds it.
        CDC memDC;
        memDC.CreateCompatibleDC(nullptr);
        g_rcDraw = CRect{0, 0, width, height};
        g_rcClient = g_rcDraw;
        if (!g_bmpBackBuffer.CreateCompatibleBitmap(nullptr, width, height)) {
            state.SkipWithError("no surface");
            return;
        }
        memDC.SelectObject(&g_bmpBackBuffer);
        memDC.SetBrushOrg(0, 0);
        memDC.IntersectClipRect(&g_rcDraw);
        g_brushBackground.CreateSolidBrush(BACKGROUND_COLOR);
        memDC.SetBkMode(TRANSPARENT);
        memDC.SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);

        view.DrawPlot(&memDC);             // sets the ring length for this width
        g_writeIndex = g_ringLength / 2;   // live data: the gap in the middle
        for (auto _ : state) {
            memDC.FillRect(&g_rcDraw, &g_brushBackground);
            view.DrawPlot(&memDC);
            benchmark::DoNotOptimize(g_bmpBackBuffer.Image().constBits());
            benchmark::ClobberMemory();
        }
        state.counters["samples"] = g_ringLength;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);  // the caption and labels need fonts

    const struct {
        const char* name;
        Pattern pattern;
    } patterns[] = {{"sine", Pattern::Sine}, {"random", Pattern::Random}, {"alternating", Pattern::Alternating}};
    const struct {
        int width, height;
    } sizes[] = {{800, 600}, {1920, 1061}};

    for (const auto& size : sizes) {
        for (const auto& p : patterns) {
            const std::string name = "compose/" + std::to_string(size.width) + "x" + std::to_string(size.height) + "/" + p.name;
            benchmark::RegisterBenchmark(name.c_str(), Compose, size.width, size.height, p.pattern)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(10)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
