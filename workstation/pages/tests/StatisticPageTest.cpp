// The statistics page on its layout, offscreen: the plan tree switches the condition page, the
// chart controls draw the ten chart kinds in the chart viewer, and the viewer's tool tips show
// the chart patterns filled in.
#include "PagesTestSupport.h"

#include <WorkstationPages/StatisticPage.h>
#include <WorkstationShell/RealWndHandler.h>

#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>

#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QScatterSeries>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
using test::TabPage;

// The statistics page in a tab page, its chart viewer made by the real-window handler as the
// program makes it, and its controls' events going to the page handler.
struct StatisticPage {
    // Declared first and so destroyed last: the layout's chart window is made through it, and the
    // global handler pointer refers to it until the destructor clears that pointer.
    CSouiRealWndHandler realWindows;
    std::unique_ptr<TabPage> tab;
    CStatisticAnalysisMain handler;

    StatisticPage()
    {
        // The class has to be registered and the handler installed before the layout is loaded,
        // because loading is what creates the chart window. Without a handler the page ends up
        // with no viewer, as the last test shows.
        realWindows.RegisterClass(kWndClassStaticChart,
                                  [](ui::RealWindowElement& element) -> QWidget* { return CreateChartViewer(&element); });
        ui::SetRealWindowHandler(&realWindows);
        tab = std::make_unique<TabPage>(QStringLiteral("layout:page_StatisticalAnalysis"));
        // Shown and laid out before InitPage, so the chart's element has its real size, from which
        // the chart size is taken.
        tab->tab->show();
        QApplication::processEvents();
        handler.InitPage(tab->tab.get());
        // Subscribed after InitPage, so whatever InitPage changes in these controls does not come
        // back through these subscriptions as if the user had done it.
        for (const char* name : {"mytree0", "btn_statistic", "btn_outputlist", "btn_savechart", "btn_copytoclipboard",
                                 "rdo_row", "rdo_col", "check_view_3D", "cbx_charttype"}) {
            QWidget* control = ui::FindChildByName(tab->root, QString::fromLatin1(name));
            if (control)
                ui::Subscribe(control, 0, [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); });
        }
    }
    ~StatisticPage()
    {
        // The controls go first, while the handler their lambdas call still exists. The global
        // pointer is cleared next, before realWindows itself is destroyed.
        tab.reset();
        ui::SetRealWindowHandler(nullptr);
    }

    template <class T>
    T* Find(const char* name) const
    {
        return ui::FindChildByName<T>(tab->root, QString::fromLatin1(name));
    }
    CChartViewer* Viewer() const { return handler.DrawChart().Viewer(); }
    const CBuiltChart* Chart() const { return handler.DrawChart().CurrentChart(); }
    // The combo box signals only a change of index, so choosing the kind already shown draws
    // nothing.
    void ChooseKind(int kind) const { Find<QComboBox>("cbx_charttype")->setCurrentIndex(kind); }
    QTreeWidgetItem* TreeItem(const QString& text) const
    {
        // Searches all levels, since the plans lie below their groups; gives null when no item has
        // exactly this text.
        const QList<QTreeWidgetItem*> items = Find<QTreeWidget>("mytree0")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }
    QString ConditionPage() const
    {
        // The current page is told by its tab text, which can be read although the tab bar is
        // hidden.
        auto* tabs = Find<QTabWidget>("tab_change_page");
        return tabs->tabText(tabs->currentIndex());
    }
};

// Compares with pure white, the chart background; any tint counts as drawn.
bool IsWhite(const QImage& image, QPoint at) { return image.pixel(at) == qRgb(255, 255, 255); }

