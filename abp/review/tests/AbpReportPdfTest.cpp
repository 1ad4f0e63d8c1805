// The whole printed ABP report of the day-long case: every kind of page in the report's order,
// then the patient notice, printed through the print frame onto the 600-dpi A4 PDF printer, as
// the report page prints it. The PDF's pages, sizes and texts are read back with the poppler
// tools: the title, the footers, the four notices, and the summary's and the differential page's
// figures against the reference computation. Every page is kept as a picture and also drawn at
// 96 dpi, as the preview and the PDF export draw it, with the same layout.
#include "AbpTestCase.h"
#include "AbpWavePixels.h"

#include <VelmoraAbpMajor/AbpPrintMgr.h>

#include <AbpDayCase.h>
#include <AbpReference.h>
#include <ArtefactPng.h>
#include <PdfPages.h>

#include <HolterReport/PrintFrame.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Printing.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace abpreviewtest;
namespace ui = platform::ui;

namespace {

// One page of the report: its kind (0-8 in the report's order, 9 the notice) and its index.
struct ReportPage {
    int kind;
    int index;
};

// The owner of the print frame, as the report page is: it answers the page count and draws page
// p (from 1) as entry p - 1 of its list.
class ReportOwner : public QWidget, public ui::WindowMessageTarget {
public:
    std::vector<ReportPage> pages;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        switch (message) {
        case WM_HOLTER_PRINT_PREPARE:
            result = static_cast<intptr_t>(pages.size());
            return true;
        case WM_HOLTER_PRINT_PREPAREDC:
            result = DMORIENT_PORTRAIT;
            return true;
        case WM_HOLTER_PRINT_PAGE: {
            auto* dc = reinterpret_cast<ui::DeviceContext*>(wParam);
            if (info->m_nCurPage >= 1 && info->m_nCurPage <= pages.size())
                Draw(dc, info, pages[info->m_nCurPage - 1]);
            result = 0;
            return true;
        }
        default: return false;
        }
    }
    static void Draw(ui::DeviceContext* dc, CPrintInfo* info, const ReportPage& p)
    {
        CAbpPrintMgr* printer = CAbpPrintMgr::GetInstance();
        switch (p.kind) {
        case 0: printer->PrintSummaryReport(dc, info); break;
        case 1: printer->PrintTrendWaveReport(dc, info); break;
        case 2: printer->PrintHistogramReport(dc, info); break;
        case 3: printer->PrintPieChartReport(dc, info); break;
        case 4: printer->PrintDiffrentialReport(dc, info, p.index); break;
        case 5: printer->PrintSDReport(dc, info, p.index); break;
        case 6: printer->PrintDataReport(dc, info, p.index); break;
        case 7: printer->PrintPointReport(dc, info); break;
        case 8: printer->PrintWaveReport(dc, info, p.index); break;
        default: printer->PrintNoticeReport(dc, info); break;
        }
    }
};

