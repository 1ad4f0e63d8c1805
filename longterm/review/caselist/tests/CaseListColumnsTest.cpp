// Cell texts, in-page sorting, page arithmetic and query patterns of the case list.
#include <HolterView/CaseListColumns.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace caselist;

namespace {

// 2024-03-05 08:00:00 as a long-term time (days since 1899-12-30 in the high word).
constexpr int64_t kDay = 45356;
// The day goes into the high 32 bits and the milliseconds are or-ed into the low 32. ms must not
// be negative, because its sign bits would overwrite the day; a whole day of 86,400,000 ms fits
// easily.
int64_t At(int64_t day, int64_t ms) { return (day << 32) | ms; }

// Baseline for the cell and sort tests. Battery count, analysis time, print time, recorder number
// and department keep their defaults, so a test sets just the field it is about.
SDiagnosisInfo Recorded(const char* name)
{
    SDiagnosisInfo info;
    info.Patient.Name = name;
    info.PatientNo = "MRN-1";
    info.Record.BeginRecordTime = At(kDay, 8 * 3600000);
    // 82800 + 3540 + 7 = 86347 seconds, which the length column shows as 23:59:07.
    info.Record.TimeLenth = 23 * 3600 + 59 * 60 + 7;
    info.Record.SampleRate = 128;
    info.Record.LeadType = 3;
    return info;
}

const CellTexts kTexts{"%Y-%m-%d %H:%M:%S", "not analysed", "not printed"};

}  // namespace

TEST(CaseListCells, RecordedCaseTexts)
{
    SDiagnosisInfo info = Recorded("Li Lei");
    // One day and one hour after the start, so a cell that took the wrong time field would show a
    // different text.
    info.Record.AnalysisTime = At(kDay + 1, 9 * 3600000);
    struct Row {
        int kind;
        const char* text;
        bool red;
    } rows[] = {
        {COL_NAME, "Li Lei", false},
        {COL_MRN, "MRN-1", false},
        {COL_START_TIME, "2024-03-05 08:00:00", false},
        {COL_LEAD_TYPE, "3", false},
        {COL_RECORD_LENGTH, "23:59:07", false},
        {COL_NO_BATTERY, "-", false},
        {COL_ANALYSIS_TIME, "2024-03-06 09:00:00", false},
        {COL_PRINT_TIME, "not printed", false},
        {COL_RECORDER_NO, " ", false},
        {COL_DEPARTMENT, " ", false},
    };
    for (const Row& row : rows) {
        const auto cell = CellOf(info, row.kind, kTexts);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(cell) << row.kind;
        EXPECT_EQ(cell->text, row.text) << row.kind;
        EXPECT_EQ(cell->red, row.red) << row.kind;
    }
    // The sequence and lock columns have no text from the case itself, so CellOf returns an empty
    // result, as it does for the kind 17.
    EXPECT_FALSE(CellOf(info, COL_SEQUENCE, kTexts));
    EXPECT_FALSE(CellOf(info, COL_LOCK, kTexts));
    EXPECT_FALSE(CellOf(info, 17, kTexts));
}

TEST(CaseListCells, BatteryCutOffShowsTheEndAndARedLength)
{
    SDiagnosisInfo info = Recorded("Cut");
    // 691200 samples / 128 per second = 5400 s, so the recording that began at 08:00:00 ends at
    // 09:30:00. The red mark goes on the length, not on the end time.
    info.Record.BatteryInfo = 128 * 5400;  // 1.5 h of samples at 128 Hz
    EXPECT_EQ(CellOf(info, COL_NO_BATTERY, kTexts)->text, "2024-03-05 09:30:00");
    EXPECT_TRUE(CellOf(info, COL_RECORD_LENGTH, kTexts)->red);
    EXPECT_FALSE(CellOf(info, COL_NO_BATTERY, kTexts)->red);
}

TEST(CaseListCells, CaseWithoutRecordingIsDashesInRed)
{
    SDiagnosisInfo info;
    info.Patient.Name = "Waiting";
    // Each kind from COL_NAME up to kColumnKinds must give a cell here, so a new kind added inside
    // that range has to handle a case without a recording too.
    for (int kind = COL_NAME; kind < kColumnKinds; ++kind) {
        const auto cell = CellOf(info, kind, kTexts);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->red) << kind;
        EXPECT_EQ(cell->text, kind == COL_NAME ? "Waiting" : "--") << kind;
    }
    // A record number is shown even without a recording; the dashes above stood for an empty one.
    info.PatientNo = "N7";
    EXPECT_EQ(CellOf(info, COL_MRN, kTexts)->text, "N7");
}

