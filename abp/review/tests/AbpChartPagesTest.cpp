// The chart pages of the review (histogram, pie, scatter and the trend page with its three views),
// reached by their buttons in the real main dialog on the day-long case, with the shipped texts.
// Pictures are compared with what the chart painters draw of the reference data at the places a
// page gives them; trend curves are read back from the chart picture at a reading's position.
#include "AbpReviewSupport.h"

#include <AbpReference.h>

#include <VelmoraAbpMajor/AbpDistributionPages.h>
#include <VelmoraAbpMajor/AbpTrendPages.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <set>

namespace abpreviewtest {
namespace {

using Main = CVelmoraAbpMainDlg;
using platform::ui::DeviceContext;

constexpr COLORREF kSys = RGB(142, 89, 240);
constexpr COLORREF kMap = RGB(0, 108, 255);
constexpr COLORREF kDia = RGB(255, 0, 255);
constexpr COLORREF kHr = RGB(0, 255, 96);

// Brought to the format Painted uses, as QImage treats pictures of different formats as unequal.
QImage Picture(QWidget& page) { return page.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A picture of `size` in the page colour with what `draw` paints, at the page's resolution.
QImage Painted(const QWidget& like, QSize size, COLORREF background, const std::function<void(CDC*)>& draw)
{
    QImage image(size, QImage::Format_RGB32);
    // Text and millimetre sizes depend on the resolution of what is painted on, so the image takes
    // the page's: 96 dpi gives 96 / 0.0254 = 3780 dots per metre. Without it the same drawing
    // would come out at other sizes.
    image.setDotsPerMeterX(static_cast<int>(std::lround(like.logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(like.logicalDpiY() / 0.0254)));
    {
        DeviceContext dc(&image);
        dc.FillSolidRect(RECT{0, 0, size.width(), size.height()}, background);
        dc.SetBkMode(platform::ui::TRANSPARENT);
        draw(&dc);
    }
    return image;
}

// Whether a colour lies within one pixel of (x, y).
bool ColourNear(const QImage& image, int x, int y, COLORREF colour)
{
    // COLORREF keeps red in its low byte and QRgb keeps it above green and blue, so the channels
    // are taken one by one. The masks drop the alpha byte, which says nothing here.
    const QRgb want = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    // One pixel of tolerance each way absorbs the rounding of curve points. Neighbours off the
    // image are skipped, so a point far outside gives false.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && (image.pixel(x + dx, y + dy) & 0xFFFFFF) == (want & 0xFFFFFF))
                return true;
    return false;
}

int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    // Takes a QRgb, not a COLORREF like ColourNear. The bounds of QRect are inclusive, and the
    // area must lie within the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

// The histograms by their definition: bins of ten with the end bins, in percent of all readings.
std::map<int, int> ReferenceBins(const std::vector<SAbpBpInfo>& readings, int kind)
{
    struct Range {
        int low, high;
    };
    const Range ranges[4] = {{90, 200}, {60, 170}, {70, 180}, {30, 240}};  // SYS, DIA, MAP, HR
    std::map<int, int> counts;
    for (const SAbpBpInfo& r : readings) {
        const bool ok = r.status == 0 || r.status == 16;
        // Pressures and rate are judged apart: 112 takes away the pressures but leaves the rate to
        // count, 128 does the reverse.
        const bool usable = kind == 3 ? ok && (r.exclusion == 0 || r.exclusion == 112)
                                      : ok && (r.exclusion == 0 || r.exclusion == 128);
        if (!usable)
            continue;
        const int v = kind == 0 ? r.sys : kind == 1 ? r.dia : kind == 2 ? r.map : r.heartRate;
        const Range& range = ranges[kind];
        // For SYS with 90 to 200, a value of 85 goes to bin 80, 137 to 130, and 200 and 215 both
        // to 200. The low end bin is thus one step under the range, while the high one starts at
        // its end.
        const int bin = v < range.low ? range.low - 10 : v > range.high ? range.high : v / 10 * 10;
        ++counts[bin];
    }
    // Percent of all readings passed in, unusable ones included, cut to a whole number: 7 of 80
    // give 8. With no readings there are no bins and the division is not reached.
    for (auto& [bin, count] : counts)
        count = count * 100 / static_cast<int>(readings.size());
    return counts;
}

int TopOf(const std::map<int, int>& bins)
{
    int top = 0;
    for (const auto& [bin, percent] : bins)
        top = std::max(top, percent);
    return top;
}

// The scatter sets by their definition (fully valid readings in time order).
struct ReferencePoints {
    // ps and pd pair each reading with the one before it; psPd and psHr pair values of one
    // reading, psHr with the heart rate first.
    std::vector<SPointData> ps, pd, psPd, psHr;
};
ReferencePoints ReferenceScatter(const std::vector<SAbpBpInfo>& readings)
{
    ReferencePoints p;
    const SAbpBpInfo* previous = nullptr;
    for (const SAbpBpInfo& r : readings) {
        // A skipped reading does not become `previous`, so the pair spans the gap: valid A,
        // excluded, valid B gives the pair A, B. Five valid readings give four points in ps and pd
        // and five in the others.
        if ((r.status != 0 && r.status != 16) || r.exclusion != 0)
            continue;
        if (previous != nullptr) {
            p.ps.push_back({previous->sys, r.sys});
            p.pd.push_back({previous->dia, r.dia});
        }
        p.psPd.push_back({r.sys, r.dia});
        p.psHr.push_back({r.heartRate, r.sys});
        previous = &r;
    }
    return p;
}

QString ReferenceFigures(const abpref::AbpRefResult& ref)
{
    double sysSd = 0, diaSd = 0;
    // Only the first deviation of type 1 counts; without one both figures stay 0.
    for (const SAbpStdDeviation& d : ref.deviations)
        if (d.type == 1) {
            sysSd = d.sysSd;
            diaSd = d.diaSd;
            break;
        }
    const SAbpSummaryResult& s = ref.summary;
    // Compared as a whole string, so spaces and blank lines count too. The last figure is 1 minus
    // the slope: a slope of 0.62 gives 0.38.
    return QString::asprintf(" SD(PS) = %.2f\n\n\n SD(PD) = %.2f\n\n\n PD = %.2fxPS + %.2f\n\n\n E(PS) = %.2f\n\n\n"
                             " E(PD) = %.2f\n\n\n CV(PS) = %.2f\n\n\n CV(PD) = %.2f\n\n\n"
                             " Correlation(PS,PD) = %.2f\n\n\n AASI(<=0.55) = %.2f",
                             sysSd, diaSd, double(s.slope), double(s.intercept), double(ref.Stat(1, 1).mean),
                             double(ref.Stat(1, 2).mean), double(ref.Stat(1, 1).cv), double(ref.Stat(1, 2).cv),
                             double(s.correlation), 1.0 - double(s.slope));
}

// What the scatter page should show of these readings, painted with the painters.
QImage ExpectedScatter(const QWidget& page, const std::vector<SAbpBpInfo>& readings, const abpref::AbpRefResult* ref)
{
    const ReferencePoints p = ReferenceScatter(readings);
    return Painted(page, page.size(), kAbpDistributionBackground, [&](CDC* dc) {
        CAbpDrawPoint draw;
        RECT area{0, 0, page.width(), page.height()};
        // With a reference, the right fifth of the page is given to the figures: 1000 pixels leave
        // 800 for the diagrams. A null reference means no figures column, no regression line and
        // the full width.
        if (ref != nullptr) {
            area.right -= page.width() / 5;
            CFont font;
            draw.CreateScaledFont(dc, &font, 14, false, 0, kAbpChartFace);
            dc->SelectFont(font);
            RECT box{area.right, 10 * draw.Millimetre(dc), page.width(), page.height()};
            dc->DrawText(ReferenceFigures(*ref), box, platform::ui::DT_LEFT | platform::ui::DT_NOPREFIX);
        }
        // Neighbouring diagrams share these middle lines; at an odd size the right or lower one
        // gets the extra pixel, as 801 splits into 400 and 401.
        const int midX = area.right / 2, midY = area.bottom / 2;
        const float slope = ref != nullptr ? ref->summary.slope : 0, intercept = ref != nullptr ? ref->summary.intercept : 0;
        draw.DrawScatter(dc, RECT{0, 0, midX, midY}, 0, p.ps, false, 0, 0);
        draw.DrawScatter(dc, RECT{midX, 0, area.right, midY}, 1, p.pd, false, 0, 0);
        draw.DrawScatter(dc, RECT{midX, midY, area.right, area.bottom}, 3, p.psHr, false, 0, 0);
        draw.DrawScatter(dc, RECT{0, midY, midX, area.bottom}, 2, p.psPd, ref != nullptr, slope, intercept);
    });
}

QImage ExpectedHistograms(const QWidget& page, const std::vector<SAbpBpInfo>& readings)
{
    return Painted(page, page.size(), kAbpDistributionBackground, [&](CDC* dc) {
        CAbpDrawHisto draw;
        const int midX = page.width() / 2, midY = page.height() / 2;
        const RECT quadrants[4] = {{0, 0, midX, midY},                         // SYS top left
                                   {midX, 0, page.width(), midY},              // DIA top right
                                   {0, midY, midX, page.height()},             // MAP bottom left
                                   {midX, midY, page.width(), page.height()}};  // HR bottom right
        for (int kind = 0; kind < 4; ++kind) {
            const std::map<int, int> bins = ReferenceBins(readings, kind);
            draw.DrawHistogram(dc, quadrants[kind], kind, bins, TopOf(bins));
        }
    });
}

// Replaces the open case's readings and recomputes as an edit on the measurement list does, then
// tells the review (sender 3) as that page does.
void EditReadings(Main& dlg, const std::vector<SAbpBpInfo>& readings)
{
    // The order matters: the new readings go in first, the results are computed from them, and
    // only then do the pages hear of it, so none reads figures of the old list.
    CAbpDataMgr::GetInstance()->SetAbpBpInfo(readings);
    CAbpDataMgr::GetInstance()->ReCalcAll();
    platform::ui::SendWindowMessage(&dlg, WM_ABP_REANALYSIS, Main::eWndWave, 0);
}

// Shows `page` through its button and the page made for it.
template <class Page>
Page* Open(Main& dlg, int page)
{
    // The page buttons have consecutive ids in page order, starting with page 1 at the patient
    // page's button. Expectations are used rather than assertions because gtest's ASSERT macros
    // cannot leave a function that returns a value; callers must check the result for null.
    ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + page - 1);
    ProcessEvents();
    EXPECT_EQ(dlg.CurrentPage(), page);
    auto* made = dynamic_cast<Page*>(dlg.Page(page));
    EXPECT_NE(made, nullptr) << "page " << page << " is not the expected class";
    return made;
}

class AbpChartPagesTest : public AbpReviewCase {};

// The bins are compared as numbers and the page as a picture, so a failure shows whether the
// counting or the painting differs. The body runs while the modal dialog is open and has to end it
// itself.
TEST_F(AbpChartPagesTest, HistogramsStandInTheirQuadrantsWithTheReferenceBars)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* page = Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(dlg.GetTitle(), T(51592) + ">" + T(51596));
        const std::vector<SAbpBpInfo> readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        ASSERT_GT(readings.size(), 50u);
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(page->Bins(kind), ReferenceBins(readings, kind)) << "kind " << kind;
        // The end bins are filled by the case's readings above 200 and below 90 mmHg.
        EXPECT_GT(page->Bins(0).count(200), 0u);
        EXPECT_GT(page->Bins(0).count(80), 0u);
        const QImage shown = Picture(*page);
        SaveArtefact(*page, QStringLiteral("histogram-page"));
        EXPECT_TRUE(shown == ExpectedHistograms(*page, readings));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Two states of one page: first the figures column and line of the whole case, then nine readings
// without them. The page object made first is used to the end, so the dialog has to keep it while
// other pages are shown.
TEST_F(AbpChartPagesTest, ScatterFiguresEqualTheReferenceAndAChangeShowsOnTheNextShow)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* page = Open<CAbpPointDiagramDlg>(dlg, Main::eWndPoint);
        ASSERT_NE(page, nullptr);
        const std::vector<SAbpBpInfo> readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        ASSERT_NE(ref.summary.slope, -32768.0f);
        EXPECT_TRUE(page->HasFiguresColumn());
        EXPECT_EQ(page->FiguresText(), ReferenceFigures(ref));
        EXPECT_EQ(page->DiagramArea().right, page->width() - page->width() / 5);
        SaveArtefact(*page, QStringLiteral("scatter-page"));
        EXPECT_TRUE(Picture(*page) == ExpectedScatter(*page, readings, &ref));

        // Nine fully valid readings: too few for a regression.
        std::vector<SAbpBpInfo> few;
        // Taken from the fully valid readings, so that it is their number and not an exclusion
        // that leaves the page without figures.
        for (const SAbpBpInfo& r : readings)
            if ((r.status == 0 || r.status == 16) && r.exclusion == 0 && few.size() < 9)
                few.push_back(r);
        // Taken before the edit: a shown page only notes that its data changed and keeps its
        // picture.
        const QImage before = Picture(*page);
        EditReadings(dlg, few);
        ProcessEvents();
        EXPECT_TRUE(page->DataChanged());
        EXPECT_TRUE(Picture(*page) == before) << "a change while the page is shown waits for the next show";
        // Leaving for another page and coming back is what makes the page read the data anew.
        Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
        Open<CAbpPointDiagramDlg>(dlg, Main::eWndPoint);
        EXPECT_FALSE(page->DataChanged());
        EXPECT_FALSE(page->HasFiguresColumn());
        EXPECT_EQ(page->DiagramArea().right, page->width());
        SaveArtefact(*page, QStringLiteral("scatter-page-nine-readings"));
        EXPECT_TRUE(Picture(*page) == ExpectedScatter(*page, few, nullptr));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// An emptied case still gives complete pages: the diagrams draw their empty frames, and each of
// the six pies is a full disc in one colour.
TEST_F(AbpChartPagesTest, ACaseWithoutReadingsShowsEmptyAxesAndSixGreenDiscs)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        // The pages are made first, so that the change reaches them hidden.
        for (int page : {Main::eWndHistogram, Main::eWndPie, Main::eWndPoint})
            dlg.SwitchPage(page);
        dlg.SwitchPage(Main::eWndPatientInfo);
        EditReadings(dlg, {});

        auto* histogram = Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
        ASSERT_NE(histogram, nullptr);
        EXPECT_TRUE(histogram->Bins(0).empty());
        EXPECT_TRUE(Picture(*histogram) == ExpectedHistograms(*histogram, {}));
        SaveArtefact(*histogram, QStringLiteral("histogram-page-no-readings"));

        auto* scatter = Open<CAbpPointDiagramDlg>(dlg, Main::eWndPoint);
        ASSERT_NE(scatter, nullptr);
        EXPECT_FALSE(scatter->HasFiguresColumn());
        EXPECT_TRUE(Picture(*scatter) == ExpectedScatter(*scatter, {}, nullptr));

        auto* pie = Open<CAbpPieChartDlg>(dlg, Main::eWndPie);
        ASSERT_NE(pie, nullptr);
        const QImage shown = Picture(*pie);
        SaveArtefact(*pie, QStringLiteral("pie-page-no-readings"));
        const int midX = pie->width() / 2, third = pie->height() / 3;
        for (int i = 0; i < 6; ++i) {
            const int x0 = i % 2 == 0 ? 0 : midX;
            // The pies stand two across and three down, i % 2 being the column and i / 2 the row;
            // the disc has the left half of its cell. For a width of 1000, i = 3 starts at x 500
            // in the second row and is 250 wide.
            const QRect disc(x0, (i / 2) * third, (i % 2 == 0 ? midX : pie->width() - midX) / 2, third);
            // A good area of green and not one pixel of the other two colours shows a disc without
            // slices; no white pixel shows that no label was written.
            EXPECT_GT(CountColour(shown, disc, qRgb(46, 169, 46)), 1000) << "cell " << i;
            EXPECT_EQ(CountColour(shown, disc, qRgb(198, 40, 40)), 0) << "cell " << i;
            EXPECT_EQ(CountColour(shown, disc, qRgb(216, 201, 40)), 0) << "cell " << i;
            EXPECT_EQ(CountColour(shown, disc, qRgb(255, 255, 255)), 0) << "no share labels, cell " << i;
        }
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Two pictures of one page are taken, before and after the threshold becomes 0. The legends of the
// first row are cut out of each and compared with the same legend drawn alone, so that the pies
// beside them do not matter.
TEST_F(AbpChartPagesTest, TheAllDayThresholdTurnsTheAllDayLegendsIntoDayNightPairs)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* pie = Open<CAbpPieChartDlg>(dlg, Main::eWndPie);
        ASSERT_NE(pie, nullptr);
        SAbpAnalysisArgu a;
        CEnvSingleton::Instance()->GetCfgABPAna(a);
        SAbpSystemSetting system;
        CEnvSingleton::Instance()->GetCfgABPSys(system);
        // Were it 0 already, both pictures would show pairs and the test would prove nothing.
        ASSERT_NE(system.AllDayThreshold, 0);
        const QImage single = Picture(*pie);
        SaveArtefact(*pie, QStringLiteral("pie-page"));
        system.AllDayThreshold = 0;
        CEnvSingleton::Instance()->SetCfgABPSys(system);
        // A new setting is picked up at the next show, hence the detour over another page.
        Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
        Open<CAbpPieChartDlg>(dlg, Main::eWndPie);
        const QImage pairs = Picture(*pie);
        SaveArtefact(*pie, QStringLiteral("pie-page-day-night-limits"));

        // The legends of the first row, drawn alone where the page puts them.
        const int midX = pie->width() / 2, third = pie->height() / 3;
        const auto legend = [&](int column, unsigned title, int up, int low, int up2, int low2) {
            CAbpDrawPie draw;
            QRect box;
            // Drawn on an image of the page's size at the page's own place, so both cut-outs cover
            // the same pixels. The box is found inside the painter callback, as the millimetre
            // margin needs the device context, and is carried out by reference.
            const QImage image = Painted(*pie, pie->size(), kAbpDistributionBackground, [&](CDC* dc) {
                const int mm = draw.Millimetre(dc);
                const int x0 = column == 0 ? 0 : midX, x1 = column == 0 ? midX : pie->width();
                // The left half of the cell belongs to the disc; the legend gets the right half
                // less 5 mm on each side.
                const int w = (x1 - x0) / 2;
                const RECT r{x0 + w + 5 * mm, 5 * mm, x1 - 5 * mm, third};
                box = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
                draw.DrawPieLegend(r, dc, T(title), up, low, up2, low2);
            });
            return std::make_pair(box, image.copy(box));
        };
        // The first pair holds the day limits, the second the night limits; -1 for the second pair
        // below asks for a legend with single values.
        const auto [sysBox, sysPairs] = legend(0, 51559, a.DayTimeSysUpLimit, a.DayTimeSysLowLimit,
                                               a.NightTimeSysUpLimit, a.NightTimeSysLowLimit);
        const auto [diaBox, diaPairs] = legend(1, 51560, a.DayTimeDiaUpLimit, a.DayTimeDiaLowLimit,
                                               a.NightTimeDiaUpLimit, a.NightTimeDiaLowLimit);
        EXPECT_EQ(a.DayTimeSysUpLimit, 140);
        EXPECT_EQ(a.NightTimeSysUpLimit, 130);  // "≥ 140/130 mmHg", "≤ 95/85 mmHg"
        EXPECT_TRUE(pairs.copy(sysBox) == sysPairs);
        EXPECT_TRUE(pairs.copy(diaBox) == diaPairs);
        EXPECT_TRUE(single.copy(sysBox) == legend(0, 51559, a.AllDaySysUpLimit, a.AllDaySysLowLimit, -1, -1).second);
        EXPECT_TRUE(single.copy(diaBox) == legend(1, 51560, a.AllDayDiaUpLimit, a.AllDayDiaLowLimit, -1, -1).second);
        // The day and night rows are unaffected.
        const QRect lower(0, third, pie->width(), pie->height() - third);
        EXPECT_TRUE(single.copy(lower) == pairs.copy(lower));
        // The pages must differ as a whole, or the new threshold was never shown.
        EXPECT_FALSE(single == pairs);
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// --- the trend page ---

// Chooses a tab of the trend page with a click on it.
void ClickTab(CAbpTrendDlg& trend, int index)
{
    QTabBar* tabs = trend.Tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    ProcessEvents();
}

void SetLength(int seconds)
{
    // Read, changed and written back whole, so the other diagnosis fields survive. Callers follow
    // it with EditReadings and ReshowTrend, so that the charts take up the new length.
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    info.Record.TimeLenth = seconds;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
}

// Whether the chart holds `text` with its top-left corner at (x, y) in the chart font, as the
// same text drawn alone there.
bool ChartTextAt(const QImage& chart, const QWidget& view, int x, int y, const QString& text)
{
    // The text is drawn alone on a blank page and only its box is compared, so what stands
    // elsewhere in the chart does not disturb. The colour set as text background is the blank
    // page's as well; a chart of another colour would never match.
    platform::ui::LogFont font;
    font.Face = QString::fromUtf16(kAbpChartFace);
    QRect box;
    const QImage alone = Painted(view, view.size(), RGB(245, 246, 250), [&](CDC* dc) {
        dc->SelectFont(font);
        dc->SetBkMode(platform::ui::OPAQUE);
        dc->SetBkColor(RGB(245, 246, 250));
        RECT r{0, 0, 0, 0};
        dc->DrawText(text, r, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE);
        box = QRect(x, y, r.right - r.left, r.bottom - r.top);
        RECT at{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
        dc->DrawText(text, at, platform::ui::DT_LEFT | platform::ui::DT_SINGLELINE);
    });
    // The first row may hold the end of a tick beside or above the text.
    box.adjust(0, 1, 0, 0);
    return chart.copy(box) == alone.copy(box);
}

// The blood-pressure view, reached by the trend page's button and the view's tab.
CAbpTrendBpDlg* OpenBpView(Main& dlg)
{
    // The page opens on another view, so the tab has to be clicked before this view exists; null
    // goes to the caller, who must check for it.
    auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
    if (trend == nullptr)
        return nullptr;
    ClickTab(*trend, 1);
    return trend->BpView();
}

// Shows the trend page again after a change of the case, so that its views redraw.
void ReshowTrend(Main& dlg)
{
    Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
    Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
}

// The views are made on demand: the heart load view with the page, the others at the first click
// on their tabs, after which they are kept and only hidden.
TEST_F(AbpChartPagesTest, TheTrendPageOpensOnTheHeartLoadViewAndMakesEachViewOnce)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
        ASSERT_NE(trend, nullptr);
        ASSERT_EQ(trend->Tabs()->count(), 3);
        EXPECT_EQ(trend->Tabs()->tabText(0), T(51543));
        EXPECT_EQ(trend->Tabs()->tabText(1), T(51544));
        EXPECT_EQ(trend->Tabs()->tabText(2), T(51545));
        ASSERT_NE(trend->HeartLoadView(), nullptr);
        EXPECT_EQ(trend->CurrentView(), trend->HeartLoadView());
        EXPECT_EQ(trend->BpView(), nullptr);
        EXPECT_EQ(trend->HourAveView(), nullptr);
        const QRect c = trend->rect();
        // The view leaves 13 pixels at the left and bottom, 37 at the top for the tabs and 16 at
        // the right: a page of 1000 by 600 gives a view of 971 by 550.
        EXPECT_EQ(trend->HeartLoadView()->geometry(), QRect(13, 37, c.width() - 29, c.height() - 50));
        SaveArtefact(dlg, QStringLiteral("trend-heart-load"));
        ClickTab(*trend, 1);
        CAbpTrendBpDlg* bp = trend->BpView();
        ASSERT_NE(bp, nullptr);
        EXPECT_TRUE(bp->isVisible());
        EXPECT_FALSE(trend->HeartLoadView()->isVisible());
        SaveArtefact(dlg, QStringLiteral("trend-blood-pressure"));
        ClickTab(*trend, 2);
        ASSERT_NE(trend->HourAveView(), nullptr);
        SaveArtefact(dlg, QStringLiteral("trend-hourly-average"));
        ClickTab(*trend, 1);
        EXPECT_EQ(trend->BpView(), bp) << "a view is made once";
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpChartPagesTest, TheTimeAxisHasADayPerStartedDayAndLabelsFromTheStartHour)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        CAbpTrendBpDlg* bp = OpenBpView(dlg);
        ASSERT_NE(bp, nullptr);
        struct Row {
            int length, hours;
        };
        // A day is added once the length passes whole days by more than a minute: 86460 seconds
        // still fit 24 hours, 86461 need 48. A negative length falls back to one day.
        for (const Row row : {Row{86460, 24}, Row{86461, 48}, Row{86400, 24}, Row{2 * 86400 + 60, 48}, Row{2 * 86400 + 61, 72}, Row{-5, 24}}) {
            SetLength(row.length);
            // The readings go back unchanged; the call is there to recompute and to tell the pages
            // that the case changed.
            EditReadings(dlg, CAbpDataMgr::GetInstance()->GetAbpBpInfo());
            ReshowTrend(dlg);
            const SAbpTrendViewScale s = bp->Scale();
            EXPECT_EQ(s.hours, row.hours) << row.length;
            EXPECT_EQ(s.pxPerHour, (bp->width() - 200) / row.hours) << row.length;
            EXPECT_EQ(s.startHour, 9);
            EXPECT_EQ(s.startMinute, 35);
            // H + 1 ticks of 5 pixels below the axis, P apart, and none between them.
            const QImage chart = bp->ChartImage();
            int ticks = 0;
            // Black pixels are counted along a row 3 below the axis, which crosses the 5-pixel
            // ticks but stays above the labels at 5 below. One more tick than hours is right, as
            // both ends have one.
            for (int x = 100; x <= s.xEnd() + 1; ++x)
                ticks += (chart.pixel(x, s.axisY + 3) & 0xFFFFFF) == 0 ? 1 : 0;
            EXPECT_EQ(ticks, row.hours + 1) << row.length;
            EXPECT_EQ(chart.pixel(100 + s.pxPerHour * row.hours, s.axisY + 3) & 0xFFFFFF, 0u);
        }
        SetLength(86400);
        EditReadings(dlg, CAbpDataMgr::GetInstance()->GetAbpBpInfo());
        ReshowTrend(dlg);
        const SAbpTrendViewScale s = bp->Scale();
        // "D1-9" at x 100, "D2-1" at tick 16, each drawn alone where the chart has it.
        const QImage chart = bp->ChartImage();
        const auto label = [&](int k, const QString& text) {
            // Tick k stands for hour 9 + k, so 4 is 13 o'clock and 16 is 25, which is 1 o'clock on
            // day two.
            return ChartTextAt(chart, *bp, 100 + s.pxPerHour * k, s.axisY + 5, text);
        };
        EXPECT_TRUE(label(0, QStringLiteral("D1-9")));
        EXPECT_TRUE(label(16, QStringLiteral("D2-1")));
        EXPECT_TRUE(label(4, QStringLiteral("D1-13")));
        EXPECT_FALSE(label(0, QStringLiteral("D1-8"))) << "the comparison tells labels apart";
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Three readings four hours apart; the middle one (13:35) has other values and the exclusion of
// the row. The curve passes its point when it is drawn, and bridges it otherwise.
std::vector<SAbpBpInfo> ExclusionReadings(int exclusion, int sysFar = 180)
{
    // The hour counts from the start of the recording at 09:35, so 0, 4 and 8 fall at 09:35, 13:35
    // and 17:35. The outer two are equal, so a curve that leaves out the middle one runs level at
    // their value.
    SAbpBpInfo a;
    a.sys = 120;
    a.map = 100;
    a.dia = 80;
    a.heartRate = 60;
    SAbpBpInfo b = a;
    b.hour = 4;
    b.sys = static_cast<int16_t>(sysFar);
    b.map = 160;
    b.dia = 130;
    b.heartRate = 100;
    b.exclusion = static_cast<int16_t>(exclusion);
    SAbpBpInfo c = a;
    c.hour = 8;
    return {a, b, c};
}

TEST_F(AbpChartPagesTest, ExclusionsLeaveReadingsOffTheCurvesTheyConcern)
{
    // `load` is true only where both pressures and rate are usable, because the heart load is
    // their product.
    struct Row {
        int exclusion;
        bool pressures, rate, load;
    };
    const Row rows[] = {{0, true, true, true},
                        {128, true, false, false},
                        {112, false, true, false},
                        {240, false, false, false},
                        {2, false, false, false}};
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
        ASSERT_NE(trend, nullptr);
        // The click makes the pressure view; the heart load view already exists and stays
        // available for its chart while hidden.
        ClickTab(*trend, 1);
        CAbpTrendBpDlg* bp = trend->BpView();
        CAbpTrendHeartLoadDlg* load = trend->HeartLoadView();
        ASSERT_NE(bp, nullptr);
        for (const Row& row : rows) {
            EditReadings(dlg, ExclusionReadings(row.exclusion));
            ReshowTrend(dlg);
            const QImage chart = bp->ChartImage();
            // The reading at the start (09:35) lies 35 minutes right of the first tick (09:00).
            const int start = static_cast<int>(100 + 35 * bp->Scale().pxPerHour / 60.0);
            // The curve has to begin at the reading and not at the axis: at 33 pixels an hour 35
            // minutes are 19 pixels, so it starts at x 119 and x 116 must be clear.
            EXPECT_TRUE(ColourNear(chart, start, bp->RateY(60), kHr));
            EXPECT_FALSE(ColourNear(chart, start - 3, bp->RateY(60), kHr));
            const int x = bp->ReadingX(4, 0);
            // Colour at the reading's own value means that the curve visits it; colour at the
            // neighbours' value means that it passes by. Testing both ways rules out a missing
            // curve.
            EXPECT_EQ(ColourNear(chart, x, bp->PressureY(180), kSys), row.pressures) << row.exclusion;
            EXPECT_EQ(ColourNear(chart, x, bp->PressureY(160), kMap), row.pressures) << row.exclusion;
            EXPECT_EQ(ColourNear(chart, x, bp->PressureY(130), kDia), row.pressures) << row.exclusion;
            EXPECT_EQ(ColourNear(chart, x, bp->RateY(100), kHr), row.rate) << row.exclusion;
            // Bridged, the curve passes at the neighbours' value.
            EXPECT_EQ(ColourNear(chart, x, bp->PressureY(120), kSys), !row.pressures) << row.exclusion;
            EXPECT_EQ(ColourNear(chart, x, bp->RateY(60), kHr), !row.rate) << row.exclusion;
            const QImage loadChart = load->ChartImage();
            // Products of rate and pressure: the middle reading gives 100 * 180 = 18000 for SYS,
            // its neighbours 60 * 120 = 7200.
            EXPECT_EQ(ColourNear(loadChart, x, load->LoadY(100 * 180), kSys), row.load) << row.exclusion;
            EXPECT_EQ(ColourNear(loadChart, x, load->LoadY(100 * 130), kDia), row.load) << row.exclusion;
            EXPECT_EQ(ColourNear(loadChart, x, load->LoadY(60 * 120), kSys), !row.load) << row.exclusion;
        }
        // A product above 30000 is drawn above the scale's top, unclipped.
        EditReadings(dlg, ExclusionReadings(0, 310));
        ReshowTrend(dlg);
        const int top = load->LoadY(30000);
        const int y = load->LoadY(100 * 310);
        // y grows downwards, so above the scale is a smaller y; it must still lie in the picture
        // for the colour to be found.
        ASSERT_GE(y, 1);
        EXPECT_LT(y, top);
        EXPECT_TRUE(ColourNear(load->ChartImage(), load->ReadingX(4, 0), y, kSys));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpChartPagesTest, LimitLinesChangeAtTheFirstSampleAfterTheNightAndDayStarts)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        CAbpTrendBpDlg* bp = OpenBpView(dlg);
        ASSERT_NE(bp, nullptr);
        SAbpAnalysisArgu a;
        CEnvSingleton::Instance()->GetCfgABPAna(a);
        const SAbpTrendViewScale s = bp->Scale();
        ASSERT_GT(s.pxPerHour, 0);
        // The smallest step in whole minutes that gives more than 2 pixels: at 33 pixels an hour 3
        // minutes give 1.65 and 4 give 2.2, so 4 is taken.
        int step = 1;
        while (step * s.pxPerHour <= 120)  // more than 2 pixels a sample
            ++step;
        // Minutes on the axis from 09:00; the first sample at or after each start.
        const auto firstSampleAtOrAfter = [&](int secondOfDay) {
            // The axis starts at 09:00, so a start earlier in the day belongs to the next one:
            // 06:00 gives -180, plus 1440 is 1260. The result is rounded up to a sample, so 781
            // becomes 784 at a step of 4.
            int minute = (secondOfDay - 9 * 3600) / 60;
            if (minute < 0)
                minute += 24 * 60;
            return (minute + step - 1) / step * step;
        };
        const auto x = [&](int minute) { return static_cast<int>(100 + minute * s.pxPerHour / 60.0); };
        const int night = firstSampleAtOrAfter(a.NightTimeStart), day = firstSampleAtOrAfter(a.DayTimeStart);
        const std::vector<SAbpLimitSegment>& sys = bp->SysLimits();
        // A recording from the morning over one night has three runs: day, night, day. Each starts
        // where the one before it ends, so the limit line has no gap.
        ASSERT_EQ(sys.size(), 3u);
        EXPECT_EQ(sys[0].day, 1);
        EXPECT_EQ(sys[0].x0, 100);
        EXPECT_EQ(sys[0].x1, x(night));
        EXPECT_EQ(sys[1].day, 0);
        EXPECT_EQ(sys[1].x0, x(night));
        EXPECT_EQ(sys[1].x1, x(day));
        EXPECT_EQ(sys[2].day, 1);
        // The last run ends at the first sample at or past the axis end, so it may overshoot.
        EXPECT_GE(sys[2].x1, s.xEnd());
        EXPECT_LT(sys[2].x1, s.xEnd() + step * s.pxPerHour / 60 + 1) << "past the end by less than a step";
        EXPECT_EQ(sys[0].y0, bp->PressureY(a.DayTimeSysUpLimit));
        EXPECT_EQ(sys[1].y0, bp->PressureY(a.NightTimeSysUpLimit));
        EXPECT_EQ(bp->DiaLimits()[1].y0, bp->PressureY(a.NightTimeDiaUpLimit));
        // Drawn dashed red along the night run.
        const QImage chart = bp->ChartImage();
        EXPECT_GT(CountColour(chart, QRect(x(night) + 1, sys[1].y0, x(day) - x(night) - 2, 1), qRgb(255, 0, 0)), 10);
        dlg.EndDialog(platform::ui::IDOK);
    });
}