QString PdfText(const QString& pdf, int page)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-layout"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString Squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The bounding box of the ink (pixels clearly darker than white) of a page picture.
QRect InkBox(const QImage& picture)
{
    // Rows read by pointer (QImage::pixel per pixel is slow in test code built without
    // optimisation); ARGB32 holds the colours pixel() gives in any format.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every wave chart of a printed wave page, read from its pixels: the wave fills the middle half of
// the area between the chart's top and its time axis, and the SYS, MAP and DIA marks run across
// it, DIA (the lowest pressure, last in the recording) on the left.
void ExpectWavesFillTheirChartsWithTheMarksAcross(const QImage& page, int& charts)
{
    const AbpWavePicture picture(page);
    for (const QRect& band : AbpWaveBands(picture, 20)) {
        SCOPED_TRACE(band.top());
        ++charts;
        const AbpWaveChartPixels chart =
            AbpReadWaveChart(picture, band.adjusted(0, -band.height(), 0, band.height()), true);
        ExpectAWaveFillingTheMiddleHalf(chart);
    }
}

class AbpReportPdfTest : public AbpOpenCase {
protected:
    void SetUp() override
    {
        AbpOpenCase::SetUp();
        folder = abpday::NewAbpCaseFolder("abpreport");
        ASSERT_FALSE(folder.empty());
        day = abpday::WriteAbpDay(folder);
        ASSERT_EQ(abpday::OpenAbpDay(day), 0);
        SHospInfo hospital;
        CEnvSingleton::Instance()->GetHospitalInfo(hospital);
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("abp-report.pdf"));
        previousSource = ui::SetPrinterSource([this] { return ui::PdfPrinter(pdf.toUtf8().constData()); });
        previousHook = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    }
    void TearDown() override
    {
        ui::SetPrinterSource(previousSource);
        CPrintFrame::SetPrintDialogHook(previousHook);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AbpOpenCase::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    abpday::AbpDayCase day;
    QTemporaryDir dir;
    QString pdf;
    ui::PrinterSource previousSource;
    CPrintFrame::PrintDialogHook previousHook;
};

TEST_F(AbpReportPdfTest, EveryKindPrintsInOrderThenTheNotice)
{
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    int rows = 0;
    const int counts[9] = {1,
                           1,
                           1,
                           1,
                           mgr->GetDiffReportPageCnt(40, rows),
                           mgr->GetStdDevPageCnt(40, rows),
                           mgr->GetMeasureDataPageCnt(40, rows),
                           1,
                           mgr->GetWaveReportPageCnt(3, rows)};
    ReportOwner owner;
    for (int kind = 0; kind < 9; ++kind)
        for (int i = 0; i < counts[kind]; ++i)
            owner.pages.push_back({kind, i});
    owner.pages.push_back({9, 0});
    const int total = static_cast<int>(owner.pages.size());
    EXPECT_EQ(counts[8], 3);  // seven marked readings
    EXPECT_EQ(counts[6], 2);  // 78 readings, one deleted

    auto* frame = new CPrintFrame;
    ASSERT_EQ(frame->CreateFrame(&owner), 1);
    frame->DoPrint();

    // Pages, sizes.
    const auto sizes = holtertest::PdfPageSizes(pdf);
    ASSERT_EQ(static_cast<int>(sizes.size()), total);
    for (const QSizeF& size : sizes) {
        EXPECT_EQ(std::lround(size.width()), 595);
        EXPECT_EQ(std::lround(size.height()), 842);
    }

    if (holtertest::TextSweepLanguage() >= 0) {
        frame->DestroyWindow();
        GTEST_SKIP() << "the texts checked below are the Chinese ones";
    }

    // Titles and footers page by page; the notice four times on the last page, without a footer.
    const unsigned titles[9] = {51937, 51580, 51958, 51959, 51962, 51584, 51963, 51960, 51961};
    for (int p = 1; p <= total; ++p) {
        SCOPED_TRACE(p);
        const QString text = Squeezed(PdfText(pdf, p));
        const ReportPage& page = owner.pages[static_cast<std::size_t>(p - 1)];
        if (page.kind == 9) {
            EXPECT_EQ(text.count(QStringLiteral("2、如果臂带松脱或滑动应及时绑好；")), 4);
            EXPECT_EQ(text.count(QStringLiteral("动态血压测量注意事项：")), 4);
            EXPECT_FALSE(text.contains(QStringLiteral("页，共")));
            continue;
        }
        EXPECT_TRUE(text.contains(Squeezed(ShippedAbpText(titles[page.kind]))));
        EXPECT_TRUE(text.contains(QStringLiteral("-第%1页，共%2页-").arg(p).arg(total)));
        EXPECT_TRUE(text.contains(QStringLiteral("姓名：张三")));
    }

    // The summary's figures are the reference computation's.
    const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
    const QString summary = Squeezed(PdfText(pdf, 1));
    EXPECT_TRUE(summary.contains(QStringLiteral("动态血压监护报告")));
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const int64_t start = info.Record.BeginRecordTime;
    auto time = [&](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= ref.readings.size())
            return QStringLiteral("###");
        const SAbpBpInfo& r = ref.readings[static_cast<std::size_t>(index)];
        return QString::fromStdString(CVelmoraDateTime::TimeToString(
            CVelmoraDateTime::AddMilliSecond(start, int64_t{r.hour} * 3600000 + int64_t{r.minute} * 60000),
            "%m%d%H:%M")).insert(2, '-');
    };
    const unsigned names[4] = {51539, 51540, 51541, 51542};
    for (int period = 1; period <= 3; ++period)
        for (int param = 1; param <= 4; ++param) {
            SCOPED_TRACE(period * 10 + param);
            const SAbpStatistics& s = ref.Stat(period, param);
            QString row = ShippedAbpText(names[param - 1]) + QString::number(s.mean) + QString::number(s.max) +
                          time(s.maxIndex) + QString::number(s.min) + time(s.minIndex);
            if (s.load != kAbpNoValueF)
                row += QString::asprintf("%.2f%%", static_cast<double>(s.load) * 100);
            if (s.cv != kAbpNoValueF)
                row += QString::asprintf("%.2f", static_cast<double>(s.cv));
            EXPECT_TRUE(summary.contains(row)) << row.toStdString();
        }
    const SAbpSummaryResult& r = ref.summary;
    const auto share = [](float f) { return QString::asprintf("%.2f%%", static_cast<double>(f) * 100); };
    const int readings = static_cast<int>(ref.readings.size());
    for (const QString& part :
         {QStringLiteral("血压测量成功率：") + share(r.successRatio),
          QStringLiteral("成功次数：%1").arg(std::lround(static_cast<double>(r.successRatio) * readings)),
          QStringLiteral("总次数：%1").arg(readings), QStringLiteral("白天开始时间：07:00"),
          QStringLiteral("夜间开始时间：22:00"),
          QStringLiteral("夜间血压均值下降率收缩压：") + share(r.sysNightFall) + "舒张压：" + share(r.diaNightFall) +
              "平均压：" + share(r.mapNightFall),
          QStringLiteral("极限差比值收缩压：") + share(r.sysRangeRatio) + "舒张压：" + share(r.diaRangeRatio) +
              "平均压：" + share(r.mapRangeRatio),
          QStringLiteral("脉压差全天：%1mmHg白天：%2mmHg夜间：%3mmHg")
              .arg(r.pulsePressureAllDay)
              .arg(r.pulsePressureDay)
              .arg(r.pulsePressureNight)})
        EXPECT_TRUE(summary.contains(part)) << part.toStdString() << "\n" << summary.toStdString();

    // The differential page's threshold counts.
    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    const QString differential = Squeezed(PdfText(pdf, 5));
    for (const QString& line :
         {QStringLiteral("SYS>=%1mmHg的次数为%2,占%3").arg(ana.SysUpLimit).arg(r.sysOverLimitCount).arg(share(r.sysOverLimitRatio)),
          QStringLiteral("DIA>=%1mmHg的次数为%2,占%3").arg(ana.DiaUpLimit).arg(r.diaOverLimitCount).arg(share(r.diaOverLimitRatio)),
          QStringLiteral("|dSYS|>=%1mmHg的次数为%2,占%3")
              .arg(ana.SysDiffUpLimit)
              .arg(r.sysChangeOverLimitCount)
              .arg(share(r.sysChangeOverLimitRatio)),
          QStringLiteral("|dDIA|>=%1mmHg的次数为%2,占%3")
              .arg(ana.DiaDiffUpLimit)
              .arg(r.diaChangeOverLimitCount)
              .arg(share(r.diaChangeOverLimitRatio))})
        EXPECT_TRUE(differential.contains(line)) << line.toStdString();

    // Every page as a picture, kept; and drawn at 96 dpi as the preview draws it, with the same
    // layout as the printed page.
    const QString artefacts = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(artefacts);
    // pdftoppm writes its raw PPM (its own PNG writer packs at zlib's slowest level); the pages
    // are kept as the same pixels in quickly written PNG files.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), pdf, artefacts + "/page"});
    ASSERT_TRUE(render.waitForFinished(300000));
    ASSERT_EQ(render.exitCode(), 0);
    int waveCharts = 0;
    CPrintInfo preview;
    preview.m_bPreview = true;
    preview.SetMaxPage(static_cast<unsigned>(total));
    for (int p = 1; p <= total; ++p) {
        SCOPED_TRACE(p);
        const QString page = artefacts + QStringLiteral("/page-%1").arg(p, 2, 10, QLatin1Char('0'));
        const QImage printed = QImage(page + QStringLiteral(".ppm")).convertToFormat(QImage::Format_RGB32);
        QFile::remove(page + QStringLiteral(".ppm"));
        ASSERT_FALSE(printed.isNull());
        artefact::SavePng(printed, page + QStringLiteral(".png"));
        preview.m_nCurPage = static_cast<unsigned>(p);
        const QImage drawn = frame->RenderPage(preview, 96);
        ASSERT_NEAR(drawn.width(), printed.width(), 1);  // the PDF's page is 595.28 points wide
        ASSERT_NEAR(drawn.height(), printed.height(), 1);
        EXPECT_TRUE(artefact::SavePng(drawn, artefacts + QStringLiteral("/image96-%1.png").arg(p, 2, 10, QLatin1Char('0'))));
        if (owner.pages[static_cast<std::size_t>(p - 1)].kind == 8)
            ExpectWavesFillTheirChartsWithTheMarksAcross(printed, waveCharts);
        const QRect a = InkBox(printed), b = InkBox(drawn);
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_NEAR(a.left(), b.left(), 3);
        EXPECT_NEAR(a.top(), b.top(), 3);
        EXPECT_NEAR(a.right(), b.right(), 3);
        EXPECT_NEAR(a.bottom(), b.bottom(), 3);
    }
    EXPECT_EQ(waveCharts, 7) << "one chart for each print-marked reading";
    frame->DestroyWindow();
}

}  // namespace
