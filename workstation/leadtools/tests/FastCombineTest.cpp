// Fast 15- and 18-lead combination, the merges and the page's combination link, on the real
// local store: the first map from PTB s0010_re, the second from MIT-BIH 100, the shown case a
// third examination.
#include "LeadToolsCaseStore.h"

#include <WorkstationLeadTools/CombineLeadDlg.h>
#include <WorkstationLeadTools/FastCombine.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QTimer>

#include <functional>

using namespace workstation;
using leadtools_test::CaseStore;
using leadtools_test::SavePicture;

namespace {

// Stops at the terminator or after 32 units, so a completely filled slot is not read past its end.
// An empty slot gives an empty string.
std::u16string FastNameOf(const char16_t (&slot)[32])
{
    size_t n = 0;
    while (n < 32 && slot[n] != u'\0') ++n;
    return std::u16string(slot, n);
}

// The dialogs are driven by the control's name, so no real button or mouse event is needed.
platform::ui::KitEvent FastCommand(const char* name)
{
    platform::ui::KitEvent event;
    event.id = platform::ui::EventId::Command;
    event.senderName = QString::fromLatin1(name);
    return event;
}

// Once a host dialog of type D is shown, clicks the named controls in turn.
template <class D>
void ClickWhenShown(std::vector<const char*> names, const char* picture = nullptr)
{
    // Must be armed before the call that opens the dialog, because that call blocks in a modal
    // loop and the timer fires inside it. The names are captured by copy since the caller's vector
    // is gone by then; the pointers themselves must stay valid, as string literals do.
    QTimer::singleShot(10, [names, picture] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<D*>(widget); dialog != nullptr && dialog->IsRunningModal()) {
                if (picture != nullptr) SavePicture(*dialog, picture);
                // All names are sent in one pass, so the last one has to be the button that ends
                // the dialog.
                for (const char* name : names) dialog->DispatchEvent(FastCommand(name));
                return;
            }
        // No running dialog of this type yet, so the same request is queued for another 10 ms.
        ClickWhenShown<D>(names, picture);
    });
}

// The page: stored maps in tabs 1.., a wave panel on the shown case, the combined block.
class FakePage : public IMapTabHost {
public:
    explicit FakePage(CItCaseRecord* shown) : panel(&host, std::filesystem::path())
    {
        host.resize(800, 600);
        panel.BindRecord(shown);
        // The value -7 and the name "old" mark what was never written, so a test can tell an
        // untouched row from one filled with zeros.
        std::fill(samples.begin(), samples.end(), int16_t(-7));
        for (auto& name : names) SetCombinedName(name, u"old");
    }
    CEcgWavePanel* WavePanel() override { return &panel; }
    // Tabs count from 1, so tab n shows maps[n - 1]; -1 says there is no such map.
    int FindStoredMapTab(int n) override { return n >= 1 && n <= int(maps.size()) ? n : -1; }
    std::filesystem::path MapTabPath(int tab) override
    {
        return tab >= 1 && tab <= int(maps.size()) ? maps[size_t(tab - 1)] : std::filesystem::path();
    }
    std::vector<int> CheckedMapTabs() override { return checked; }
    void ReselectMapTab() override { ++reselected; }
    void ShowCombineLeadTab(const CItCaseRecord* source, int leadCount, int kind) override
    {
        shownSource = source;
        shownLeads = leadCount;
        shownKind = kind;
    }
    void ShowCombineWaveTab(int kind) override { waveKind = kind; }
    int16_t* CombinedSamples() override { return samples.data(); }
    CombinedNameRow* CombinedNames() override { return names; }
    void SetCombineResult(int32_t word, int mode) override
    {
        // The upper 16 bits carry the choice made in the dialog and the low bits are 1 in the
        // tests below. Preset 3 gives (3 << 16) | 1 = 196609.
        result = word;
        this->mode = mode;
    }
    QWidget* Owner() override { return &host; }