TEST(CaseListSort, DirectionsKindsAndRawIdentifiers)
{
    std::vector<SDiagnosisInfo> cases;
    const char* ids[] = {"B-2", "a-1", "C-3", "B-10"};
    int length = 300;
    for (const char* id : ids) {
        SDiagnosisInfo info = Recorded(id);
        (void)platform::Utf8ToField(id, info.CaseId, std::size(info.CaseId));
        // Lengths run 300, 200, 100, 0 in the order of ids, so sorting by length gives a different
        // order from sorting by identifier.
        info.Record.TimeLenth = length;
        length -= 100;
        cases.push_back(info);
    }
    // Reads the cases by reference, so each call gives the order at that moment.
    const auto keys = [&] {
        std::vector<std::string> out;
        for (const auto& c : cases)
            out.push_back(CaseKey(c));
        return out;
    };
    // Direction 0 is ascending and 1 descending. B-10 precedes B-2 because '1' is below '2', and
    // a-1 comes last because lower case letters follow upper case ones in byte order.
    ASSERT_TRUE(SortCases(cases, COL_SEQUENCE, 0));
    EXPECT_EQ(keys(), (std::vector<std::string>{"B-10", "B-2", "C-3", "a-1"}));  // bytes, not case-folded
    ASSERT_TRUE(SortCases(cases, COL_SEQUENCE, 1));
    EXPECT_EQ(keys(), (std::vector<std::string>{"a-1", "C-3", "B-2", "B-10"}));
    ASSERT_TRUE(SortCases(cases, COL_RECORD_LENGTH, 0));
    EXPECT_EQ(keys(), (std::vector<std::string>{"B-10", "C-3", "a-1", "B-2"}));
    const auto before = keys();
    EXPECT_TRUE(SortCases(cases, COL_NAME, 2));  // another direction leaves the page
    EXPECT_EQ(keys(), before);
    // Unsortable kinds return false and leave the order alone, whereas the unknown direction above
    // returned true.
    for (int kind : {int{COL_CONCLUSION}, int{COL_FILE_PATH}, int{COL_COMMENT}, int{COL_DEPARTMENT}, -1, 17}) {
        EXPECT_FALSE(SortCases(cases, kind, 0)) << kind;
        EXPECT_EQ(keys(), before);
    }
}

// Pages are rounded up: 41 cases at 20 a page need 3, 40 need 2. A size below one counts as one,
// so 5 cases at size 0 or -3 make 5 pages.
TEST(CaseListPages, CountsAndSizesBelowOne)
{
    struct Row {
        long total;
        int size;
        int pages;
    } rows[] = {{0, 20, 0}, {41, 20, 3}, {40, 20, 2}, {1, 20, 1}, {5, 0, 5}, {5, -3, 5}};
    for (const Row& row : rows)
        EXPECT_EQ(PageCount(row.total, row.size), row.pages) << row.total << "/" << row.size;
}

TEST(CaseListQuery, PatternsMatchTheUserTextLiterally)
{
    // Empty input gives an empty pattern, not one made of bare wildcards.
    EXPECT_EQ(QueryPattern(""), "");
    EXPECT_EQ(QueryPattern("O'Brien"), "%O'Brien%");
    EXPECT_EQ(QueryPattern("50%"), "%50\\%%");
    EXPECT_EQ(QueryPattern("a_b"), "%a\\_b%");
    EXPECT_EQ(QueryPattern("c:\\x"), "%c:\\\\x%");
    for (const char* text : {"O'Brien", "50%", "a_b", "c:\\x"}) {
        EXPECT_TRUE(CVelmoraDataBaseEx::TextMatchesLike(std::string("pre ") + text + " post", QueryPattern(text)));
    }
    // Without the escape, the % typed by the user would act as a wildcard and 500 would match;
    // likewise the _ in a_b would match the x.
    EXPECT_FALSE(CVelmoraDataBaseEx::TextMatchesLike("500", QueryPattern("50%")));
    EXPECT_FALSE(CVelmoraDataBaseEx::TextMatchesLike("axb", QueryPattern("a_b")));
}

TEST(CaseListDates, PatternsOfTheSixFormats)
{
    EXPECT_STREQ(DatePattern(0), "%Y-%m-%d %H:%M:%S");
    EXPECT_STREQ(DatePattern(5), "%d-%m-%Y");
    // Indexes outside 0 to 5 give a null pattern, so a caller must check before formatting with
    // it.
    EXPECT_EQ(DatePattern(6), nullptr);
    EXPECT_EQ(DatePattern(-1), nullptr);
    EXPECT_EQ(FormatTime(At(kDay, 8 * 3600000), DatePattern(3)), "03-05-2024");
    // A zero time means no time and formats to empty text, not to a date in 1899.
    EXPECT_EQ(FormatTime(0, DatePattern(0)), "");
}
