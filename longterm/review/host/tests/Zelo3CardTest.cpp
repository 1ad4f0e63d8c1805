// The Zelo 3 card: packed times, the record list and the recording's INFO.txt.
#include "CardFixture.h"

#include <HolterHost/Zelo3Card.h>

#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace card_fixture;

namespace {

// Checks how a Zelo 3 card is read, against small cards built in scratch folders. Each test packs
// its times with the fixture's PackZelo3Time, writes list and INFO.txt files where it needs them,
// and compares what the decoder, the list loader or the INFO.txt reader returns with values worked
// out by hand. The expected 64-bit times come from this helper, which goes through COleDateTime
// instead of the packed form. Each test builds its own Scratch card, so none depends on files left
// by another.
int64_t Zelo3TimeOf(int year, int month, int day, int hour, int minute, int second)
{
    return CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(year, month, day, hour, minute, second));
}

const std::vector<std::pair<int, std::string>> kValidInfo = {{30, "3"}};

TEST(Zelo3Card, PackedTimes)
{
    const SZelo3Time t = DecodeZelo3PackedTime(PackZelo3Time(2024, 5, 1, 9, 5, 0));
    // The text carries no leading zeros: 9:05:00 reads "9:5:0".
    EXPECT_EQ(t.Text, "2024-5-1 9:5:0");
    EXPECT_EQ(t.Time, Zelo3TimeOf(2024, 5, 1, 9, 5, 0));
    // The day number is the upper 32 bits of the 64-bit time; the milliseconds count from
    // midnight, here 32,700 s or 32,700,000 ms.
    EXPECT_EQ(t.Days, static_cast<int32_t>(t.Time >> 32));
    EXPECT_EQ(t.Milliseconds, (9 * 3600 + 5 * 60) * 1000);
    // Year field 12 in the top bits is 2024.
    EXPECT_EQ(PackZelo3Time(2024, 5, 1, 9, 5, 0) >> 26, 12u);
    // Month 13 can be packed but is no date. The text still shows the fields as stored while all
    // three numbers are 0, so a filled text does not prove a valid time.
    const SZelo3Time bad = DecodeZelo3PackedTime(PackZelo3Time(2024, 13, 1, 9, 5, 0));
    EXPECT_EQ(bad.Text, "2024-13-1 9:5:0");
    EXPECT_EQ(bad.Time, 0);
    EXPECT_EQ(bad.Days, 0);
    EXPECT_EQ(bad.Milliseconds, 0);
}

TEST(Zelo3Card, ListOffersTheUsableRecordings)
{
    Scratch card;
    const uint32_t start = PackZelo3Time(2024, 5, 1, 9, 5, 0);
    const uint32_t end = PackZelo3Time(2024, 5, 2, 10, 6, 7);
    // Ten lines, of which only the first two may come back. 0002 crosses midnight and lasts 70 s,
    // just over the minute that 0003 misses by one second; 0008 ends a day before it starts.
    WriteZelo3List(card.path(), {
        Zelo3ListLine("0001", start, end),                                   // 25 h 1 min 7 s
        Zelo3ListLine("0002", PackZelo3Time(2024, 5, 1, 23, 59, 30), PackZelo3Time(2024, 5, 2, 0, 0, 40)),
        Zelo3ListLine("0003", start, PackZelo3Time(2024, 5, 1, 9, 5, 59)),   // under a minute
        Zelo3ListLine("0004", start, end),                                   // INFO line 30 is 2
        Zelo3ListLine("0005", start, end),                                   // no INFO.txt
        Zelo3ListLine("../x", start, end),                                   // not a plain name
        Zelo3ListLine("a/bc", start, end),
        "0006ZZZZZZZZ00000000",                                              // malformed hex
        "0007",                                                              // cut off
        Zelo3ListLine("0008", PackZelo3Time(2024, 5, 1, 9, 5, 0), PackZelo3Time(2024, 4, 30, 9, 5, 0)),
    });
    // These get a valid INFO.txt, so when 0003, 0006, 0007 or 0008 is left out, the cause is its
    // list line and not its folder.
    for (const char* name : {"0001", "0002", "0003", "0006", "0007", "0008"})
        WriteZelo3Info(card.path(), name, kValidInfo);
    WriteZelo3Info(card.path(), "0004", {{30, "2"}});
    // The folders the unsafe names would reach hold valid files: only the names keep them out.
    WriteZelo3Info(card / "x", "..", kValidInfo);  // <card>/x/INFO.txt, which "ECG/../x" names
    WriteZelo3Info(card.path(), "a/bc", kValidInfo);
    const std::vector<SZelo3Entry> entries = LoadZelo3RecordList(card / kCardZelo3Folder);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "0001");
    EXPECT_EQ(entries[0].Start.Text, "2024-5-1 9:5:0");
    EXPECT_EQ(entries[0].End.Text, "2024-5-2 10:6:7");
    // Hours run past 24 instead of wrapping into days: 9:05:00 to 10:06:07 the next day is
    // 25:01:07.
    EXPECT_EQ(entries[0].LengthText, "25:01:07");
    EXPECT_EQ(entries[1].Name, "0002");
    EXPECT_EQ(entries[1].LengthText, "00:01:10");
}

