// The report library over a day of results: the page counts over a day's saved segments, ST
// events and short-term HRV records; the ST paragraph and ST summary over a day's ST events; the
// print strips of the open case's recording (a 10-second strip of twelve leads and a minute of
// one lead at 64 points a second, near the end of an hour of twelve leads at 128 Hz); twelve
// 10-second leads stacked and drawn on an A4 page at 600 dpi; a day's RR scatter and a day's
// spectrum waterfall of the HRV pages at 600 dpi; the 31 report pages of the day as one PDF,
// printed through the print frame and as page images joined into a PDF.
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <platform/Folders.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Printing.h>


#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "ReportSlots.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 128;
constexpr int kLeads = 12;
constexpr int kSeconds = 3600;

void OpenCase(const std::string& dataFile)
{
    SDiagnosisInfo info;
    info.DayCount = 1;
    info.Record.DataFilePath = dataFile;
    info.Record.LeadType = kLeads;
    info.Record.SampleRate = kRate;
    info.Record.TimeLenth = kSeconds;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
}

// A day of results: 2000 saved segments over five event types, 2000 ST events on each of three
// channels, 288 five-minute HRV records, a beat every 0.75 s of the recording.
void FillDay()
{
    CHolterDataManager::ReleaseDM();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    for (int type = 0; type < 5; ++type) {
        CHolterVectorData<SSegment> list;
        for (int i = 0; i < 400; ++i) {
            SSegment segment;
            segment.Type = type;
            segment.Begin = i * 20000;
            list.Add(segment);
        }
        store->GetSementRst()->AddKey(type, list);
    }
    for (int channel = 0; channel < 3; ++channel) {
        CHolterMapData<SSTEvent> events;
        for (int i = 0; i < 2000; ++i) {
            SSTEvent event;
            event.Begin = i * 5000;
            event.End = event.Begin + 1000 + (i % 17) * 100;
            event.Channel = channel;
            event.STLevel = (i % 41) - 20;
            events.AddKey(event.Begin, event);
        }
        store->GetSTEventRst()->AddKey(channel, events);
    }
    for (int i = 0; i < 288; ++i)
        store->GetHRVRst()->Add(HHRV_Out_Parameter{});
    for (int r = 48; r < kRate * kSeconds; r += 96) {
        tagDecResult beat;
        beat.R = r;
        store->GetQrsRst()->AddKey(r, beat);
    }
}

// An hour of twelve leads at 128 Hz in a temporary case folder, removed at exit.
const std::string& Recording()
{
    static const struct File {
        fs::path folder = fs::temp_directory_path() / ("holterreport-bench-" + std::to_string(::getpid()));
        std::string path;
        File()
        {
            fs::create_directories(folder / "case");
            path = (folder / "case" / "case.dat").string();
            std::vector<int16_t> frame(kLeads);
            std::ofstream out(path, std::ios::binary);
            for (int f = 0; f < kRate * kSeconds; ++f) {
                for (int c = 0; c < kLeads; ++c)
                    frame[static_cast<size_t>(c)] = static_cast<int16_t>((f * 7 + c * 13) % 2000 - 1000);
                out.write(reinterpret_cast<const char*>(frame.data()), sizeof(int16_t) * kLeads);
            }
        }
        ~File()
        {
            std::error_code error;
            fs::remove_all(folder, error);
        }
    } file;
    return file.path;
}

void BM_PageCountsOfADay(benchmark::State& state)
{
    FillDay();
    CHolterReportGDI pages;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pages.GetSegmentPage(SEGMENT_SMALL));
        benchmark::DoNotOptimize(pages.GetSTEventPage());
        benchmark::DoNotOptimize(pages.GetHRVStaticsPage());
    }
}
BENCHMARK(BM_PageCountsOfADay)->Unit(benchmark::kMicrosecond);

void BM_STTextsOfADay(benchmark::State& state)
{
    FillDay();
    OpenCase(Recording());
    CDataManager* data = CDataManager::GetInstance();
    for (auto _ : state) {
        std::string paragraph;
        std::vector<std::string> summary;
        data->GetSTParam(paragraph);
        data->GetSTSummary(summary);
        benchmark::DoNotOptimize(paragraph.data());
    }
    state.SetItemsProcessed(state.iterations() * 6000);
}
BENCHMARK(BM_STTextsOfADay)->Unit(benchmark::kMillisecond);

