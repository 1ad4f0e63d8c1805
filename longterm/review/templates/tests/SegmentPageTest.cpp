// The saved-segment page in the module window on small cases whose segments the tests put into
// the engine: the type list and its choice across updates, the segment minute, the 4 x 4 panel's
// paging, selection rules, deletions with undo, the move to another type, chronological order,
// the lead an ST segment's tile shows, and the edit right.
#include "TilesFixture.h"

#include <HolterTemplates/DlgSegmentMain.h>
#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

using tilestest::DeliverPosted;
using tilestest::MessageLog;

namespace {

using Cells = std::set<int>;

// A segment of `type` beginning at `begin`, two seconds long at 256 Hz.
SSegment Segment(int type, int begin, int field = 0)
{
    SSegment s;
    s.Type = type;
    s.Begin = begin;
    s.End = begin + 512;
    s.HeartRate = field;
    return s;
}

class SegmentPage : public tilestest::TileCase {
protected:
    // A 10-minute case with one beat a second and `segments` saved; the page in a window that
    // keeps its messages, refreshed whenever the engine marks the segment window dirty.
    CDlgSegmentMain& MakePage(const std::vector<SSegment>& segments)
    {
        OpenCase(256, 600);
        AddBeats(Regular(256, 256, 590), 256);
        for (const SSegment& s : segments)
            CHolterDataGetSingleton::GetInstance()->AddSegment(s);
        host = std::make_unique<MessageLog>();
        host->resize(1200, 760);
        page = new CDlgSegmentMain(host.get());
        page->Create(IDD_SEGMENT_MAIN, host.get());
        page->setGeometry(0, 0, 1200, 760);
        host->show();
        page->CreateSubWnd();
        hub.onRefresh = [this] {
            CHolterUpdate* update = CHolterUpdate::GetInstance();
            if (update->GetWndState(WND_SEGMENT) != 0) {
                page->UpdateWnd();
                update->SetWndState(WND_SEGMENT, 0);
            }
        };
        DeliverPosted();
        return *page;
    }
    CDlgSegmentWavePanel& Panel() { return *page->Widget()->Panel(); }
    QStringList Lines() const
    {
        QStringList out;
        for (int i = 0; i < page->TypeList()->count(); ++i)
            out << page->TypeList()->item(i)->text();
        return out;
    }
    // The last page report that reached the window above the page.
    std::pair<int64_t, int64_t> LastPageReport()
    {
        DeliverPosted();
        for (auto it = host->messages.rbegin(); it != host->messages.rend(); ++it)
            if (it->message == holter_templates::WM_HOLTER_PAGE_INFO)
                return {it->wParam, it->lParam};
        return {-1, -1};
    }
    void Drag(int from, int to, bool ctrl = false, bool shift = false)
    {
        Panel().OnTileClick(from, 0, ctrl, shift);
        Panel().OnTileClick(to, 2, ctrl, shift);
    }
    static std::vector<SSegment> Regularly(int type, int count, int first = 2560)
    {
        std::vector<SSegment> out;
        for (int k = 0; k < count; ++k)
            out.push_back(Segment(type, first + k * 2560));
        return out;
    }
    static std::vector<int> Begins(const std::vector<SSegment>& list)
    {
        std::vector<int> out;
        for (const SSegment& s : list)
            out.push_back(s.Begin);
        return out;
    }

