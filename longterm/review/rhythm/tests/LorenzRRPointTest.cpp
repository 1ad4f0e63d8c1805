// The Lorenz plot on hand-made series and beats: projection and ranges, quadrant shares,
// selection by rectangle and lasso, the context menu and its edits, and the restricted mode.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgLorenzRRPoint.h>

#include <HolterPageParts/LorenzPlotContext.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/ui/Menu.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using rhythmtest::BeatTypes;
using rhythmtest::MessageSink;

namespace {

// SetUp installs these as the template colours, so a pixel test can tell which template a point
// was drawn with.
constexpr COLORREF kNColour = RGB(0, 0, 255);
constexpr COLORREF kVColour = RGB(0, 160, 0);


class LorenzTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
        // The inner vectors are emptied one by one and the outer series keeps its size, so
        // accessors such as GetRRPeriod_N still have a vector to return.
        for (HolterRRSeries* s : {&data->GetWholeSeries(), &data->GetSrtSeries(), &data->GetDaySeries(),
                                  &data->GetNightSeries()})
            for (auto& v : *s)
                v.clear();
        data->GetPlotAllRR().clear();
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        // Client type 1 carries the editing right that the menu and the edit commands need; 0
        // takes it away.
        CPatientManager::GetPatientInInstance()->SetClientType(1);
        CEnvSingleton::Instance()->SetTemplateWaveColor(TEMPLATE_N, kNColour);
        CEnvSingleton::Instance()->SetTemplateWaveColor(TEMPLATE_V, kVColour);
        // The plot context is shared by all views. The restricted-mode test changes its reference
        // class and lock flag, which would otherwise leak into later tests.
        GetLorenzPlotContext() = SLorenzPlotContext{};
        sink.resize(700, 500);
    }
    // Both hooks are global, and the tests install lambdas that capture their own locals by
    // reference. Left in place, a later menu or message box would call into a dead stack frame.
    void TearDown() override
    {
        platform::ui::SetMenuHook({});
        SetVelmoraMessageBoxHook({});
    }

    // A view of the given mode, 465 x 350, created as the child of the sink.
    CDlgLorenzRRPoint* Make(bool panel, int kind, int period = 0, int shortWindow = 0)
    {
        // The previous view is destroyed here, so a pointer from an earlier Make must not be used
        // after the next one.
        view = std::make_unique<CDlgLorenzRRPoint>();
        view->m_bPanelMode = panel;
        view->m_bColorMode = panel;
        view->m_nPeriod = period;
        view->m_nShortWindow = shortWindow;
        view->resize(465, 350);
        // The mode, period and window fields above choose which series the kind refers to, so they
        // are set before the template and before Create.
        view->SetTemplate(kind, true);
        view->Create(&sink);
        view->move(0, 0);
        sink.show();
        view->show();
        return view.get();
    }

    // Beats in the engine's beat map, and panel points whose first beat is each of them.
    void Beat(int r, ETemplateType type, int x, int y)
    {
        // The same beat goes into two stores: the beat map keyed by its position, which edits and
        // colours depend on, and the plot points of its template. The pair's second position is r
        // + 100, which is a beat only if the test adds one there.
        tagDecResult beat;
        beat.R = r;
        beat.RR = 100;
        beat.TemplateType = type;
        CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
        CHolterHRVDataManager::GetInstance()->GetPlotAllRR()[type].push_back(SRRPeriod{x, y, r, r + 100});
    }

    MessageSink sink;
    // Declared after sink and so destroyed first, while the window that receives its messages and
    // is its parent still exists.
    std::unique_ptr<CDlgLorenzRRPoint> view;
};

}  // namespace

