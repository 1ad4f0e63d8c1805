// The summary and AF pages on synthetic results: the summary's result columns against the
// provider's lines, labels without values, body and heading font sizes from the print setting,
// the fitted hospital logo, the unused page argument; the AF page's hour axis from the
// recording's begin, the bar scale, the signature by flag and the conclusion's values.
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

// Draws the summary and AF pages onto a paint device that records its operations, then searches
// the recorded texts, lines, rectangles and pictures for the expected content and positions. Two
// drawing sets are covered: the direct one through CHolterReportGDI and CReportPainter, and the
// image one through CPrintManager and CReportPainterPlus. The tests feed both through shared
// singletons, the language texts and the report ini file, so the input has to be in place before
// the page is drawn. Recorded operations accumulate, so a test that draws repeatedly on the
// fixture's page clears it between draws. The fixture puts the shared state back afterwards,
// because it outlives a single test.
constexpr double kScale600 = 600.0 / 254.0;

// Converts tenths of a millimetre to whole pixels at 600 dpi, cutting off the fraction: 50 tenths
// give 118.11, so 118, and 10 tenths give 23. Sums of converted parts can therefore differ by a
// pixel from converting the sum, which is one reason the position checks carry a tolerance.
int Px600(double tenths)
{
    return static_cast<int>(tenths * kScale600);
}

// Saves the setting to the report ini file and then has the environment singleton update from it;
// without that last call the saved value would not reach a page drawn afterwards. The ASSERT
// leaves only this helper when the save fails, so the calling test carries on with the old
// setting.
void SetPrintFont(int value)
{
    std::string file;
    CIniReadWrite::GetIniFile(file, INI_REPORT);
    // The folder of the ini file may not exist yet on a fresh machine, so it is made before the
    // save.
    QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
    ASSERT_EQ(CIniReadWrite::SaveInt("PrintSet", "PrintFont", value, INI_REPORT), 0);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

double PixelSize(const QFont& font)
{
    // Qt reports a pixel size of -1 for a font that was set in points, so such a size is converted
    // at 600 dpi: 9 pt gives 75 px. The result holds only for fonts recorded on a 600 dpi page
    // such as m_page.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi600 / 72.0;
}

// Fixture holding one 600 dpi A4 recording page with its device context and the direct page set.
// The helpers write synthetic results straight into the engine and patient singletons, which is
// where the pages read them.
class SummaryAFPages : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
        // The hospital data is kept before a test changes it, so that TearDown can put it back.
        CEnvSingleton::Instance()->GetHospitalInfo(m_hospital);
    }
    // Undoes what the tests change outside the fixture object: hospital data, font setting, result
    // store and language texts. A new test that alters other shared state has to restore it here
    // as well. The font setting goes back to 0, not to the value it had before the test.
    void TearDown() override
    {
        CEnvSingleton::Instance()->SetHospInfo(m_hospital);
        SetPrintFont(0);
        ResetStore();
        WriteLanguage();
    }
    // Writes one 32-bit value into the overview result by position: field counts 4-byte slots, so
    // field 60 starts at byte 240. Nothing checks the range, so the caller must stay inside the
    // structure, and a change of its layout moves the meaning of each index used in the tests.
    static void SetOverviewInt(int field, int value)
    {
        std::memcpy(reinterpret_cast<char*>(CHolterDataManager::GetInstance()->GetOverViewInfo()) + 4 * field,
                    &value, 4);
    }
    // Changes only the begin time; the remaining record data is read first and written back
    // unchanged. The day number sits in the upper 32 bits and the milliseconds since midnight in
    // the lower ones: 22:45 is 1365 minutes, so 81,900,000 ms.
    static void SetBegin(int hour, int minute)
    {
        CPatientManager* patient = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        patient->GetDiagnosisInfo(info);
        info.Record.BeginRecordTime = (int64_t{45292} << 32) | ((hour * 60 + minute) * 60 * 1000);
        patient->SetDiagnosisInfo(info);
    }
    // Adds one hour record. The AF tests need at least one, since the AF page draws just its frame
    // when there is none.
    static void AddHour()
    {
        SHourHRInfo hour;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // Finds the first text, in drawing order, that equals the given one once its outer blanks are
    // trimmed; a text that merely contains it does not count. Returns null if there is none. The
    // result points at a recorded operation, so read it before the page is cleared or drawn on
    // again.
    static const RecordedOp* Exact(const RecordingPaintDevice& page, const QString& text)
    {
        for (const RecordedOp& op : page.Ops())
            if (op.kind == RecordedOp::Text && op.text.trimmed() == text)
                return &op;
        return nullptr;
    }
    RecordingPaintDevice m_page{kA4Width600, kA4Height600, kDpi600};
    // Declared after m_page because it is built on that page's address: members are constructed in
    // this order and destroyed in reverse, so the page outlives the context.
    DeviceContext m_dc{&m_page};
    CHolterReportGDI m_pages;
    SHospInfo m_hospital;
};