    // True when the row starts with the source's lead and the rest is zero. If the row is longer
    // than a source of 3600 samples, everything from sample 3600 on must be 0, so leftovers of -7
    // make it fail.
    bool Row(int row, const CItCaseRecord& source, int lead) const
    {
        const int16_t* got = samples.data() + size_t(row) * kCombineRowSamples;
        const int n = std::min(source.Wave.SampleCount, kCombineRowSamples);
        return std::equal(got, got + n, source.Wave.Samples + size_t(lead) * size_t(source.Wave.SampleCount)) &&
               std::all_of(got + n, got + kCombineRowSamples, [](int16_t v) { return v == 0; });
    }
    std::vector<std::u16string> Names(int from, int to) const
    {
        std::vector<std::u16string> out;
        for (int i = from; i < to; ++i) out.push_back(FastNameOf(names[i]));
        return out;
    }

    // Declared before panel, which is built with its address, so the panel is destroyed first.
    QWidget host;
    CEcgWavePanel panel;
    std::vector<std::filesystem::path> maps;
    std::vector<int> checked;
    std::vector<int16_t> samples = std::vector<int16_t>(size_t(kCombineBlockSamples));
    char16_t names[kCombineRows][32] = {};
    int reselected = 0, shownLeads = 0, shownKind = 0, waveKind = 0, mode = 0;
    int32_t result = 0;
    const CItCaseRecord* shownSource = nullptr;
};

class FastCombine : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r.text.toStdString());
            return platform::ui::IDOK;
        });
        // The three lengths differ, so samples taken from the wrong record show up. This matters
        // for first and shown, which are filled from the same recording.
        ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(first, 10000));
        ASSERT_NO_FATAL_FAILURE(leadtools_test::FillMitBih100(second, 3600));
        ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(shown, 12000));
        for (CItCaseRecord* record : {&first, &second, &shown}) ASSERT_FALSE(store.AddExamination(*record).empty());
        shownSamples.assign(shown.Wave.Samples, shown.Wave.Samples + 12 * 12000);
    }
    void TearDown() override
    {
        // The shown examination is never overwritten by a map.
        EXPECT_EQ(shown.Wave.SampleCount, 12000);
        EXPECT_TRUE(std::equal(shownSamples.begin(), shownSamples.end(), shown.Wave.Samples));
        // No test of this fixture expects a message, so each box becomes a failure carrying its
        // text.
        for (const auto& box : boxes) ADD_FAILURE() << box;
        platform::ui::SetMessageBoxHook({});
    }

    CaseStore store;
    CItCaseRecord first, second, shown;
    std::vector<int16_t> shownSamples;
    std::vector<std::string> boxes;
};

const std::vector<std::u16string> kTwelve = {u"I",  u"II", u"III", u"aVR", u"aVL", u"aVF",
                                             u"V1", u"V2", u"V3",  u"V4",  u"V5",  u"V6"};

}  // namespace