TEST_F(LorenzTest, ProjectionScalesAndRanges)
{
    // With the origin at pixel (35, 325), the point (1000, 500) maps to x = 35 + 1000 * 0.2 = 235
    // and y = 325 - 500 * 0.15 = 250.
    CHolterHRVDataManager::GetInstance()->GetRRPeriod_N().push_back(SRRPeriod{1000, 500, 1, 2});
    CDlgLorenzRRPoint* v = Make(false, -1);
    EXPECT_FLOAT_EQ(v->XScale(), 0.2f);
    EXPECT_FLOAT_EQ(v->YScale(), 0.15f);
    ASSERT_EQ(v->ScreenPoints().size(), 1u);
    EXPECT_EQ(v->ScreenPoints()[0].x, 235);
    EXPECT_EQ(v->ScreenPoints()[0].y, 250);
    EXPECT_EQ(v->ScreenPoints()[0].FirstPos, 1);
    // Loading the points reports once to the parent, with their number.
    ASSERT_EQ(sink.Of(1209).size(), 1u);
    EXPECT_EQ(sink.Of(1209)[0].count, 1);
    rhythmtest::Grab(v, QStringLiteral("lorenz-hrv-rr"));

    // Kinds 4 and 5 show differences in HRV mode, so their ranges lie around zero. In panel mode
    // the same kind 4 starts at 0. The tick is a tenth of the range: 4000 gives 400.
    const struct {
        bool panel;
        int kind;
        int command;
        int min, max, tick, defaultMin;
    } cases[] = {
        {false, -1, 44007, 0, 1000, 100, 0},      {false, 4, 44007, -500, 500, 100, -1000},
        {false, 5, 44009, -2000, 2000, 400, -1000}, {false, 0, 44010, 0, 8000, 800, 0},
        {true, -1, 44007, 0, 1000, 100, 0},       {true, 4, 44008, 0, 2000, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " panel " << c.panel << " command " << c.command);
        CDlgLorenzRRPoint* w = Make(c.panel, c.kind);
        w->OnCommandScale(c.command);
        EXPECT_EQ(w->XMin(), c.min);
        EXPECT_EQ(w->XMax(), c.max);
        EXPECT_EQ(w->YMin(), c.min);
        EXPECT_EQ(w->YMax(), c.max);
        EXPECT_EQ(w->XTick(), c.tick);
        // The plot area stays 400 pixels wide whatever the range, so a range of 1000 gives 0.4 and
        // one of 8000 gives 0.05.
        EXPECT_FLOAT_EQ(w->XScale(), 400.0f / static_cast<float>(c.max - c.min));
        // Refresh drops the chosen scale and goes back to the default range, which is 2000 wide
        // for all the cases.
        w->Refresh();
        EXPECT_EQ(w->XMin(), c.defaultMin);
        EXPECT_EQ(w->XMax(), c.defaultMin + 2000);
        EXPECT_EQ(w->YTick(), 200);
        EXPECT_FLOAT_EQ(w->XScale(), 0.2f);
        EXPECT_FLOAT_EQ(w->YScale(), 0.15f);
    }
}

TEST_F(LorenzTest, QuadrantSharesCountAxisPointsOnceAndLeaveTheOriginOut)
{
    // A reference into the shared data, so assigning to it later changes what the view reads at
    // its next Refresh.
    auto& diff = CHolterHRVDataManager::GetInstance()->GetSrtRRDiff_N();
    // Negative x axis -> A, positive y axis -> B, negative y axis -> C, positive x axis -> D.
    diff = {{-40, 0, 1, 2}, {0, 40, 3, 4}, {0, -40, 5, 6}, {40, 0, 7, 8}, {0, 0, 9, 10}, {0, 0, 11, 12},
            {-10, 30, 13, 14}, {10, 30, 15, 16}};
    // The last argument selects the short-window series; with 0 the points set above would not be
    // shown.
    CDlgLorenzRRPoint* v = Make(false, 4, 0, 1);
    const float* shares = v->QuadrantShares();
    // Six of the eight points count, as the two at the origin are left out of the total. The two
    // points off the axes add one each to A and B, which gives shares of 2, 2, 1 and 1 sixths.
    EXPECT_FLOAT_EQ(shares[0], 200.0f / 6);
    EXPECT_FLOAT_EQ(shares[1], 200.0f / 6);
    EXPECT_FLOAT_EQ(shares[2], 100.0f / 6);
    EXPECT_FLOAT_EQ(shares[3], 100.0f / 6);
    // The origin points are missing from the shares but still belong to the plot, so the count
    // stays at eight.
    EXPECT_EQ(v->PointCount(), 8);
    rhythmtest::Grab(v, QStringLiteral("lorenz-hrv-difference"));

    diff = {{0, 0, 1, 2}, {0, 0, 3, 4}};
    // With nothing but origin points the divisor is zero, and the shares must come out as 0 and
    // not as NaN.
    v->Refresh();
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(v->QuadrantShares()[q], 0.0f) << q;
    // An RR kind leaves the shares as they were; no series gives no points but still reports.
    const size_t reports = sink.Of(1209).size();
    v->SetTemplate(3, false);
    EXPECT_EQ(v->PointCount(), 0);
    EXPECT_EQ(sink.Of(1209).size(), reports + 1);
    EXPECT_EQ(sink.Of(1209).back().count, 0);
}

