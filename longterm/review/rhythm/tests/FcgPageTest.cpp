// The FCG page, its graphs and its report page: the auto-range rules on a table of curves, the
// millimetre geometry of a graph, the page over a recording analysed by the scripted algorithm
// library (whose outputs repeat the samples, so each curve tells where the window began), the
// enlarge toggle, and the report page through the preview and the stand-in PDF printer.
#include "RhythmTestSupport.h"

#include <HolterRhythm/FcgGraph.h>
#include <HolterRhythm/FcgMainWndDlg.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintInfo.h>
#include <PdfPages.h>
#include <PdfRaster.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::ui::DeviceContext;

namespace {

constexpr int kRate = 128;
// Each sample is its frame number modulo 30000, so the first value of a curve names its start.
int16_t SampleAt(int64_t frame) { return static_cast<int16_t>(frame % 30000); }

fs::path Home() { return fs::path(std::getenv("XDG_DATA_HOME")); }

// ---- auto-range ----

struct RangeCase {
    const char* name;
    int graph;
    std::vector<float> values;
    bool changed;
    float yMin, yMax, yStep, yScale;
};

TEST(FcgAutoRange, FollowsTheRuleOfEachGraph)
{
    const RangeCase cases[] = {
        {"second-largest 1234.5", 1, {5, 1234.5f, 1999, 3}, true, 0, 1300, 130, 30.0f / 1300},
        {"second-largest 7.2", 2, {7.2f, 1, 9.9f}, true, 0, 10, 1, 3},
        {"time -0.3..0.7", 5, {-0.3f, 0.2f, 0.7f}, true, -10, 1, 1, 30.0f / 11},
        {"time 12.5..57", 6, {57, 12.5f, 30}, true, 12, 60, 4, 30.0f / 48},
        {"all 20 keep the axes", 5, {20, 20, 20}, false, -2, 10, 2, 5},
        // The range 0..3 would give a tick step of 0 (no ticks drawn for ever): at least 1.
        {"all 3", 6, {3, 3, 3}, true, 0, 3, 1, 10},
        {"one value keeps the axes", 1, {500}, false, 0, 12, 1, 5},
        {"one time value keeps the axes", 5, {3}, false, -2, 10, 2, 5},
        {"no values", 2, {}, false, 0, 12, 1, 5},
        {"second-largest 0 keeps the axes", 1, {0, 0, 40}, false, 0, 12, 1, 5},
        {"graph 3 never changes", 3, {5, 50, 500}, false, 0, 1, 0.5f, 25},
        {"graph 4 never changes", 4, {-900, 900}, false, -180, 180, 60, 1.0f / 12},
    };
    for (const RangeCase& c : cases) {
        SFcgGraphSettings s;
        s.SetDefaultAxes(c.graph);
        s.ys = c.values;
        EXPECT_EQ(s.AutoRange(), c.changed) << c.name;
        EXPECT_FLOAT_EQ(s.yMin, c.yMin) << c.name;
        EXPECT_FLOAT_EQ(s.yMax, c.yMax) << c.name;
        EXPECT_FLOAT_EQ(s.yStep, c.yStep) << c.name;
        EXPECT_FLOAT_EQ(s.yScale, c.yScale) << c.name;
    }
    // The spectra then span 0..22 Hz at 3.5 mm/Hz with ten Y steps; the time curves +-2 s at 20 mm/s.
    SFcgGraphSettings spectrum;
    spectrum.SetDefaultAxes(1);
    spectrum.ys = {1, 2, 3};
    ASSERT_TRUE(spectrum.AutoRange());
    EXPECT_FLOAT_EQ(spectrum.xScale, 3.5f);
    EXPECT_EQ(spectrum.yTicksPositive, 10);
    EXPECT_EQ(spectrum.xTicksPositive, 11);
    SFcgGraphSettings time;
    time.SetDefaultAxes(6);
    time.ys = {-5, 5};
    ASSERT_TRUE(time.AutoRange());
    EXPECT_FLOAT_EQ(time.xScale, 20);
    EXPECT_EQ(time.yTicksPositive, 8);
    EXPECT_EQ(time.yTicksNegative, 2);
    EXPECT_EQ(time.ScaleCaptions(), QStringList{QStringLiteral("X: 50ms/mm")});
}

// ---- captions and legend ----

TEST(FcgLegend, CaptionsAndFindingsOfEachGraph)
{
    SFcgGraphSettings s;
    s.result.RF.Finding = 1;
    s.result.PIH.Findings[2] = 1;
    s.result.Spectrum2.Findings[0] = 1;
    s.SetDefaultAxes(5);
    EXPECT_EQ(s.ScaleCaptions(), QStringList{QStringLiteral("X: 40ms/mm")});
    EXPECT_TRUE(s.CriterionNames().isEmpty());
    // Graphs 3 and 4 show the one RF flag.
    for (int graph : {3, 4}) {
        s.SetDefaultAxes(graph);
        EXPECT_EQ(s.CriterionFlags(), std::vector<bool>{true}) << graph;
    }
    s.result.RF.Finding = 51;  // only 1 is a positive finding
    for (int graph : {3, 4}) {
        s.SetDefaultAxes(graph);
        EXPECT_EQ(s.CriterionFlags(), std::vector<bool>{false}) << graph;
    }
    s.SetDefaultAxes(4);
    EXPECT_EQ(s.ScaleCaptions(), (QStringList{QStringLiteral("X: 3.5mm/Hz"), QStringLiteral("Y: 180deg/15mm")}));
    s.SetDefaultAxes(3);
    EXPECT_EQ(s.ScaleCaptions(), (QStringList{QStringLiteral("X: 3.5mm/Hz"), QStringLiteral("Y:1=25mm")}));
    s.SetDefaultAxes(2);
    EXPECT_EQ(s.ScaleCaptions(), (QStringList{QStringLiteral("X: 5mm/Hz"), QStringLiteral("Y: 50mm/mV")}));
    EXPECT_EQ(s.CriterionNames().size(), 6);
    EXPECT_EQ(s.CriterionFlags(), (std::vector<bool>{true, false, false, false, false, false}));
    s.SetDefaultAxes(6);
    EXPECT_EQ(s.CriterionNames(), (QStringList{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(s.CriterionFlags(), (std::vector<bool>{false, false, true, false}));
}

// ---- one graph on the screen ----

bool Near(QRgb pixel, QColor want) { return std::abs(qRed(pixel) - want.red()) < 8 && std::abs(qGreen(pixel) - want.green()) < 8 && std::abs(qBlue(pixel) - want.blue()) < 8; }

class FcgGraphView : public ::testing::Test {
protected:
    void SetUp() override { CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(127, 127); }  // 5 px/mm
    QImage Paint(CFCGGraphyDlg& view)
    {
        QImage image(view.width(), view.height(), QImage::Format_RGB32);
        DeviceContext dc(&image);
        view.PaintTo(&dc);
        return image;
    }
};

TEST_F(FcgGraphView, OriginAndGridLieOnTheMillimetresOfTheAxes)
{
    const QColor major(255, 168, 168), minor(255, 205, 205), axis(0, 40, 99);
    // Graph 5: X from -2 at 25 mm/s puts the Y axis 50 mm (250 px) right of the plot's left edge.
    CFCGGraphyDlg view;
    view.resize(700, 300);
    view.m_settings.SetDefaultAxes(5);
    QImage image = Paint(view);
    const RECT plot = view.PlotRect();
    EXPECT_EQ(view.m_nOriginX, plot.left + 250);
    const int y = plot.top + 3;  // above every curve and text
    EXPECT_TRUE(Near(image.pixel(view.m_nOriginX, y + 40), axis));
    for (int mm : {5, 10, -5, -10, -50})
        EXPECT_TRUE(Near(image.pixel(view.m_nOriginX + mm * 5, y), major)) << mm;
    for (int mm : {1, 4, -1, -4})
        EXPECT_TRUE(Near(image.pixel(view.m_nOriginX + mm * 5, y), minor)) << mm;

    // Graph 4: Y from -180 at 1/12 mm per degree puts the X axis 15 mm (75 px) up.
    view.m_settings.SetDefaultAxes(4);
    image = Paint(view);
    EXPECT_EQ(view.m_nOriginX, plot.left);
    EXPECT_EQ(view.m_nOriginY, plot.bottom - 75);
    const int x = plot.right - 3;
    for (int mm : {5, 10, -5, -10})
        EXPECT_TRUE(Near(image.pixel(x, view.m_nOriginY - mm * 5), major)) << mm;
    for (int mm : {2, -3})
        EXPECT_TRUE(Near(image.pixel(x, view.m_nOriginY - mm * 5), minor)) << mm;
    rhythmtest::Grab(&view, QStringLiteral("fcg_graph4_empty"));
}

TEST_F(FcgGraphView, CurveReadsUpToTheShorterListAndStaysInThePlot)
{
    CFCGGraphyDlg view;
    view.resize(600, 260);
    view.m_settings.SetDefaultAxes(3);
    const QImage empty = Paint(view);
    // Values far outside the axes are pinned to the border; the X list is one shorter.
    view.m_settings.ys = {0.2f, 5.0f, -3.0f, 0.5f};
    view.m_settings.xs = {0, 5, 10};
    EXPECT_EQ(view.m_settings.PointCount(), 3u);
    const QImage drawn = Paint(view);
    const RECT plot = view.PlotRect();
    int blue = 0, outside = 0;
    for (int yy = 0; yy < drawn.height(); ++yy)
        for (int xx = 0; xx < drawn.width(); ++xx)
            if (drawn.pixel(xx, yy) == qRgb(0, 0, 255)) {
                ++blue;
                outside += xx < plot.left || xx > plot.right || yy < plot.top || yy > plot.bottom;
            }
    EXPECT_GT(blue, 100);
    EXPECT_EQ(outside, 0);
    // Captions and legend come with the curve only (the curve keeps left of them).
    const QRect legend(plot.right - 120, plot.top + 12, 100, 60);
    EXPECT_NE(empty.copy(legend), drawn.copy(legend));
}

// ---- the page over a recording ----

class FcgPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR);
        CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(127, 127);
        fs::create_directories(Home());
        *CHolterDataManager::GetInstance()->GetFCGRst() = SFCG{};
        // Ten hours and a minute of one lead.
        const fs::path file = Home() / "fcg.dat";
        const int64_t frames = int64_t{601} * 60 * kRate;
        std::vector<int16_t> data(static_cast<size_t>(frames));
        for (int64_t f = 0; f < frames; ++f)
            data[static_cast<size_t>(f)] = SampleAt(f);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
        SDiagnosisInfo info;
        info.Record.SampleRate = kRate;
        info.Record.LeadType = 1;
        info.Record.ADGain = 328;
        info.Record.DataFilePath = file.string();
        info.Record.BeginRecordTime = (int64_t{45000} << 32) + 10 * 3600000LL;
        info.Record.TimeLenth = 601 * 60;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
        CEnvSingleton::Instance()->SetSignature(0);
        CEnvSingleton::Instance()->SetImportESignFlag(false);

        host.resize(1000, 760);
        const ModulePageFactory factory = GetPanelPageFactory(PANEL_FCG);
        ASSERT_TRUE(static_cast<bool>(factory));
        module = factory(&host);
        module->Window()->setGeometry(0, 0, 1000, 760);
        host.show();
        module->SetUp();
        module->OnFcgAnalyseMinute(0, 1);
        page = qobject_cast<CFcgMainWndDlg*>(module->Window());
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        platform::ui::SetMenuHook({});
        module.reset();
        holter_base::SetAlgorithmLibraryFolder({});
    }
    CFCGGraphyDlg* Graph(int n) const { return page->Graphs().at(static_cast<size_t>(n - 1)); }
    // The first value of graph 3 (the coherence curve, which repeats the window's samples).
    float FirstSample() const { return Graph(3)->m_settings.ys.empty() ? -1 : Graph(3)->m_settings.ys[0]; }
    // Prints the report through the preview opened from graph `n`'s menu; the preview image.
    QImage PrintFromGraph(int n, const fs::path& pdf)
    {
        platform::ui::SetMenuHook([](const platform::ui::KitMenu&, const QPoint&) { return 42001; });
        const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
        qputenv("QUENTA_PRINTER_PDF", QByteArray::fromStdString(pdf.string()));
        QTest::mouseClick(Graph(n), Qt::RightButton, {}, QPoint(100, 100));
        CPreviewPrint* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
                preview = shown;
        QImage image;
        if (preview != nullptr) {
            image = preview->PageImage();
            const auto previous = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
            preview->OnPreviewPrint();
            CPrintFrame::SetPrintDialogHook(previous);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        qputenv("QUENTA_PRINTER_PDF", saved);
        return image;
    }
    // The report page drawn straight into an image of `size` pixels at `dpi`; `body` receives the
    // part below the report header that the page lays its graphs and signature box out in.
    QImage RenderReport(QSize size, int dpi, RECT* body = nullptr)
    {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        image.fill(Qt::white);
        DeviceContext dc(&image);
        CPrintInfo info;
        info.m_bPreview = true;
        info.m_rectDraw = RECT{0, 0, size.width(), size.height()};
        if (body != nullptr) {
            QImage scratch = image.copy();
            DeviceContext header(&scratch);
            *body = info.m_rectDraw;
            CHolterReportFactory::GetInstance(EPrintType(0))->PrintFCGReport(&header, &info, *body);
        }
        Graph(1)->OnPrintPage(&dc, &info);
        return image;
    }

    QWidget host;
    std::unique_ptr<IModulePage> module;
    CFcgMainWndDlg* page = nullptr;
};

TEST_F(FcgPage, OpensOnMinuteOneAndFollowsThePickedMinute)
{
    // Six graphs in three rows of two under a 100-px trend; minute 1 starts at sample 60 x rate.
    ASSERT_EQ(page->Graphs().size(), 6u);
    EXPECT_EQ(page->Trend()->geometry(), QRect(2, 0, 996, 100));
    const QRect area = page->GraphArea();
    EXPECT_EQ(area, QRect(2, 105, 996, 655));
    for (int n = 1; n <= 6; ++n) {
        const QRect cell(area.left() + (n - 1) % 2 * (area.width() / 2), area.top() + (n - 1) / 2 * (area.height() / 3),
                         area.width() / 2, area.height() / 3);
        EXPECT_EQ(Graph(n)->geometry(), cell) << n;
        EXPECT_EQ(Graph(n)->m_rcNormal, cell) << n;
        EXPECT_EQ(Graph(n)->m_settings.type, n);
    }
    EXPECT_EQ(Graph(5)->m_settings.xCaption, QStringLiteral("时间(s)"));
    EXPECT_EQ(Graph(2)->m_settings.title, QStringLiteral("自功率谱Y"));
    EXPECT_FLOAT_EQ(FirstSample(), SampleAt(60 * kRate));
    EXPECT_EQ(page->CurrentMinute(), 1);

    // A pick on the trend replaces all six curves with the engine's record.
    platform::ui::SendWindowMessage(page, 1137, 0, 600);
    EXPECT_FLOAT_EQ(FirstSample(), SampleAt(int64_t{600} * 60 * kRate));
    const SFCG& record = *CHolterDataManager::GetInstance()->GetFCGRst();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(Graph(n)->m_settings.ys, FcgCurveOf(n, record)->First) << n;
        EXPECT_EQ(Graph(n)->m_settings.xs, FcgCurveOf(n, record)->Second) << n;
        EXPECT_EQ(Graph(n)->m_settings.result.RF.Finding, record.RF.Finding) << n;
    }
    // No selection changes nothing; a refresh of the module keeps the chosen minute.
    platform::ui::SendWindowMessage(page, 1137, 0, -1);
    EXPECT_EQ(page->CurrentMinute(), 600);
    module->UpdateWnd();
    module->OnFcgAnalyseMinute(0, 1);
    EXPECT_EQ(page->CurrentMinute(), 600);
    EXPECT_FLOAT_EQ(FirstSample(), SampleAt(int64_t{600} * 60 * kRate));
    // Minute 0 analyses from the first sample.
    platform::ui::SendWindowMessage(page, 1137, 0, 0);
    EXPECT_FLOAT_EQ(FirstSample(), 0);
    rhythmtest::Grab(page, QStringLiteral("fcg_page"));
}

TEST_F(FcgPage, DoubleClickEnlargesOneGraphAndASecondRestoresAll)
{
    CFCGGraphyDlg* third = Graph(3);
    rhythmtest::Grab(third, QStringLiteral("fcg_graph3"));
    const double normal = third->m_dPixelsPerMMX;
    ASSERT_DOUBLE_EQ(normal, 5.0);
    QTest::mouseDClick(third, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(third->m_bEnlarged);
    EXPECT_EQ(third->geometry(), page->GraphArea());
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Graph(n)->isVisible(), n == 3) << n;
    EXPECT_DOUBLE_EQ(third->m_dPixelsPerMMX, normal * page->GraphArea().width() / third->m_rcNormal.width());
    rhythmtest::Grab(page, QStringLiteral("fcg_page_enlarged"));
    // The magnification survives a paint.
    EXPECT_DOUBLE_EQ(third->m_dPixelsPerMMX, normal * page->GraphArea().width() / third->m_rcNormal.width());

    QTest::mouseDClick(third, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(third->m_bEnlarged);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(Graph(n)->isVisible()) << n;
        EXPECT_EQ(Graph(n)->geometry(), Graph(n)->m_rcNormal) << n;
    }
    third->grab();
    EXPECT_DOUBLE_EQ(third->m_dPixelsPerMMX, normal);
}

// The cells of a report image that hold grid lines.
int CellsWithGrid(const QImage& image, QRect table)
{
    int cells = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            const QRect cell(table.left() + column * table.width() / 2, table.top() + row * table.height() / 3,
                             table.width() / 2, table.height() / 3);
            int pink = 0;
            for (int y = cell.top(); y < cell.bottom(); y += 2)
                for (int x = cell.left(); x < cell.right(); x += 2) {
                    const QRgb p = image.pixel(x, y);
                    pink += qRed(p) > 220 && qGreen(p) > 120 && qGreen(p) < 215 && qBlue(p) > 120 && qBlue(p) < 215;
                }
            cells += pink > 50;
        }
    return cells;
}

