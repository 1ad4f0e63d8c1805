/*
 * Checks what surrounds the content of a report page: fonts, title bar, patient block, footer,
 * print date and image text. Most tests draw on a RecordingPaintDevice at 600 dpi and then look up
 * texts, lines and rectangles among the recorded operations; the image page test reads pixels of a
 * QImage instead. The open case, the day option and the print time are state shared outside the
 * tests, so the fixture sets up the case and option before each one. The frame and footer tests
 * clear the record between drawings, since a lookup could otherwise find a mark of the drawing
 * before.
 */
#include "ReportTestSupport.h"

#include <HolterReport/MyFont.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

// The lengths are cut down to whole pixels: 5 x 600 / 25.4 = 118.1, 15 mm gives 354.3 and 2 mm
// gives 47.2. The tests add these integers and compare exactly, so different rounding by one pixel
// fails them.
constexpr int kMargin600 = 118;     // 5 mm at 600 dpi
constexpr int kTitleBar600 = 354;   // 15 mm
constexpr int kTwoMm600 = 47;       // 2 mm

class Furniture : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so the two-day cases and the switched-off option of the analysis
        // day test do not carry over.
        OpenCase(1, "/data/case/case.dat");
        SetPrintDayInfo(true);
    }
    static int64_t PrintTime()
    {
        // Reads the record anew on each call, so that calls before and after a drawing show
        // whether it changed the stored time.
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        return info.Record.PrintTime;
    }
    static void SaveArtefact(const QImage& image, const char* name)
    {
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + QString::fromLatin1(name)));
    }
};

// Heights are negative and in device pixels, points x 600 / 72 with the fraction dropped: 14 pt is
// 116.67 and gives -116, 9 pt gives exactly -75. Escapement counts tenths of a degree, so 2700
// turns the vertical font by 270 degrees.
TEST_F(Furniture, ReportFontsFollowTheSizeCodesOnTheDevice)
{
    RecordingPaintDevice page(100, 100, kDpi600);
    DeviceContext dc(&page);
    struct Case {
        int code;
        bool bold;
        bool vertical;
        int height;
        int weight;
        int escapement;
    } cases[] = {
        {7, true, false, -116, 600, 0},   // title: 14 pt semibold
        {4, false, false, -75, 400, 0},   // patient block and footer: 9 pt
        {9, false, true, -183, 400, 2700},
        {0, false, false, -41, 400, 0},
    };
    for (const Case& c : cases) {
        // Each row needs its own CMyFont: the object keeps its first font, so a shared one would
        // answer the later rows with the title font.
        CMyFont font(&dc);
        const tagUserFont description = ReportUserFont(c.code, c.bold, c.vertical);
        const platform::ui::LogFont& made = font.GetMyFont(&description);
        EXPECT_EQ(made.Height, c.height) << c.code;
        EXPECT_EQ(made.Weight, c.weight) << c.code;
        EXPECT_EQ(made.Escapement, c.escapement) << c.code;
        EXPECT_EQ(made.Face, QStringLiteral("微软雅黑"));
        // The font is made once: a second description does not change it.
        const tagUserFont other = ReportUserFont(2, !c.bold, !c.vertical);
        EXPECT_EQ(font.GetMyFont(&other).Height, c.height);
    }
}

