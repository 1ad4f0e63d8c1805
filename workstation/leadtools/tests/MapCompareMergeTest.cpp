// Map comparison and map merging on record files made from PTB s0010_re and MIT-BIH 100: the
// list and column rules, the menus, chest halving, the text line, failed loads, the merge page
// width and columns, lead packing from the file and the check-box pages.
#include "MapToolsTestSupport.h"

#include <WorkstationLeadTools/MapCompare.h>
#include <WorkstationLeadTools/MapMerge.h>
#include <WorkstationReview/MapTabs.h>

#include <Wfdb.h>

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <WorkstationControls/ClassicControls.h>
#include <QTest>

#include <cmath>

using namespace workstation;
using namespace maptools_test;

namespace {

// Record files of the tests: s0010 (12 leads) and the first 10 s of MIT-BIH 100 written as a
// 3-lead case (its two leads and their difference).
class MapFiles : public ::testing::Test {
protected:
    // Runs before each MapFiles test, so every test gets a fresh folder and its own two files. A
    // test may therefore delete s0010 from disk, as the merge test does, without harming the
    // others.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        s0010 = WriteS0010(Path("a"));
        ASSERT_FALSE(s0010.empty()) << "record library beside the test";
        // A fatal assertion inside WriteMit100 returns from that helper alone. The wrapper ends
        // SetUp as well, so no test starts with an unset mit100 path.
        ASSERT_NO_FATAL_FAILURE(WriteMit100());
    }
    fs::path Path(const char* name) const
    {
        // The name is taken as a folder and created on the spot. Path("c") / "missing.ECG"
        // therefore points into a folder that exists, to a file that does not.
        const fs::path p = fs::path(folder.path().toStdString()) / name;
        fs::create_directories(p);
        return p;
    }
    void WriteMit100()
    {
        wfdb::Header header;
        std::vector<std::vector<int32_t>> signals;
        std::string error;
        ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea", &header, &signals, &error, 0, 3600))
            << error;
        CItCaseRecord record;
        record.Header.RecordType = EcgRecordType_Ecg;
        record.Wave.Resolution = uint32_t(header.signals[0].gain);
        record.Wave.SampleRate = uint16_t(header.frequency);
        record.Wave.SampleCount = 3600;
        record.Wave.LeadSet = 6;  // three leads
        // The leads lie one after another, 3600 samples each: lead 0 starts at 0, lead 1 at 3600
        // and lead 2 at 7200. The allocation has to match SampleCount times the three leads of
        // LeadSet 6.
        record.Wave.Samples = AllocRecordSamples(3 * 3600);
        for (int i = 0; i < 3600; ++i) {
            record.Wave.Samples[i] = int16_t(signals[0][size_t(i)]);
            record.Wave.Samples[3600 + i] = int16_t(signals[1][size_t(i)]);
            // The samples are stored as read, without taking off a baseline; an offset common to
            // both leads cancels out in this difference.
            record.Wave.Samples[7200 + i] = int16_t(signals[1][size_t(i)] - signals[0][size_t(i)]);
        }
        record.Check.CheckItem = 11;  // a 3-lead examination
        record.Patient.Sex = 3;
        // The age is stored in days: 69 * 365 = 25185, which the comparison text shows as 69. The
        // sex code 3 above shows as an empty field there.
        record.Patient.Age = 69 * 365;
        SetField(record.Patient.FirstName, u"MIT");
        SetField(record.Patient.LastName, u"100");
        mit100 = Path("b") / "100.ECG";
        ASSERT_EQ(record.SaveFile(mit100), kCaseOk);
    }
    QTemporaryDir folder;
    fs::path s0010, mit100;
};

