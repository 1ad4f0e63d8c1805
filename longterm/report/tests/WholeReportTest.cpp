// The whole long-term report on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed by the analysis manager with every algorithm present: all 31 pages drawn with their
// callers' arguments and page sets, kept as 150-dpi pictures, printed through the print frame
// into one 31-page PDF whose pages follow the orientations and match the pictures, previewed as
// 31 pages; the image-drawing forms of the other 28 pages drawn once each.
// The record reader first: its header names a member "signals", a word Qt reserves.
#include <Wfdb.h>

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterTWAAnalyse.h>

#include <HolterReviewKit.h>
#include <LongTermTestLanguage.h>
#include <PdfPages.h>

#include <platform/ui/Application.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Printing.h>

#include <SaecgWave.h>
#include <TwaParam.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace ui = platform::ui;

namespace {

constexpr int kSlots = 31;
constexpr int kDpi = 150;
constexpr int kA4Width = 1240;  // 210 mm at 150 dpi
constexpr int kA4Height = 1754;

// The pages their callers ask for in landscape.
bool Landscape(int slot)
{
    return slot == 9 || slot == 18 || slot == 19 || slot == 24;
}

// The pages their callers draw through the image-drawing set.
bool ImageSet(int slot)
{
    return slot == 12 || slot == 28 || slot == 29;
}

// The arguments the report's callers hand over, taken from the analysed case.
struct CallerArguments {
    SHRTResult hrt{};
    std::array<int, 6> hrtAxes{0, 1, 27, 400, 100, 1200};
    std::u16string hrtStatement;
    int dcCentre = 0;
    tagTwaParam twaParam;
    out_twa_res* twa = nullptr;
    std::vector<SSAECGWave> x, y, z;
    std::array<int, 3> mins{}, maxs{};
    std::map<int, int> afMap;
    int ecgStart = 0;
};

// Ten seconds of the Frank leads of PTB s0010_re from its second second, with beat marks at the
// largest X sample of each 0.6-second run above 60 % of the X peak.
void ReadSaecgStrips(CallerArguments& a)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals("/work/shared/data/wfdb/s0010_re.hea", &header, &samples, &error, 1000,
                                              10000))
        << error;
    ASSERT_GE(samples.size(), 15u);
    const int n = static_cast<int>(samples[12].size());
    std::vector<SSAECGWave>* leads[3] = {&a.x, &a.y, &a.z};
    for (int k = 0; k < 3; ++k) {
        leads[k]->resize(static_cast<size_t>(n));
        a.mins[static_cast<size_t>(k)] = a.maxs[static_cast<size_t>(k)] = samples[static_cast<size_t>(12 + k)][0];
        for (int i = 0; i < n; ++i) {
            const int v = samples[static_cast<size_t>(12 + k)][static_cast<size_t>(i)];
            (*leads[k])[static_cast<size_t>(i)].Value = v;
            (*leads[k])[static_cast<size_t>(i)].Position = 1000 + i;
            a.mins[static_cast<size_t>(k)] = std::min(a.mins[static_cast<size_t>(k)], v);
            a.maxs[static_cast<size_t>(k)] = std::max(a.maxs[static_cast<size_t>(k)], v);
        }
    }
    const int peak = std::max(std::abs(a.maxs[0]), std::abs(a.mins[0]));
    int last = -1000, beat = 0;
    for (int i = 0; i < n; ++i) {
        if (std::abs(a.x[static_cast<size_t>(i)].Value) < peak * 6 / 10 || i - last < 600)
            continue;
        int best = i;
        for (int j = i; j < std::min(n, i + 100); ++j)
            if (std::abs(a.x[static_cast<size_t>(j)].Value) > std::abs(a.x[static_cast<size_t>(best)].Value))
                best = j;
        for (std::vector<SSAECGWave>* lead : leads) {
            SSAECGWave& w = (*lead)[static_cast<size_t>(best)];
            w.BeatMark = 1;
            w.RR = last < 0 ? 0 : best - last;
            w.Accepted = beat % 5 == 4 ? 0 : 1;
        }
        last = best;
        ++beat;
        i = best;
    }
}