void BM_PrintStripOfTwelveLeads(benchmark::State& state)
{
    FillDay();
    SFilterCfg filter;
    filter.LowPassFilter = static_cast<int>(state.range(0));
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    OpenCase(Recording());
    CDataManager* data = CDataManager::GetInstance();
    constexpr int kCount = kRate * 10;
    std::vector<std::vector<tagWaveData>> buffers(kLeads, std::vector<tagWaveData>(kCount));
    std::vector<tagWaveData*> strips;
    std::vector<EWaveType> leads;
    for (int c = 0; c < kLeads; ++c) {
        strips.push_back(buffers[static_cast<size_t>(c)].data());
        leads.push_back(static_cast<EWaveType>(c));
    }
    for (auto _ : state) {
        std::vector<int16_t> maxima, minima;
        data->GetPrintData(strips, maxima, minima, leads, kRate * (kSeconds - 20), kCount);
        benchmark::DoNotOptimize(maxima.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount * kLeads);
}
BENCHMARK(BM_PrintStripOfTwelveLeads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PrintMinuteOfOneLead(benchmark::State& state)
{
    FillDay();
    SFilterCfg filter;
    filter.LowPassFilter = 0;
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    OpenCase(Recording());
    CDataManager* data = CDataManager::GetInstance();
    std::vector<tagWaveData> minute(kRate * 60);
    for (auto _ : state) {
        int maximum = 0, minimum = 0, count = kRate * 60;
        data->GetPrintData(minute.data(), &maximum, &minimum, WAVE_II, kRate * (kSeconds - 120), &count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PrintMinuteOfOneLead)->Unit(benchmark::kMicrosecond);

void BM_TwelveStackedLeadsAt600Dpi(benchmark::State& state)
{
    QImage page(4961, 7016, QImage::Format_RGB32);
    page.fill(Qt::white);
    platform::ui::DeviceContext dc(&page);
    const float scale = 600.0f / 254.0f;
    CReportPainter painter(scale, &dc);
    const float xStep = report_strip::PixelsPerSample(25, scale, kRate);
    constexpr int kCount = kRate * 10;
    std::vector<tagWaveData> points(kCount);
    for (int i = 0; i < kCount; ++i)
        points[static_cast<size_t>(i)].Value = static_cast<int16_t>((i * 37) % 400 - 200);
    const std::vector<float> heights(kLeads, 400 * 1.18f);
    for (auto _ : state) {
        const report_strip::LeadStack stack = report_strip::StackLeads(heights, 6000);
        for (int lead = 0; lead < kLeads; ++lead) {
            const int top = 500 + stack.Tops[static_cast<size_t>(lead)];
            painter.DrawWave(RECT{100, top, 4800, top + stack.Heights[static_cast<size_t>(lead)]}, points.data(),
                             kCount, 200, xStep, 1.18f, std::string());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount * kLeads);
}
BENCHMARK(BM_TwelveStackedLeadsAt600Dpi)->Unit(benchmark::kMillisecond);

// The RR scatter of a day (100 000 beats over a spread of pairs) on an A4 chart at 600 dpi: each
// millisecond cell drawn once.
void BM_DayScatterAt600Dpi(benchmark::State& state)
{
    QImage image(4961, 7016, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::ui::DeviceContext dc(&image);
    CReportPainter painter(600.0f / 254, &dc);
    std::vector<SRRPeriod> series(100000);
    for (size_t i = 0; i < series.size(); ++i)
        series[i] = SRRPeriod{static_cast<int32_t>(600 + (i * 37) % 600), static_cast<int32_t>(600 + (i * 53) % 600)};
    std::vector<uint8_t> marks;
    for (auto _ : state) {
        marks.assign(marks.size(), 0);
        painter.DrawScatterPoints(RECT{200, 200, 2200, 2200}, series, 0, 0, 1.0f, 1.0f, marks, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(series.size()));
}
BENCHMARK(BM_DayScatterAt600Dpi)->Unit(benchmark::kMillisecond);

// The waterfall of a day of segment spectra (288 segments) in one column of the 3-D page at
// 600 dpi, landscape, hidden parts filled.
void BM_DaySpectrumWaterfallAt600Dpi(benchmark::State& state)
{
    FillDay();
    CHolterVectorData<HHRV_Out_Parameter>* results = CHolterDataManager::GetInstance()->GetHRVRst();
    std::vector<HHRV_Out_Parameter*> segments;
    for (int i = 0; i < results->GetSize(); ++i) {
        HHRV_Out_Parameter* r = nullptr;
        if (!results->GetAt(i, nullptr, &r)) continue;
        segments.push_back(r);
        for (HHRV_Spectrum_para* s : {&r->Fredomain.Welch, &r->Fredomain.AR}) {
            s->Count = 129;
            for (int j = 0; j < s->Count; ++j) {
                s->Freq[j] = static_cast<float>(j) * 4.0f / 1024;
                s->PSD[j] = static_cast<float>((j * 7 + i) % 50);
            }
            s->PSDMax = 50;
        }
    }
    QImage image(7016, 4961, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::ui::DeviceContext dc(&image);
    CReportPainter painter(600.0f / 254, &dc);
    const ChartAxes axes = SpectrumAxes(50);
    const int pair[2] = {1000, 900};
    const platform::ui::LogPen pen{platform::ui::PS_SOLID, 3, RGB(0, 0, 0xFF)};
    for (auto _ : state)
        painter.DrawSpectrumWaterfall(RECT{200, 600, 3000, 4700}, segments, 1, pen, pair, axes);
    state.SetItemsProcessed(state.iterations() * results->GetSize());
}
BENCHMARK(BM_DaySpectrumWaterfallAt600Dpi)->Unit(benchmark::kMillisecond);


// Synthetic arguments of the callers where the day has no such result.
report_slots::Arguments SlotArguments()
{
    report_slots::Arguments a;
    for (int i = 0; i < kHrtCurvePoints; ++i)
        a.Hrt.RRCurve[i] = 800 + 5 * i;
    a.Hrt.SlopeFirst = 5;
    a.HrtStatement = u"TO 0.00 %\r\nTS 0.00";
    a.DCCentre = a.ECGStart = kRate * 600;
    a.TwaParam.WindowStart = -1;
    a.X.resize(1280);
    for (size_t i = 0; i < a.X.size(); ++i)
        a.X[i].Value = static_cast<int>(i % 100);
    a.Y = a.Z = a.X;
    a.Maxs = {100, 100, 100};
    return a;
}

void BM_ReportPdfThroughThePrintFrame(benchmark::State& state)
{
    FillDay();
    OpenCase(Recording());
    const std::string pdf = (fs::temp_directory_path() / ("holter-report-bench-" + std::to_string(getpid()) + ".pdf")).string();
    const platform::ui::PrinterSource previous = platform::ui::SetPrinterSource([&] { return platform::ui::PdfPrinter(pdf.c_str()); });
    const CPrintFrame::PrintDialogHook hook = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    report_slots::Arguments args = SlotArguments();
    report_slots::ReportOwner owner(args);
    for (auto _ : state)
        benchmark::DoNotOptimize(report_slots::PrintThroughFrame(owner));
    platform::ui::SetPrinterSource(previous);
    CPrintFrame::SetPrintDialogHook(hook);
    std::error_code error;
    fs::remove(pdf, error);
}
BENCHMARK(BM_ReportPdfThroughThePrintFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReportPdfFromPageImages(benchmark::State& state)
{
    FillDay();
    OpenCase(Recording());
    report_slots::Arguments args = SlotArguments();
    const fs::path folder = fs::temp_directory_path() / ("holter-report-images-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::vector<std::string> images;
        std::vector<int> orientations;
        for (int slot = 0; slot < report_slots::kSlots; ++slot) {
            // An A4 page at the screen's scale, as the report dialog's export renders it.
            const bool landscape = report_slots::Landscape(slot);
            QImage page(landscape ? 1123 : 794, landscape ? 794 : 1123, QImage::Format_RGB32);
            page.fill(Qt::white);
            page.setDotsPerMeterX(3780);
            page.setDotsPerMeterY(3780);
            {
                platform::ui::DeviceContext dc(&page);
                CPrintInfo info;
                info.m_rectDraw = RECT{0, 0, page.width(), page.height()};
                info.m_bPreview = true;
                report_slots::DrawSlot(slot, &dc, &info, args);
            }
            const std::string title = "page" + std::to_string(slot);
            CPrintManager::GetInstance()->SaveAsImage(page, folder.string().c_str(), title.c_str(), 1);
            images.push_back((folder / (title + ".png")).string());
            orientations.push_back(landscape ? 2 : 1);
        }
        benchmark::DoNotOptimize(CPrintManager::GetInstance()->SaveAsPDF((folder / "report.pdf").string().c_str(), images,
                                                                         orientations, 0));
    }
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK(BM_ReportPdfFromPageImages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    // The print frame and its preview are widgets: one application object for the binary.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The shipped Chinese texts, chosen as the module's entry object chooses them, so that the
    // pages draw the texts a user sees.
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