TEST(MapCompareRules, ListColumnsAndToggles)
{
    std::array<SCompareEntry, kCompareMaps> entries{};
    int count = 0;
    // One entry more than the list takes: entries 0 to 19 are added and the 21st call must return
    // false and leave count at 20.
    for (int i = 0; i < 21; ++i) {
        const bool added = AddCompareEntry(entries, count, "m" + std::to_string(i), u"m");
        EXPECT_EQ(added, i < 20) << i;
    }
    EXPECT_EQ(count, 20);
    for (int i = 0; i < 20; ++i) {
        // The first four entries added are selected by themselves; later ones join the list
        // unselected.
        EXPECT_EQ(entries[size_t(i)].Selected, i < 4 ? 1 : 0) << i;
        EXPECT_EQ(entries[size_t(i)].Index, i);
    }
    // A fifth selection drops the lowest-numbered selected map; the order stays the list's.
    ToggleCompareEntry(entries, 7);
    EXPECT_EQ(entries[0].Selected, 0);
    EXPECT_EQ(entries[7].Selected, 1);
    // Toggling a selected entry only clears it. Before this call 1, 2, 3 and 7 are selected,
    // because selecting 7 pushed out 0.
    ToggleCompareEntry(entries, 7);
    EXPECT_EQ(entries[7].Selected, 0);
    ToggleCompareEntry(entries, 40);  // out of the list: nothing
    struct Column {
        int width, n, i, left, right;
    };
    // Column edges are whole pixels: 1000 / 3 = 333, so column 2 runs from 666 to 999 and the last
    // pixel stays unused. No columns at all, or an index equal to the count (4 of 4), gives {0,
    // 0}, with no division by zero.
    for (const Column c : {Column{1000, 3, 0, 0, 333}, Column{1000, 3, 2, 666, 999}, Column{1000, 1, 0, 0, 1000},
                           Column{1000, 0, 0, 0, 0}, Column{1000, 4, 4, 0, 0}})
        EXPECT_EQ(CompareColumn(c.width, c.n, c.i), std::make_pair(c.left, c.right)) << c.n << " " << c.i;
}

TEST_F(MapFiles, ComparisonShowsSelectedMapsAndAFailedLoadStaysEmpty)
{
    KitAnswers answers;
    CItCaseRecord current;
    ASSERT_EQ(current.LoadFile(s0010), kCaseOk);
    CCompareMapDlg dialog(&current, s0010, u"s0010");
    dialog.resize(1000, 700);
    dialog.LoadHostLayout();
    dialog.OnInitDialog();
    ASSERT_NE(dialog.WaveArea(), nullptr);
    std::vector<fs::path> picks = {mit100, Path("c") / "missing.ECG"};
    // Stands in for the selection dialog. It hands out the queued paths in order, and false means
    // that nothing was picked. It holds picks by reference, so picks must outlive the button
    // events below.
    dialog.PickMap = [&picks](std::filesystem::path& path, std::u16string& acquired) {
        if (picks.empty()) return false;
        path = picks.front();
        picks.erase(picks.begin());
        acquired = u"picked";
        return true;
    };
    // Each press takes one path from the queue. With s0010 already in the list, that makes three
    // entries, all selected because the first four are.
    for (int i = 0; i < 2; ++i)
        platform::ui::FireEvent(dialog.FindChildByName(QStringLiteral("CompareMapSelectBtn")), platform::ui::EventId::Command);
    ASSERT_EQ(dialog.MapCount, 3);
    ASSERT_EQ(dialog.ShownCount(), 3);
    const auto shown = dialog.ShownRecords();
    ASSERT_NE(shown[0], nullptr);
    ASSERT_NE(shown[1], nullptr);
    EXPECT_EQ(shown[2], nullptr);  // not the previous map
    dialog.WaveArea()->resize(1000, 600);
    dialog.Refresh();
    // The map that failed to load still counts in the division: 1000 / 3 = 333, not 500. Its
    // column is hidden, but the other two do not widen to fill the gap.
    EXPECT_EQ(dialog.WaveArea()->Column(0)->width(), 333);
    EXPECT_EQ(dialog.WaveArea()->Column(1)->x(), 333);
    EXPECT_TRUE(dialog.WaveArea()->Column(2)->isHidden());
    const QString text = dialog.FindChildByName<QLabel>(QStringLiteral("CompareMapTxt"))->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("姓名:Wei Zhang  性别:男  年龄:36  诊断:")));
    EXPECT_TRUE(text.contains(QStringLiteral("姓名:MIT 100  性别:  年龄:69  诊断:")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 2);
    EXPECT_EQ(dialog.FindChildByName<QLabel>(QStringLiteral("CompareMapTitlName"))->text(),
              QStringLiteral("图谱对比    <--->    Wei Zhang<--->    MIT 100"));
    dialog.show();
    ASSERT_TRUE(SavePng(dialog, QStringLiteral("compare_map.png")));
    // Menus: 455 and 459, then 460 disabled; the chosen items marked.
    platform::ui::FireEvent(dialog.FindChildByName(QStringLiteral("Compare_Btn_WavaSpeed")), platform::ui::EventId::Command);
    platform::ui::FireEvent(dialog.FindChildByName(QStringLiteral("Compare_Btn_WavaGain")), platform::ui::EventId::Command);
    ASSERT_EQ(answers.menus.size(), 2u);
    // An id that is not in the menu yields a default-constructed item rather than a failure, so a
    // missing entry shows up only through the values expected below.
    const auto item = [](const std::vector<platform::ui::MenuItem>& items, int id) {
        for (const auto& i : items)
            if (i.id == id) return i;
        return platform::ui::MenuItem{};
    };
    EXPECT_FALSE(item(answers.menus[0], 455).enabled);
    EXPECT_FALSE(item(answers.menus[0], 459).enabled);
    EXPECT_TRUE(item(answers.menus[0], 458).enabled);
    EXPECT_TRUE(item(answers.menus[0], 457).checked);
    EXPECT_FALSE(item(answers.menus[1], 460).enabled);
    EXPECT_EQ(item(answers.menus[1], 464).text, QStringLiteral("胸导减半"));
    // Deselecting every map: an empty area and the bare title, nothing divided.
    dialog.OnMenuCommand(kCompareFirstDataId + 0);
    dialog.OnMenuCommand(kCompareFirstDataId + 1);
    dialog.OnMenuCommand(kCompareFirstDataId + 2);
    EXPECT_EQ(dialog.ShownCount(), 0);
    EXPECT_TRUE(dialog.WaveArea()->Column(0)->isHidden());
    EXPECT_EQ(dialog.FindChildByName<QLabel>(QStringLiteral("CompareMapTitlName"))->text(), QStringLiteral("图谱对比    "));
    EXPECT_TRUE(dialog.FindChildByName<QLabel>(QStringLiteral("CompareMapTxt"))->text().isEmpty());
}