TEST_F(LorenzTest, HrvSeriesByKindAndPeriod)
{
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    // Each series gets one point with its own first position, so the positions found in a view
    // name the series it read.
    data->GetRRPeriod_N() = {{800, 800, 1, 2}};
    data->GetRRPeriod_V() = {{500, 900, 3, 4}};
    data->GetRRPeriod_S() = {{600, 700, 5, 6}};
    data->GetDayRRDiff_N() = {{10, 10, 7, 8}};
    data->GetNightRRDiff_S() = {{-10, 10, 9, 10}};
    data->GetNightRRPeriod_V() = {{400, 400, 11, 12}};
    data->GetRRDiff_N() = {{20, 20, 13, 14}};
    // Kind -1 joins N, V and S in that order. Kind 4 over the whole period joins the day and night
    // differences (7 and 9) and leaves out the whole-day entry 13, which kind 5 does read. Period
    // 2 is the night, and an unknown kind or period gives no points.
    const struct {
        int kind, period;
        std::vector<int> firsts;
    } cases[] = {{-1, 0, {1, 3, 5}}, {1, 0, {3}}, {4, 0, {7, 9}}, {5, 0, {13}}, {1, 2, {11}}, {7, 2, {9}},
                 {3, 0, {}},         {-1, 5, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " period " << c.period);
        CDlgLorenzRRPoint* v = Make(false, c.kind, c.period);
        std::vector<int> firsts;
        for (const SRRPeriod& p : v->DataPoints())
            firsts.push_back(p.FirstPos);
        EXPECT_EQ(firsts, c.firsts);
    }
    CDlgLorenzRRPoint* v = Make(false, 5, 1);
    // The title is built from both choices: kind 5 gives the N difference plot and period 1 the
    // daytime suffix.
    EXPECT_EQ(v->Title(), QStringLiteral("RR差值散点图(N)-白天"));
}

