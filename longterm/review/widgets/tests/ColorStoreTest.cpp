// The list colour store in the lab ini.
#include <HolterWidgets/VelmoraColorManage.h>
#include <platform/Ini.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The lab ini of this test process's private home (its folder made on demand).
std::filesystem::path LabIni(bool makeFolder) {
    // The home is read from the environment at each call. With XDG_DATA_HOME unset the path
    // becomes relative, TavrinNET under the working directory.
    const char* home = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path folder = std::filesystem::path(home ? home : "") / "TavrinNET";
    if (makeFolder) std::filesystem::create_directories(folder);
    return folder / "VelmoraEcgLab.ini";
}

// Binary mode keeps the line ends as stored, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(VelmoraColorManage, StoresColumnColoursInTheLabIni) {
    const auto ini = LabIni(true);
    CVelmoraColorManage store;
    // -1 stands for "no colour stored". The last argument is the kind: 0 goes to the BK keys, 1 to
    // the TXT keys.
    EXPECT_EQ(store.GetColColor("CaseList", 3, 0), -1);

    int colour = 0x00FF00;
    // With nothing stored yet, the colour passed in is written and handed back as it was.
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 3, colour, 0), 1);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(store.GetColColor("CaseList", 3, 0), 65280);
    // The raw key is read too, because a changed spelling would lose stored colours. Values are
    // decimal: 0x00FF00 is 65280.
    EXPECT_EQ(platform::IniGetString(ini, "CaseList", "COLUNM_BK_3", ""), "65280");

    // Stored now: the stored colour wins over the one passed in.
    colour = 7;
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 3, colour, 0), 1);
    EXPECT_EQ(colour, 65280);

    EXPECT_EQ(store.SetColColor("CaseList", 1, 1, 255), 1);
    EXPECT_EQ(platform::IniGetString(ini, "CaseList", "COLUNM_TXT_1", ""), "255");
    // The key takes row and column in argument order, and 0x123456 is written as 1193046.
    EXPECT_EQ(store.SetItemColor("CaseList", 2, 5, 0, 0x123456), 1);
    EXPECT_EQ(platform::IniGetString(ini, "CaseList", "ITEM_BK_2_5", ""), "1193046");
    EXPECT_EQ(store.GetItemColor("CaseList", 2, 5, 0), 0x123456);
    colour = 99;
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 4, 4, colour, 1), 1);
    EXPECT_EQ(store.GetItemColor("CaseList", 4, 4, 1), 99);
    EXPECT_EQ(store.SetColor("CaseList", "Header", 42), 1);
    EXPECT_EQ(store.GetColor("CaseList", "Header"), 42);
}

TEST(VelmoraColorManage, UnknownKindTouchesNothing) {
    const auto ini = LabIni(true);
    CVelmoraColorManage store;
    // The first write makes sure the file has content, so the comparison at the end is not between
    // two empty strings.
    ASSERT_EQ(store.SetColColor("CaseList", 0, 0, 10), 1);
    const std::string before = Bytes(ini);
    int colour = 5;
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 0, colour, 2), -1);
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 0, 0, colour, 2), -1);
    EXPECT_EQ(store.GetColColor("CaseList", 0, 2), -1);
    EXPECT_EQ(store.GetItemColor("CaseList", 0, 0, 2), -1);
    EXPECT_EQ(store.SetColColor("CaseList", 0, 2, 10), -1);
    EXPECT_EQ(store.SetItemColor("CaseList", 0, 0, -1, 10), -1);
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(Bytes(ini), before);
}

TEST(VelmoraColorManage, FailedWriteIsReported) {
    // No data folder: reads find nothing and writes fail (the store never makes the folder).
    const auto ini = LabIni(false);
    std::filesystem::remove_all(ini.parent_path());
    CVelmoraColorManage store;
    // A failed write gives 0, which callers can tell from the -1 of an unknown kind.
    EXPECT_EQ(store.SetColColor("CaseList", 0, 0, 10), 0);
    EXPECT_EQ(store.GetColColor("CaseList", 0, 0), -1);
    int colour = 3;
    // The result is 1 here too, with the caller's colour kept, so 1 does not prove that the colour
    // reached the file.
    EXPECT_EQ(store.CurrentColorSetting("CaseList", 0, colour, 0), 1);
    EXPECT_EQ(colour, 3);
    EXPECT_FALSE(std::filesystem::exists(ini));
}