TEST_F(MapFiles, ChestHalvingReachesTheColumnsAndIsUndone)
{
    CItCaseRecord current;
    ASSERT_EQ(current.LoadFile(s0010), kCaseOk);
    CCompareMapDlg dialog(&current, s0010, u"s0010");
    dialog.LoadHostLayout();
    dialog.OnInitDialog();
    dialog.WaveArea()->resize(1400, 900);
    dialog.Refresh();
    // The pointer is used again after both commands, so the test relies on the dialog repainting
    // this column and not replacing it.
    CCompareMapWaveWnd* column = dialog.WaveArea()->Column(0);
    ASSERT_NE(column, nullptr);
    // A deep copy, because the column draws into its surface again after the command; a mere
    // reference would be compared with itself.
    const QImage before = column->WorkSurface().copy();
    dialog.OnMenuCommand(464);
    // The flag reaches the column's painter and the picture changes; a second 464 restores it.
    EXPECT_EQ(dialog.ChestHalving, 1);
    EXPECT_EQ(column->ChestHalving, 1);
    EXPECT_NE(column->WorkSurface(), before);
    dialog.OnMenuCommand(464);
    EXPECT_EQ(column->ChestHalving, 0);
    EXPECT_EQ(column->WorkSurface(), before);
}

TEST(MapMergeRules, PageColumnsBoxesAndLayouts)
{
    // The edges are cut to whole pixels, not the widths: 793.7 / 2 = 396.85 puts the middle edge
    // at 396 and the last edge at 793. The columns are therefore 396 and 397 wide and meet without
    // a gap.
    EXPECT_NEAR(MergePageWidth(96), 793.7, 0.05);
    const auto two = MergeColumns(0, MergePageWidth(96), 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].second - two[0].first, 396);
    EXPECT_EQ(two[1].second - two[1].first, 397);
    EXPECT_EQ(two[1].first, two[0].second);
    EXPECT_TRUE(MergeColumns(0, 793.7, 0).empty());
    struct Paging {
        int n, row, perPage, pages, width;
    };
    // With 12 boxes of at least 40 pixels, a row of 400 holds 10, so two pages are needed. A row
    // of 495 holds all 12, and each box grows to 495 / 12 = 41. A row narrower than one box still
    // shows one per page, so 21 boxes take 21 pages. No boxes means no pages.
    for (const Paging p : {Paging{12, 400, 10, 2, 40}, Paging{12, 495, 12, 1, 41}, Paging{21, 20, 1, 21, 60},
                           Paging{0, 400, 10, 0, 40}})
    {
        const SLeadBoxPaging got = LeadBoxPaging(p.n, p.row);
        EXPECT_EQ(got.PerPage, p.perPage) << p.n << " " << p.row;
        EXPECT_EQ(got.Pages, p.pages) << p.n << " " << p.row;
        EXPECT_EQ(got.BoxWidth, p.width) << p.n << " " << p.row;
    }
    // Scrolling past half of a range of 100 with two pages reaches page 2, and back.
    EXPECT_EQ(NextLeadBoxPage(1, 2, 0, 40, 50), 1);
    EXPECT_EQ(NextLeadBoxPage(1, 2, 40, 60, 50), 2);
    // Only crossing the half turns the page. Moving from 60 to 90 stays above 50, so page 2
    // remains, while 90 to 30 crosses it downwards and goes back to page 1.
    EXPECT_EQ(NextLeadBoxPage(2, 2, 60, 90, 50), 2);
    EXPECT_EQ(NextLeadBoxPage(2, 2, 90, 30, 50), 1);
    struct Layout {
        int code, leads;
    };
    // The codes 0 and -5 stand for values without a layout of their own here and fall back to 12
    // leads, so they never lead to an empty or negative lead count.
    for (const Layout l : {Layout{18, 12}, Layout{20, 3}, Layout{16, 15}, Layout{36, 16}, Layout{68, 18}, Layout{34, 4},
                           Layout{66, 6}, Layout{130, 1}, Layout{0, 12}, Layout{-5, 12}})
        EXPECT_EQ(LeadCountOfLayout(l.code), l.leads) << l.code;
}

