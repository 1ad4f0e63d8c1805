// The diagnosis page's map tabs with the map tools installed, on a case store with examinations
// made from PTB s0010_re: registration of the opened case and of picked maps, the delete links,
// the derived tabs and the toolbar they set.
#include "MapToolsTestSupport.h"

#include <WorkstationControls/TabCtrl.h>
#include <WorkstationLeadTools/MapMerge.h>
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationTexts/LangText.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollBar>

#include <functional>

using namespace workstation;
using namespace maptools_test;

namespace {

class PageHost : public platform::ui::HostWindow {
public:
    PageHost() : platform::ui::HostWindow(QStringLiteral("LAYOUT:page_diagnose")) {}
};

class MapTabs : public CaseStore {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CaseStore::SetUp());
        InstallMapTools();
        first = AddExam(u"Wei", u"Zhang", 1, 36);
        second = AddExam(u"Li", u"Wang", 2, 52);
        ASSERT_TRUE(host.Create());
        host.resize(1280, 800);
        host.AddEventHandler(&page);
        page.BindPageWindows(&host);
        ASSERT_NE(page.PageWindow(), nullptr);
        CDlgDrawWava::Instance().resize(900, 560);
        page.OpenCaseWave(first.file);
        ASSERT_NE(page.Panel(), nullptr);
        ASSERT_NE(page.MapTabStrip(), nullptr);
    }
    void TearDown() override
    {
        host.RemoveEventHandler(&page);
        SetMapToolHooks({});
        CaseStore::TearDown();
    }
    bool Click(const char* name)
    {
        QWidget* sender = host.FindChildByName(QLatin1String(name));
        EXPECT_NE(sender, nullptr) << name;
        return sender != nullptr && platform::ui::FireEvent(sender, platform::ui::EventId::Command);
    }
    // A second stored map in a tab of its own, as the add button's picker would give it.
    int AddSecondMap() { return page.AddStoredMapTab(second.file, u"2026-03-01 10:00:00"); }
    // A fast combination of `leads` rows from the opened case.
    void Combine(int kind, int leads)
    {
        const CItCaseRecord* shown = page.Panel()->Record();
        for (int row = 0; row < leads; ++row) {
            const int lead = row % 12;
            std::copy_n(shown->Wave.Samples + lead * 10000, 10000, page.CombinedBlock.Samples.begin() + row * 10000);
            const std::u16string name = u"L" + platform::Utf8ToUtf16(std::to_string(row));
            std::copy(name.begin(), name.end(), page.CombinedBlock.Names[row]);
        }
        page.CombineMode = kind;
        page.CombineResult = 1;
        page.ShowCombineLeadTab(shown, leads, kind);
    }

    Exam first, second;
    PageHost host;
    CAnalysisDiagnosis page;
};

INSTANTIATE_TEST_SUITE_P(BothBackEnds, MapTabs, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });
class MapTabsOffline : public MapTabs {};
INSTANTIATE_TEST_SUITE_P(Local, MapTabsOffline, ::testing::Values(false), [](const auto&) { return std::string("Offline"); });
class MapTabsOnline : public MapTabs {};
INSTANTIATE_TEST_SUITE_P(Server, MapTabsOnline, ::testing::Values(true), [](const auto&) { return std::string("Online"); });