TEST_F(SummaryAFPages, SummaryColumnsShowTheProviderLines)
{
    // Twelve labels for every column: every line of the provider's texts has a row.
    const std::string labels = "l\\l\\l\\l\\l\\l\\l\\l\\l\\l\\l\\l";
    std::map<unsigned, std::string> texts;
    for (unsigned id : {49543u, 49666u, 49547u, 49548u, 49665u, 49545u, 49546u})
        texts[id] = labels;
    texts[49668] = "first\\second\\third";  // three labels, two artifact values
    WriteLanguage(texts);
    SetOverviewInt(0, 98765);
    SetOverviewInt(4, 321);
    SetOverviewInt(60, 3725);
    std::vector<std::string> results;
    // The expected lines come from the provider itself, so they must be fetched after the language
    // and overview values are set. The comparison then proves that each line reaches the page,
    // while the literal 98765 and 01:02:05 below pin two values independently; 3725 s is 1 h 2 min
    // 5 s.
    CDataManager::GetInstance()->GetAnalyseRet(results);
    ASSERT_EQ(results.size(), 7u);

    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    EXPECT_EQ(m_pages.PrintHolterSummary(&m_dc, &info, 0), 0);
    for (const std::string& text : results)
        for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                EXPECT_NE(Exact(m_page, line), nullptr) << line.toStdString();
    EXPECT_NE(Exact(m_page, QStringLiteral("98765")), nullptr);
    EXPECT_NE(Exact(m_page, QStringLiteral("01:02:05")), nullptr);
    // The label without a value is drawn and its row stays empty.
    const RecordedOp* third = Exact(m_page, QStringLiteral("third"));
    ASSERT_NE(third, nullptr);
    const RecordedOp* second = Exact(m_page, QStringLiteral("second"));
    ASSERT_NE(second, nullptr);
    // Counts the texts to the right of the labels whose baseline lies within 2 px of a label's
    // row. The second row must have exactly one, which shows that the count does find values, so
    // the zero for the third row means something.
    int inThirdRow = 0, inSecondRow = 0;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Text)) {
        if (op.at.x() > third->at.x()) {
            inThirdRow += std::abs(op.at.y() - third->at.y()) < 2 ? 1 : 0;
            inSecondRow += std::abs(op.at.y() - second->at.y()) < 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(inThirdRow, 0);
    EXPECT_EQ(inSecondRow, 1);
}

TEST_F(SummaryAFPages, SummaryFontsFollowThePrintSetting)
{
    WriteLanguage({{49543, "rowlabel"}, {49640, "HEAD"}});
    // Indexed by the print setting itself, 0 or 1. The heading size is overwritten in each pass,
    // so the check after the loop sees the one drawn with setting 1.
    double body[2] = {};
    double heading = 0;
    for (int setting : {0, 1}) {
        SetPrintFont(setting);
        // Without this, Exact would find the label of the previous pass first and report its font
        // size.
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintHolterSummary(&m_dc, &info, 0);
        const RecordedOp* label = Exact(m_page, QStringLiteral("rowlabel"));
        const RecordedOp* head = Exact(m_page, QStringLiteral("HEAD"));
        ASSERT_TRUE(label != nullptr && head != nullptr);
        body[setting] = PixelSize(label->font);
        heading = PixelSize(head->font);
    }
    // 9 pt and 10.5 pt body text, 11.5 pt headings, at 600 dpi.
    EXPECT_NEAR(body[0], 9.0 * kDpi600 / 72, 1.5);
    // 10.5 pt is 87.5 px at 600 dpi, and the heading's 11.5 pt is 95.8 px; the tolerance of 1.5 px
    // leaves room for rounding to whole pixels.
    EXPECT_NEAR(body[1], 10.5 * kDpi600 / 72, 1.5);
    EXPECT_NEAR(heading, 11.5 * kDpi600 / 72, 1.5);
}

TEST_F(SummaryAFPages, LogoIsFittedLeftAlignedAndVerticallyCentred)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    // A 4:1 picture is wide enough to be limited by the width of its box, not the height, so the
    // height it is drawn with shows whether the proportions are kept.
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(path));
    struct Case {
        std::string file;
        bool drawn;
    } cases[] = {{path.toStdString(), true}, {dir.filePath(QStringLiteral("missing.png")).toStdString(), false}};
    for (const Case& c : cases) {
        // Each case starts from the saved hospital data, so nothing carries over from the case
        // before. Printing the logo is switched on in both; only the existence of the file
        // differs.
        SHospInfo hospital = m_hospital;
        hospital.PrintLogo = 1;
        hospital.HospitalLogoFile = c.file;
        hospital.HospName = "HOSPITAL";
        CEnvSingleton::Instance()->SetHospInfo(hospital);
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintHolterSummary(&m_dc, &info, 0);
        const auto images = m_page.OfKind(RecordedOp::Image);
        const int L = Px600(50), T = Px600(50), R = kA4Width600 - Px600(50);
        // The logo box starts 1 mm inside the content frame, at 118 + 23 = 141 px both across and
        // down. It takes a fifth of the remaining width and ends at 118 + 566 = 684 px, so the
        // logo's vertical centre is expected at 412.5 px.
        const int left = L + Px600(10), top = T + Px600(10);
        const int right = left + (R - L - Px600(10)) / 5, bottom = T + Px600(240);
        // The hospital name is centred in the text area: from the fitted logo's right edge, or
        // without a logo from one fifth of the width plus 1 mm.
        const RecordedOp* name = Exact(m_page, QStringLiteral("HOSPITAL"));
        ASSERT_NE(name, nullptr);
        // A recorded text position is its left end, so half the text's advance is added to get the
        // centre. The metrics are taken for the recording page, so that the width is measured at
        // the same resolution as the drawing.
        const double centre = name->at.x() + QFontMetricsF(name->font, &m_page).horizontalAdvance(name->text) / 2;
        // The test for an empty list keeps front() from being called when a logo that should be
        // there was not drawn; the ASSERT on the picture count below then reports it.
        const double textLeft = c.drawn && !images.empty() ? images.front().rect.right() : L + (R - L) / 5 + Px600(10);
        EXPECT_NEAR(centre, (textLeft + R) / 2, 4) << c.drawn;
        if (!c.drawn) {
            EXPECT_TRUE(images.empty());
            continue;
        }
        ASSERT_EQ(images.size(), 1u);
        const QRectF r = images.front().rect;
        EXPECT_NEAR(r.left(), left, 1);
        EXPECT_NEAR(r.width(), right - left, 1);           // the wide logo takes the whole width
        EXPECT_NEAR(r.height(), (right - left) / 4.0, 1);  // keeping its 4:1 proportions
        EXPECT_NEAR(r.center().y(), (top + bottom) / 2.0, 1);
    }
}