TEST_F(FcgPage, PrintsOneLandscapePageOfAllSixGraphsEvenWhileOneIsEnlarged)
{
    QTest::mouseDClick(Graph(4), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(Graph(4)->m_bEnlarged);
    const fs::path pdf = Home() / "fcg.pdf";
    const QImage preview = PrintFromGraph(4, pdf);
    ASSERT_FALSE(preview.isNull());
    EXPECT_GT(preview.width(), preview.height());
    preview.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/fcg_print_preview.png")));
    const std::vector<QSizeF> pages = holtertest::PdfPageSizes(QString::fromStdString(pdf.string()));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), 842, 1);
    EXPECT_NEAR(pages[0].height(), 595, 1);
    EXPECT_EQ(CellsWithGrid(preview, QRect(0, 0, preview.width(), preview.height() * 3 / 4)), 6);
}

TEST_F(FcgPage, EmptyCurvesPrintGridAxesCaptionsAndLegend)
{
    // No record at all: every curve is empty.
    *CHolterDataManager::GetInstance()->GetFCGRst() = SFCG{};
    for (CFCGGraphyDlg* graph : page->Graphs()) {
        graph->m_settings.result = SFCG{};
        graph->m_settings.SelectCurve();
    }
    RECT body{};
    const QImage image = RenderReport(QSize(1700, 1200), 150, &body);
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/fcg_print_empty.png")));
    const int tableHeight = body.bottom - body.top - static_cast<int>(270 * 150 / 254.0);
    EXPECT_EQ(CellsWithGrid(image, QRect(body.left, body.top, body.right - body.left, tableHeight)), 6);
    // The first cell's legend corner holds its title, scale captions and criterion names, right
    // of the cell's middle and above its plot.
    CFcgPrintGraph graph;
    graph.m_settings = Graph(1)->m_settings;
    RecordingPaintDevice cell(600, 400, 150);
    {
        QPainter g(&cell);
        graph.Draw(g, QRectF(0, 0, 600, 400), 150 / 254.0, true);
    }
    QStringList wanted = graph.m_settings.ScaleCaptions() + graph.m_settings.CriterionNames();
    ASSERT_GE(wanted.size(), 2);
    for (const QString& text : wanted) {
        const RecordedOp* drawn = cell.FindText(text);
        ASSERT_NE(drawn, nullptr) << text.toStdString();
        EXPECT_GT(drawn->at.x(), 300) << text.toStdString();
        EXPECT_LT(drawn->at.y(), 200) << text.toStdString();
    }
}