TEST_P(MapTabsOffline, TheOpenedCaseIsTheFirstStoredMapAndPickedMapsFollow)
{
    EXPECT_EQ(page.MapTabPath(0), first.file);
    EXPECT_EQ(page.DataMenu[0].TabIndex, 0);
    EXPECT_EQ(platform::Utf16ToUtf8(page.DataMenu[0].Name), "Wei Zhang");
    EXPECT_EQ(page.FindStoredMapTab(1), 0);
    EXPECT_EQ(page.FindStoredMapTab(2), -1);
    // The add button: the picker's map comes into the new tab; nothing picked, no tab.
    std::filesystem::path picked;
    SMapToolHooks hooks = MapToolHooks();
    hooks.PickStoredMap = [&picked](QWidget*, std::filesystem::path& path, std::u16string& acquired) {
        path = picked;
        acquired = u"2026-03-01 10:00:00";
        return !path.empty();
    };
    SetMapToolHooks(hooks);
    ECGTabCtrl* strip = page.MapTabStrip();
    picked = second.file;
    strip->InsertItem();
    ASSERT_EQ(strip->TabCount(), 2);
    EXPECT_EQ(page.MapTabPath(1), second.file);
    EXPECT_EQ(page.FindStoredMapTab(2), 1);
    EXPECT_EQ(strip->TabAt(1)->Text(), QStringLiteral("2026-03-01 10:00:00"));
    EXPECT_EQ(page.LastTabIndex(), 1);
    // The panel shows the picked map from its own record, not the opened case's.
    EXPECT_EQ(page.CurrentMapTab(), 1);
    ASSERT_NE(page.StoredMapRecord(), nullptr);
    EXPECT_EQ(FieldText(page.StoredMapRecord()->Patient.FirstName), "Li");
    picked.clear();
    strip->InsertItem();
    QCoreApplication::processEvents();
    EXPECT_EQ(strip->TabCount(), 2);
    EXPECT_EQ(page.LastTabIndex(), 1);
    EXPECT_EQ(page.MapTabKindCount(), 2);
}

TEST_P(MapTabsOffline, LeadToolLinksReachTheLeadTools)
{
    // The installed tools answer every lead-tool link; each link reaches the tool with its own name.
    ASSERT_TRUE(bool(MapToolHooks().LeadTool));
    std::vector<std::string> reached;
    SMapToolHooks hooks = MapToolHooks();
    hooks.LeadTool = [this, &reached](CAnalysisDiagnosis& target, const std::string& link) {
        EXPECT_EQ(&target, &page);
        reached.push_back(link);
    };
    SetMapToolHooks(hooks);
    const std::vector<std::string> links = {"CorrectLead", "AdditionalLead", "CombineLead", "CombineLeadFast15",
                                            "CombineLeadFast18", "MergeMap15", "MergeMap18"};
    for (const std::string& link : links) EXPECT_TRUE(Click(link.c_str())) << link;
    EXPECT_EQ(reached, links);
}

TEST_P(MapTabsOffline, DeleteLinksLeaveTabsTheyDoNotOwnAlone)
{
    KitAnswers answers;
    AddSecondMap();
    Combine(Fast15Leads, 15);
    ASSERT_EQ(page.MapTabKindOf(page.CurrentMapTab()), Fast15Leads);
    // DelMap on a derived tab: no question, no request, nothing removed.
    Click("DelMap");
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 3);
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    EXPECT_EQ(session.GetDetailsAppInfo(first.id, row, patient, deviceSet), kRequestOk);
    // DelMerge without a merge tab still closes the merge window; DelCombine goes.
    page.DataMenu[0].Checked = page.DataMenu[1].Checked = 1;
    page.ShowCombineWaveTab(MergedMaps);
    ASSERT_NE(page.MergeWindow(), nullptr);
    page.OnDelCombine();
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 3);
    EXPECT_EQ(page.MapTabKindOf(2), MergedMaps);  // moved down in step
    page.OnDelMerge();
    EXPECT_EQ(page.MergeWindow(), nullptr);
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 2);
    page.OnDelCombine();  // none left: nothing happens
    page.DataMenu[0].Checked = 1;
    page.ShowCombineWaveTab(MergedMaps);
    page.MapTabStrip()->SetCurSel(0);
    page.OnDelMerge();  // tab removed, window gone
    EXPECT_EQ(page.MergeWindow(), nullptr);
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 2);
    EXPECT_EQ(page.MapPathCount(), 2);
}