TEST_F(SummaryAFPages, SummaryIgnoresItsPageArgument)
{
    // Returns the number of operations and the texts in drawing order. Texts with a colon, as a
    // clock time has, and those containing text 49537 are left out of the list but still count as
    // operations. Positions are not compared.
    auto draw = [&](int argument) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintHolterSummary(&m_dc, &info, argument);
        std::vector<QString> texts;
        for (const QString& t : m_page.Texts())
            if (!t.contains(QString::fromStdString(TestText(49537))) && !t.contains(QLatin1Char(':')))
                texts.push_back(t);
        return std::make_pair(m_page.Ops().size(), texts);
    };
    const auto first = draw(0);
    for (int argument : {1, -1, 12345})
        EXPECT_EQ(draw(argument), first) << argument;
}

TEST_F(SummaryAFPages, ImageSummaryShowsTheProviderLinesUnderLabelsOfEitherSeparator)
{
    std::map<unsigned, std::string> texts;
    for (unsigned id : {49543u, 49666u, 49547u, 49548u, 49665u, 49545u, 49546u})
        texts[id] = "l\\l\\l\\l\\l\\l\\l\\l\\l\\l\\l\\l";
    WriteLanguage(texts);
    SetOverviewInt(0, 98765);
    SetOverviewInt(60, 3725);
    std::vector<std::string> results;
    CDataManager::GetInstance()->GetAnalyseRet(results);
    RecordingPaintDevice page(2400, 3600, 254);
    // At 254 dpi with a scale of 1.0, one unit is a tenth of a millimetre and also one pixel, so
    // layout numbers can be compared with recorded positions directly.
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    EXPECT_EQ(painter.DrawSummaryBody(QRectF(100, 100, 2200, 3000)), 0);
    for (const std::string& text : results)
        for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                EXPECT_NE(Exact(page, line), nullptr) << line.toStdString();

    // Row names kept one a line or behind backslashes each take a row; the third has no value.
    page.Clear();
    const QFont font;
    // The return value is the height used: three rows of 50 make 150, even though only two values
    // are given. The third label lies two rows below the first, hence the 100 below.
    EXPECT_EQ(painter.DrawLabelValueColumn(QRectF(0, 0, 1000, 50), "x1\nx2\\x3", "v1\nv2", font,
                                           static_cast<int>(Qt::AlignVCenter)),
              150);
    const RecordedOp* x1 = Exact(page, QStringLiteral("x1"));
    const RecordedOp* x3 = Exact(page, QStringLiteral("x3"));
    ASSERT_TRUE(x1 != nullptr && x3 != nullptr);
    EXPECT_NEAR(x3->at.y() - x1->at.y(), 100, 1);
    EXPECT_NE(Exact(page, QStringLiteral("v2")), nullptr);
    // Three labels and two values: a missing value draws no text at all, not even an empty one.
    EXPECT_EQ(page.OfKind(RecordedOp::Text).size(), 5u);
}