TEST(Zelo3Card, ShortListsOfferNothing)
{
    // The repeated line is usable by itself (55 minutes, valid INFO.txt), so an empty result comes
    // from the number of lines. Zero lines writes an empty list file.
    for (int lines = 0; lines <= 3; ++lines) {
        Scratch card;
        std::string text;
        const std::string entry = Zelo3ListLine("0001", PackZelo3Time(2024, 5, 1, 9, 5, 0), PackZelo3Time(2024, 5, 1, 10, 0, 0));
        for (int i = 0; i < lines; ++i)
            text += entry + "\r\n";
        WriteBytes(card / kCardZelo3Folder / kCardZelo3List, text);
        WriteZelo3Info(card.path(), "0001", kValidInfo);
        EXPECT_TRUE(LoadZelo3RecordList(card / kCardZelo3Folder).empty()) << lines << " lines";
    }
    // A card without the folder and list gives an empty result too, not an exception.
    Scratch none;
    EXPECT_TRUE(LoadZelo3RecordList(none / kCardZelo3Folder).empty());
}

TEST(Zelo3Card, InfoFileIntoTheCaseRecord)
{
    Scratch card;
    SZelo3Entry entry;
    // Begin time, length and day count come from this entry, not from INFO.txt: further down the
    // same file read with other times gives another length.
    entry.Name = "0001";
    entry.Start = DecodeZelo3PackedTime(PackZelo3Time(2024, 5, 1, 9, 5, 0));
    entry.End = DecodeZelo3PackedTime(PackZelo3Time(2024, 5, 2, 10, 5, 0));

    // The file's sex codes are turned round for the record: 0 becomes 2, 1 stays 1 and 2 becomes
    // 0. An unknown code such as 5 leaves the field alone, so the 9 set beforehand survives.
    struct Row {
        const char* sexLine;
        int sex;
    } rows[] = {{"0", 2}, {"1", 1}, {"2", 0}, {"5", 9}};
    for (const Row& r : rows) {
        WriteZelo3Info(card.path(), "0001",
                       {{11, "张三"}, {12, "ID:  P0042"}, {13, r.sexLine}, {14, "64"}, {15, "172"}, {16, "68"},
                        {23, "whatever"}, {25, "256"}, {27, "2"}, {30, "12"}});
        SDiagnosisInfo info;
        info.Patient.Sex = 9;
        // Preset to a value other than the expected 0, to show that the reader sets the unit
        // itself.
        info.Patient.HeightUnit = 1;
        ASSERT_TRUE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0001" / kCardZelo3Info, entry, info));
        EXPECT_EQ(info.Patient.Sex, r.sex) << r.sexLine;
        EXPECT_EQ(info.Patient.Name, "张三");
        EXPECT_EQ(info.PatientNo, "P0042");
        EXPECT_EQ(info.Patient.Age, 64);
        EXPECT_EQ(info.Patient.Height, 172);
        EXPECT_EQ(info.Patient.HeightUnit, 0);
        EXPECT_EQ(info.Patient.Weight, 68);
        EXPECT_EQ(info.Record.ADGain, 3495);
        EXPECT_EQ(info.Record.SampleRate, 256);
        EXPECT_EQ(info.Record.PaceSwitch, 1);
        EXPECT_EQ(info.Record.LeadType, 3);
        EXPECT_EQ(info.Record.DeviceType, 4);
        EXPECT_EQ(info.Record.BeginRecordTime, Zelo3TimeOf(2024, 5, 1, 9, 5, 0));
        EXPECT_EQ(info.Record.TimeLenth, 25 * 3600);
        EXPECT_EQ(info.DayCount, 2);  // 25 hours over one midnight: two day files
        COleDateTime birth;
        int64_t ms = 0;
        ASSERT_TRUE(CVelmoraDateTime::GetOleDateTime(&birth, ms, info.Patient.Birthdate));
        EXPECT_EQ(birth.GetYear(), COleDateTime::GetCurrentTime().GetYear() - 64);
    }
    // Over midnight but short: one day.
    entry.Start = DecodeZelo3PackedTime(PackZelo3Time(2024, 5, 1, 23, 59, 30));
    entry.End = DecodeZelo3PackedTime(PackZelo3Time(2024, 5, 2, 0, 0, 40));
    SDiagnosisInfo info;
    ASSERT_TRUE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0001" / kCardZelo3Info, entry, info));
    // 30 s before midnight and 40 s after it make 70 s; the change of date alone does not add a
    // second day.
    EXPECT_EQ(info.Record.TimeLenth, 70);
    EXPECT_EQ(info.DayCount, 1);

    // A name that is no UTF-8 keeps what can be read.
    WriteZelo3Info(card.path(), "0001", {{11, "Li\xFF\xFESi"}, {30, "3"}});
    ASSERT_TRUE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0001" / kCardZelo3Info, entry, info));
    // Each unreadable byte, FF and FE, becomes one U+FFFD (EF BF BD in UTF-8), and the letters
    // around them stay.
    EXPECT_EQ(info.Patient.Name, "Li\xEF\xBF\xBD\xEF\xBF\xBDSi");

    // A short or missing INFO.txt.
    WriteBytes(card / kCardZelo3Folder / "0002" / kCardZelo3Info, "1\r\n2\r\n");
    EXPECT_FALSE(IsZelo3InfoFileValid(card / kCardZelo3Folder / "0002" / kCardZelo3Info));
    SDiagnosisInfo shortInfo;
    ASSERT_TRUE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0002" / kCardZelo3Info, entry, shortInfo));
    EXPECT_EQ(shortInfo.Patient.Name, "");
    SDiagnosisInfo untouched;
    // A marker value: a failed read must leave the caller's record as it was.
    untouched.Record.SampleRate = 777;
    EXPECT_FALSE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0009" / kCardZelo3Info, entry, untouched));
    EXPECT_EQ(untouched.Record.SampleRate, 777);
}

}  // namespace