// Draws slot `slot` with its callers' arguments and page set.
long DrawSlot(int slot, CDC* dc, CPrintInfo* info, CallerArguments& a, bool imageSetEverywhere)
{
    CHolterReportInterface* set = imageSetEverywhere || ImageSet(slot)
                                      ? static_cast<CHolterReportInterface*>(CPrintManager::GetInstance())
                                      : CHolterReportFactory::GetInstance(EPrintType(0));
    RECT rect{};
    switch (slot) {
    case 0: return set->Print24HHRate(dc, info);
    case 1: return set->PrintPaceData(dc, info);
    case 2: return set->Print24HGraph(dc, info);
    case 3: return set->PrintHeartBeat(dc, info);
    case 4: return set->PrintSTEvent(dc, info, 0);
    case 5: return set->PrintQTReport(dc, info);
    case 6: return set->PrintSTReport(dc, info, 1);
    case 7: return set->PrintSmallSegment(dc, info, 0);
    case 8: return set->PrintBigSegment(dc, info, 0);
    case 9: return set->PrintLeadSegment(dc, info, 0);
    case 10: return set->PrintFullView(dc, info, 0);
    case 11: return set->PrintECGReport(dc, info, a.ecgStart, 25.0f, 10.0f, false);
    case 12:
        return set->PrintSAECGReport(dc, info, rect, a.x.data(), a.y.data(), a.z.data(), static_cast<int>(a.x.size()),
                                     a.mins.data(), a.maxs.data());
    case 13: return set->PrintHRVTDReport(dc, info, 10);
    case 14: return set->PrintHRVTDReport(dc, info);
    case 15: return set->PrintHRVFDReport(dc, info, 10);
    case 16: return set->PrintHRVFDReport(dc, info);
    case 17: return set->PrintHRVNLReport(dc, info, 10);
    case 18: return set->PrintHRV3DReport(dc, info, 0);
    case 19: return set->PrintHRVStatics(dc, info);
    case 20: return set->PrintSleepReport(dc, info, 1);
    case 21: return set->PrintSleepRiskReport(dc, info);
    case 22: return set->PrintHRTReport(dc, info, a.hrtStatement.c_str(), a.hrtAxes.data(), &a.hrt);
    case 23: return set->PrintDCReport(dc, info, rect, a.dcCentre, 25.0f, 10.0f);
    case 24: return set->PrintFCGReport(dc, info, rect);
    case 25: return set->PrintHolterSummary(dc, info, 0);
    case 26: return set->PrintAFReport(dc, info, a.afMap, 0, 0, 0);
    case 27: return set->PrintTWAReport(dc, info, a.twa, &a.twaParam);
    case 28: return set->PrintRecordCard(dc, info);
    case 29: return set->PrintActivity(dc, info);
    case 30: return set->PrintTIBReport(dc, info);
    }
    return 0;
}

// Slot `slot` drawn as page `slot + 1` of the 31 of a colour print (the footer and colours of the
// printed page), on a white picture at `dpi`.
QImage RenderSlot(int slot, CallerArguments& a, bool imageSetEverywhere, int dpi = kDpi)
{
    const bool landscape = Landscape(slot);
    const int w = kA4Width * dpi / kDpi, h = kA4Height * dpi / kDpi;
    QImage page(landscape ? h : w, landscape ? w : h, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    ui::DeviceContext dc(&page);
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, page.width(), page.height()};
    info.m_nCurPage = static_cast<unsigned>(slot + 1);
    info.SetMaxPage(kSlots);
    info.m_bPreview = false;
    info.m_bColor = true;
    EXPECT_EQ(DrawSlot(slot, &dc, &info, a, imageSetEverywhere), 0) << slot;
    return page;
}

// A window that prints the 31 slots as the report's pages: page n is slot n - 1.
class ReportOwner : public QWidget, public ui::WindowMessageTarget {
public:
    explicit ReportOwner(CallerArguments& a) : m_args(a) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        switch (message) {
        case WM_HOLTER_PRINT_PREPARE:
            result = kSlots;
            return true;
        case WM_HOLTER_PRINT_PREPAREDC:
            result = Landscape(static_cast<int>(info->m_nCurPage) - 1) ? 2 : 1;
            return true;
        case WM_HOLTER_PRINT_PAGE:
            result = DrawSlot(static_cast<int>(info->m_nCurPage) - 1, reinterpret_cast<ui::DeviceContext*>(wParam),
                              info, m_args, false);
            return true;
        case WM_HOLTER_PRINT_CLOSED:
            return true;
        }
        return false;
    }

private:
    CallerArguments& m_args;
};

// The share of `expected`'s ink pixels (darker than mid-grey) with a mark within 2 pixels in
// `actual` (same size; any pixel clearly off white, as thin lines rasterise light).
double InkMatch(const QImage& expected, const QImage& actual)
{
    const QImage e = expected.convertToFormat(QImage::Format_Grayscale8);
    const QImage a = actual.convertToFormat(QImage::Format_Grayscale8).scaled(e.size());
    long ink = 0, matched = 0;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            if (e.constScanLine(y)[x] >= 128)
                continue;
            ++ink;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    found = yy >= 0 && xx >= 0 && yy < a.height() && xx < a.width() && a.constScanLine(yy)[xx] < 224;
                }
            matched += found ? 1 : 0;
        }
    return ink == 0 ? 1.0 : static_cast<double>(matched) / static_cast<double>(ink);
}