TEST_F(SummaryAFPages, ConclusionEndsAMillimetreAboveTheContentAndFollowsTheBlocks)
{
    // Body 3000 high at 254 dpi (1 unit a pixel): rows of 60. Three more label rows in the first
    // column lower the conclusion's top by three rows; its bottom stays 1 mm above the content.
    struct Case {
        bool imageSet;
        const char* labels;
    } cases[] = {{false, "a\\b\\c"}, {false, "a\\b\\c\\d\\e\\f"}, {true, "a\\b\\c"}, {true, "a\\b\\c\\d\\e\\f"}};
    // First index is the drawing set, 0 direct and 1 image; second is the short or the long label
    // list.
    double tops[2][2] = {};
    int index = 0;
    for (const Case& c : cases) {
        WriteLanguage({{49543, c.labels}});
        RecordingPaintDevice page(2400, 3600, 254);
        DeviceContext dc(&page);
        if (c.imageSet) {
            CReportPainterPlus painter(1.0f, &dc);
            // The same body as the RECT in the other branch: this form takes width and height, the
            // RECT its right and bottom edges.
            painter.DrawSummaryBody(QRectF(100, 500, 2000, 3000));
        } else {
            CReportPainter painter(1.0f, &dc);
            painter.DrawSummaryBody(RECT{100, 500, 2100, 3500});
        }
        QRectF box;
        // The conclusion is taken to be the outlined rectangle that reaches lowest. Rectangles
        // without a pen are fills and are passed over, since they could reach further down than a
        // border.
        for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
            if (op.pen.style() != Qt::NoPen && op.rect.bottom() > box.bottom())
                box = op.rect;
        // The body's foot is at 500 + 3000 = 3500, and 1 mm is 10 units, so the box ends at 3490.
        EXPECT_NEAR(box.bottom(), 3490, 1.5) << c.imageSet << " " << c.labels;
        // Relies on the cases alternating between three and six labels within each set; reordering
        // them would compare the wrong pairs.
        tops[c.imageSet ? 1 : 0][index % 2] = box.top();
        ++index;
    }
    for (int set = 0; set < 2; ++set)
        EXPECT_NEAR(tops[set][1] - tops[set][0], 3 * 60, 1.5) << set;
}

