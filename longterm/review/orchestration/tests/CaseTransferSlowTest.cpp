// A three-day case made from a recorder card (MIT-BIH 100 copied into a case, repeated to full
// days) exported through the entry object into three day packages sharing one stamp, listed
// once and imported back byte for byte.
#include "CaseTransferFixture.h"

namespace {

using namespace casetransfertest;

TEST_F(Transfer, AThreeDayCardCaseComesBackByteForByte)
{
    const MadeCase card = CardCase("C100");
    ASSERT_FALSE(card.days.empty());
    const std::string halfHour = Bytes(card.info.Record.DataFilePath);
    ASSERT_FALSE(halfHour.empty());
    const fs::path cardFolder = fs::path(card.info.Record.DataFilePath).parent_path();

    MadeCase made;
    made.info = card.info;
    made.info.DayCount = 3;
    const int repeats[3] = {48, 48, 20};  // two full days and part of a third
    const fs::path folder = Root() / "cases" / "T3";
    int seconds = 0;
    for (int d = 1; d <= 3; ++d) {
        std::string day;
        day.reserve(halfHour.size() * static_cast<size_t>(repeats[d - 1]));
        for (int r = 0; r < repeats[d - 1]; ++r)
            day += halfHour;
        Write(folder / ("day" + std::to_string(d)) / ("T3_" + std::to_string(d) + ".DAT"), day);
        seconds += static_cast<int>(day.size() / (2 * 3 * 128));
    }
    made.info.Record.TimeLenth = seconds;
    // The card copy's pacing and diary files where it made them.
    for (const char* ext : {".Pac", ".Evt"}) {
        const fs::path from = cardFolder / (std::string("C100") + ext);
        Write(folder / (std::string("T3") + ext), fs::exists(from) ? Bytes(from) : Pattern(64, 9));
    }
    FinishCase(made, folder, "T3");
    ASSERT_EQ(made.days.size(), 3u);

    Vectors v;
    for (const SDiagnosisInfo& day : made.days)
        Add(v, day);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    const std::vector<fs::path> packages = Packages(Root() / "out");
    ASSERT_EQ(packages.size(), 3u);
    const std::string stamp = packages[0].stem().string().substr(0, 14);
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(packages[static_cast<size_t>(d - 1)].filename().string(),
                  stamp + "_day" + std::to_string(d) + ".BBKP");

    Listed listed = List(packages);
    ASSERT_EQ(listed.checkLists.size(), 1u);
    std::vector<HolterFileList> files;
    ASSERT_EQ(Import(listed, {u"T3"}, {U16(packages[0].string())}, files), 0);
    ASSERT_EQ(files.size(), 1u);
    const fs::path t3 = DataFolder() / "Holter File" / "T3";
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        ExpectSameCaseFiles(made.days[static_cast<size_t>(d - 1)],
                            t3 / ("day" + std::to_string(d)) / ("T3_" + std::to_string(d) + ".DAT"), 3);
    }
}

}  // namespace
