// The whole report of the review kit's analysed day-long case (MIT-BIH 100 and 208 in turn,
// analysed by the analysis manager), every page with its callers' arguments: the 31 pages printed
// through the print frame into one PDF at 600 dpi, the same pages as screen-scale page images
// joined into a PDF (the report dialog's export), and each page alone drawn on a 600-dpi page
// picture, to show which pages dominate.
#include "AnalysedDay.h"

#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>

#include <platform/Folders.h>
#include <platform/ui/Application.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Printing.h>

#include <QCoreApplication>
#include <QImage>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace report_slots;

// The analysed case and its arguments, made once for the binary and closed before the
// application object goes.
std::unique_ptr<reviewkit::ReviewCase> kase;
std::unique_ptr<CHolterTWAAnalyse> twa;

Arguments* Day()
{
    static Arguments arguments;
    if (!kase) {
        kase = std::make_unique<reviewkit::ReviewCase>();
        twa = std::make_unique<CHolterTWAAnalyse>();
        if (!kase->Open() || !kase->AnalyseAll() || !AnalysedDayArguments(*kase, arguments, *twa)) {
            std::fprintf(stderr, "the analysed case could not be made\n");
            std::exit(1);
        }
    }
    return &arguments;
}

void BM_AnalysedReportPdfThroughThePrintFrame(benchmark::State& state)
{
    Arguments* a = Day();
    const std::string pdf = (fs::temp_directory_path() / ("holter-whole-report-" + std::to_string(getpid()) + ".pdf")).string();
    const platform::ui::PrinterSource previous =
        platform::ui::SetPrinterSource([&] { return platform::ui::PdfPrinter(pdf.c_str()); });
    const CPrintFrame::PrintDialogHook hook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    ReportOwner owner(*a);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintThroughFrame(owner));
    platform::ui::SetPrinterSource(previous);
    CPrintFrame::SetPrintDialogHook(hook);
    std::error_code error;
    state.counters["PDF kB"] = static_cast<double>(fs::file_size(pdf, error)) / 1024;
    fs::remove(pdf, error);
}
BENCHMARK(BM_AnalysedReportPdfThroughThePrintFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AnalysedReportPdfFromPageImages(benchmark::State& state)
{
    Arguments* a = Day();
    const fs::path folder = fs::temp_directory_path() / ("holter-whole-report-images-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::vector<std::string> images;
        std::vector<int> orientations;
        for (int slot = 0; slot < kSlots; ++slot) {
            // An A4 page at the screen's scale, as the report dialog's export renders it.
            const bool landscape = Landscape(slot);
            QImage page(landscape ? 1123 : 794, landscape ? 794 : 1123, QImage::Format_RGB32);
            page.fill(Qt::white);
            page.setDotsPerMeterX(3780);
            page.setDotsPerMeterY(3780);
            {
                platform::ui::DeviceContext dc(&page);
                CPrintInfo info;
                info.m_rectDraw = RECT{0, 0, page.width(), page.height()};
                info.m_nCurPage = static_cast<unsigned>(slot + 1);
                info.SetMaxPage(kSlots);
                info.m_bPreview = true;
                DrawSlot(slot, &dc, &info, *a);
            }
            const std::string title = "page" + std::to_string(slot);
            CPrintManager::GetInstance()->SaveAsImage(page, folder.string().c_str(), title.c_str(), 1);
            images.push_back((folder / (title + ".png")).string());
            orientations.push_back(landscape ? 2 : 1);
        }
        benchmark::DoNotOptimize(CPrintManager::GetInstance()->SaveAsPDF((folder / "report.pdf").string().c_str(),
                                                                         images, orientations, 0));
    }
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK(BM_AnalysedReportPdfFromPageImages)->Unit(benchmark::kMillisecond)->Iterations(2);

// One page (the benchmark's argument: its slot) drawn again and again on a 600-dpi page picture,
// in its own form or in the image-drawing one.
void DrawSlotAt600Dpi(benchmark::State& state, bool imageForm)
{
    Arguments* a = Day();
    const int slot = static_cast<int>(state.range(0));
    const bool landscape = Landscape(slot);
    QImage page(landscape ? 7016 : 4961, landscape ? 4961 : 7016, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    for (auto _ : state) {
        page.fill(Qt::white);
        platform::ui::DeviceContext dc(&page);
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, page.width(), page.height()};
        info.m_nCurPage = static_cast<unsigned>(slot + 1);
        info.SetMaxPage(kSlots);
        info.m_bPreview = true;
        DrawSlot(slot, &dc, &info, *a, imageForm);
    }
}

// One page (argument: its slot) on a 600-dpi page picture.
void BM_AnalysedReportPageAt600Dpi(benchmark::State& state) { DrawSlotAt600Dpi(state, false); }
BENCHMARK(BM_AnalysedReportPageAt600Dpi)->DenseRange(0, kSlots - 1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The image-drawing form of a page (argument: its slot) on a 600-dpi page picture: the page drawn
// on a page-sized image of its own, its white keyed out and the image drawn over the target.
void BM_AnalysedReportImageFormAt600Dpi(benchmark::State& state) { DrawSlotAt600Dpi(state, true); }
BENCHMARK(BM_AnalysedReportImageFormAt600Dpi)->Arg(1)->Arg(12)->Arg(14)->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(2);
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    reviewkit::UseScreenDpi96();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    twa.reset();
    kase.reset();
    CThreadManager::GetInstance()->QuitThreadPool();
    return 0;
}