TEST_P(MapTabsOffline, ConfirmedDeletionRemovesTabPathAndEntryInStep)
{
    KitAnswers answers;
    AddSecondMap();
    const int third = page.AddStoredMapTab(first.file, u"third");
    ASSERT_EQ(third, 2);
    page.MapTabStrip()->SetCurSel(1);
    // Declined: nothing is sent, nothing removed.
    answers.answer = platform::ui::IDNO;
    page.OnDelMap();
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, QStringLiteral("删除图谱"));
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 3);
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    EXPECT_EQ(session.GetDetailsAppInfo(second.id, row, patient, deviceSet), kRequestOk);
    // Confirmed: the examination is gone and tab 2 moved down to 1 with its path and entry.
    answers.answer = platform::ui::IDYES;
    page.OnDelMap();
    EXPECT_NE(session.GetDetailsAppInfo(second.id, row, patient, deviceSet), kRequestOk);
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 2);
    EXPECT_EQ(page.MapPathCount(), 2);
    EXPECT_EQ(page.MapTabPath(1), first.file);
    EXPECT_EQ(page.MapTabKindCount(), 2);
    EXPECT_EQ(platform::Utf16ToUtf8(page.DataMenu[1].Name), "third");
    EXPECT_EQ(page.DataMenu[1].TabIndex, 1);
    EXPECT_EQ(page.DataMenu[2].TabIndex, 20);
    EXPECT_EQ(page.LastTabIndex(), 1);
    EXPECT_EQ(page.CurrentMapTab(), 0);
}

TEST_P(MapTabsOnline, ARefusedDeletionShowsItsTextAndKeepsTheTab)
{
    KitAnswers answers;
    teleconsult::testing::Answer refused;
    refused.integer = 3;
    service.SetAnswer("DeleteCHeck", refused);
    page.OnDelMap();
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[1].caption, QStringLiteral("删除图谱"));
    EXPECT_EQ(answers.boxes[1].text, QString::fromUtf8(CLangText::GetInstance().GetText(ErrorTextId(3))));
    EXPECT_FALSE(answers.boxes[1].text.isEmpty());
    EXPECT_EQ(answers.boxes[1].type & 0xF0, platform::ui::MB_ICONERROR);
    EXPECT_EQ(page.MapTabStrip()->TabCount(), 1);
    EXPECT_EQ(page.MapTabPath(0), first.file);
}