    reviewkit::HubHost hub;
    std::unique_ptr<MessageLog> host;
    CDlgSegmentMain* page = nullptr;
};

TEST_F(SegmentPage, TypeListCountsEachTypeAndKeepsItsChoiceAcrossUpdates)
{
    std::vector<SSegment> all = Regularly(EVENT_V_COUPLET, 3);
    for (const SSegment& s : Regularly(EVENT_SV_COUPLET, 5, 100000))
        all.push_back(s);
    CDlgSegmentMain& p = MakePage(all);
    const QString a = QString::fromStdString(CConvertString::ConvertEventType(EVENT_V_COUPLET));
    const QString b = QString::fromStdString(CConvertString::ConvertEventType(EVENT_SV_COUPLET));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.contains(a + "(3)"));
    EXPECT_TRUE(lines.contains(b + "(5)"));
    EXPECT_EQ(lines.last(), QStringLiteral("全部类型(8)"));
    EXPECT_EQ(p.TypeList()->currentRow(), 2);
    EXPECT_EQ(p.CurrentType(), 0);
    EXPECT_EQ(Panel().ListInUse().size(), 8u);
    reviewkit::GrabToPng(host.get(), "segment-page");

    // The all-types line stays chosen when a type disappears.
    const int rowOfA = lines.indexOf(a + "(3)");
    const int rowOfB = lines.indexOf(b + "(5)");
    p.TypeList()->setCurrentRow(rowOfB);
    EXPECT_EQ(p.CurrentType(), EVENT_SV_COUPLET);
    EXPECT_EQ(Panel().ListInUse().size(), 5u);
    EXPECT_EQ(p.Histogram()->SelectedPositions().size(), 5u);

    // Deleting all of the chosen type drops its line; the same index, clamped, is chosen.
    Panel().DeleteSegments(2);
    ASSERT_EQ(Lines().size(), 2);
    const int expectedRow = std::min(rowOfB, 1);
    EXPECT_EQ(p.TypeList()->currentRow(), expectedRow);
    EXPECT_EQ(p.CurrentType(), p.LineTypes()[static_cast<size_t>(expectedRow)]);
    EXPECT_EQ(Lines().last(), QStringLiteral("全部类型(3)"));
    (void)rowOfA;

    // Undo brings the type back; with every segment deleted the list empties.
    Panel().Undo();
    EXPECT_EQ(Lines().size(), 3);
    p.TypeList()->setCurrentRow(2);
    Panel().DeleteSegments(2);
    EXPECT_EQ(p.TypeList()->count(), 0);
    EXPECT_TRUE(Panel().ListInUse().empty());
    EXPECT_TRUE(p.Histogram()->EventsByMinute().empty());
}