TEST_F(FastCombine, FifteenLeadsTakeTheRenamedChestLeadsOfTheSecondMap)
{
    {
        FakePage page(&shown);
        page.maps = {first.FilePath};  // one stored map: nothing happens
        // No click is queued here, since with a single map neither call may open a dialog.
        CombineLeadFast15(page);
        CombineLeadFast18(page);
        EXPECT_EQ(page.shownKind, 0);
        EXPECT_EQ(page.samples[0], -7);
    }
    struct Case {
        const char* button;
        int preset;
        std::vector<std::u16string> extra;  // rows 12..17
        std::vector<uint8_t> codes;
    };
    // Button numbers count from 1 and presets from 0, so batch 4 is preset 3. It fills all six
    // extra rows, whereas batch 1 has three pairs and leaves rows 15..17 with their old names and
    // samples. In the codes, 7 is V2, 6 is V1 and 15 is V3R.
    for (const Case& c : {Case{"Fast15RenameBatch4", 3, {u"V2", u"V1", u"V3R", u"V4R", u"V5R", u"V6R"}, {7, 6, 15, 16, 17, 18}},
                          Case{"Fast15RenameBatch1", 0, {u"V3R", u"V4R", u"V5R", u"old", u"old", u"old"}, {15, 16, 17, 0, 0, 0}}}) {
        FakePage page(&shown);
        page.maps = {first.FilePath, second.FilePath};
        ClickWhenShown<CCombineLeadFast15>({c.button, "CombineLeadFast15OkBtn"},
                                           c.preset == 3 ? "fast15.png" : nullptr);
        CombineLeadFast15(page);
        EXPECT_EQ(page.shownKind, kTabFast15Leads) << c.preset;
        // The count stays 15 even for batch 4, which names 18 rows.
        EXPECT_EQ(page.shownLeads, 15);
        EXPECT_EQ(page.result, (c.preset << 16) | 1);
        EXPECT_EQ(page.mode, 2);
        EXPECT_EQ(page.Names(0, 12), kTwelve);
        EXPECT_EQ(page.Names(12, 18), c.extra) << c.preset;
        for (int k = 0; k < 12; ++k) EXPECT_TRUE(page.Row(k, first, k)) << k;
        const SFastPreset& pairs = Fast15Presets()[size_t(c.preset)];
        for (int i = 0; i < 6; ++i) {
            // Source is the lead index in the second map. 0 would be lead I, so it can mark an
            // unused pair without hiding a chest lead.
            if (pairs[size_t(i)].Source != 0) EXPECT_TRUE(page.Row(12 + i, second, pairs[size_t(i)].Source)) << i;
            else EXPECT_EQ(page.samples[size_t(12 + i) * kCombineRowSamples], -7) << "a pair with source 0 leaves its row";
        }
        EXPECT_EQ(page.samples[size_t(18) * kCombineRowSamples], -7);
        // The preset's codes, as the dialog sets them on the second map's record.
        CItCaseRecord probe;
        std::vector<std::u16string> names(6);
        // Run on an empty record, so the six codes come from the preset alone and unused pairs
        // stay 0.
        ApplyFastPairs(pairs, probe.ChestLeadCodes, 6, &names);
        EXPECT_EQ(std::vector<uint8_t>(probe.ChestLeadCodes, probe.ChestLeadCodes + 6), c.codes);
    }
    // Cancel: the current tab again, nothing combined.
    FakePage page(&shown);
    page.maps = {first.FilePath, second.FilePath};
    // A preset is picked before leaving, which shows that the exit button drops the choice.
    ClickWhenShown<CCombineLeadFast15>({"Fast15RenameBatch4", "CombineLeadFast15ExitBtn"});
    CombineLeadFast15(page);
    EXPECT_EQ(page.reselected, 1);
    EXPECT_EQ(page.shownKind, 0);
    EXPECT_EQ(page.samples[0], -7);
}

TEST_F(FastCombine, EighteenLeadsFollowTheChosenRowsOfBothMaps)
{
    struct Case {
        const char* button;
        std::vector<std::u16string> order;
        // 106 means lead 6 of the second map, 11 means lead 11 of the first.
        std::vector<std::pair<int, int>> rows;  // block row <- (map 0/1 * 100 + lead)
    };
    const std::vector<Case> cases = {
        {"Fast18RenameBatch1",
         {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3", u"V4", u"V5", u"V6", u"V4R", u"V5R", u"V6R",
          u"V7", u"V8", u"V9"},
         {{0, 0}, {11, 11}, {12, 106}, {17, 111}}},
        {"Fast18RenameBatch4",
         {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3", u"V3R", u"V4R", u"V5R", u"V4", u"V5", u"V6",
          u"V7", u"V8", u"V9"},
         {{0, 0}, {9, 9}, {11, 11}, {12, 106}, {17, 111}}},
        {"Fast18RenameBatch5",
         {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V7", u"V8", u"V9", u"V4", u"V5", u"V6", u"V1", u"V2", u"V3",
          u"V3R", u"V4R", u"V5R"},
         {{6, 6}, {12, 106}, {15, 109}, {17, 111}}},
    };
    for (const Case& c : cases) {
        FakePage page(&shown);
        page.maps = {first.FilePath, second.FilePath};
        // The prefix "Fast18RenameBatch" has 17 characters, so index 17 is the batch digit, and
        // batch 4 alone saves a picture.
        ClickWhenShown<CCombineLeadFast18>({c.button, "CombineLeadFast18OkBtn"},
                                           c.button[17] == '4' ? "fast18.png" : nullptr);
        CombineLeadFast18(page);
        EXPECT_EQ(page.shownKind, kTabFast18Leads) << c.button;
        EXPECT_EQ(page.shownLeads, 18);
        EXPECT_EQ(page.mode, 3);
        // The choice changes the names and not the origin of the samples: with batch 5, row 6 is
        // called V7 yet still holds lead 6 of the first map.
        EXPECT_EQ(page.Names(0, 18), c.order) << c.button;
        for (const auto& [row, source] : c.rows)
            EXPECT_TRUE(page.Row(row, source >= 100 ? second : first, source % 100)) << c.button << " row " << row;
    }
    // The rows of one map on its own: the row's pairs become the record's codes.
    CItCaseRecord map;
    // Loaded into its own record because the call below writes the chest lead codes into the
    // record it is given.
    ASSERT_EQ(map.LoadFile(second.FilePath), kCaseOk);
    std::vector<int16_t> block(size_t(kCombineBlockSamples), int16_t(-7));
    char16_t names[kCombineRows][32] = {};
    CombineRecordByFast18Row(map, 1, block.data(), names);
    // Code k names block row 12 + k: the fourth code, 25, belongs to row 15, whose name is VE.
    EXPECT_EQ(std::vector<uint8_t>(map.ChestLeadCodes, map.ChestLeadCodes + 6), (std::vector<uint8_t>{15, 16, 17, 25, 12, 13}));
    EXPECT_EQ(FastNameOf(names[15]), u"VE");
    EXPECT_EQ(block[0], -7) << "rows 0..11 belong to the first map";
    CombineRecordByFast18Row(map, 8, block.data(), names);  // no such row: nothing
    EXPECT_EQ(block[0], -7);
}

