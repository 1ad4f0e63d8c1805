// The report page's stores: per-day conclusions, terms, templates and the page choice.
#include <HolterView/ReportPageStore.h>

#include <platform/Ini.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

using holter_view::EConclusionStore;

// Creates the parent folders as needed. Binary mode keeps the "\r\n" in the test texts byte for
// byte on any platform.
void WriteFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ReportPageStore, ConclusionGoesToTheDayOfTheDataFile)
{
    // With a single day the conclusion goes to slot 1, whatever the file is called. With more days
    // the folder decides: "day2" means slot 2, although the number in the file name plays no part.
    // A path without a day folder, or a day beyond the third, stores nothing.
    const struct {
        int days;
        const char* file;
        EConclusionStore result;
        int slot;  // 1..3, 0 none
    } cases[] = {
        {1, "/c/case7/rec_2.DAT", EConclusionStore::Stored, 1},
        {3, "/c/case7/day2/rec_2.DAT", EConclusionStore::Stored, 2},
        {3, "/c/case7/day3/rec_3.DAT", EConclusionStore::Stored, 3},
        {3, "/c/case7/day4/rec_4.DAT", EConclusionStore::NoDay, 0},
        {2, "/c/case7/rec.DAT", EConclusionStore::NoDay, 0},
    };
    for (const auto& c : cases) {
        SDiagnosisInfo info;
        info.DayCount = c.days;
        info.Record.DataFilePath = c.file;
        EXPECT_EQ(holter_view::StoreConclusion(info, "A\r\nB"), c.result) << c.file;
        const std::string* days[] = {&info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3};
        // Looks at all three slots, so a conclusion written to a second day as well would be
        // noticed. The line break is stored as "$&".
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(*days[s - 1], s == c.slot ? "A$&B" : "") << c.file << " " << s;
        // Reading goes through the same choice of day and turns "$&" back into a line break;
        // without a day it gives an empty text.
        EXPECT_EQ(holter_view::ShownConclusion(info), c.slot ? "A\r\nB" : "") << c.file;
    }
}

TEST(ReportPageStore, ConclusionLimitCountsCharacters)
{
    SDiagnosisInfo info;
    EXPECT_EQ(holter_view::StoreConclusion(info, std::string(850, 'x')), EConclusionStore::Stored);
    EXPECT_EQ(info.Diagnosis1.size(), 850u);
    EXPECT_EQ(holter_view::StoreConclusion(info, std::string(851, 'y')), EConclusionStore::TooLong);
    // A text that is too long is refused whole: the earlier conclusion stays and nothing is cut
    // off.
    EXPECT_EQ(info.Diagnosis1, std::string(850, 'x'));
    // 425 line breaks are 850 characters; one more letter is one too many.
    std::string breaks;
    // A line break counts as two characters, so 425 * 2 = 850 just reaches the limit.
    for (int i = 0; i < 425; ++i) breaks += "\r\n";
    EXPECT_EQ(holter_view::StoreConclusion(info, breaks), EConclusionStore::Stored);
    EXPECT_EQ(holter_view::StoreConclusion(info, breaks + "z"), EConclusionStore::TooLong);
    // Chinese characters count one each, not by their three UTF-8 bytes.
    std::string chinese;
    for (int i = 0; i < 850; ++i) chinese += "心";
    EXPECT_EQ(holter_view::StoreConclusion(info, chinese), EConclusionStore::Stored);
}