TEST_F(SegmentPage, SegmentMinuteRoundsUpFromTheBeginTime)
{
    struct Case {
        int64_t position;
        int rate;
        int minute;
    };
    // 1000 Hz: one sample is one millisecond. 256 Hz: 15360 samples are one minute.
    const Case cases[] = {{0, 1000, 0}, {1, 1000, 1}, {60000, 1000, 1}, {60001, 1000, 2},
                          {30000, 1000, 1}, {15360, 256, 1}, {15361, 256, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgSegmentHis::MinuteOfBegin(c.position, c.rate), c.minute) << c.position << " @ " << c.rate;
}

TEST_F(SegmentPage, PanelPagesAndDeletesTheLastPage)
{
    MakePage(Regularly(EVENT_V_COUPLET, 17));
    CDlgSegmentWavePanel& panel = Panel();
    EXPECT_EQ(LastPageReport(), (std::pair<int64_t, int64_t>{1, 2}));
    panel.PageDown();
    EXPECT_EQ(panel.FirstIndex(), 16);
    EXPECT_EQ(LastPageReport(), (std::pair<int64_t, int64_t>{2, 2}));
    EXPECT_EQ(panel.Tiles()[0]->GetRPos(), CHolterDataGetSingleton::GetInstance()->GetNearestRPos(panel.ListInUse()[16].Begin));
    for (size_t k = 1; k < panel.Tiles().size(); ++k)
        EXPECT_EQ(panel.Tiles()[k]->GetRPos(), -1) << k;
    panel.PageDown();  // no further page
    EXPECT_EQ(panel.FirstIndex(), 16);

    panel.DeleteSegments(1);
    ASSERT_EQ(panel.ListInUse().size(), 16u);
    EXPECT_EQ(panel.FirstIndex(), 0);
    EXPECT_EQ(LastPageReport(), (std::pair<int64_t, int64_t>{1, 1}));
    for (size_t k = 0; k < panel.Tiles().size(); ++k)
        EXPECT_NE(panel.Tiles()[k]->GetRPos(), -1) << k;
    // The page report travels through the widget and the page to the window above.
    EXPECT_GE(host->Count(holter_templates::WM_HOLTER_PAGE_INFO), 3);
}

TEST_F(SegmentPage, ClickDragCtrlAndShiftSelection)
{
    MakePage(Regularly(EVENT_V_COUPLET, 16));
    CDlgSegmentWavePanel& panel = Panel();
    Drag(1, 10);
    EXPECT_EQ(panel.Selection(), (Cells{1, 2, 5, 6, 9, 10}));
    EXPECT_TRUE(panel.Tiles()[5]->m_bSelected);
    EXPECT_FALSE(panel.Tiles()[4]->m_bSelected);
    Drag(7, 7);  // a plain click: that tile alone
    EXPECT_EQ(panel.Selection(), (Cells{7}));
    Drag(3, 3, true);  // Ctrl toggles and keeps the others
    EXPECT_EQ(panel.Selection(), (Cells{3, 7}));
    Drag(7, 7, true);
    EXPECT_EQ(panel.Selection(), (Cells{3}));

    Drag(5, 5, true);
    ASSERT_EQ(panel.Selection(), (Cells{3, 5}));
    Drag(12, 12, false, true);
    EXPECT_EQ(panel.Selection(), (Cells{3, 5, 6, 7, 8, 9, 10, 11, 12}));
    Drag(4, 4, false, true);
    EXPECT_EQ(panel.Selection(), (Cells{3, 4}));
    Drag(0, 0, false, true);  // below the lowest: runs down to it
    EXPECT_EQ(panel.Selection(), (Cells{0, 1, 2, 3, 4}));
    panel.ClearSelection();
    Drag(6, 6, false, true);  // nothing selected: nothing happens
    EXPECT_TRUE(panel.Selection().empty());
}

TEST_F(SegmentPage, UndoRestoresOnlyTheLastDeletion)
{
    MakePage(Regularly(EVENT_V_COUPLET, 6));
    CDlgSegmentWavePanel& panel = Panel();
    const std::vector<int> before = Begins(panel.ListInUse());
    Drag(1, 1);
    Drag(4, 4, true);
    panel.DeleteSegments(0);
    EXPECT_EQ(Begins(panel.ListInUse()), (std::vector<int>{before[0], before[2], before[3], before[5]}));
    EXPECT_EQ(panel.UndoStore().size(), 2u);
    panel.Undo();
    EXPECT_EQ(Begins(panel.ListInUse()), before);
    EXPECT_TRUE(panel.UndoStore().empty());

    // A delete with nothing selected deletes nothing and empties the store.
    Drag(0, 0);
    panel.DeleteSegments(0);
    ASSERT_EQ(panel.ListInUse().size(), 5u);
    panel.DeleteSegments(0);
    EXPECT_TRUE(panel.UndoStore().empty());
    panel.Undo();
    EXPECT_EQ(panel.ListInUse().size(), 5u);

    // The widget's buttons reach the panel by message.
    Drag(0, 0);
    page->Widget()->Button(IDC_SEGW_DELETE_SELECTED)->click();
    DeliverPosted();
    EXPECT_EQ(panel.ListInUse().size(), 4u);
    page->Widget()->OnCommand(static_cast<int>(ID_SEGW_UNDO));
    DeliverPosted();
    EXPECT_EQ(panel.ListInUse().size(), 5u);
}

TEST_F(SegmentPage, MoveToAnotherTypeAndChronologicalOrder)
{
    // Saved out of order: the engine keeps its own order, the sorted list the begin order.
    MakePage({Segment(EVENT_V_COUPLET, 9000), Segment(EVENT_V_COUPLET, 3000)});
    CDlgSegmentWavePanel& panel = Panel();
    const std::vector<int> engineOrder = Begins(panel.ListInUse());
    std::vector<int> sorted = engineOrder;
    std::sort(sorted.begin(), sorted.end());

    panel.SwitchOrder(1);  // nothing selected: nothing happens
    EXPECT_TRUE(panel.EngineOrder());
    Drag(0, 0);
    panel.SwitchOrder(1);
    EXPECT_FALSE(panel.EngineOrder());
    EXPECT_EQ(Begins(panel.ListInUse()), sorted);
    EXPECT_TRUE(panel.Selection().empty());

    {
        reviewkit::MessageBoxAnswers boxes;
        panel.ChangeSelectedType(EVENT_V_RUN);  // nothing selected: a message, no change
        ASSERT_EQ(boxes.shown.size(), 1u);
    }
    Drag(0, 0);  // the earlier segment
    panel.ChangeSelectedType(EVENT_V_RUN);
    std::vector<SSegment> moved;
    CHolterDataGetSingleton::GetInstance()->GetSegment(moved, EVENT_V_RUN);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Begin, sorted[0]);
    EXPECT_EQ(page->TypeList()->count(), 3);
}

