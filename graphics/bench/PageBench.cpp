// Drawing a 10 s 12-lead page (500 samples/s, 25 mm/s, 10 mm/mV, one lead per row over 250 mm
// of paper) into an image: grid, layout and traces, at screen and printer resolutions.
#include <IGdiPlus.h>
#include <IGraphics.h>
#include <platform/ui/DeviceContext.h>

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 500;
constexpr int kPerLead = 5000;  // 10 s
constexpr int kLeads = 12;

// The leads lie one after another, so sample i of a lead sits at lead * kPerLead + i. The noise
// starts from a fixed seed, which makes the record the same on each run.
std::vector<int16_t> Record() {
    std::vector<int16_t> block(size_t(kLeads) * kPerLead);
    uint32_t noise = 12345;
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kPerLead; ++i) {
            noise = noise * 1103515245u + 12345u;
            const double t = i / double(kRate);
            const double beat = std::fmod(t, 0.8);
            // The top four bits of the noise word are 0 to 15, so the noise spans -8 to 7 units on
            // top of the slow baseline swing.
            double v = 30 * std::sin(2 * M_PI * 0.3 * t) + int(noise >> 28) - 8;
            // A triangular spike centred 0.32 s into each 0.8 s beat. Its height grows with the
            // lead: 25 units for the first, 300 for the twelfth, which is 1.5 mV at the 200 units
            // per mV passed when drawing.
            if (beat > 0.30 && beat < 0.34) v += (lead + 1) * 25 * (1 - std::abs(beat - 0.32) / 0.02);
            if (beat > 0.5 && beat < 0.62) v += 40 * std::sin(M_PI * (beat - 0.5) / 0.12);
            block[size_t(lead) * kPerLead + size_t(i)] = int16_t(v);
        }
    return block;
}

struct App {
    App() {
        if (!QGuiApplication::instance()) {
            // Qt picks its platform plugin while the application object is constructed, so this
            // has to be set first.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // QGuiApplication keeps referring to argc and argv for its whole life, hence the
            // static storage.
            static int argc = 1;
            static char name[] = "EcgCanvas_bench";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    std::unique_ptr<QGuiApplication> app;
};

// part: 0 everything, 1 the layout only, 2 the grid only.
void DrawPage(IGraphics* g, const std::vector<int16_t>& block, float mm, int part) {
    const RECT page{int(10 * mm), int(10 * mm), int(287 * mm), int(200 * mm)};
    if (part != 1) g->DrawPaperGrid(page, 1, RGB(255, 192, 192), 0, 0, 2, RGB(255, 128, 128), 1);
    if (part == 2) return;
    SLeadCell cells[kMaxLeadCells]{};
    cells[0].Left = float(page.left);
    // 10 s at 25 mm/s takes 250 mm, so 260 mm holds a full lead with 10 mm over.
    cells[0].Right = float(page.left) + 260 * mm;
    cells[0].Top = float(page.top);
    cells[0].Bottom = float(page.bottom);
    cells[0].Samples = block.data();
    cells[0].SampleCount = kPerLead;
    // The returned word packs the rows, columns and cell count that LayoutLeadCells needs, so this
    // call must come first.
    const uint32_t word = g->DrawWave(cells, 5, 25.0f, kRate, 10.0f, 200, 0, 0, 0, 0);
    g->LayoutLeadCells(cells, LayoutRows(word), LayoutColumns(word), LayoutCells(word), 0, page, 1);
    if (part == 1) {
        benchmark::DoNotOptimize(cells[11].Bottom);
        return;
    }
    SWaveStyle style{};
    style.Speed = 25.0f;
    style.Gain = 10.0f;
    style.LineWidth = 2;
    style.TraceColour = RGB(0, 0, 0);
    style.LabelColour = RGB(0, 0, 0);
    style.LabelFont.Size = 10.5f;
    const char16_t* names[kLeads] = {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3", u"V4", u"V5", u"V6"};
    for (int i = 0; i < kLeads; ++i)
        for (int k = 0; names[i][k]; ++k) cells[i].Name[k] = names[i][k];
    benchmark::DoNotOptimize(g->DrawLeadTraces(cells, kLeads, &style, kRate, 200, 0, 0));
}

void BM_TwelveLeadPage(benchmark::State& state) {
    static App app;
    const int dpi = int(state.range(0));
    const int part = int(state.range(1));
    const std::vector<int16_t> block = Record();
    const float mm = dpi / 25.4f;
    QImage image(int(297 * mm), int(210 * mm), QImage::Format_ARGB32_Premultiplied);
    // Set before the device context is made, because the painter takes its scale from the surface:
    // 300 dpi becomes 11811 dots per metre.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    IGdiPlus* gdi = GetGdiPlus();
    (void)gdi->Startup();
    for (auto _ : state) {
        image.fill(Qt::white);
        platform::ui::DeviceContext dc(&image);
        IGraphics* g = gdi->CreateGraphicsOnDC(&dc);
        DrawPage(g, block, mm, part);
        // The painter does not own the device context, so it is released while dc is still in
        // scope.
        g->Release();
    }
    (void)gdi->Shutdown();
    gdi->Release();
    state.counters["samples/s"] = benchmark::Counter(double(kLeads) * kPerLead * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

}  // namespace

// Parts 1 and 2 run at 300 and 600 dpi, which lets the full-page time there be split into layout,
// grid and traces.
BENCHMARK(BM_TwelveLeadPage)
    ->ArgNames({"dpi", "part"})
    ->Args({96, 0})
    ->Args({300, 0})
    ->Args({600, 0})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Args({600, 2})
    ->Args({600, 1})
    ->Unit(benchmark::kMillisecond);