TEST(StatisticPageTest, StatisticBeforeAnyOtherEventDrawsTheScatterChart)
{
    StatisticPage page;
    ASSERT_NE(page.Viewer(), nullptr);
    EXPECT_EQ(page.Chart(), nullptr);  // nothing is drawn when the page is first shown
    EXPECT_TRUE(page.Viewer()->ChartImage().isNull());

    // Pressed with no kind chosen and no other event before it, so this shows the starting state:
    // scatter, flat.
    page.Find<QPushButton>("btn_statistic")->click();
    const CBuiltChart* chart = page.Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->kind, ChartKind::Scatter);
    EXPECT_FALSE(chart->threeD);
    ASSERT_NE(chart->chart, nullptr);
    ASSERT_EQ(chart->chart->series().size(), 1);
    auto* scatter = qobject_cast<QScatterSeries*>(chart->chart->series().front());
    ASSERT_NE(scatter, nullptr);
    EXPECT_EQ(scatter->count(), 11);
    EXPECT_EQ(chart->title, QStringLiteral("Genetically Modified Predator"));
    // The chart size: the viewer's parent less 30 and 20, then less 100 each way.
    QWidget* element = page.Viewer()->parentWidget();
    // 30 + 100 and 20 + 100 are taken off: an element of 800 by 600 gives a chart of 670 by 480.
    EXPECT_EQ(chart->image.size(), QSize(element->contentsRect().width() - 130, element->contentsRect().height() - 120));
    EXPECT_EQ(page.Viewer()->ChartImage().size(), chart->image.size());
}

TEST(StatisticPageTest, RowRadioRedrawsAndColumnRadioDoesNothing)
{
    StatisticPage page;
    page.Find<QRadioButton>("rdo_col")->setChecked(true);
    // Still nothing drawn, so the chart found after the next step can only come from the row
    // radio.
    EXPECT_EQ(page.Chart(), nullptr);
    page.Find<QRadioButton>("rdo_row")->setChecked(true);
    ASSERT_NE(page.Chart(), nullptr);
    EXPECT_EQ(page.Chart()->kind, ChartKind::Scatter);
}

TEST(StatisticPageTest, DonutHasAHoleAndPieIsFullWithItsFirstSectorExploded)
{
    StatisticPage page;
    // The point is 8 left of and 10 below the centre, about 12.8 away: well inside the hole, yet
    // clear of the centre itself, where the sectors meet.
    const QPoint nearCentre(172, 150);  // inside the hole of radius 40 around (180, 140), in a sector of the pie

    page.ChooseKind(8);  // 圆环图
    ASSERT_EQ(page.Find<QComboBox>("cbx_charttype")->currentText(), QStringLiteral("圆环图"));
    const CBuiltChart* donut = page.Chart();
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->kind, ChartKind::Donut);
    auto* donutSeries = qobject_cast<QPieSeries*>(donut->chart->series().front());
    ASSERT_NE(donutSeries, nullptr);
    EXPECT_DOUBLE_EQ(donutSeries->holeSize(), 0.4);
    EXPECT_EQ(donutSeries->count(), 7);
    EXPECT_TRUE(IsWhite(donut->image, nearCentre));
    EXPECT_TRUE(page.Viewer()->ToolTipAt(nearCentre).isEmpty());
    // 70 from the centre is beyond the hole's radius of 40, so the same viewer that was silent in
    // the hole answers here.
    EXPECT_FALSE(page.Viewer()->ToolTipAt(QPoint(180 - 70, 140)).isEmpty());  // in the ring

    page.ChooseKind(7);  // 饼图
    // Fetched again after the change of kind; the checks on the donut are finished by now, so its
    // pointer is not used after the redraw.
    const CBuiltChart* pie = page.Chart();
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->kind, ChartKind::Pie);
    auto* pieSeries = qobject_cast<QPieSeries*>(pie->chart->series().front());
    ASSERT_NE(pieSeries, nullptr);
    EXPECT_DOUBLE_EQ(pieSeries->holeSize(), 0.0);
    EXPECT_FALSE(IsWhite(pie->image, nearCentre));
    EXPECT_FALSE(page.Viewer()->ToolTipAt(nearCentre).isEmpty());
    const QList<QPieSlice*> slices = pieSeries->slices();
    ASSERT_EQ(slices.size(), 7);
    EXPECT_TRUE(slices[0]->isExploded());
    for (int i = 1; i < slices.size(); ++i) EXPECT_FALSE(slices[i]->isExploded()) << i;
    // The exploded sector stands off the centre: the gap along its middle is background.
    const double mid = (slices[0]->startAngle() + slices[0]->angleSpan() / 2) * M_PI / 180;
    // Qt measures pie angles in degrees clockwise from twelve o'clock, and y grows downwards,
    // hence plus sine for x and minus cosine for y. A middle at 90 degrees would give (186, 140),
    // 6 to the right of the centre.
    const QPoint inGap(qRound(180 + 6 * std::sin(mid)), qRound(140 - 6 * std::cos(mid)));
    EXPECT_TRUE(IsWhite(pie->image, inGap));
}