TEST_F(LorenzTest, RectangleIncludesLeftAndTopEdgesAndAClickSelectsNothing)
{
    // Screen points on a 10-pixel lattice: data x = 5 (sx - 35), y chosen so sy is exact.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Beat(1000 + 100 * (4 * i + j), TEMPLATE_N, 5 * (100 + 10 * i - 35), 1500 - 200 * j);
    // Column i lands at x 100 + 10 i. Rows lie 30 pixels apart, since 200 data units times 0.15 is
    // 30, and start near y 100. Points arrive in beat order, so the index is 4 i + j.
    CDlgLorenzRRPoint* v = Make(true, -1);
    std::vector<QPoint> screen;
    for (const SRRPeriod& s : v->ScreenPoints())
        screen.emplace_back(s.x, s.y);
    ASSERT_EQ(screen.size(), 16u);
    const int x0 = screen[0].x(), y0 = screen[0].y();
    // Index 8 is column 2 and index 2 is row 2. The rectangle thus spans columns 0 to 2 and rows 0
    // to 2, and with the right and bottom edges left out it holds 2 x 2 points.
    const int x2 = screen[8].x(), y2 = screen[2].y();

    // The click lands exactly on a point, so an empty selection comes from the missing drag and
    // not from a missed target.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(x0, y0));
    EXPECT_TRUE(sink.Of(1236).empty());
    EXPECT_TRUE(v->MarkedPoints().empty());

    // Both directions mark the same points: the left and top edges in, the right and bottom out.
    for (const auto& [from, to] : {std::pair{QPoint(x0, y2), QPoint(x2, y0)}, std::pair{QPoint(x2, y0), QPoint(x0, y2)}}) {
        // Cleared for each direction, so that the single 1236 message counted below belongs to
        // this drag.
        sink.messages.clear();
        rhythmtest::Drag(v, {from, QPoint((x0 + x2) / 2, (y0 + y2) / 2), to});
        // Positions are compared as sets, because the order in which points are marked does not
        // matter here.
        std::set<std::pair<int, int>> got;
        for (const SRRPeriod& s : v->MarkedPoints())
            got.emplace(s.x, s.y);
        std::set<std::pair<int, int>> expected;
        for (const QPoint& p : screen)
            if (p.x() >= std::min(x0, x2) && p.x() < std::max(x0, x2) && p.y() >= std::min(y0, y2) &&
                p.y() < std::max(y0, y2))
                expected.emplace(p.x(), p.y());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(expected.size(), 4u);
        ASSERT_EQ(sink.Of(1236).size(), 1u);
        // The message must carry the same points, in the same order, as the view itself holds.
        EXPECT_EQ(sink.Of(1236)[0].marked, v->MarkedPoints());
    }
    rhythmtest::Grab(v, QStringLiteral("lorenz-panel-marked"));
}

TEST_F(LorenzTest, LassoUsesAlternateFill)
{
    // A pentagram around (200, 175): its centre is enclosed twice and so lies outside.
    Beat(1000, TEMPLATE_N, 5 * (200 - 35), static_cast<int>(std::lround((325 - 175) / 0.15)));
    // The beat's x of 825 and y of 1000 project to about (200, 175).
    CDlgLorenzRRPoint* v = Make(true, -1);
    ASSERT_EQ(v->ScreenPoints().size(), 1u);
    // The star is centred on the pixel the view really uses, so rounding in the projection cannot
    // move the point out of the inner pentagon.
    const QPoint centre(v->ScreenPoints()[0].x, v->ScreenPoints()[0].y);
    std::vector<QPoint> star;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees visit every second corner, which makes the outline cross itself.
        // The path goes round the centre twice, and under the even-odd rule an even count is
        // outside.
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        star.emplace_back(centre.x() + static_cast<int>(std::lround(100 * std::cos(a))),
                          centre.y() + static_cast<int>(std::lround(100 * std::sin(a))));
    }
    v->SetSelectMode(true);
    rhythmtest::Drag(v, star);
    // The selection is reported even though it marks nothing.
    ASSERT_EQ(sink.Of(1236).size(), 1u);
    EXPECT_TRUE(v->MarkedPoints().empty());

    // The same point inside a plain loop is marked.
    sink.messages.clear();
    // The drag stops at the fourth corner without returning to the first; the outline still has to
    // count as closed.
    rhythmtest::Drag(v, {centre + QPoint(-30, -30), centre + QPoint(30, -30), centre + QPoint(30, 30),
                         centre + QPoint(-30, 30)});
    EXPECT_EQ(v->MarkedPoints().size(), 1u);
    v->SetSelectMode(false);
}