TEST_F(SummaryAFPages, ImageSummaryPageHasThePlainTitleBarAndDrawsAsOneImage)
{
    SHospInfo hospital = m_hospital;
    hospital.PrintLogo = 1;  // the image set has no logo head
    hospital.HospitalLogoFile = "/nonexistent/logo.png";
    CEnvSingleton::Instance()->SetHospInfo(hospital);
    RecordingPaintDevice page(kA4Width600 / 4, kA4Height600 / 4, kDpi600 / 4);
    DeviceContext dc(&page);
    CPrintInfo info = PageInfo(kA4Width600 / 4, kA4Height600 / 4);
    EXPECT_EQ(CPrintManager::GetInstance()->PrintHolterSummary(&dc, &info, 3), 0);
    // The whole page arrives as one picture, so the recording device sees no text. The words on
    // such a page cannot be searched for with Exact.
    EXPECT_EQ(page.OfKind(RecordedOp::Image).size(), 1u);
    EXPECT_TRUE(page.OfKind(RecordedOp::Text).empty());

    // Both sets' summary pages at 300 dpi, kept as pictures.
    WriteLanguage({{49543, "Beats\\Junctional\\Bundle branch block\\Aberrant\\Mean HR"}, {49552, "Patient"},
                   {49553, "Results"}, {49540, "Conclusion"}, {49640, "Heart rate"}, {49545, "SDNN\\SDANN"}});
    SetOverviewInt(0, 98765);
    {
        const PageDraw draw = [](CDC* dc, CPrintInfo* i) { return CPrintManager::GetInstance()->PrintHolterSummary(dc, i, 0); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("summary_image"));  // kept to be looked at
        ExpectTitle(draw, 49522, 2480, 3508, 300);
    }
    {
        // Draws into the context handed in, not into m_dc. The logo settings made above are still
        // in force here, and a logo file that is not there leaves the page without a picture.
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHolterSummary(dc, i, 0); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("summary_direct"));  // kept to be looked at
        ExpectTitle(draw, 49522, 2480, 3508, 300);
    }
}

TEST_F(SummaryAFPages, AFBodyOf2000UnitsHasRowUnitsOf194)
{
    // u = (2000 - 60) / 10 = 194: band and chart 679 units, 30 apart, conclusion 582 ending at
    // the body's foot. At 254 dpi a unit is a pixel.
    WriteLanguage({{49574, "AFCHART"}, {49540, "CONCLUSION"}});
    AddHour();
    const std::map<int, int> shares{{0, 500}};
    for (bool imageSet : {false, true}) {
        RecordingPaintDevice page(2400, 2400, 254);
        DeviceContext dc(&page);
        if (imageSet) {
            CReportPainterPlus painter(1.0f, &dc);
            report_plus::DrawAFBody(painter, QRectF(0, 0, 2400, 2000), nullptr, shares, 3725, 7, 0);
        } else {
            CReportPainter painter(1.0f, &dc);
            painter.DrawAFBody(nullptr, RECT{0, 0, 2400, 2000}, shares, 3725, 7, 0);
        }
        QRectF box;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
            if (op.pen.style() != Qt::NoPen && op.rect.bottom() > box.bottom())
                box = op.rect;
        EXPECT_NEAR(box.bottom(), 2000, 1.5) << imageSet;
        const RecordedOp* chart = Exact(page, QStringLiteral("AFCHART"));
        const RecordedOp* heading = Exact(page, QStringLiteral("CONCLUSION"));
        ASSERT_TRUE(chart != nullptr && heading != nullptr) << imageSet;
        // The rows add up as 3.5 u + 3.5 u + 3 u = 10 u plus two gaps of 30. The chart thus starts
        // at 679 + 30 = 709 and the conclusion at 709 + 679 + 30 = 1418. Each title must lie
        // within 120 units below the top of its block.
        EXPECT_GT(chart->at.y(), 709) << imageSet;
        EXPECT_LT(chart->at.y(), 709 + 120) << imageSet;
        EXPECT_GT(heading->at.y(), 1418) << imageSet;
        EXPECT_LT(heading->at.y(), 1418 + 120) << imageSet;
        // The band's texts (drawn before the chart's title) stay within its 679 units.
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text)) {
            // Stops at the chart's title and so depends on the band being drawn before the chart;
            // if that order changed, chart texts would be measured against the band's limit.
            if (op.text == chart->text)
                break;
            EXPECT_LE(op.at.y(), 679) << imageSet << " " << op.text.toStdString();
        }
    }
}