TEST(MapMergeRules, PackingMovesCheckedLeadsDownAndStaysInTheBuffer)
{
    // Lead k holds the value k + 1 in all of its 4 samples, so any sample tells which lead it came
    // from after packing. Slot s starts at index s * 4.
    std::vector<int16_t> samples(12 * 4);
    for (int k = 0; k < 12; ++k) std::fill_n(samples.begin() + k * 4, 4, int16_t(k + 1));
    std::array<bool, 12> checked{};
    checked.fill(true);
    checked[1] = false;  // II
    EXPECT_EQ(PackCheckedLeads(samples, 4, 12, checked), 11);
    EXPECT_EQ(samples[4], 3);   // slot 1: the former III
    EXPECT_EQ(samples[40], 12);  // slot 10: the former last lead
    EXPECT_EQ(samples[44], 12);  // slot 11 keeps what it had
    // More leads asked for than the buffer holds: only whole leads inside it move.
    std::vector<int16_t> short3(3 * 4, 7);
    std::array<bool, 21> all{};
    all.fill(true);
    // The buffer has 12 samples, which is 3 leads of 4, so the count returned is 3 although 21
    // were asked for. Zero samples per lead returns 0.
    EXPECT_EQ(PackCheckedLeads(short3, 4, 21, all), 3);
    EXPECT_EQ(PackCheckedLeads(short3, 0, 3, all), 0);
}