TEST(StatisticPageTest, ThreeDBoxSwitchesTheScatterChartBetweenThreeDAndFlat)
{
    StatisticPage page;
    // Changing the box redraws by itself, so neither half of this test presses the statistic
    // button.
    page.Find<QCheckBox>("check_view_3D")->setChecked(true);
    EXPECT_EQ(page.handler.ThreeDFlag(), 1);
    const CBuiltChart* threeD = page.Chart();
    ASSERT_NE(threeD, nullptr);
    EXPECT_EQ(threeD->kind, ChartKind::Scatter);
    EXPECT_TRUE(threeD->threeD);
    EXPECT_EQ(threeD->chart, nullptr);  // painted, not a flat chart
    // The painted chart has four points of its own, against the eleven of the flat one.
    ASSERT_EQ(threeD->imageMap.size(), 4u);
    EXPECT_EQ(threeD->imageMap[2].toolTip, QStringLiteral("(x=2, y=1, z=1156"));

    page.Find<QCheckBox>("check_view_3D")->setChecked(false);
    EXPECT_EQ(page.handler.ThreeDFlag(), 0);
    // Fetched again, since unchecking the box has drawn a new chart; this one is a Qt chart again.
    const CBuiltChart* flat = page.Chart();
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->threeD);
    ASSERT_NE(flat->chart, nullptr);
    EXPECT_NE(qobject_cast<QScatterSeries*>(flat->chart->series().front()), nullptr);
}

TEST(StatisticPageTest, PlanTreeSwitchesTheConditionPage)
{
    StatisticPage page;
    auto* tabs = page.Find<QTabWidget>("tab_change_page");
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->findChild<QTabBar*>()->isVisible());  // no visible tabs
    auto* tree = page.Find<QTreeWidget>("mytree0");

    // Starts from a known plan, so the next step can show that selecting a group leaves the page
    // as it was.
    tree->setCurrentItem(page.TreeItem(QStringLiteral("社区检查量统计")));
    ASSERT_EQ(page.ConditionPage(), QStringLiteral("CheckStatistics"));
    tree->setCurrentItem(page.TreeItem(QStringLiteral("科研统计")));  // a group
    EXPECT_EQ(page.ConditionPage(), QStringLiteral("CheckStatistics"));
    tree->setCurrentItem(page.TreeItem(QStringLiteral("QRS分布")));
    EXPECT_EQ(page.ConditionPage(), QStringLiteral("QRSDistributed"));
    EXPECT_EQ(page.Chart(), nullptr);  // the tree draws nothing

    // Every plan of the tree reaches its page, and the plans are those of the table.
    int plans = 0;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i, ++plans) {
            QTreeWidgetItem* plan = group->child(i);
            // The expected title comes from the handler's own lookup, which must know each plan in
            // the tree; an empty title means the plan is missing there.
            const QString title = CStatisticAnalysisMain::ConditionPageOf(plan->text(0));
            ASSERT_FALSE(title.isEmpty()) << plan->text(0).toStdString();
            tree->setCurrentItem(plan);
            EXPECT_EQ(page.ConditionPage(), title) << plan->text(0).toStdString();
        }
    }
    // As many plans as condition pages, so a plan or page added without its counterpart shows up
    // here.
    EXPECT_EQ(plans, 18);
    EXPECT_EQ(tabs->count(), 18);
}

