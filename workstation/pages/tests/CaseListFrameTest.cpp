/*
 * Checks the free functions behind the case lists without creating a widget: column titles and
 * widths, query conditions, paging arithmetic, cell texts, sort direction and column settings.
 * Most checks run a table of inputs and print the failing input with the message. The width store
 * and the sort direction are state shared by the whole program, so the tests that use them reset
 * them before and after.
 */
#include <WorkstationPages/CaseListFrame.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace workstation::pages {
namespace {

// Ids just outside the known ranges, such as 99 and 122, and the negative id give an empty title
// and the fallback width 100 instead of failing.
TEST(CaseListColumns, TitlesAndDefaultWidthsFollowTheIdAlone)
{
    struct Case {
        int id;
        const char16_t* title;
        int width;
    } cases[] = {
        {100, u"状态", 60},  {103, u"性别", 50},      {107, u"检查时间", 120}, {114, u"住院号", 90},
        {120, u"索引", 100}, {200, u"会诊状态", 50},  {205, u"申请者", 80},    {311, u"电池耗尽时间", 100},
        {99, u"", 100},      {122, u"", 100},         {314, u"", 100},         {-1, u"", 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetColumnTitle(c.id), QString::fromUtf16(c.title)) << c.id;
        EXPECT_EQ(GetDefaultColumnWidth(c.id), c.width) << c.id;
    }
}

// A stored width of -1 means that nothing is stored, while 0 is a real value for a hidden column.
// InitialColumnWidth must therefore fall back to the default on -1 and not on 0.
TEST(CaseListColumns, StoredWidthsBelongToTheirPageKeyOnly)
{
    ClearColumnWidthStore();
    EXPECT_EQ(GetStoredColumnWidth("consult_listctrl", 102), -1);
    EXPECT_EQ(InitialColumnWidth("consult_listctrl", 102), 100);

    StoreColumnWidths("consult_listctrl", {{102, 140}, {103, 0}});
    EXPECT_EQ(GetStoredColumnWidth("consult_listctrl", 102), 140);
    EXPECT_EQ(InitialColumnWidth("consult_listctrl", 103), 0);  // a hidden column stays hidden
    EXPECT_EQ(GetStoredColumnWidth("consult_listctrl", 104), -1);
    EXPECT_EQ(InitialColumnWidth("consult_listctrl", 104), 50);
    // The same column id under another key is still unknown, although 140 was stored for it under
    // the first key.
    EXPECT_EQ(GetStoredColumnWidth("fast_case_listctrl", 102), -1);
    EXPECT_EQ(InitialColumnWidth("fast_case_listctrl", 102), 100);

    // Storing again replaces the whole vector.
    StoreColumnWidths("consult_listctrl", {{104, 70}});
    EXPECT_EQ(GetStoredColumnWidth("consult_listctrl", 102), -1);
    EXPECT_EQ(GetStoredColumnWidth("consult_listctrl", 104), 70);
    ClearColumnWidthStore();
}

TEST(CaseListQuery, ConditionCarriesThePageValuesAndNothingElse)
{
    tagQueryConditon condition;
    // The struct starts with a non-zero pattern, so a member that FillQueryCondition forgets to
    // write shows up as 0xAB bytes instead of passing as zero by luck.
    std::memset(&condition, 0xAB, sizeof condition);
    // The day is the fourth value, 17. The 4 before it is the day of the week, so swapping the two
    // would make the CheckEndTime.Day check fail.
    QuerySystemTime today{2026, 12, 4, 17, 6, 30, 15, 482};
    FillQueryCondition(condition, {50, 2, 0x10, 0x3}, today);

    EXPECT_EQ(condition.CheckBeginTime.Year, 1900);
    EXPECT_EQ(condition.CheckBeginTime.Month, 1);
    EXPECT_EQ(condition.CheckBeginTime.Day, 1);
    EXPECT_EQ(condition.CheckBeginTime.Hour + condition.CheckBeginTime.Minute + condition.CheckBeginTime.Second, 0);
    EXPECT_EQ(condition.CheckEndTime.Year, 2026);
    EXPECT_EQ(condition.CheckEndTime.Month, 12);
    EXPECT_EQ(condition.CheckEndTime.Day, 17);
    EXPECT_EQ(condition.CheckEndTime.Hour, 23);
    EXPECT_EQ(condition.CheckEndTime.Minute, 59);
    EXPECT_EQ(condition.CheckEndTime.Second, 59);
    // The end time is moved to 23:59:59 of the given day, but the milliseconds are carried over
    // from the input.
    EXPECT_EQ(condition.CheckEndTime.Milliseconds, 482);
    EXPECT_EQ(std::u16string(condition.OrderField), u"AdviceTime");
    EXPECT_EQ(std::u16string(condition.Order), u"DESC");
    EXPECT_EQ(condition.PageSize, 50);
    EXPECT_EQ(condition.PageIndex, 2);
    EXPECT_EQ(condition.CheckItem, 0x10);
    EXPECT_EQ(condition.State, 0x3);

    // The filter blocks and the pass-through flags are zero, including the bytes after the texts.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&condition);
    // The range stops at PageIndex, so it covers the members laid out before that one. Moving a
    // member across PageIndex changes what this line checks.
    EXPECT_TRUE(std::all_of(bytes, bytes + offsetof(tagQueryConditon, PageIndex), [](unsigned char b) { return b == 0; }));
    // "AdviceTime" has ten characters and its terminator at index 10, so index 11 is the first
    // unit that a plain string copy would leave untouched.
    EXPECT_EQ(condition.OrderField[11], 0);
    EXPECT_EQ(condition.Order[41], 0);
    EXPECT_EQ(condition.ValidItem, 0);
    EXPECT_EQ(condition.IsWarning, 0);
    EXPECT_EQ(condition.FromAnXin, 0);

    PageQueryValues defaults;
    // The struct is reused without clearing, so the defaults have to overwrite the 0x10 and 0x3 of
    // the first call.
    FillQueryCondition(condition, defaults, today);
    EXPECT_EQ(condition.CheckItem, 0xFFF);
    EXPECT_EQ(condition.State, 0xFFF);
    EXPECT_EQ(condition.PageSize, 50);
}

TEST(CaseListPaging, PageCountRoundsUpAndRowNumbersRunAcrossPages)
{
    // 101 rows at 50 a page need 3 pages, the last with one row. A page size of 0 and a negative
    // total give 0 instead of a division error or a negative count. The largest int is included
    // because adding size - 1 before dividing would overflow.
    struct Case {
        int total, size, pages;
    } cases[] = {{0, 50, 0}, {1, 50, 1}, {50, 50, 1}, {100, 50, 2}, {101, 50, 3}, {120, 50, 3},
                 {10000, 50, 200}, {5, 0, 0}, {-3, 50, 0}, {2147483647, 50, 42949673}};
    for (const Case& c : cases)
        EXPECT_EQ(PageCountFor(c.total, c.size), c.pages) << c.total << "/" << c.size;

    // Pages and positions count from 0 and row numbers from 1: 10 * 2 + 0 + 1 = 21.
    EXPECT_EQ(RunningRowNumber(10, 2, 0), 21);
    EXPECT_EQ(RunningRowNumber(50, 1, 0), 51);
    EXPECT_EQ(RunningRowNumber(50, 0, 49), 50);
}

TEST(CaseListCells, TextsCompareByCodeUnitAndCutAt127)
{
    EXPECT_LT(CompareCellTexts("ab", "abc"), 0);
    EXPECT_GT(CompareCellTexts("abc", "ab"), 0);
    EXPECT_EQ(CompareCellTexts(QString::fromUtf16(u"张三"), QString::fromUtf16(u"张三")), 0);
    EXPECT_LT(CompareCellTexts("Z", "a"), 0);  // code units, not a locale order
    EXPECT_LT(CompareCellTexts("", "0"), 0);
    EXPECT_LT(CompareCellTexts(QString::fromUtf16(u"李"), QString::fromUtf16(u"王")), 0);

    // The limit counts UTF-16 units, so 300 characters are cut to 127, while a shorter text comes
    // back unchanged.
    EXPECT_EQ(CutCellText(QString(300, QChar(u'诊'))).size(), 127);
    EXPECT_EQ(CutCellText("short"), "short");
}

TEST(CaseListSort, OneDirectionFlagAlternatesForTheWholeProgram)
{
    ResetSortDirection();
    EXPECT_TRUE(TakeSortDirectionAscending());
    EXPECT_FALSE(TakeSortDirectionAscending());
    EXPECT_TRUE(TakeSortDirectionAscending());
    ResetSortDirection();
}

// Hiding overwrites the width with 0, so the earlier 140 is lost and showing the column again can
// only use the default of its id.
TEST(CaseListColumnSettings, SaveHidesUncheckedAndRestoresDefaultsOfRecheckedColumns)
{
    struct Case {
        ColumnEntry before;
        bool checked;
        int after;
    } cases[] = {
        {{102, 140}, false, 0},    // unchecked hides
        {{102, 0}, true, 100},     // checked again: the id's default, not the old width
        {{107, 0}, true, 120},
        {{102, 140}, true, 140},   // checked and shown keeps its width
        {{103, 0}, false, 0},
        {{999, 0}, true, 100},     // unknown id gets the default 100
    };
    for (const Case& c : cases) {
        ColumnEntry entry = c.before;
        ApplyColumnSetting(entry, c.checked);
        EXPECT_EQ(entry.first, c.before.first);
        EXPECT_EQ(entry.second, c.after) << c.before.first << " " << c.before.second << " " << c.checked;
    }
}

}  // namespace
}  // namespace workstation::pages
