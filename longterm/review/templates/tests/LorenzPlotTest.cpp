// The compact Lorenz plot of a template's beats (placement, grid, points off the axes, the
// Lorenz data step) and the large Lorenz window it opens: one window however often the button
// is pressed, its end reported to the compact plot, the overlay's remaining beats reaching the
// next window's scatter-plot panel (the rhythm views' real panel), and the large window closing
// with the compact plot.
#include "TilesFixture.h"

#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterRhythm/VelmoraPlotDlg.h>
#include <platform/ui/HostWindow.h>

#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

namespace {

using tilestest::MessageLog;
using tilestest::TileCase;

// A compact plot that keeps the numbers of the window messages it receives.
class RecordingPlot : public CQorLorrenzPlotSimpleDlg {
public:
    using CQorLorrenzPlotSimpleDlg::CQorLorrenzPlotSimpleDlg;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        received.push_back(message);
        return CQorLorrenzPlotSimpleDlg::OnWindowMessage(message, wParam, lParam, result);
    }
    int Count(uint32_t message) const { return static_cast<int>(std::count(received.begin(), received.end(), message)); }
    std::vector<uint32_t> received;
};

// Wraps the installed panel factory and keeps every beat list the large window hands its panel.
struct PanelSpy {
    PanelSpy()
    {
        real = SetLorenzPlotPanelFactory([this](QWidget* parent) -> std::unique_ptr<ILorenzPlotPanel> {
            auto inner = real ? real(parent) : nullptr;
            if (inner == nullptr)
                return nullptr;
            return std::make_unique<Panel>(std::move(inner), *this);
        });
    }
    ~PanelSpy() { SetLorenzPlotPanelFactory(real); }

    struct Panel : ILorenzPlotPanel {
        Panel(std::unique_ptr<ILorenzPlotPanel> p, PanelSpy& s) : inner(std::move(p)), spy(s) {}
        QWidget* Window() override { return inner->Window(); }
        void SelectSubTemplate(int type) override
        {
            spy.types.push_back(type);
            inner->SelectSubTemplate(type);
        }
        void SetNotifyWindow(QWidget* window) override
        {
            spy.notify = window;
            inner->SetNotifyWindow(window);
        }
        void SetBeatPositions(const std::vector<int>& r) override
        {
            spy.lists.push_back(r);
            inner->SetBeatPositions(r);
        }
        std::unique_ptr<ILorenzPlotPanel> inner;
        PanelSpy& spy;
    };

    LorenzPlotPanelFactory real;
    std::vector<int> types;
    QWidget* notify = nullptr;
    std::vector<std::vector<int>> lists;
};

void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class LorenzPlot : public TileCase {
protected:
    void SetUp() override
    {
        TileCase::SetUp();
        GetLorenzPlotContext() = SLorenzPlotContext{};
        CHolterHRVDataManager::GetInstance()->GetPlotAllRR().clear();
        CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_LORENZ, 0);
    }
    void TearDown() override
    {
        CHolterHRVDataManager::GetInstance()->GetPlotAllRR().clear();
        TileCase::TearDown();
    }

    // A compact plot of `type` at 300 x 300 with its scale and points.
    static void Place(CQorLorrenzPlotSimpleDlg& plot, int type)
    {
        plot.m_nTemplateType = type;
        plot.Create(IDD_LORENZ_PLOT_SIMPLE, nullptr);
        plot.resize(300, 300);
        plot.SetScale();
        plot.LoadPoints();
    }
    static int RedPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return n;
    }
    static void PressEnlarge(CQorLorrenzPlotSimpleDlg& plot)
    {
        auto* button = platform::ui::FindChildById<QAbstractButton>(&plot, IDC_LORENZ_ENLARGE);
        ASSERT_NE(button, nullptr);
        button->click();
    }
};

TEST(LorenzContext, FirstReadGivesTheStartingState)
{
    const SLorenzPlotContext& context = GetLorenzPlotContext();
    EXPECT_EQ(&context, &GetLorenzPlotContext());
    const SLorenzPlotContext fresh;
    EXPECT_EQ(fresh.ReferenceClass, 0);
    EXPECT_EQ(fresh.CurrentClass, 0);
    EXPECT_TRUE(fresh.WholeClass);
    EXPECT_FALSE(fresh.HistogramSelection);
    EXPECT_EQ(fresh.LorenzOwner, nullptr);
}

TEST_F(LorenzPlot, PointsGridAndPointsOffTheAxes)
{
    auto& series = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    series[TEMPLATE_V] = {{1000, 500, 11, 12}, {3000, 3000, 13, 14}};
    series[TEMPLATE_S] = {{3100, 5000, 15, 16}};
    CQorLorrenzPlotSimpleDlg plot;
    Place(plot, TEMPLATE_V);
    EXPECT_FLOAT_EQ(plot.m_fXScale, 0.1f);
    EXPECT_FLOAT_EQ(plot.m_fYScale, 0.1f);
    // (1000, 500) ms at (left + 100, bottom - 50), (3000, 3000) at the top-right corner; the
    // records' other two ints travel unchanged.
    ASSERT_EQ(plot.Points().size(), 2u);
    EXPECT_EQ(plot.Points()[0], (SRRPeriod{100, 250, 11, 12}));
    EXPECT_EQ(plot.Points()[1], (SRRPeriod{300, 0, 13, 14}));
    const QImage picture = plot.RenderPicture();
    EXPECT_EQ(picture.pixelColor(100, 250), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(98, 250), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(100, 252), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(298, 0), QColor(255, 0, 0));
    // Grid every 30 px in RGB(230,230,230) over black.
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(picture.pixelColor(1 + 30 * k, 150), QColor(230, 230, 230)) << k;
        EXPECT_EQ(picture.pixelColor(150 + 5, 299 - 30 * k), QColor(230, 230, 230)) << k;
    }
    EXPECT_EQ(picture.pixelColor(15, 150), QColor(0, 0, 0));
    reviewkit::GrabToPng(&plot, "lorenz-compact-plot");

    // A point beyond the axes whose cross misses the picture draws nothing; a type without a
    // series shows the grid alone.
    for (const int type : {int{TEMPLATE_S}, int{TEMPLATE_A}}) {
        CQorLorrenzPlotSimpleDlg other;
        Place(other, type);
        const QImage image = other.RenderPicture();
        EXPECT_EQ(RedPixels(image), 0) << type;
        EXPECT_EQ(image.pixelColor(31, 150), QColor(230, 230, 230)) << type;
    }
}