TEST_F(SegmentPage, StripsShowTheirLeadsInOrderAndTheRateOfTheirBeats)
{
    // The field after the end is the lead of an ST segment and a heart rate (here not the rate
    // of the beats, one a second) for the others. The analysis leads are CH1 and CH3.
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    struct Restore {
        SCfgAna saved;
        ~Restore() { CEnvSingleton::Instance()->SetCfgAna(saved); }
    } restore{analysis};
    analysis.Channel1 = WAVE_I;
    analysis.Channel2 = WAVE_III;
    CEnvSingleton::Instance()->SetCfgAna(analysis);
    MakePage({Segment(EVENT_ST_ELEVATION, 2560, WAVE_III), Segment(EVENT_V_COUPLET, 6000, 203)});
    CDlgSegmentWavePanel& panel = Panel();
    ASSERT_EQ(panel.ListInUse().size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const CSegmentSubDlg& tile = *panel.Tiles()[k];
        const int type = panel.ListInUse()[k].Type;
        SCOPED_TRACE(type);
        EXPECT_EQ(tile.m_vecLeads, type == EVENT_ST_ELEVATION ? (std::vector<EWaveType>{WAVE_III, WAVE_I, WAVE_II})
                                                              : (std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III}));
        EXPECT_EQ(tile.m_nTileRate, 60);
    }
}

TEST_F(SegmentPage, ViewingOnlyChangesNothing)
{
    MakePage(Regularly(EVENT_V_COUPLET, 4));
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CDlgSegmentWavePanel& panel = Panel();
    Drag(0, 0);
    panel.DeleteSegments(0);
    panel.DeleteSegments(2);
    EXPECT_EQ(panel.ListInUse().size(), 4u);
}

TEST_F(SegmentPage, ModuleWindowMakesThePageAsModuleFive)
{
    OpenCase(256, 600);
    CHolterDataGetSingleton::GetInstance()->AddSegment(Segment(EVENT_V_COUPLET, 2560));
    ASSERT_TRUE(static_cast<bool>(GetModulePageFactory(MODULE_SEGMENT)));
    CModules window;
    window.resize(1400, 900);
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_SEGMENT);
        ASSERT_NE(window.Page(MODULE_SEGMENT), nullptr);
        auto* p = dynamic_cast<CDlgSegmentMain*>(window.Page(MODULE_SEGMENT)->Window());
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->Widget(), nullptr);
        DeliverPosted();
        EXPECT_TRUE(window.GetTitle().contains(QStringLiteral("(1/1)"))) << window.GetTitle().toStdString();
        reviewkit::GrabToPng(&window, "segment-module-window");
        window.EndDialog(-1);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(60000);
    window.DoModal();
}

}  // namespace