void ClickAt(QWidget& w, int x, int y) { QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

TEST_F(AbpChartPagesTest, TheCursorNamesTheReadingAtOrBeforeItAndClientTypeZeroShowsNone)
{
    for (const int clientType : {1, 0}) {
        // The case has to be made before the dialog, which loads the case that is open.
        MakeOpenCase(clientType);
        Main dlg;
        RunModal(dlg, [&] {
            ASSERT_TRUE(dlg.CaseLoaded());
            CAbpTrendBpDlg* bp = OpenBpView(dlg);
            ASSERT_NE(bp, nullptr);
            std::vector<SAbpBpInfo> readings = ExclusionReadings(0);
            readings.insert(readings.begin() + 1, ExclusionReadings(112)[1]);  // 13:35, pressures excluded
            // The readings must stay in time order: at hour 2 the copy stands at 11:35, between
            // hours 0 and 4.
            readings[1].hour = 2;
            EditReadings(dlg, readings);
            ReshowTrend(dlg);
            const SAbpTrendViewScale s = bp->Scale();
            const int y = s.axisY - 10;
            // Two pixels past the reading, which is still the latest one at or before the cursor.
            ClickAt(*bp, bp->ReadingX(4, 0) + 2, y);
            if (clientType == 0) {
                EXPECT_FALSE(bp->CursorShown()) << "clicks do nothing for client type 0";
                EXPECT_TRUE(bp->CursorText().isEmpty());
                dlg.EndDialog(platform::ui::IDOK);
                return;
            }
            ASSERT_TRUE(bp->CursorShown());
            const QString text = QStringLiteral("2026-05-12 13:35 ") + T(51539) + T(51613) + "180 " + T(51541) +
                                 T(51613) + "160 " + T(51540) + T(51613) + "130 " + T(51542) + T(51613) + "100";
            EXPECT_EQ(bp->CursorText(), text);
            EXPECT_EQ(bp->CursorText(), QStringLiteral("2026-05-12 13:35 收缩压：180 平均压：160 舒张压：130 心率：100"));
            SaveArtefact(*bp, QStringLiteral("trend-blood-pressure-cursor"));
            EXPECT_TRUE(ColourNear(Picture(*bp), bp->CursorX(), y, RGB(255, 0, 0)));
            // The excluded reading at 11:35 is passed over for the one before it.
            QTest::mouseMove(bp, QPoint(bp->ReadingX(2, 0) + 2, y));
            ProcessEvents();
            EXPECT_TRUE(bp->CursorText().startsWith(QStringLiteral("2026-05-12 09:35 "))) << bp->CursorText().toStdString();
            // Before the first reading: empty.
            QTest::mouseMove(bp, QPoint(101, y));
            ProcessEvents();
            EXPECT_TRUE(bp->CursorText().isEmpty());
            // After the last reading: empty.
            QTest::mouseMove(bp, QPoint(bp->ReadingX(9, 0), y));
            ProcessEvents();
            EXPECT_TRUE(bp->CursorText().isEmpty());
            // Dragging beyond XE does not move the cursor; a click there within an hour toggles it.
            const int before = bp->CursorX();
            QTest::mouseMove(bp, QPoint(s.xEnd() + s.pxPerHour / 2, y));
            ProcessEvents();
            EXPECT_EQ(bp->CursorX(), before);
            // This click switches the cursor off; the next one switches it on at the clicked
            // place, even though a drag could not bring it there.
            ClickAt(*bp, s.xEnd() + s.pxPerHour / 2, y);
            EXPECT_FALSE(bp->CursorShown());
            ClickAt(*bp, s.xEnd() + s.pxPerHour / 2, y);
            EXPECT_TRUE(bp->CursorShown());
            EXPECT_EQ(bp->CursorX(), s.xEnd() + s.pxPerHour / 2);
            ClickAt(*bp, s.xEnd() + s.pxPerHour + 1, y);
            EXPECT_TRUE(bp->CursorShown()) << "a click more than an hour past the end is outside";
            dlg.EndDialog(platform::ui::IDOK);
        });
    }
}

TEST_F(AbpChartPagesTest, TheHeartLoadScaleShowsKiloPascalTimesRateOnTheRight)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
        ASSERT_NE(trend, nullptr);
        CAbpTrendHeartLoadDlg* load = trend->HeartLoadView();
        ASSERT_NE(load, nullptr);
        const QImage chart = load->ChartImage();
        const SAbpTrendViewScale s = load->Scale();
        const int r = s.pxPerStep;
        ASSERT_GT(r, 0);
        // mmHg x bpm on the left, the same ticks in kPa x bpm (1 kPa = 7.50062 mmHg) on the right.
        struct Row {
            int tick;
            const char* left;
            const char* right;
        };
        for (const Row row : {Row{5, "5000", "667"}, Row{10, "10000", "1333"}, Row{15, "15000", "2000"},
                              Row{30, "30000", "4000"}}) {
            // The right-hand labels are rounded, not cut: 5000 / 7.50062 is 666.6 and reads 667,
            // 30000 gives 3999.7 and reads 4000.
            const int y = s.axisY - row.tick * r;
            EXPECT_TRUE(ChartTextAt(chart, *load, 50, y, QString::fromLatin1(row.left))) << row.left;
            EXPECT_TRUE(ChartTextAt(chart, *load, s.xEnd() + 11, y, QString::fromLatin1(row.right))) << row.right;
        }
        EXPECT_FALSE(ChartTextAt(chart, *load, s.xEnd() + 11, s.axisY - 5 * r, QStringLiteral("1000")))
            << "not a fifth of the left-hand value";
        EXPECT_TRUE(ChartTextAt(chart, *load, 50, s.axisY - 30 * r - 30, QStringLiteral("mmHg×bpm")));
        EXPECT_TRUE(ChartTextAt(chart, *load, s.xEnd(), s.axisY - 30 * r - 30, QStringLiteral("kPa×bpm")));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST(AbpHourlyMeans, ElapsedHourBucketsWithTruncatedMeans)
{
    // MAP and DIA follow from SYS by fixed distances of 20 and 40, so each row needs to state only
    // SYS and rate, and the means must keep the same distances.
    const auto reading = [](int hour, int sys, int rate, int exclusion = 0, int status = 0) {
        SAbpBpInfo r;
        r.hour = static_cast<int16_t>(hour);
        r.sys = static_cast<int16_t>(sys);
        r.map = static_cast<int16_t>(sys - 20);
        r.dia = static_cast<int16_t>(sys - 40);
        r.heartRate = static_cast<int16_t>(rate);
        r.exclusion = static_cast<int16_t>(exclusion);
        r.status = static_cast<int16_t>(status);
        return r;
    };
    // The expected means are pairs of hour and mean in the order the buckets open. An hour without
    // a usable value gives no entry at all, so the SYS and HR lists may differ in length.
    struct Row {
        const char* what;
        std::vector<SAbpBpInfo> readings;
        std::vector<SAbpHourMean> sys, hr;
    };
    const Row rows[] = {
        {"121 and 124 give 122", {reading(0, 121, 60), reading(0, 124, 63)}, {{0, 122}}, {{0, 61}}},
        {"a last hour with its pressures excluded gives an HR mean only",
         {reading(0, 120, 60), reading(1, 150, 90, 112)}, {{0, 120}}, {{0, 60}, {1, 90}}},
        {"a last hour with its rate excluded gives pressure means only",
         {reading(0, 120, 60), reading(1, 150, 90, 128)}, {{0, 120}, {1, 150}}, {{0, 60}}},
        {"failed readings count nowhere", {reading(0, 120, 60), reading(0, 200, 200, 0, 5), reading(0, 100, 80, 0, 16)},
         {{0, 110}}, {{0, 70}}},
        {"an hour going back opens a new bucket", {reading(0, 120, 60), reading(1, 130, 70), reading(0, 140, 80)},
         {{0, 120}, {1, 130}, {0, 140}}, {{0, 60}, {1, 70}, {0, 80}}},
        {"no readings", {}, {}, {}},
    };
    // 121 and 124 average 122.5, which is cut to 122. Status 5 drops a reading while status 16
    // counts: 120 and 100 give 110.
    for (const Row& row : rows) {
        std::vector<SAbpHourMean> sys, map, dia, hr;
        CAbpTrendHourAveDlg::CalcHourlyMeans(row.readings, sys, map, dia, hr);
        EXPECT_EQ(sys, row.sys) << row.what;
        EXPECT_EQ(hr, row.hr) << row.what;
        ASSERT_EQ(map.size(), sys.size()) << row.what;
        for (std::size_t i = 0; i < sys.size(); ++i) {
            EXPECT_EQ(map[i].mean, sys[i].mean - 20) << row.what;
            EXPECT_EQ(dia[i].mean, sys[i].mean - 40) << row.what;
        }
    }
}

// The means are checked twice: as numbers against buckets built here from the reference readings,
// and as HR coloured pixels at the places the view gives for them.
TEST_F(AbpChartPagesTest, TheHourlyViewDrawsTheReferenceMeansAndShowsTheCurveAreas)
{
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
        ASSERT_NE(trend, nullptr);
        ClickTab(*trend, 2);
        CAbpTrendHourAveDlg* hourly = trend->HourAveView();
        ASSERT_NE(hourly, nullptr);
        const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        EXPECT_EQ(hourly->AreaEdit(IDC_ABP_HOURAVE_SYS_AREA)->text(), QString::number(ref.summary.sysCurveArea));
        EXPECT_EQ(hourly->AreaEdit(IDC_ABP_HOURAVE_MAP_AREA)->text(), QString::number(ref.summary.mapCurveArea));
        EXPECT_EQ(hourly->AreaEdit(IDC_ABP_HOURAVE_DIA_AREA)->text(), QString::number(ref.summary.diaCurveArea));
        EXPECT_FALSE(hourly->AreaEdit(IDC_ABP_HOURAVE_SYS_AREA)->isEnabled());
        EXPECT_EQ(hourly->DipperCombo()->count(), 4);
        EXPECT_EQ(hourly->DipperCombo()->itemText(2), T(51551));
        EXPECT_EQ(hourly->DipperCombo()->currentIndex(), CAbpDataMgr::GetInstance()->GetAbpSummaryResult().scoopType);

        // Every hourly mean of the case against elapsed-hour buckets of the reference readings.
        struct Sums {
            // Pressures and rates have separate counts, as an exclusion can take one and leave the
            // other in the same hour.
            int64_t sys = 0, map = 0, dia = 0, hr = 0;
            int pressures = 0, rates = 0;
        };
        // The map yields the hours in rising order, while CalcHourlyMeans follows the order of the
        // readings, so the comparison relies on hours that do not go back within the case.
        std::map<int, Sums> buckets;
        for (const SAbpBpInfo& r : ref.readings) {
            if (r.status != 0 && r.status != 16)
                continue;
            Sums& b = buckets[r.hour];
            if (r.exclusion == 0 || r.exclusion == 128) {
                b.sys += r.sys;
                b.map += r.map;
                b.dia += r.dia;
                ++b.pressures;
            }
            if (r.exclusion == 0 || r.exclusion == 112) {
                b.hr += r.heartRate;
                ++b.rates;
            }
        }
        std::vector<SAbpHourMean> wantSys, wantMap, wantDia, wantHr;
        for (const auto& [hour, b] : buckets) {
            if (b.pressures > 0) {
                // Divided as double and then cut to a whole number: 245 over 2 gives 122.
                wantSys.push_back({hour, static_cast<int>(double(b.sys) / b.pressures)});
                wantMap.push_back({hour, static_cast<int>(double(b.map) / b.pressures)});
                wantDia.push_back({hour, static_cast<int>(double(b.dia) / b.pressures)});
            }
            if (b.rates > 0)
                wantHr.push_back({hour, static_cast<int>(double(b.hr) / b.rates)});
        }
        std::vector<SAbpHourMean> sys, map, dia, hr;
        CAbpTrendHourAveDlg::CalcHourlyMeans(CAbpDataMgr::GetInstance()->GetAbpBpInfo(), sys, map, dia, hr);
        EXPECT_EQ(sys, wantSys);
        EXPECT_EQ(map, wantMap);
        EXPECT_EQ(dia, wantDia);
        EXPECT_EQ(hr, wantHr);
        EXPECT_GE(sys.size(), 20u);

        // HR means by elapsed hour of the reference readings, read back from the HR line.
        std::map<int, std::pair<int, int>> rate;  // hour -> sum, count
        for (const SAbpBpInfo& r : ref.readings)
            if ((r.status == 0 || r.status == 16) && (r.exclusion == 0 || r.exclusion == 112)) {
                rate[r.hour].first += r.heartRate;
                ++rate[r.hour].second;
            }
        const QImage chart = hourly->ChartImage();
        SaveArtefact(*hourly, QStringLiteral("trend-hourly-average-view"));
        int checked = 0;
        for (const auto& [hour, sum] : rate) {
            const int mean = static_cast<int>(static_cast<double>(sum.first) / sum.second);
            // A mean is looked for at minute 0 of its elapsed hour, not in the hour's middle.
            EXPECT_TRUE(ColourNear(chart, hourly->ReadingX(hour, 0), hourly->RateY(mean), kHr)) << "hour " << hour;
            ++checked;
        }
        EXPECT_GE(checked, 20);

        // No pressure-usable reading: the areas are "no value".
        std::vector<SAbpBpInfo> excluded = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        // Exclusion 112 on every reading leaves heart rates but not one pressure, which turns the
        // areas into the ### text.
        for (SAbpBpInfo& r : excluded)
            r.exclusion = 112;
        EditReadings(dlg, excluded);
        ReshowTrend(dlg);
        EXPECT_EQ(hourly->AreaEdit(IDC_ABP_HOURAVE_SYS_AREA)->text(), QStringLiteral("###"));
        EXPECT_EQ(hourly->AreaEdit(IDC_ABP_HOURAVE_DIA_AREA)->text(), QStringLiteral("###"));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Message boxes answered with `answer` and recorded while the object lives.
class AnsweringBoxes {
public:
    explicit AnsweringBoxes(int answer)
    {
        // The hook answers in place of a box, so nothing waits for a user. It holds the address of
        // this object, which therefore must not be copied or moved while the hook is installed.
        m_previous = SetVelmoraMessageBoxHook([this, answer](const VelmoraMessageBoxRequest& request) {
            boxes.push_back(request);
            return answer;
        });
    }
    // Puts the earlier hook back, so that this one does not outlive the object whose address it
    // holds.
    ~AnsweringBoxes() { SetVelmoraMessageBoxHook(m_previous); }
    std::vector<VelmoraMessageBoxRequest> boxes;

private:
    VelmoraMessageBoxHook m_previous;
};

// Runs through three ways to leave a changed class: declined, confirmed, and confirmed while the
// review closes. Afterwards the result file is compared byte by byte with its state before, which
// shows that a refusal writes nothing and a consent only the class.
TEST_F(AbpChartPagesTest, AChangedDipperClassIsAskedForOnceAndOnlyItsFieldIsWritten)
{
    struct Row {
        const char* what;
        int answer;
        bool closeAtOnce;  // the review closed while the hourly view is on show
    };
    for (const Row row : {Row{"declined", platform::ui::IDCANCEL, false}, Row{"confirmed", platform::ui::IDOK, false},
                          Row{"confirmed at the close", platform::ui::IDOK, true}}) {
        // A fresh case for each row, so that a class saved by one does not become the start of the
        // next.
        MakeOpenCase();
        Main dlg;
        std::string before;
        int stored = -1, chosen = -1;
        AnsweringBoxes boxes(row.answer);
        RunModal(dlg, [&] {
            ASSERT_TRUE(dlg.CaseLoaded());
            before = FileBytes(day.resultPath);
            stored = CAbpDataMgr::GetInstance()->GetAbpSummaryResult().scoopType;
            auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
            ASSERT_NE(trend, nullptr);
            ClickTab(*trend, 2);
            CAbpTrendHourAveDlg* hourly = trend->HourAveView();
            ASSERT_NE(hourly, nullptr);
            QComboBox* combo = hourly->DipperCombo();
            ASSERT_TRUE(combo->isEnabled());
            combo->setFocus();
            // One step down, or up from the last of the four classes, so the choice differs from
            // the stored one whatever that is.
            QTest::keyClick(combo, stored < 3 ? Qt::Key_Down : Qt::Key_Up);
            chosen = combo->currentIndex();
            ASSERT_NE(chosen, stored);
            EXPECT_TRUE(hourly->DipperChanged());
            EXPECT_TRUE(boxes.boxes.empty());
            if (row.closeAtOnce) {
                // The return button closes the dialog here, so EndDialog is not called; the
                // question is counted after RunModal.
                ClickId(dlg, IDC_ABP_BTN_RETURN);
                return;
            }
            ClickTab(*trend, 0);
            ASSERT_EQ(boxes.boxes.size(), 1u) << row.what;
            EXPECT_EQ(boxes.boxes[0].text, T(51553));
            EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("当前病历数据已被修改，是否保存修改？"));
            EXPECT_EQ(boxes.boxes[0].caption, T(51580));
            EXPECT_EQ(boxes.boxes[0].layout, VELMORA_MB_OKCANCEL);
            // A refusal puts the stored class back into the box, so later departures find nothing
            // changed.
            EXPECT_EQ(combo->currentIndex(), row.answer == platform::ui::IDOK ? chosen : stored) << row.what;
            // Nothing more is asked: other pages, the page again, the close.
            ClickTab(*trend, 2);
            Open<CAbpHistogramDlg>(dlg, Main::eWndHistogram);
            Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
            ClickId(dlg, IDC_ABP_BTN_RETURN);
        });
        // Checked after the dialog has closed, so the close is covered as well: one question in
        // each of the three rows.
        EXPECT_EQ(boxes.boxes.size(), 1u) << row.what;
        const std::string after = FileBytes(day.resultPath);
        // The loop below reads both by one index, so the sizes must be equal.
        ASSERT_EQ(after.size(), before.size());
        std::set<std::size_t> differing;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                differing.insert(i);
        if (row.answer == platform::ui::IDOK) {
            // The class is stored in two bytes from 216, low byte first: class 2 is 2 in byte 216
            // and 0 in byte 217. With classes 0 to 3 the high byte stays 0, so one differing byte
            // is enough, but none outside the two may differ.
            ASSERT_FALSE(differing.empty());
            for (std::size_t i : differing)
                EXPECT_TRUE(i == 216 || i == 217) << "byte " << i << " changed";
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(after[216]) |
                                       (static_cast<unsigned char>(after[217]) << 8)),
                      chosen);
        } else {
            EXPECT_TRUE(differing.empty()) << row.what;
            EXPECT_EQ(CAbpDataMgr::GetInstance()->GetAbpSummaryResult().scoopType, stored);
        }
    }
}

// The view still opens for this client type; just the choice is locked.
TEST_F(AbpChartPagesTest, TheDipperClassCannotBeChosenForClientTypeZero)
{
    MakeOpenCase(0);
    Main dlg;
    RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CaseLoaded());
        auto* trend = Open<CAbpTrendDlg>(dlg, Main::eWndTrend);
        ASSERT_NE(trend, nullptr);
        ClickTab(*trend, 2);
        ASSERT_NE(trend->HourAveView(), nullptr);
        EXPECT_FALSE(trend->HourAveView()->DipperCombo()->isEnabled());
        dlg.EndDialog(platform::ui::IDOK);
    });
}

}  // namespace
}  // namespace abpreviewtest