TEST_F(SummaryAFPages, AFHourAxisStartsAtTheBeginHourAndSharesScaleToThePlot)
{
    WriteLanguage({{49574, "AFCHART"}});
    SetBegin(22, 45);
    AddHour();
    // Keys are minutes from the recording's begin, values are shares where 1000 fills the plot's
    // height. Minute 0 falls at 22:45 and minute 60 at 23:45, so the two bars stand in different
    // hours of the axis.
    std::map<int, int> shares{{0, 1000}, {60, 500}};
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    EXPECT_EQ(m_pages.PrintAFReport(&m_dc, &info, shares, 0, 0, 0), 0);

    // The minute chart lies under its title; its hour ticks after the origin (22) are labelled
    // 23, 0, 1 ... and the 25th hour ends at 22 again.
    const RecordedOp* title = Exact(m_page, QStringLiteral("AFCHART"));
    ASSERT_NE(title, nullptr);
    const std::vector<RecordedOp> texts = m_page.OfKind(RecordedOp::Text);
    double row = 0;  // the hour labels' baseline: the only "23" under the title
    for (const RecordedOp& op : texts)
        if (op.text.trimmed() == QLatin1String("23") && op.at.y() > title->at.y())
            row = op.at.y();
    // Takes the leftmost match in the label row, or null. For 22 this matters: were the origin
    // labelled too, that one would be found and the check that 1 lies left of 22 would fail. The
    // pointers refer to the texts copy, which lives until the end of the test.
    auto label = [&](const char* text) -> const RecordedOp* {
        const RecordedOp* leftmost = nullptr;
        for (const RecordedOp& op : texts)
            if (op.text.trimmed() == QLatin1String(text) && std::abs(op.at.y() - row) < 2 &&
                (leftmost == nullptr || op.at.x() < leftmost->at.x()))
                leftmost = &op;
        return leftmost;
    };
    const RecordedOp* h22 = label("22");
    const RecordedOp* h23 = label("23");
    const RecordedOp* h0 = label("0");
    const RecordedOp* h1 = label("1");
    ASSERT_TRUE(h22 && h23 && h0 && h1);
    EXPECT_LT(h23->at.x(), h0->at.x());
    EXPECT_LT(h1->at.x(), h22->at.x());
    for (const RecordedOp& op : texts)
        if (std::abs(op.at.y() - h22->at.y()) < 2)
            EXPECT_LE(op.at.x(), h22->at.x()) << op.text.toStdString();
    EXPECT_LT(h0->at.x(), h1->at.x());

    // The bars: narrow red lines standing on the plot's x axis.
    std::vector<QLineF> bars;
    // Limiting the search to lines below the chart's title keeps red lines higher up on the page
    // out of the bars.
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line))
        if (op.pen.color() == QColor(Qt::red) && op.line.x1() == op.line.x2() && op.line.y1() > title->at.y())
            bars.push_back(op.line);
    ASSERT_FALSE(bars.empty());
    // Each bar line is taken to start at its foot, so its first point gives the height of the x
    // axis, by which both axes are then found.
    const double axisY = bars.front().y1();
    QLineF xAxis, yAxis;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line)) {
        const QLineF& l = op.line;
        // The x axis is the longest horizontal line at the bars' foot. The y axis is the longest
        // vertical one whose lower end, the larger y, lies there; red lines are excluded so that a
        // full bar is not mistaken for it.
        if (l.y1() == l.y2() && std::abs(l.y1() - axisY) < 1.5 && l.length() > xAxis.length())
            xAxis = l;
        if (l.x1() == l.x2() && std::abs(std::max(l.y1(), l.y2()) - axisY) < 1.5 && op.pen.color() != QColor(Qt::red) &&
            l.length() > yAxis.length())
            yAxis = l;
    }
    ASSERT_GT(xAxis.length(), 1000);
    ASSERT_GT(yAxis.length(), 100);
    const double left = std::min(xAxis.x1(), xAxis.x2());
    const double hourWidth = xAxis.length() / 25;
    double first = 1e9, full = 0, half = 0;
    for (const QLineF& l : bars) {
        first = std::min(first, l.x1());
        // Sorts the bars by hour: minute 0 stands 0.75 hours from the origin and goes to full,
        // minute 60 stands at 1.75 hours and goes to half.
        if (l.x1() < left + hourWidth)
            full = std::max(full, std::abs(l.y2() - l.y1()));
        else
            half = std::max(half, std::abs(l.y2() - l.y1()));
    }
    // Minute 0 at 22:45 stands three quarters into the first hour.
    EXPECT_NEAR(first - left, 0.75 * hourWidth, 2);
    EXPECT_NEAR(full, yAxis.length(), 2);
    EXPECT_NEAR(half, yAxis.length() / 2, 2);
}