TEST(ReportPageStore, TermsOfTheLanguageFile)
{
    QTemporaryDir dir;
    const std::filesystem::path program = dir.path().toStdString();
    EXPECT_EQ(holter_view::TermFilePath(program, 1), program / "Language" / "en.ini");
    EXPECT_EQ(holter_view::TermFilePath(program, 6), program / "Language" / "ger.ini");
    // A language number without a term file gives no path at all, and ReadTerms accepts that as it
    // stands.
    EXPECT_FALSE(holter_view::TermFilePath(program, 3));

    const auto file = *holter_view::TermFilePath(program, 1);
    // Without any term the reader returns one empty entry and not an empty list; a missing path, a
    // missing file and an empty section are alike in this.
    const std::vector<std::string> one{""};
    EXPECT_EQ(holter_view::ReadTerms(std::nullopt), one);
    EXPECT_EQ(holter_view::ReadTerms(file), one);  // no file
    WriteFile(file, "[Term]\r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(holter_view::ReadTerms(file), one);  // empty section

    // Keys are numbered by position in the list and an empty term is not written, so term[1] is a
    // gap. Reading skips the gap and still finds term[2]. "B=C" shows that the value may contain
    // an equals sign, and the other section is left alone.
    ASSERT_TRUE(holter_view::WriteTerms(file, {"A", "", "B=C"}));
    EXPECT_EQ(platform::IniGetString(file, "Term", "term[0]", "-"), "A");
    EXPECT_EQ(platform::IniGetString(file, "Term", "term[1]", "-"), "-");
    EXPECT_EQ(platform::IniGetString(file, "Term", "term[2]", "-"), "B=C");
    EXPECT_EQ(platform::IniGetString(file, "Other", "x", "-"), "1");
    EXPECT_EQ(holter_view::ReadTerms(file), (std::vector<std::string>{"A", "B=C"}));

    // A read-only folder: the write is reported as failed.
    const auto locked = program / "locked" / "en.ini";
    std::filesystem::create_directories(locked.parent_path());
    std::filesystem::permissions(locked.parent_path(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
    if (!std::ofstream(locked.parent_path() / "probe")) {  // not when the tests run as root
        EXPECT_FALSE(holter_view::WriteTerms(locked, {"A"}));
    }
    // Write access is given back so that the temporary folder can be deleted at the end.
    std::filesystem::permissions(locked.parent_path(), std::filesystem::perms::owner_all);
}

TEST(ReportPageStore, TemplatesAndTheDefaultOfEachLanguage)
{
    QTemporaryDir dir;
    const std::filesystem::path ini = std::filesystem::path(dir.path().toStdString()) / "VelmoraReport.ini";
    WriteFile(ini, "[DefautGerman]\r\nStandard=ignored\r\n[DefautEN]\r\nFirst=1\r\nDefault=Rhythm %s.\r\n"
                   "[DefautTemplate]\r\nNormal=A$&B\r\nBrady=slow\r\nOdd=Error\r\n");
    // The row name is the first key of the language's own section, whatever its value. The text
    // for an empty template name comes from the key "Default", which in this file stands in the
    // English section even for language 6.
    EXPECT_EQ(holter_view::DefaultTemplateRowName(ini, 6), "Standard");
    EXPECT_EQ(holter_view::TemplateText(ini, "", 6), "Rhythm %s.");
    EXPECT_EQ(holter_view::DefaultTemplateRowName(ini, 1), "First");
    EXPECT_EQ(holter_view::DefaultTemplateRowName(ini, 0), "");
    EXPECT_EQ(holter_view::TemplateText(ini, "", 3), "");
    EXPECT_EQ(holter_view::TemplateNames(ini), (std::vector<std::string>{"Normal", "Brady", "Odd"}));
    EXPECT_EQ(holter_view::TemplateText(ini, "Normal", 1), "A$&B");
    // The stored value "Error" is read as no text, although the name still appears in the list.
    EXPECT_EQ(holter_view::TemplateText(ini, "Odd", 1), "");

    EXPECT_TRUE(holter_view::TemplateNameTaken(ini, "Normal"));
    // Names are compared without regard to case, so "normal" collides with "Normal".
    EXPECT_TRUE(holter_view::TemplateNameTaken(ini, "normal"));
    EXPECT_FALSE(holter_view::TemplateNameTaken(ini, "Tachy"));
    ASSERT_TRUE(holter_view::WriteTemplate(ini, "Tachy", "X\r\nY"));
    EXPECT_EQ(platform::IniGetString(ini, "DefautTemplate", "Tachy", ""), "X$&Y");
    ASSERT_TRUE(holter_view::RemoveTemplate(ini, "Normal"));
    // Names come in file order: a new template goes to the end, and removing one leaves the order
    // of the rest as it was.
    EXPECT_EQ(holter_view::TemplateNames(ini), (std::vector<std::string>{"Brady", "Odd", "Tachy"}));
}

TEST(ReportPageStore, PageChoice)
{
    // One character per page, "1" for checked. A short text is filled up with unchecked pages to
    // 19, and a longer one, like the 40 characters below, is cut to 19.
    const auto checked = holter_view::PageChoiceFromText("101");
    ASSERT_EQ(checked.size(), 19u);
    for (std::size_t i = 0; i < checked.size(); ++i) EXPECT_EQ(checked[i], i == 0 || i == 2) << i;
    EXPECT_EQ(holter_view::PageChoiceText(checked), "1010000000000000000");
    EXPECT_EQ(holter_view::PageChoiceFromText("").size(), 19u);
    EXPECT_EQ(holter_view::PageChoiceText(holter_view::PageChoiceFromText(std::string(40, '1'))),
              std::string(19, '1'));
}

}  // namespace