TEST_P(MapTabs, DerivedTabsShowTheirOwnRecordAndSetTheToolbar)
{
    KitAnswers answers;
    const std::string before = FileBytes(first.file);
    const int16_t* caseSamples = page.CaseRecord().Wave.Samples;
    AddSecondMap();
    Combine(Fast15Leads, 15);
    Combine(Fast18Leads, 18);
    // One "Combine Lead" tab, now with 18 leads from the page's derived record.
    ASSERT_EQ(page.MapTabStrip()->TabCount(), 3);
    EXPECT_EQ(page.MapTabKindOf(2), Fast18Leads);
    ASSERT_NE(page.DerivedRecord(), nullptr);
    EXPECT_EQ(page.Panel()->Record(), page.DerivedRecord());
    EXPECT_EQ(page.Panel()->ExtraLeadCount, 18);
    EXPECT_EQ(page.DerivedRecord()->Check.ApplicationId[0], u'\0');
    EXPECT_EQ(page.DerivedRecord()->Wave.SampleCount, 10000);
    EXPECT_TRUE(std::equal(page.CombinedBlock.Samples.begin(), page.CombinedBlock.Samples.end(),
                           page.DerivedRecord()->Wave.Samples));
    // The combined cells keep the block's names whatever redraws them: a speed or gain change,
    // a scroll, a resize of the wave area.
    const auto names = [this] {
        std::vector<std::u16string> shown;
        for (int i = 0; i < 18; ++i) {
            const char16_t* name = page.Panel()->Cells[size_t(i)].Name;
            shown.emplace_back(name, platform::FieldLength(name, 32));
        }
        return shown;
    };
    std::vector<std::u16string> expected;
    for (int i = 0; i < 18; ++i) expected.push_back(u"L" + platform::Utf8ToUtf16(std::to_string(i)));
    EXPECT_EQ(names(), expected);
    for (const auto& redraw : std::vector<std::function<void()>>{
             [this] { page.Panel()->Speed = 50.0f, page.Panel()->Redraw(); },
             [this] { page.Panel()->Gain = 20.0f, page.Panel()->Redraw(); },
             [this] { if (QScrollBar* bar = page.Panel()->ScrollBar()) bar->setValue(bar->maximum() / 2); },
             [] { CDlgDrawWava::Instance().resize(1000, 600), QCoreApplication::processEvents(); }}) {
        redraw();
        EXPECT_EQ(names(), expected);
    }
    EXPECT_FALSE(host.FindChildByName(QStringLiteral("AutoDiagnosis"))->isEnabled());
    EXPECT_TRUE(host.FindChildByName(QStringLiteral("DelCombine"))->isEnabled());
    EXPECT_TRUE(host.FindChildByName(QStringLiteral("MergeMap"))->isEnabled());
    // A merge, then back to a stored tab: the merge window and the data button go.
    page.DataMenu[0].Checked = page.DataMenu[1].Checked = 1;
    page.ShowCombineWaveTab(MergedMaps);
    ASSERT_NE(page.MergeWindow(), nullptr);
    EXPECT_TRUE(page.MergeWindow()->isVisibleTo(&CDlgDrawWava::Instance()));
    // The merge window covers the wave area and follows its size (on screen: a hidden window
    // gets its resize when it shows).
    host.show();
    CDlgDrawWava::Instance().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.MergeWindow()->geometry(), CDlgDrawWava::Instance().rect());
    CDlgDrawWava::Instance().resize(760, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.MergeWindow()->geometry(), CDlgDrawWava::Instance().rect());
    if (auto* merge = dynamic_cast<CMergeMapDlg*>(page.MergeWindow())) {
        ASSERT_NE(merge->Column(0), nullptr);
        EXPECT_EQ(merge->Column(0)->height(), 480);
        EXPECT_EQ(merge->Column(0)->WorkSurface().height(), merge->Column(0)->WaveRect.height());
    }
    QWidget* data = host.FindChildByName(QStringLiteral("Tool_Btn_Data"));
    QWidget* view = host.FindChildByName(QStringLiteral("Tool_Btn_WavaView"));
    EXPECT_TRUE(data->isVisibleTo(&host));
    EXPECT_FALSE(view->isVisibleTo(&host));
    host.show();
    ASSERT_TRUE(SavePng(host, QStringLiteral("page_map_tabs_merge.png")));
    page.MapTabStrip()->SetCurSel(1);
    EXPECT_FALSE(page.MergeWindow()->isVisibleTo(&CDlgDrawWava::Instance()));
    EXPECT_FALSE(data->isVisibleTo(&host));
    EXPECT_TRUE(view->isVisibleTo(&host));
    EXPECT_EQ(view->property(kToolPosProperty).toString(), QStringLiteral("[0,0,%75,-0"));
    EXPECT_EQ(data->property(kToolPosProperty).toString(), QString::fromLatin1(kHiddenToolPos));
    EXPECT_TRUE(host.FindChildByName(QStringLiteral("AutoDiagnosis"))->isEnabled());
    EXPECT_FALSE(host.FindChildByName(QStringLiteral("DelMerge"))->isEnabled());
    // Neither the opened case nor its file ever held combined samples.
    EXPECT_EQ(page.CaseRecord().Wave.Samples, caseSamples);
    EXPECT_EQ(FileBytes(first.file), before);
    EXPECT_TRUE(answers.boxes.empty());
}

}  // namespace