TEST_F(SummaryAFPages, AFConclusionTakesTimeBurdenAndEventsAndTheSignatureByFlag)
{
    // The backslashes split the format into lines, each drawn as its own text. The values are
    // consumed in order: three numbers that are 0 here, then 3725 s as 1, 2 and 5, the burden as a
    // percentage and the 7 events.
    WriteLanguage({{49554, "Z%d%d%d\\H%d M%d S%d\\B%.2f E%d"}, {49538, "SIGNED"}});
    SetOverviewInt(60, 3725);  // of 90061 s analysed: 4.14 %
    AddHour();
    // Left empty on purpose: the conclusion takes its time and event count from the arguments, not
    // from the minute shares.
    std::map<int, int> shares;
    for (int flag : {0, 1}) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintAFReport(&m_dc, &info, shares, 3725, 7, flag);
        EXPECT_NE(Exact(m_page, QStringLiteral("Z000")), nullptr);
        EXPECT_NE(Exact(m_page, QStringLiteral("H1 M2 S5")), nullptr);
        EXPECT_NE(Exact(m_page, QStringLiteral("B4.14 E7")), nullptr);
        EXPECT_EQ(Exact(m_page, QStringLiteral("SIGNED")) != nullptr, flag == 1) << flag;
    }

    // A conclusion text whose conversions do not fit the values is not used as a format.
    WriteLanguage({{49554, "%s%s%s%n"}});
    m_page.Clear();
    {
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintAFReport(&m_dc, &info, shares, 3725, 7, 0);
    }
    EXPECT_NE(Exact(m_page, QStringLiteral("01:02:05")), nullptr);
    EXPECT_NE(Exact(m_page, QStringLiteral("4.14%")), nullptr);

    // Without hour records the page is its frame alone.
    ResetStore();
    // The reset drops the hour record added at the start, and the case is opened again in the same
    // order as in SetUp.
    OpenCase(1, "/data/case/case.dat");
    m_page.Clear();
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintAFReport(&m_dc, &info, shares, 3725, 7, 1);
    EXPECT_EQ(Exact(m_page, QStringLiteral("H1 M2 S5")), nullptr);
}

}  // namespace