TEST_F(FastCombine, MergesRenameOnlyWhatThePanelShows)
{
    FakePage page(&shown);
    page.maps = {first.FilePath, second.FilePath};
    page.panel.ChestNames = {u"V1", u"V2", u"V3", u"V4", u"V5", u"V6"};
    page.checked = {1};
    MergeMap15(page);  // fewer than two checked maps
    MergeMap18(page);
    EXPECT_EQ(page.waveKind, 0);
    // Two checked tabs are enough for a merge, and they need not be in ascending order.
    page.checked = {2, 1};
    ClickWhenShown<CCombineLeadFast15>({"Fast15RenameBatch4", "CombineLeadFast15OkBtn"});
    MergeMap15(page);
    EXPECT_EQ(page.waveKind, kTabMergedMaps15);
    EXPECT_EQ(page.panel.ChestNames, (std::vector<std::u16string>{u"V2", u"V1", u"V3R", u"V4R", u"V5R", u"V6R"}));
    // The merge renames the panel's labels only; the codes of the record on display stay 0.
    EXPECT_EQ(std::vector<uint8_t>(shown.ChestLeadCodes, shown.ChestLeadCodes + 6), std::vector<uint8_t>(6, 0));
    // The merge starts from the names the panel holds, so the result of the 15-lead merge has to
    // be replaced first.
    page.panel.ChestNames = {u"V1", u"V2", u"V3", u"V4", u"V5", u"V6"};
    ClickWhenShown<CCombineLeadFast18>({"Fast18RenameBatch5", "CombineLeadFast18OkBtn"});
    MergeMap18(page);
    EXPECT_EQ(page.waveKind, kTabMergedMaps18);
    // Row 5 then row 6 on the panel's names.
    EXPECT_EQ(page.panel.ChestNames, (std::vector<std::u16string>{u"V7", u"V8", u"V9", u"V3R", u"V4R", u"V5R"}));
    ClickWhenShown<CCombineLeadFast18>({"CombineLeadFast18ExitBtn"});
    MergeMap18(page);
    // The count is 1 because the two accepted merges did not go back to the current tab.
    EXPECT_EQ(page.reselected, 1);
}