TEST_F(Furniture, A4At600DpiHasTheMarginTitleBarAndBody)
{
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    const RECT inner{kMargin600, kMargin600, kA4Width600 - kMargin600, kA4Height600 - kMargin600};
    EXPECT_EQ(painter.DrawTitleBar(inner, "Hospital\nPage"), kTitleBar600 + 1);

    // The bar is filled sky blue and framed in black over the full inner width.
    bool filled = false, framed = false;
    const QRectF bar(kMargin600, kMargin600, kA4Width600 - 2 * kMargin600, kTitleBar600);
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect)) {
        if (op.FillOnly() && op.brush.color() == QColor(135, 206, 250))
            filled = filled || op.rect == bar;
        // A 3-pixel black pen (ceil of the scale) whose outer edge is the bar.
        const double half = op.pen.widthF() / 2;
        // The recorded rectangle runs along the middle of the pen stroke. Half of 3 pixels is 1.5,
        // so a frame recorded from x = 119.5 grows back to 118, the bar's left edge.
        if (op.pen.style() != Qt::NoPen && op.brush.style() == Qt::NoBrush && op.pen.color() == Qt::black)
            framed = framed || (op.pen.widthF() == 3 && op.rect.adjusted(-half, -half, half, half) == bar);
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(framed);
    // The two title lines stack inside the bar.
    const RecordedOp* hospital = page.FindText(QStringLiteral("Hospital"));
    const RecordedOp* title = page.FindText(QStringLiteral("Page"));
    ASSERT_NE(hospital, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_LT(hospital->at.y(), title->at.y());
    EXPECT_LT(title->at.y(), kMargin600 + kTitleBar600);

    // Flags 0: the body starts 2 mm below the bar and ends above the footer.
    page.Clear();
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    // DrawPageFrame shrinks the rectangle it is given to the area left for the content, so it gets
    // a copy and info.m_rectDraw stays whole for the next call.
    RECT body = info.m_rectDraw;
    painter.DrawPageFrame(body, "Hospital\nPage", &info, 0);
    EXPECT_EQ(body.left, kMargin600);
    EXPECT_EQ(body.right, kA4Width600 - kMargin600);
    // Margin, bar, the extra pixel that DrawTitleBar also returns, and the gap: 118 + 354 + 1 + 47
    // = 520.
    EXPECT_EQ(body.top, kMargin600 + kTitleBar600 + 1 + kTwoMm600);
    const RECT footerArea{kMargin600, body.top, kA4Width600 - kMargin600, kA4Height600 - kMargin600};
    // Draws the footer again to learn its height, which the body's bottom must leave free to the
    // pixel.
    const long footer = painter.DrawPageFooter(footerArea, &info, 0);
    EXPECT_EQ(body.bottom, kA4Height600 - kMargin600 - footer);
    EXPECT_EQ(page.FindText(QStringLiteral("Li Wei")), nullptr);

    // Flag bit 0 adds the patient block below the bar and moves the body down past it.
    page.Clear();
    RECT withPatient = info.m_rectDraw;
    painter.DrawPageFrame(withPatient, "Hospital\nPage", &info, kFramePatientBlock);
    const RecordedOp* name = page.FindText(QStringLiteral("Li Wei"));
    ASSERT_NE(name, nullptr);
    EXPECT_GT(name->at.y(), kMargin600 + kTitleBar600);
    EXPECT_LT(name->at.y(), withPatient.top);
    // A shift of more than 2 mm shows that the block's own height counts, not just a second gap.
    EXPECT_GT(withPatient.top, body.top + kTwoMm600);
}

TEST_F(Furniture, FooterNumbersPagesOnlyInJobsOfSeveralPages)
{
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    const RECT inner{kMargin600, 2000, kA4Width600 - kMargin600, kA4Height600 - kMargin600};

    CPrintInfo second = PageInfo(kA4Width600, kA4Height600, 2, 3);
    const long height = painter.DrawPageFooter(inner, &second, 0);
    ASSERT_NE(page.FindText(QStringLiteral("- 2 / 3 -")), nullptr);
    const RecordedOp* label = page.FindText(QString::fromStdString(TestText(49537)));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(page.FindText(QString::fromStdString(TestText(49539))), nullptr);
    // The rule lies 1 mm above the text line, across the whole rectangle.
    const auto lines = page.OfKind(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    // Works back from the returned height, which is the text height plus 2 mm plus one pixel. A
    // height of 148 would mean a text of 148 - 47 - 1 = 100 and a rule 147 pixels above
    // inner.bottom.
    const int textHeight = static_cast<int>(height) - kTwoMm600 - 1;
    EXPECT_EQ(lines[0].line, QLineF(inner.left, inner.bottom - kTwoMm600 - textHeight, inner.right,
                                    inner.bottom - kTwoMm600 - textHeight));
    EXPECT_LT(lines[0].line.y1(), label->at.y());

    page.Clear();
    CPrintInfo only = PageInfo(kA4Width600, kA4Height600, 1, 1);
    painter.DrawPageFooter(inner, &only, kFrameSecondLabel);
    EXPECT_EQ(page.FindText(QStringLiteral(" / ")), nullptr);
    EXPECT_NE(page.FindText(QString::fromStdString(TestText(49538))), nullptr);
}

TEST_F(Furniture, AnalysisDayJoinsDirectTitlesOfSeveralDayCasesWhenAsked)
{
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    struct Case {
        int days;
        bool printDayInfo;
        bool suffix;
    } cases[] = {{2, true, true}, {2, false, false}, {1, true, false}};
    // Both conditions are needed: two days with the option give the suffix, two days without it or
    // one day with it do not.
    for (const Case& c : cases) {
        OpenCase(c.days, c.days > 1 ? "/data/case/day2/case_2.dat" : "/data/case/case.dat", 2);
        SetPrintDayInfo(c.printDayInfo);
        page.Clear();
        RECT body = info.m_rectDraw;
        painter.DrawPageFrame(body, "Hospital\nPage", &info, 0);
        EXPECT_EQ(page.FindText(QStringLiteral("Page(day 2)")) != nullptr, c.suffix) << c.days << c.printDayInfo;
    }
}

TEST_F(Furniture, OnlyARealPrintStampsThePrintDate)
{
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    const RECT inner{0, 0, kA4Width600, kA4Height600};

    CPrintInfo preview = PageInfo(kA4Width600, kA4Height600, 1, 1, true);
    painter.DrawPageFooter(inner, &preview, 0);
    CPrintManager::GetInstance()->PrintRecordCard(&dc, &preview);  // an image render
    EXPECT_EQ(PrintTime(), 0);

    CPrintInfo print = PageInfo(kA4Width600, kA4Height600, 1, 1, false);
    // The two readings bracket the stamp. The day number fills the high 32 bits and the time of
    // day the low ones, so plain integer comparison orders the moments, across midnight too.
    const int64_t before = CVelmoraDateTime().GetDateTime();
    painter.DrawPageFooter(inner, &print, 0);
    const int64_t after = CVelmoraDateTime().GetDateTime();
    EXPECT_GE(PrintTime(), before);
    EXPECT_LE(PrintTime(), after);
    EXPECT_EQ(CVelmoraDateTime(PrintTime(), 0).Format("%S", nullptr).size(), 2u);  // whole seconds
    // For example 08:30:05 is 30605000 ms, which leaves no remainder; a stamp that kept fractions
    // of a second would.
    EXPECT_EQ((PrintTime() & 0xFFFFFFFF) % 1000, 0);  // milliseconds of the day
}

TEST_F(Furniture, ImagePagesLeaveTheTargetWhereThePageIsWhite)
{
    // An A4 page at 96 dpi over grey.
    QImage target(794, 1123, QImage::Format_RGB32);
    target.fill(QColor(128, 128, 128));
    {
        // The inner scope ends the device context before the image is saved and its pixels are
        // read.
        DeviceContext dc(&target);
        CPrintInfo info = PageInfo(target.width(), target.height());
        CPrintManager::GetInstance()->PrintHolterSummary(&dc, &info, 0);
    }
    SaveArtefact(target, "image_page_over_grey.png");
    // Inside the body the page is white: the grey stays. The title bar's ink arrives.
    EXPECT_EQ(target.pixelColor(400, 600), QColor(128, 128, 128));
    // 5 mm at 96 dpi is 18.9, cut to 18, so the sampled point is (58, 28). The bar reaches from
    // about y = 18 to 74, which puts the point inside it.
    const int s5mm = static_cast<int>(50 * 96 / 254.0);
    EXPECT_EQ(target.pixelColor(s5mm + 40, s5mm + 10), QColor(0x87, 0xCE, 0xFA));

    // The same page drawn directly on white.
    QImage direct(794, 1123, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        DeviceContext dc(&direct);
        CPrintInfo info = PageInfo(direct.width(), direct.height(), 2, 3);
        CHolterReportGDI().PrintHolterSummary(&dc, &info, 0);
    }
    SaveArtefact(direct, "direct_page.png");
    EXPECT_EQ(direct.pixelColor(s5mm + 40, s5mm + 10), QColor(135, 206, 250));
}

TEST_F(Furniture, ImageTextIsDrawnOnlyWithFormatAndColourAndMeasuredOnRequest)
{
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainterPlus painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    QFont font;
    font.setPointSizeF(9);
    // At 600 dpi 9 pt is 75 pixels, so the 48 characters of words cannot fit into a width of 400
    // and have to wrap.
    const QRectF narrow(100, 100, 400, 2000);
    const std::string words = "one two three four five six seven eight nine ten";

    // Measuring alone draws nothing; without a format the text wraps to the layout's width.
    QRectF line, wrapped;
    // Format and colour are pointers, null meaning not given; the last argument receives the
    // measured box.
    painter.DrawString("one", narrow, font, nullptr, nullptr, &line);
    painter.DrawString(words, narrow, font, nullptr, nullptr, &wrapped);
    EXPECT_TRUE(page.Texts().empty());
    EXPECT_GT(line.height(), 0);
    EXPECT_GT(wrapped.height(), 2 * line.height());
    EXPECT_LE(wrapped.width(), narrow.width());

    // A format without a colour draws nothing either; both draw in the colour, inside the layout.
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    painter.DrawString("one", narrow, font, &centred, nullptr);
    EXPECT_TRUE(page.Texts().empty());
    const QColor red(255, 0, 0);
    QRectF drawn;
    painter.DrawString("one", narrow, font, &centred, &red, &drawn);
    const RecordedOp* text = page.FindText(QStringLiteral("one"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pen.color(), red);
    // Text aligned left would start at the layout's edge, 100. Centred, its box has its middle at
    // 100 + 400 / 2 = 300, with one pixel of tolerance.
    EXPECT_GT(drawn.left(), narrow.left());
    EXPECT_NEAR(drawn.center().x(), narrow.center().x(), 1.0);
    EXPECT_GE(text->at.x(), narrow.left());
    EXPECT_TRUE(painter.m_ok);
}

}  // namespace
