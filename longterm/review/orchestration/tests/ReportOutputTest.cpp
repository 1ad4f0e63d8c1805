// The page list of the report, page orientations, file names and progress steps.
#include <HolterView/ReportOutput.h>

#include <gtest/gtest.h>

using namespace holter_view;

namespace {

// Builds the 19 row flags with the given rows checked. The index is not tested, so each value must
// lie between 0 and 18.
std::vector<bool> Rows(std::initializer_list<int> checked)
{
    std::vector<bool> rows(19, false);
    for (const int row : checked) rows[static_cast<std::size_t>(row)] = true;
    return rows;
}

}  // namespace

TEST(ReportOutput, PageEntriesFollowTheRowsAndTheirPageCounts)
{
    SReportPageCounts counts;
    counts.STEventPages = 2;  // 70 ST events, 35 a page
    counts.Fragments = {3, 7};
    // An entry holds the page kind in its low 16 bits and a number above them. Two ST pages give 5
    // and 5 + 65536 = 65541, while kind 17 carries the fragment's own number, 3 or 7, not a
    // running index.
    EXPECT_EQ(BuildPageEntries(Rows({0, 5, 17}), counts),
              (std::vector<int>{0, 5, 5 | (1 << 16), 17 | (3 << 16), 17 | (7 << 16)}));

    // Paged kinds without pages add nothing; the one-page kinds one entry each.
    SReportPageCounts none;
    EXPECT_TRUE(BuildPageEntries(Rows({5, 8, 9, 17, 18}), none).empty());
    none.LeadSegmentPages = 1;
    none.SmallSegmentPages = -3;  // a negative count is no page
    EXPECT_EQ(BuildPageEntries(Rows({0, 8, 14, 18}), none), (std::vector<int>{0, 14, 18}));

    // Rows past the 19 page kinds are not pages.
    std::vector<bool> more(25, true);
    // Of 25 checked rows the last six are ignored, and 19 - 4 = 15 entries remain.
    EXPECT_EQ(BuildPageEntries(more, none).size(), 15u);  // kinds 5, 8, 9 and 17 have no page
}

TEST(ReportOutput, LandscapeOnlyForTheHrvSpectrumAndTheLeadSegments)
{
    // The page number 2 sits in the upper bits, so kind 14 arrives as 131086. The orientation must
    // be chosen from the low bits alone.
    for (int kind = 0; kind < 19; ++kind)
        EXPECT_EQ(PageOrientation(PageEntry(kind, 2)), kind == 14 || kind == 18 ? kLandscape : kPortrait) << kind;
}

TEST(ReportOutput, FileNamesFromPatientDataStayInTheirFolder)
{
    struct Case {
        const char* text;
        const char* safe;
    } const cases[] = {
        {"Li", "Li"},
        {"../x/Li", "__x_Li"},
        {"a\\b:c", "a_b_c"},
        {"..", "_"},
        {" . ", ""},
        {" .hidden. ", "hidden"},
        {"ab\x01\ncd", "ab__cd"},
        {"王小明", "王小明"},
        {"x...y", "x_.y"},
    };
    // Each "..", separator or control character becomes one underscore, working from the left, so
    // "x...y" gives "x_.y". Single dots and spaces at the ends are dropped, which can leave an
    // empty name.
    for (const Case& c : cases) EXPECT_EQ(SafeFileComponent(c.text), c.safe) << c.text;

    std::tm at{};
    // std::tm counts years from 1900 and months from 0, so 124 and 2 give 2024 and 03 in the name.
    at.tm_year = 124;
    at.tm_mon = 2;
    at.tm_mday = 5;
    at.tm_hour = 7;
    at.tm_min = 8;
    at.tm_sec = 9;
    EXPECT_EQ(DefaultReportName("Li", "17", at, true), "Li-17-20240305070809.pdf");
    EXPECT_EQ(DefaultReportName("Li", "17", at, false), "Li-17-20240305070809");
    EXPECT_EQ(DefaultReportName("../x/Li", "17", at, true), "__x_Li-17-20240305070809.pdf");

    SReportNaming naming;
    naming.PatientName = "Li";
    naming.PatientNo = "P-9";
    naming.UserId = "17";
    naming.CheckDate = "20240305";
    naming.DataFile = "/data/case7/day2/rec_2.DAT";
    naming.DayCount = 2;
    naming.Rule = 4;
    // Rule 4 puts the case folder in brackets. With several days that is the folder above day2,
    // yet the PDF stays beside the day's data file.
    EXPECT_EQ(ReportPdfPath(naming), std::filesystem::path("/data/case7/day2/Li[case7].PDF"));
    naming.PatientName = "../x/Li";
    EXPECT_EQ(ReportPdfPath(naming).parent_path(), std::filesystem::path("/data/case7/day2"));
    naming.DataFile = "/data/case7/rec.DAT";
    naming.DayCount = 1;
    naming.Rule = 0;
    // Rule 0 keeps the data file's own name and takes a lower-case extension, unlike rules 1 to 4.
    EXPECT_EQ(ReportPdfPath(naming), std::filesystem::path("/data/case7/rec.pdf"));
    naming.Rule = 1;
    EXPECT_EQ(ReportPdfPath(naming), std::filesystem::path("/data/case7/P-9.PDF"));
    naming.Rule = 2;
    EXPECT_EQ(ReportPdfPath(naming), std::filesystem::path("/data/case7/17.PDF"));
    naming.Rule = 3;
    EXPECT_EQ(ReportPdfPath(naming), std::filesystem::path("/data/case7/17_20240305.PDF"));
    naming.PatientNo = " . ";
    naming.Rule = 1;
    EXPECT_TRUE(ReportPdfPath(naming).empty());  // no name left: nothing is written
    naming.DataFile.clear();
    naming.Rule = 0;
    // Without a data file there is no folder to write to, so the path is empty.
    EXPECT_TRUE(ReportPdfPath(naming).empty());

    EXPECT_EQ(ReportImagePath("/rep/case.png", 3), std::filesystem::path("/rep/case_3.png"));
}

TEST(ReportOutput, ProgressStepsEndAtAHundred)
{
    auto steps = [](int pages) {
        std::vector<int> out;
        for (int p = 1; p <= pages; ++p) out.push_back(ReportProgress(p, pages));
        return out;
    };
    EXPECT_EQ(steps(4), (std::vector<int>{25, 50, 75, 100}));
    // Percentages are cut, not rounded: 2 of 3 pages is 66, and the last page still reaches 100.
    EXPECT_EQ(steps(3), (std::vector<int>{33, 66, 100}));
    // No pages counts as finished, which also avoids a division by zero.
    EXPECT_EQ(ReportProgress(0, 0), 100);
}