TEST_F(FastCombine, TheCombinationLinkOpensCombineLeadWithTheLeadsTaken)
{
    FakePage page(&shown);
    // The first OK comes before any lead is taken and must leave the dialog open, or the later
    // clicks would have no effect. The limb leads and V1..V3 then make 6 + 3 = 9 leads.
    ClickWhenShown<CCombineLeadDlg>({"CombineLeadOkBtn", "CombineLeadLimb", "CombineLeadV123", "CombineLeadOkBtn"});
    CombineLeads(page);
    EXPECT_EQ(page.shownKind, kTabCombinedLeads);
    EXPECT_EQ(page.shownLeads, 9);
    // For nine leads the upper half of the word is 8.
    EXPECT_EQ(page.result, (8 << 16) | 1);
    EXPECT_EQ(page.mode, 1);
    EXPECT_EQ(page.Names(0, 9), std::vector<std::u16string>(kTwelve.begin(), kTwelve.begin() + 9));
    // The row after the last lead taken had the name "old"; the combination empties it.
    EXPECT_EQ(page.Names(9, 10), std::vector<std::u16string>{u""});
    FakePage cancelled(&shown);
    ClickWhenShown<CCombineLeadDlg>({"CombineLeadLimb", "CombineLeadExitBtn"});
    CombineLeads(cancelled);
    EXPECT_EQ(cancelled.reselected, 1);
    EXPECT_EQ(cancelled.shownKind, 0);
}

namespace {

// The members of the diagnosis page the host adapter reads, and nothing else.
struct PageWithMapTabs {
    struct Entry {
        // 20 marks an entry without a map tab, so a default entry is skipped even when it is
        // checked.
        int32_t TabIndex = 20;
        int32_t Checked = 0;
    };
    struct Block {
        std::vector<int16_t> Samples = std::vector<int16_t>(size_t(kCombineBlockSamples), 0);
        char16_t Names[kCombineRows][32] = {};
    };
    CEcgWavePanel* Panel() const { return panel; }
    QWidget* PageWindow() const { return window; }
    int FindStoredMapTab(int n) { return n >= 1 && n <= int(maps.size()) ? n : -1; }
    std::filesystem::path MapTabPath(int index) const
    {
        return index >= 1 && index <= int(maps.size()) ? maps[size_t(index - 1)] : std::filesystem::path();
    }
    void ReselectMapTab() { ++reselected; }
    // Kept as lead count and kind; the wave tab has no lead count and stores 0 there.
    void ShowCombineLeadTab(const CItCaseRecord*, int leadCount, int kind) { shown = {leadCount, kind}; }
    void ShowCombineWaveTab(int kind) { shown = {0, kind}; }

    std::array<Entry, 20> DataMenu{};
    Block CombinedBlock;
    int32_t CombineResult = 0;
    int CombineMode = 0;
    // Neither pointer is owned. The test sets both before it builds the adapter.
    CEcgWavePanel* panel = nullptr;
    QWidget* window = nullptr;
    std::vector<std::filesystem::path> maps;
    int reselected = 0;
    std::pair<int, int> shown{0, 0};
};

}  // namespace

TEST_F(FastCombine, ThePageDrivesTheCombinationsThroughItsOwnMapTabs)
{
    QWidget host;
    CEcgWavePanel panel(&host, std::filesystem::path());
    panel.BindRecord(&shown);
    PageWithMapTabs page;
    page.panel = &panel;
    page.window = &host;
    page.maps = {first.FilePath, second.FilePath};
    page.DataMenu[0] = {2, 1};
    page.DataMenu[3] = {20, 1};  // an empty entry, checked: no map
    page.DataMenu[5] = {1, 1};
    CMapTabHostOf<PageWithMapTabs> adapter(page);
    // Tabs come in the order of the menu entries, not by tab number: entry 0 gives tab 2, entry 3
    // is skipped, entry 5 gives tab 1.
    EXPECT_EQ(adapter.CheckedMapTabs(), (std::vector<int>{2, 1}));
    ClickWhenShown<CCombineLeadFast15>({"Fast15RenameBatch4", "CombineLeadFast15OkBtn"});
    // Runs the same combination as with FakePage, but the results must arrive in the page's own
    // members through the adapter.
    CombineLeadFast15(adapter);
    EXPECT_EQ(page.shown, std::make_pair(15, kTabFast15Leads));
    EXPECT_EQ(page.CombineResult, (3 << 16) | 1);
    EXPECT_EQ(page.CombineMode, 2);
    // Rows 12 and 14 are the first and third extra leads of batch 4.
    EXPECT_EQ(FastNameOf(page.CombinedBlock.Names[12]), u"V2");
    EXPECT_EQ(FastNameOf(page.CombinedBlock.Names[14]), u"V3R");
}