// ---- the signature ----

// A white-backed signature: blue strokes on white, twice as wide as high.
void WriteSignature(const fs::path& file)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 255), 8));
    p.drawLine(10, 20, 190, 80);
    p.drawLine(10, 80, 190, 20);
    p.end();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
}

int BluePixels(const QImage& image, QRect area)
{
    int blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
        }
    return blue;
}

TEST_F(FcgPage, SignatureImageOnlyWhenInUseAndFromTheSignatureFolder)
{
    const fs::path folder = fs::path(CGlobe::GetAppDataPath()) / "Signatrue";
    WriteSignature(folder / "tempESignatrue.bmp");
    WriteSignature(folder / "doctor.bmp");
    WriteSignature(Home() / "elsewhere.bmp");
    struct Case {
        const char* name;
        bool inUse, imported;
        std::string casePath;
        bool image;
    };
    const Case cases[] = {
        {"signatures off", false, true, "", false},
        {"imported", true, true, "", true},
        {"case path in the folder", true, false, (folder / "doctor.bmp").string(), true},
        {"case path outside the folder", true, false, (Home() / "elsewhere.bmp").string(), false},
        {"case path climbing out", true, false, (folder / ".." / ".." / "elsewhere.bmp").string(), false},
    };
    // 600 dpi on a small page: the signature box is 25 mm high at the bottom.
    const int dpi = 600;
    const QSize size(2400, 1600);
    const double u = dpi / 254.0;

    for (const Case& c : cases) {
        CEnvSingleton::Instance()->SetSignature(c.inUse ? 1 : 0);
        CEnvSingleton::Instance()->SetImportESignFlag(c.imported);
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        info.ReportDoctor.DoctorName = "Dr";
        info.ReportDoctor.SignaturePath = c.casePath;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        RECT body{};
        const QImage image = RenderReport(size, dpi, &body);
        const int line = static_cast<int>(body.bottom - 20 * u);
        const QRect box(body.left + (body.right - body.left) * 3 / 4, static_cast<int>(body.bottom - 250 * u),
                        (body.right - body.left) / 4 - 1, static_cast<int>(250 * u) - 1);
        EXPECT_EQ(BluePixels(image, box) > 100, c.image) << c.name;
        // The box's title at its top left and the doctor's caption at the bottom of its right quarter.
        const auto darkIn = [&](QRect r) {
            int dark = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    dark += qGray(image.pixel(x, y)) < 100;
            return dark;
        };
        const int inset = static_cast<int>(20 * u) + 4;
        EXPECT_GT(darkIn(QRect(body.left + inset, box.top() + inset, 150, 40)), 100) << c.name;
        EXPECT_GT(darkIn(QRect(box.left() + inset, line - 45, 150, 40)), 100) << c.name;
        // The box's line is there in every case, also where the image lies on it (its white is
        // left out): the columns of the image's strokes, or the whole line without an image.
        int first = box.right(), last = box.left();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (BluePixels(image, QRect(x, y, 1, 1)) != 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (!c.image) {
            first = box.left() + box.width() / 2;
            last = box.right() - 80;
        }
        int lineDark = 0;
        for (int x = first; x <= last; ++x)
            lineDark += qGray(image.pixel(x, line - 1)) < 128;
        EXPECT_GT(lineDark, (last - first) * 9 / 10) << c.name;
        if (c.imported && c.inUse)
            image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/fcg_print_signature.png")));
    }
}

TEST_F(FcgPage, ImportedSignaturePrintsWithoutItsWhiteOnThePdf)
{
    WriteSignature(fs::path(CGlobe::GetAppDataPath()) / "Signatrue" / "tempESignatrue.bmp");
    CEnvSingleton::Instance()->SetSignature(1);
    CEnvSingleton::Instance()->SetImportESignFlag(true);
    const fs::path pdf = Home() / "signed.pdf";
    ASSERT_FALSE(PrintFromGraph(1, pdf).isNull());
    const QImage page = artefact::PdfPageRaster(QString::fromStdString(pdf.string()), {QStringLiteral("-r"), QStringLiteral("200")},
                                                QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/fcg_print_signed_pdf"));
    ASSERT_FALSE(page.isNull());
    const QRect corner(page.width() * 3 / 4, page.height() * 4 / 5, page.width() / 4 - 1, page.height() / 5 - 1);
    EXPECT_GT(BluePixels(page, corner), 100);
    // The line under the image: a dark row across most of the corner.
    int best = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
        int dark = 0;
        for (int x = corner.left(); x <= corner.right(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        best = std::max(best, dark);
    }
    EXPECT_GT(best, corner.width() / 2);
}

}  // namespace