TEST_F(LorenzPlot, OutOfDateLorenzDataAreRecomputedOnce)
{
    OpenCase(128, 60);
    AddBeats(Regular(64, 128, 30), 128);
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_LORENZ, 1);
    {
        CQorLorrenzPlotSimpleDlg plot;
        plot.Create(IDD_LORENZ_PLOT_SIMPLE, nullptr);
    }
    EXPECT_EQ(CHolterUpdate::GetInstance()->GetAnalysisState(ANALYSIS_LORENZ), 0);
    auto& series = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    ASSERT_EQ(series.count(TEMPLATE_N), 1u);
    EXPECT_EQ(series[TEMPLATE_N].front().x, 1000);
    // With the state clear the next plot leaves the series as they are.
    series.clear();
    CQorLorrenzPlotSimpleDlg again;
    again.Create(IDD_LORENZ_PLOT_SIMPLE, nullptr);
    EXPECT_TRUE(series.empty());
}

TEST_F(LorenzPlot, LargeWindowOpensOnceReportsItsEndAndTakesTheOverlaysBeats)
{
    OpenCase(128, 60);
    AddBeats(Regular(64, 128, 30), 128);
    PanelSpy spy;
    MessageLog detail;
    RecordingPlot plot;
    plot.m_pDetailWnd = &detail;
    plot.m_vecBeats = {192, 320, 448, 576, 704, 832};
    Place(plot, TEMPLATE_N);

    PressEnlarge(plot);
    QPointer<CQorLorrenzPlotMainDlg> first = LargeLorenzPlot();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(GetLorenzPlotContext().LorenzOwner, &plot);
    PressEnlarge(plot);
    EXPECT_EQ(LargeLorenzPlot(), first.data());
    // The real scatter-plot panel, one template, the detail dialog as its notify window.
    ASSERT_NE(first->Panel(), nullptr);
    auto* panel = qobject_cast<CQorPlotPanelDlg*>(first->Panel()->Window());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CountText(), QStringLiteral("6"));
    EXPECT_EQ(spy.types, std::vector<int>{TEMPLATE_N});
    EXPECT_EQ(spy.notify, &detail);
    ASSERT_EQ(spy.lists.size(), 1u);
    EXPECT_EQ(spy.lists[0], plot.m_vecBeats);
    first->resize(820, 800);
    reviewkit::GrabToPng(first, "lorenz-large-window");

    first->CloseWindow();
    EXPECT_EQ(plot.Count(WM_HOLTER_LORENZ_ENDED), 1);
    EXPECT_EQ(LargeLorenzPlot(), nullptr);
    DeleteLater();
    EXPECT_EQ(first, nullptr);

    // The overlay keeps two beats; the next window's panel gets exactly those.
    const std::vector<int> kept = {320, 704};
    platform::ui::SendWindowMessage(&plot, WM_HOLTER_LORENZ_BEATS, 0, reinterpret_cast<intptr_t>(&kept));
    platform::ui::SendWindowMessage(&plot, WM_HOLTER_LORENZ_BEATS, 0, 0);  // no list: nothing changes
    EXPECT_EQ(plot.m_vecBeats, kept);
    spy.lists.clear();
    PressEnlarge(plot);
    ASSERT_NE(LargeLorenzPlot(), nullptr);
    ASSERT_EQ(spy.lists.size(), 1u);
    EXPECT_EQ(spy.lists[0], kept);
    // A new list on the compact plot reaches the open window's panel.
    plot.m_vecBeats = {448};
    plot.SyncLargePlot();
    ASSERT_EQ(spy.lists.size(), 2u);
    EXPECT_EQ(spy.lists[1], std::vector<int>{448});
}

TEST_F(LorenzPlot, DestroyingTheCompactPlotClosesTheLargeWindow)
{
    PanelSpy spy;
    QPointer<CQorLorrenzPlotMainDlg> large;
    {
        CQorLorrenzPlotSimpleDlg plot;
        Place(plot, TEMPLATE_V);
        PressEnlarge(plot);
        large = LargeLorenzPlot();
        ASSERT_NE(large, nullptr);
    }
    EXPECT_EQ(LargeLorenzPlot(), nullptr);
    EXPECT_FALSE(large != nullptr && large->isVisible());
    DeleteLater();
    EXPECT_EQ(large, nullptr);
    // The context no longer names the destroyed plot.
    EXPECT_EQ(GetLorenzPlotContext().LorenzOwner, nullptr);
}

}  // namespace