TEST_F(LorenzTest, MenuRelabelsAndDeletesOnlyWithTheEditingRight)
{
    // The keys reappear as command ids, 20750 plus the key: 2 gives 20752 and 5 gives 20755.
    CEnvSingleton::Instance()->SetCustomTemplate({{2, "宽QRS"}, {5, "其他"}});
    Beat(1000, TEMPLATE_N, 800, 800);
    Beat(2000, TEMPLATE_V, 820, 820);
    Beat(3000, TEMPLATE_N, 1500, 1500);  // outside the selection
    CDlgLorenzRRPoint* v = Make(true, -1);
    // Both positions must be among the screen points, as a and b are used without a check. The
    // margin of 5 pixels keeps the points off the right and bottom edges, which a selection leaves
    // out.
    const auto rectAround = [v](int from, int to) {
        std::vector<QPoint> pts;
        const SRRPeriod* a = nullptr;
        const SRRPeriod* b = nullptr;
        for (const SRRPeriod& s : v->ScreenPoints()) {
            if (s.FirstPos == from) a = &s;
            if (s.FirstPos == to) b = &s;
        }
        return std::vector<QPoint>{QPoint(std::min(a->x, b->x) - 5, std::min(a->y, b->y) - 5),
                                   QPoint(std::max(a->x, b->x) + 5, std::max(a->y, b->y) + 5)};
    };
    rhythmtest::Drag(v, rectAround(1000, 2000));
    ASSERT_EQ(v->MarkedPoints().size(), 2u);
    // Taken before any command, as the base from which the expected types are built step by step.
    const std::map<int, int> before = BeatTypes();

    // Without the editing right no menu opens and the commands change nothing.
    int menus = 0;
    platform::ui::KitMenu shown;
    int answer = 0;
    // The hook stands in for the user: it keeps a copy of the menu for inspection and returns the
    // chosen id, where 0 chooses nothing.
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu& m, const QPoint&) {
        ++menus;
        shown = m;
        return answer;
    });
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(menus, 0);
    // The commands are called directly, past the menu, so OnCommand has to check the right itself.
    // They cover a standard relabel, a user template and the delete.
    for (int command : {35002, 20752, 39091})
        v->OnCommand(command);
    EXPECT_EQ(BeatTypes(), before);

    // The menu: 18 standard templates, the user templates, the delete command last.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_EQ(menus, 1);
    const auto& items = shown.Items();
    // Eighteen standard entries, the user sub-menu and the delete command make at least twenty;
    // the indexing below relies on it.
    ASSERT_GE(items.size(), 20u);
    for (int t = 0; t < 18; ++t)
        EXPECT_EQ(items[static_cast<size_t>(t)].id, 35001 + t);
    ASSERT_EQ(items[18].children.size(), 2u);
    EXPECT_EQ(items[18].text, QStringLiteral("自定义模板"));
    EXPECT_EQ(items[18].children[0].id, 20752);
    EXPECT_EQ(items[18].children[1].id, 20755);
    EXPECT_EQ(items.back().id, 39091);
    EXPECT_EQ(items.back().text, QStringLiteral("删除心搏"));

    // Relabel to the beats' own template: nothing changes; to N: only the V beat changes.
    v->OnCommand(35001 + TEMPLATE_V);
    std::map<int, int> expected = before;
    // Beat 2000 is V already, so beat 1000 is the one entry that changes.
    expected[1000] = TEMPLATE_V;
    EXPECT_EQ(BeatTypes(), expected);
    answer = 20752;  // user template 2 = type 20
    // The hook returns the id set in answer, and the view carries out that command before the
    // click returns.
    QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    expected[1000] = expected[2000] = 20;
    EXPECT_EQ(BeatTypes(), expected);

    // Delete removes every marked beat.
    v->OnCommand(39091);
    expected.erase(1000);
    expected.erase(2000);
    EXPECT_EQ(BeatTypes(), expected);

    // HRV mode: class and scale sub-menus.
    CDlgLorenzRRPoint* hrv = Make(false, 4);
    answer = 44004;
    QTest::mouseClick(hrv, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_EQ(shown.Items().size(), 2u);
    EXPECT_EQ(shown.Items()[0].children.size(), 4u);
    EXPECT_EQ(shown.Items()[1].children.size(), 3u);
    EXPECT_EQ(shown.Items()[1].children.back().id, 44009);
    // The click has already applied the answer: 44004 selects kind 6, just as 44002 selects kind 4
    // below.
    EXPECT_EQ(hrv->Kind(), 6);
    hrv->OnCommand(44002);
    EXPECT_EQ(hrv->Kind(), 4);
}