TEST(StatisticPageTest, HoveringAPieSectorShowsItsPattern)
{
    StatisticPage page;
    page.ChooseKind(7);
    const CBuiltChart* pie = page.Chart();
    ASSERT_NE(pie, nullptr);
    const QPieSlice* labor = qobject_cast<QPieSeries*>(pie->chart->series().front())->slices().front();
    const double mid = (labor->startAngle() + labor->angleSpan() / 2) * M_PI / 180;
    // Lies 70 from the centre along the middle of the first sector. That sector is moved outwards,
    // and at this distance the point is still on it.
    const QPoint inLabor(qRound(180 + 70 * std::sin(mid)), qRound(140 - 70 * std::cos(mid)));

    CChartViewer* viewer = page.Viewer();
    // Carries the position in the viewer and on the screen, as a real hover does. It is sent
    // directly and handled before sendEvent returns, so the tip can be read at once.
    QHelpEvent hover(QEvent::ToolTip, inLabor, viewer->mapToGlobal(inLabor));
    QApplication::sendEvent(viewer, &hover);
    // 25 of 143 thousand.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Labor: US$25K (17.48%)"));
    // The viewer's own lookup must agree with the tip that was shown.
    EXPECT_EQ(viewer->ToolTipAt(inLabor), QStringLiteral("Labor: US$25K (17.48%)"));
    // The tool tip belongs to the whole application, so it is hidden before the next test.
    QToolTip::hideText();
}