TEST(WholeReport, ThirtyOnePagesOfTheAnalysedDay)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.AnalyseAll());
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    CHolterDataManager* store = CHolterDataManager::GetInstance();

    CallerArguments a;
    // HRT: the engine's first result, its text and its y range.
    SHRTResult* hrt = nullptr;
    ASSERT_TRUE(store->GetHRTRst() != nullptr && store->GetHRTRst()->GetAt(0, nullptr, &hrt) && hrt != nullptr);
    a.hrt = *hrt;
    const auto [lo, hi] = std::minmax_element(std::begin(a.hrt.RRCurve), std::end(a.hrt.RRCurve));
    a.hrtAxes = {0, 1, 27, *lo / 100 * 100 - 100, 100, *hi / 100 * 100 + 200};
    const QString statement = QStringLiteral("TO: %1%\r\nTS: %2")
                                  .arg(a.hrt.TurbulenceOnset / 1000.0, 0, 'f', 2)
                                  .arg(a.hrt.SlopeSecond / 1000.0, 0, 'f', 2);
    a.hrtStatement = statement.toStdU16String();
    // DC at the first ventricular beat; the ECG strip page from minute 10.
    CHolterMapData<tagDecResult>* beats = store->GetQrsRst();
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        int r = 0;
        if (beats->GetAt(i, &r, &beat) && beat != nullptr && beat->TemplateType == TEMPLATE_V) {
            a.dcCentre = r;
            break;
        }
    }
    EXPECT_GT(a.dcCentre, 0);
    a.ecgStart = 10 * 60 * wave.SampleRate;
    // TWA of the second channel from minute 10, by the engine's runner.
    CHolterTWAAnalyse runner;
    runner.InitParam();
    runner.SetSelLeadType(static_cast<EWaveType>(1));
    runner.SetRPos(10 * 60 * wave.SampleRate);
    a.twa = store->GetTwaOutRst();
    a.twaParam.WindowStart = 10 * 60 * wave.SampleRate;
    a.twaParam.ViewStart = a.twaParam.WindowStart;
    a.twaParam.Lead = 1;
    a.twaParam.TrendMin = -50;
    a.twaParam.TrendMax = 50;
    ReadSaecgStrips(a);
    // A diary of five entries beside the recording.
    {
        const QString diary = QString::fromStdString((kase.Folder() / (kase.Folder().filename().string() + ".Act")).string());
        QFile out(diary);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (int k = 0; k < 5; ++k) {
            const char record[7] = {static_cast<char>(9 + k), 15, 0, static_cast<char>(9 + k), 45, 0,
                                    static_cast<char>(k)};
            out.write(record, 7);
        }
    }

    // Every slot as a picture.
    const QString folder = QStringLiteral(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    std::vector<QImage> pictures;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QImage picture = RenderSlot(slot, a, false);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/slot_%1.png").arg(slot, 2, 10, QLatin1Char('0'))));
        // The printed page's own resolution (600 dpi) brought to the picture's: text is laid out
        // with the metrics of the resolution it is drawn at.
        pictures.push_back(RenderSlot(slot, a, false, ui::kPdfPrinterDpi)
                               .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // Printed through the print frame into one PDF.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const ui::PrinterSource previous = ui::SetPrinterSource([&] { return ui::PdfPrinter(pdf.toUtf8().constData()); });
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    ReportOwner owner(a);
    {
        auto* frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrint();
        frame->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), static_cast<size_t>(kSlots));
    for (int slot = 0; slot < kSlots; ++slot)
        EXPECT_EQ(sizes[static_cast<size_t>(slot)].width() > sizes[static_cast<size_t>(slot)].height(), Landscape(slot))
            << slot;
    QFile::copy(pdf, folder + QStringLiteral("/report.pdf"));
    // Each printed page against its picture.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), pdf, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(300000));
    for (int slot = 0; slot < kSlots; ++slot) {
        const QImage printed(dir.filePath(QStringLiteral("page-%1.png").arg(slot + 1, 2, 10, QLatin1Char('0'))));
        ASSERT_FALSE(printed.isNull()) << slot;
        EXPECT_GE(InkMatch(pictures[static_cast<size_t>(slot)], printed), 0.97) << "slot " << slot;
    }

    // The preview holds the same 31 pages.
    {
        QPointer<CPrintFrame> frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrintView();
        ASSERT_NE(frame->Preview(), nullptr);
        EXPECT_EQ(frame->Preview()->PageCount(), static_cast<unsigned>(kSlots));
        frame->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::SetPrinterSource(previous);
    CPrintFrame::SetPrintDialogHook(previousHook);

    // The image-drawing forms of the other pages draw once each.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (ImageSet(slot))
            continue;
        const QImage image = RenderSlot(slot, a, true);
        long ink = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(ink, 100) << "slot " << slot;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(2);
    QTemporaryDir language;
    const bool ready = holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                                 "IDS49535=Heart rate\\(bpm)\r\nIDS49540=Conclusion\r\nIDS49537=Long-term report\r\n"
                                 "IDS49519=Late potentials\r\nIDS49520=Deceleration capacity\r\n"
                                 "IDS49521=Frequency-domain cardiogram\r\nIDS49531=Heart-rate turbulence\r\n"
                                 "IDS49532=T-wave alternans\r\nIDS49527=HRV spectra in 3-D\r\n"
                                 "IDS49529=Day and night\r\nIDS49597=RR(ms)\r\nIDS49613=DC = deceleration capacity\r\n"));
    const int result = ready ? RUN_ALL_TESTS() : 1;
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