TEST_F(MapFiles, MergeWindowPacksChosenLeadsFromTheFile)
{
    std::array<SMergeSlot, kMergeSlots> mapSlots;
    for (const auto& [i, path] : {std::pair{0, s0010}, std::pair{1, mit100}}) {
        mapSlots[size_t(i)].Record = std::make_unique<CItCaseRecord>();
        ASSERT_EQ(mapSlots[size_t(i)].Record->LoadFile(path), kCaseOk);
        // Names the file the column rereads when a lead box changes. Deleting that file further
        // down is what makes the reread fail.
        mapSlots[size_t(i)].Record->FilePath = path;
    }
    // A separate copy to compare against, because the merge window packs the samples of the slot's
    // own record in place.
    CItCaseRecord original;
    ASSERT_EQ(original.LoadFile(s0010), kCaseOk);
    QWidget area;
    area.resize(1000, 640);
    CMergeMapDlg merge(mapSlots, 2, &area);
    // Has to be set before ShowRecords lays out the columns; it fixes the page at 793.7 pixels, so
    // the widths 396 and 397 do not depend on the screen.
    merge.DpiOverride = 96;
    merge.resize(1000, 640);
    merge.ShowRecords(2);
    ASSERT_NE(merge.Column(1), nullptr);
    EXPECT_EQ(merge.Column(0)->width(), 396);
    EXPECT_EQ(merge.Column(1)->x(), 396);
    EXPECT_EQ(merge.Column(1)->width(), 397);
    CMergeMapWnd* column = merge.Column(0);
    EXPECT_EQ(column->LeadCount(), 12);
    EXPECT_EQ(merge.Column(1)->LeadCount(), 3);
    EXPECT_EQ(column->LeadBox(1)->text(), QStringLiteral("II"));
    // Unchecking II packs 11 leads: slot 1 holds the former III.
    column->LeadBox(1)->setChecked(false);
    column->OnLeadBox(1);
    EXPECT_EQ(column->LeadCountOverride, 11);
    CItCaseRecord* record = mapSlots[0].Record.get();
    // With 10000 samples per lead, slot 1 covers 10000 to 19999, and lead III of the unpacked
    // record starts at 20000.
    EXPECT_TRUE(std::equal(record->Wave.Samples + 10000, record->Wave.Samples + 20000, original.Wave.Samples + 20000));
    EXPECT_EQ(std::u16string(column->Cells[1].Name), u"III");
    area.show();
    ASSERT_TRUE(SavePng(area, QStringLiteral("merge_map.png")));
    // Checking it again restores all 12 from the file.
    column->LeadBox(1)->setChecked(true);
    // Packing has overwritten lead II in memory, so it can only come back by reading the file
    // again before packing.
    column->OnLeadBox(1);
    EXPECT_EQ(column->LeadCountOverride, 12);
    EXPECT_TRUE(std::equal(record->Wave.Samples, record->Wave.Samples + 12 * 10000, original.Wave.Samples));
    // A file that cannot be reloaded changes nothing: the box goes back, the samples stay.
    column->LeadBox(1)->setChecked(false);
    column->OnLeadBox(1);
    // II is still off, so the buffer is packed and slot 4 holds the lead that was number 5.
    // Packing it again without a reread would drop the wrong lead, hence the refusal when the file
    // is gone.
    fs::remove(s0010);
    column->LeadBox(4)->setChecked(false);
    column->OnLeadBox(4);
    EXPECT_TRUE(column->LeadBox(4)->isChecked());
    EXPECT_EQ(column->LeadCountOverride, 11);
    EXPECT_TRUE(std::equal(record->Wave.Samples + 10000, record->Wave.Samples + 20000, original.Wave.Samples + 20000));
}

TEST_F(MapFiles, CheckBoxesPageAcrossANarrowRow)
{
    std::array<SMergeSlot, kMergeSlots> mapSlots;
    mapSlots[0].Record = std::make_unique<CItCaseRecord>();
    ASSERT_EQ(mapSlots[0].Record->LoadFile(s0010), kCaseOk);
    CMergeMapWnd column;
    // The row is 2 pixels narrower than the column. Twelve boxes of 40 need 480 pixels, so 400
    // leaves ten on page 1 and two on page 2.
    column.resize(402, 500);  // a row of 400 pixels
    column.SetRecord(mapSlots[0].Record.get());
    EXPECT_EQ(column.BoxRow().width(), 400);
    EXPECT_EQ(column.BoxPage(), 1);
    // Boxes of the other page are recognised by their empty geometry, so the loop counts the boxes
    // laid out on the current page.
    int shown = 0;
    for (int k = 0; k < 12; ++k)
        if (!column.LeadBox(k)->geometry().isEmpty()) {
            ++shown;
            EXPECT_EQ(column.LeadBox(k)->width(), 40);
        }
    EXPECT_EQ(shown, 10);
    QScrollBar* bar = column.ScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 2);
    // One step past the half: a maximum of 100 would give 51. That turns to page 2, which holds
    // boxes 10 and 11.
    bar->setValue(bar->maximum() / 2 + 1);
    EXPECT_EQ(column.BoxPage(), 2);
    EXPECT_FALSE(column.LeadBox(10)->geometry().isEmpty());
    EXPECT_TRUE(column.LeadBox(0)->geometry().isEmpty());
}

}  // namespace