TEST_F(LorenzTest, RelabelToTheOwnTemplateHandsTheEngineNoBeat)
{
    Beat(1000, TEMPLATE_V, 800, 800);
    Beat(1100, TEMPLATE_V, 810, 810);
    CDlgLorenzRRPoint* v = Make(true, -1);
    // The plot area runs from (35, 25) to (435, 325), and both beats project to around (196, 204),
    // inside this drag.
    rhythmtest::Drag(v, {QPoint(36, 26), QPoint(400, 320)});
    ASSERT_EQ(v->MarkedPoints().size(), 2u);
    const std::map<int, int> before = BeatTypes();
    // Both marked beats are V already, unlike in the menu test, where one of the two still had to
    // change.
    v->OnCommand(35001 + TEMPLATE_V);
    EXPECT_EQ(BeatTypes(), before);
}

TEST_F(LorenzTest, RestrictedModeTakesGivenBeatsAndShowsTheEnginesCurrentBeats)
{
    for (int i = 0; i < 6; ++i)
        Beat(1000 + 100 * i, TEMPLATE_N, 600 + 40 * i, 600 + 40 * i);
    Beat(5000, TEMPLATE_V, 1600, 1600);
    CDlgLorenzRRPoint* v = Make(true, TEMPLATE_N);
    // Four of the six N beats are given. The view shows just those, so 1400 and 1500 stay out even
    // though they have the right template.
    v->SetBeatPositions({1000, 1100, 1200, 1300});
    ASSERT_TRUE(v->IsRestricted());
    ASSERT_EQ(v->ScreenPoints().size(), 4u);

    // Equal sub-template classes: a message box and nothing taken.
    std::vector<VelmoraMessageBoxRequest> boxes;
    // Hooked so that the message box is recorded and answered at once instead of waiting for a
    // user.
    SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    const std::vector<QPoint> all{QPoint(36, 26), QPoint(430, 324)};
    rhythmtest::Drag(v, all);
    ASSERT_EQ(boxes.size(), 1u);
    // SetUp left the context at its defaults, where the reference class equals the current one, so
    // the selection is refused.
    EXPECT_EQ(boxes[0].text, QStringLiteral("参考类与当前类相同"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("提示"));
    EXPECT_TRUE(sink.Of(1211).empty());
    EXPECT_TRUE(v->TakenBeats().empty());

    // The lock flag: no drag drawn, nothing taken.
    GetLorenzPlotContext().ReferenceClass = 1;
    GetLorenzPlotContext().HistogramSelection = true;
    // The classes differ by now, so the lock flag alone is what stops this selection.
    rhythmtest::Drag(v, all);
    EXPECT_TRUE(sink.Of(1211).empty());
    GetLorenzPlotContext().HistogramSelection = false;

    // Take the first two: 1211 carries the remaining count and the list; their crosses go and
    // the grid under them comes back.
    const SRRPeriod first = v->ScreenPoints()[0];
    // Both points are copied, because taking them removes them from the view's list while their
    // pixels are still needed below.
    const SRRPeriod second = v->ScreenPoints()[1];
    const QImage before = rhythmtest::Grab(v, QStringLiteral("lorenz-restricted-before"));
    EXPECT_EQ(before.pixel(first.x - 2, first.y), rhythmtest::Rgb(kNColour));
    // The crosses lie 8 pixels apart in x, and later beats are further right and higher. With a
    // margin of 3 the rectangle holds the first two and misses the third.
    rhythmtest::Drag(v, {QPoint(first.x - 3, second.y - 3), QPoint(second.x + 3, first.y + 3)});
    ASSERT_EQ(sink.Of(1211).size(), 1u);
    // The count is what remains, 4 - 2 = 2, and not the number taken.
    EXPECT_EQ(sink.Of(1211)[0].count, 2);
    EXPECT_EQ(sink.Of(1211)[0].taken, (std::vector<int>{1000, 1100}));
    EXPECT_EQ(v->ScreenPoints().size(), 2u);
    const QImage after = rhythmtest::Grab(v, QStringLiteral("lorenz-restricted-taken"));
    for (const SRRPeriod& s : {first, second})
        for (int d = -2; d <= 2; ++d) {
            // Both arms of each old cross are walked, two pixels either side of the centre. Each
            // pixel must be white background or grey grid; a leftover pen colour would mean the
            // cross was not erased.
            const QRgb h = after.pixel(s.x + d, s.y);
            const QRgb vpx = after.pixel(s.x, s.y + d);
            EXPECT_TRUE(h == qRgb(255, 255, 255) || h == qRgb(0xB4, 0xB4, 0xB4)) << s.FirstPos << " " << d;
            EXPECT_TRUE(vpx == qRgb(255, 255, 255) || vpx == qRgb(0xB4, 0xB4, 0xB4)) << s.FirstPos << " " << d;
        }
    // A second selection over everything takes the rest once.
    rhythmtest::Drag(v, all);
    ASSERT_EQ(sink.Of(1211).size(), 2u);
    EXPECT_EQ(sink.Of(1211)[1].count, 0);
    // Beats 1000 and 1100 are not handed over again, although the rectangle covers their places
    // too.
    EXPECT_EQ(sink.Of(1211)[1].taken, (std::vector<int>{1200, 1300}));

    // The engine relabels a given beat; after Refresh the plot shows the engine's current beats.
    v->SetBeatPositions({1000, 1100, 1200, 1300});
    ASSERT_EQ(v->ScreenPoints().size(), 4u);
    auto& plot = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    auto& normal = plot[TEMPLATE_N];
    const auto moved = std::find_if(normal.begin(), normal.end(), [](const SRRPeriod& p) { return p.FirstPos == 1100; });
    ASSERT_NE(moved, normal.end());
    // The point is copied before the erase, since afterwards the iterator no longer refers to it.
    plot[TEMPLATE_V].push_back(*moved);
    normal.erase(moved);
    v->Refresh();
    std::vector<int> shown;
    for (const SRRPeriod& s : v->DataPoints())
        shown.push_back(s.FirstPos);
    // Beat 1100 was given but is V now, so it drops out of the N view. The list of given positions
    // alone does not decide what is shown.
    EXPECT_EQ(shown, (std::vector<int>{1000, 1200, 1300}));
}

TEST_F(LorenzTest, PanelPointsTakeTheirBeatsTemplateColour)
{
    Beat(1000, TEMPLATE_N, 700, 700);
    Beat(2000, TEMPLATE_V, 1400, 600);
    // A point whose beat is not in the results keeps the previous point's pen.
    CHolterHRVDataManager::GetInstance()->GetPlotAllRR()[TEMPLATE_V].push_back(SRRPeriod{1400, 1400, 2222, 2300});
    CDlgLorenzRRPoint* v = Make(true, -1);
    const QImage image = rhythmtest::Grab(v, QStringLiteral("lorenz-panel-colours"));
    ASSERT_EQ(v->ScreenPoints().size(), 3u);
    // The third point has no beat at 2222 and so repeats the V colour of the point drawn before
    // it.
    const QRgb expected[] = {rhythmtest::Rgb(kNColour), rhythmtest::Rgb(kVColour), rhythmtest::Rgb(kVColour)};
    for (size_t i = 0; i < 3; ++i) {
        const SRRPeriod& s = v->ScreenPoints()[i];
        // The samples are the left and lower ends of the cross, away from its centre.
        EXPECT_EQ(image.pixel(s.x - 2, s.y), expected[i]) << i;
        EXPECT_EQ(image.pixel(s.x, s.y + 2), expected[i]) << i;
    }
    // The second beat of each pair: 1100 and 2100 are no beats, so all take the first pen (red).
    v->SetColorMode(true);
    const QImage second = v->grab().toImage();
    const SRRPeriod& s = v->ScreenPoints()[0];
    // The grabbed image was not converted to a fixed format, so the alpha byte is masked off and
    // just the colour is compared.
    EXPECT_EQ(second.pixel(s.x - 2, s.y) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
}
