// A day of per-minute ST values drawn by the ST trend (1440 minutes, bars and lines), and the
// time-in-band table of a day (24 hour rows over 26 records) filled anew.
#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/TrendDlg.h>

#include <CaseRecords.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Times the ST trend's painting and the refill of the time-in-band table over one synthetic day.
// Both benchmarks first call App, since widgets need a QApplication, and then FillDay, which opens
// the case and loads the engine's records once for the process. The application is created on
// first use, after the offscreen platform is set, and its arguments are static because
// QApplication refers to them for its whole life.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "HolterStViewBench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A day-long 3-lead 256-Hz case (a sparse file) with a minute record per minute and an hourly
// time-in-band record per hour.
void FillDay()
{
    // A benchmark function can be entered several times, and without this flag the records would
    // be added again.
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("st-bench-" + std::to_string(::getpid()) + ".DAT");
    { std::ofstream touch(data, std::ios::binary); }
    // resize_file needs an existing file, hence the empty one created above. The size is 24 hours
    // of three 2-byte channels at 256 Hz, 132710400 bytes.
    std::filesystem::resize_file(data, uint64_t{24} * 3600 * 256 * 3 * 2);
    SRecordInfo record;
    record.SampleRate = 256;
    record.LeadType = 3;
    record.TimeLenth = 24 * 3600;
    record.DataFilePath = data.string();
    SDiagnosisInfo info;
    info.Record = record;
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    for (int m = 0; m < 1440; ++m) {
        SHRInfo info;
        info.Position = 256 + m * 60 * 256;
        // A sawtooth from -45 to 44 that repeats every 90 minutes, so the trend has values on both
        // sides of zero.
        info.STLevel[0] = static_cast<int16_t>((m % 90) - 45);
        minutes->Add(info);
    }
    CHolterVectorData<STIBHourInfo>* hours = CHolterDataManager::GetInstance()->GetTIBHourInfo();
    for (int h = 0; h < 26; ++h) {
        STIBHourInfo info;
        // Records 24 and 25 lie beyond the day and get position 0.
        info.Position = h < 24 ? 300 + h * 3600 * 256 : 0;
        info.Burden[0] = h * 10;
        hours->Add(info);
    }
    tagDecResult beat;
    beat.R = 256;
    CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(256, beat);
}

void BM_StTrendPaintDay(benchmark::State& state)
{
    App();
    FillDay();
    CTrendDlg trend;
    // The benchmark argument is the widget width, 1200 or 2915 pixels.
    trend.resize(static_cast<int>(state.range(0)), 160);
    trend.OnInitDialog();
    trend.SetSelectedMinute(700);
    QImage image(trend.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        trend.Draw(painter);
    }
}
BENCHMARK(BM_StTrendPaintDay)->Arg(1200)->Arg(2915)->Unit(benchmark::kMillisecond);

void BM_StTibFillDay(benchmark::State& state)
{
    App();
    FillDay();
    CDlgSTTIBList list;
    list.resize(900, 500);
    // Initialisation stays outside the loop, so only the refill is timed.
    list.OnInitDialog();
    for (auto _ : state)
        list.FillList();
}
BENCHMARK(BM_StTibFillDay)->Unit(benchmark::kMillisecond);

}  // namespace