// Each chart kind, flat and in 3D: its hot spots with one tool tip of its pattern filled in,
// and a picture of it.
TEST(StatisticPageTest, EveryChartKindDrawsWithItsImageMap)
{
    // `spots` is the number of hot spots and `probe` the index of the one whose tip is compared;
    // both hold for the flat and the 3D chart, except for scatter. `file` goes into the picture's
    // name.
    struct Case {
        int kind;
        const char* file;
        size_t spots;
        size_t probe;
        QString tip;
    };
    // The percentages are shares of the chart's total of 143: 35 / 143 gives 24.48% and 8 / 143
    // gives 5.59%.
    const Case cases[] = {
        {0, "scatter", 11, 10, QStringLiteral("[] Weight = 10.5 kg, Length = 125 cm")},
        {1, "line", 25, 13, QStringLiteral("Hour 13: 91 MBytes")},
        {2, "step_line", 12, 3, QStringLiteral(" change to 5% on Jan 15, 1999")},
        {3, "bar", 5, 2, QStringLiteral("Wed: 179.5 GBytes")},
        {4, "column", 5, 3, QStringLiteral("Thu: 211 MBytes")},
        {5, "area", 25, 13, QStringLiteral("Hour 13: Traffic 89 MBytes")},
        {6, "spline_area", 12, 9, QStringLiteral(" in 2008-10: 101")},
        {7, "pie", 7, 6, QStringLiteral("Production: US$35K (24.48%)")},
        {8, "donut", 7, 4, QStringLiteral("Insurance: US$8K (5.59%)")},
        {9, "polar_area", 8, 1, QStringLiteral("[North East] : 3%")},
    };
    // One page draws all the charts in turn, ten kinds flat and then ten in 3D, so each drawing
    // also has to replace the one before it.
    StatisticPage page;
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    for (int threeD : {0, 1}) {
        page.Find<QCheckBox>("check_view_3D")->setChecked(threeD != 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " 3D " << threeD);
            page.ChooseKind(c.kind);  // draws when the kind changes
            // Draws even when the index did not change, as may happen with kind 0 on the first
            // pass.
            page.Find<QPushButton>("btn_statistic")->click();
            EXPECT_EQ(page.handler.ChartKindIndex(), c.kind);
            const CBuiltChart* chart = page.Chart();
            ASSERT_NE(chart, nullptr);
            EXPECT_EQ(static_cast<int>(chart->kind), c.kind);
            // The 3D scatter chart has data of its own.
            const bool scatter3D = threeD && c.kind == 0;
            ASSERT_EQ(chart->imageMap.size(), scatter3D ? 4u : c.spots);
            // For the 3D scatter chart the last of its four spots is taken, since the table's
            // probe of 10 would lie beyond them.
            const ChartHotSpot& spot = chart->imageMap[scatter3D ? 3 : c.probe];
            EXPECT_EQ(spot.toolTip, scatter3D ? QStringLiteral("(x=3, y=1, z=1700") : c.tip);
            // The hot spot lies on the image, and the viewer answers it.
            const QPoint inside = spot.area.boundingRect().center().toPoint();
            EXPECT_TRUE(chart->image.rect().contains(inside));
            // The centre of the bounding box can miss a bent shape such as a ring sector, so the
            // viewer is asked only when the point really lies in the area.
            if (spot.area.contains(QPointF(inside)))
                EXPECT_EQ(page.Viewer()->ToolTipAt(inside), spot.toolTip);
            // Holds for the kinds 0, 1, 7, 8 and 9; the kinds 2 to 6 have tool tips but are not
            // clickable.
            EXPECT_EQ(chart->clickable, c.kind == 0 || c.kind == 1 || c.kind >= 7);
            // Kind 7 in 3D, for example, becomes statistic_chart_7_pie_3d.png, so the flat and 3D
            // pictures do not overwrite each other.
            const QString name = QStringLiteral("statistic_chart_%1_%2%3.png")
                                     .arg(c.kind)
                                     .arg(QString::fromLatin1(c.file))
                                     .arg(threeD ? QStringLiteral("_3d") : QString());
            EXPECT_TRUE(chart->image.save(dir + QLatin1Char('/') + name));
        }
    }
    // Taken after the loops, so the page is pictured with the last case on it: the polar area
    // chart with the 3D box checked.
    test::SavePicture(page.tab->tab.get(), QStringLiteral("page_StatisticalAnalysis.png"));
}

TEST(StatisticPageTest, WithoutViewerNothingIsDrawn)
{
    CDrawChart draw;
    draw.SetChartSize(800, 600);
    // A flat pie is asked for with a size but no viewer set: the call has to return quietly and
    // leave no chart behind.
    draw.Draw(7, 0);
    EXPECT_EQ(draw.CurrentChart(), nullptr);

    // A page layout without its chart window: the page handles its events but draws nothing.
    TabPage tab(QStringLiteral("layout:page_StatisticalAnalysis"));  // no real-window handler
    CStatisticAnalysisMain handler;
    handler.InitPage(tab.tab.get());
    EXPECT_EQ(handler.DrawChart().Viewer(), nullptr);
    auto* button = ui::FindChildByName(tab.root, QStringLiteral("btn_statistic"));
    // True although nothing is drawn: the event belongs to the page and counts as handled, whether
    // or not there is a viewer.
    EXPECT_TRUE(handler.ProcessEvent(test::EventFrom(button, ui::EventId::Command)));
    EXPECT_EQ(handler.DrawChart().CurrentChart(), nullptr);
    // Events from outside the page are not the page's.
    QPushButton outside;
    // Has the same name as the page's own button but is no child of the page, so the refusal below
    // depends on where the sender sits, not on its name.
    outside.setObjectName(QStringLiteral("btn_statistic"));
    EXPECT_FALSE(handler.ProcessEvent(test::EventFrom(&outside, ui::EventId::Command)));
}

}  // namespace
}  // namespace workstation::pages
