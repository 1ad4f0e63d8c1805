// The card writers of the preparation and the firmware copy, without windows.
#include "RecorderSupport.h"

#include <HolterHost/RecorderCard.h>
#include <HolterHost/RecorderSetup.h>
#include <HolterRecorderUi/RecorderRegDlg.h>

#include <platform/Ini.h>

#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace recordertest;
namespace fs = std::filesystem;

// AgeOnDate has to weigh the month before the day: a birth on 1960-6-2 seen on 2024-5-30 gives
// 2024 - 1960 = 64, less one because June is not reached, although day 30 is past day 2. The -1
// for a birth after today stays distinct from 0, which is the valid age of a child born this year.
TEST(CardSetup, AgeCountsWholeYearsAndRefusesABirthAfterToday)
{
    struct Row {
        SCardDate birth, today;
        int age;
    };
    const Row rows[] = {
        {{1960, 3, 7}, {2024, 5, 1}, 64},   // after this year's birthday
        {{1960, 3, 7}, {2024, 3, 7}, 64},   // on the birthday
        {{1960, 3, 7}, {2024, 3, 6}, 63},   // the day before
        {{1960, 6, 2}, {2024, 5, 30}, 63},  // an earlier month with a later day
        {{2024, 1, 31}, {2024, 5, 1}, 0},   // earlier this year, day number above today's
        {{2024, 5, 1}, {2024, 5, 1}, 0},    // today
        {{2024, 5, 2}, {2024, 5, 1}, -1},   // tomorrow
        {{2025, 1, 1}, {2024, 5, 1}, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AgeOnDate(row.birth, row.today), row.age) << row.birth.Year << "-" << row.birth.Month << "-"
                                                             << row.birth.Day << " on " << row.today.Month << "-"
                                                             << row.today.Day;
}

// CardPatientNumber fills a short number with zeros on the left, so "123" becomes "00000000123",
// and keeps the first eleven characters of a long one. An entry that is empty or equal to the
// number on the card gives eleven zeros and switch 1; another entry gives switch 0.
TEST(CardSetup, PatientNumberIsElevenCharactersAndAnUnchangedOneCountsAsEmpty)
{
    struct Row {
        const char* entered;
        const char* onCard;
        const char* stored;
        int numberSwitch;
    };
    // In the last row ten digits are followed by one character of three UTF-8 bytes, 13 bytes in
    // all. A plain cut at eleven would keep the lone byte E4, so the whole character is dropped
    // and the ten remaining digits get one zero in front.
    const Row rows[] = {
        {"123", "", "00000000123", 0},
        {"123", "00000000042", "00000000123", 0},
        {"", "", "00000000000", 1},
        {"", "00000000042", "00000000000", 1},
        {"00000000042", "00000000042", "00000000000", 1},  // left as read from the card
        {"123456789012345", "", "12345678901", 0},
        {"12345678901", "", "12345678901", 0},
        {"1234567890\xE4\xB8\x80", "", "01234567890", 0},  // never cut inside a character
    };
    for (const Row& row : rows) {
        // No row expects -1, so a call that leaves the output parameter unset fails the check
        // below.
        int numberSwitch = -1;
        EXPECT_EQ(CardPatientNumber(row.entered, row.onCard, numberSwitch), row.stored) << row.entered;
        EXPECT_EQ(numberSwitch, row.numberSwitch) << row.entered;
    }
}

namespace {

// The base set-up for the tests in this file, changed by them where needed. In the set-up file
// these list indexes come out as values: leads index 1 as 12 leads, sample rate index 1 as 256 Hz
// and length index 0 as 24 hours.
SRecorderSetup LiSi()
{
    SRecorderSetup s;
    s.Name = "Li Si";
    s.Number = "123";
    s.Sex = 1;
    s.Age = 40;
    // Agrees with the age and the start date: on 2024-5-1 a person born on 1984-5-1 turns exactly
    // 40.
    s.Birth = {1984, 5, 1};
    s.LeadsIndex = 1;
    s.SampleRateIndex = 1;
    s.LengthIndex = 0;
    s.Start = {2024, 5, 1};
    s.StartHour = 9;
    s.StartMinute = 5;
    s.StartSecond = 0;
    s.StartTimeText = "9:05:00";
    return s;
}

}  // namespace

// WriteIniCardSetup gets the card's folder, the set-up and the finished name picture, and writes
// both ConfigInfo.ini and Info.dat. The starting file holds keys the set-up does not supply, such
// as SerialNum, so a rewrite that wrote out just the set-up would lose them.
TEST(CardSetup, IniCardIsRewrittenWholeInTheLegacyCodePageKeepingOtherKeys)
{
    Folders folders;
    const fs::path card = folders.Make("card");
    WriteFile(card / "ConfigInfo.ini", "[RecordInfo]\r\nRecorderType=1\r\nSerialNum=SN7\r\nCopyFlag=1\r\n");
    SRecorderSetup setup = LiSi();
    // A Latin name has the same bytes in UTF-8 and in GB18030 and would prove nothing. These two
    // characters take three bytes each in UTF-8 but two on the card, C0 EE and CB C4.
    setup.Name = "李四";
    const std::vector<uint8_t> picture = CRecorderRegDlg::DrawNamePicture(QString::fromStdString(setup.Name));
    ASSERT_EQ(WriteIniCardSetup(card, setup, &picture), CARD_WRITTEN);

    // The raw bytes are checked before the ini reader is used, because the reader hands the name
    // back as UTF-8 and so hides which encoding lies on the card.
    const std::string bytes = ReadFile(card / "ConfigInfo.ini");
    EXPECT_NE(bytes.find("PatientName=\xC0\xEE\xCB\xC4\r\n"), std::string::npos) << "GB18030 name with CR LF";
    EXPECT_EQ(bytes.find("\xE6\x9D\x8E"), std::string::npos) << "no UTF-8 on the card";
    // A line ended by a bare line feed would make the first count larger than the second.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(card / "ConfigInfo.ini"));
    EXPECT_EQ(ini.Get("PatientInfo", "PatientName"), "李四");
    EXPECT_EQ(ini.Get("RecordInfo", "SerialNum"), "SN7");
    EXPECT_EQ(ini.Get("RecordInfo", "RecorderType"), "1");
    // The start is written with month, day and hour filled to two digits, while the birthday below
    // keeps single digits. The two forms must not be unified.
    EXPECT_EQ(ini.Get("RecordInfo", "StartTime"), "2024-05-01 09:05:00");
    EXPECT_EQ(ini.Get("PatientInfo", "Birthday"), "1984-5-1");
    EXPECT_EQ(ini.Get("RecordInfo", "PaceSwitch"), "0");
    // No temporary file is left beside the card's files.
    EXPECT_EQ(Snapshot(card).size(), 2u);
    EXPECT_EQ(fs::file_size(card / "Info.dat"), kNamePictureBytes);
}

// Both cases pass a picture as well, so a writer that stored Info.dat before it knew the fate of
// ConfigInfo.ini would be caught. The two results differ: CARD_READ_ONLY for a file without write
// permission, CARD_WRITE_FAILED for one that cannot be loaded.
TEST(CardSetup, ARefusedOrFailedIniWriteLeavesTheCardAsItWas)
{
    Folders folders;
    const fs::path readOnly = folders.Make("readonly");
    WriteFile(readOnly / "ConfigInfo.ini", "[RecordInfo]\r\nRecorderType=0\r\n");
    // A process running as root can still open such a file for writing, so for root the refusal
    // cannot come from a failed open.
    fs::permissions(readOnly / "ConfigInfo.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Snapshot(readOnly);
    const std::vector<uint8_t> picture = CRecorderRegDlg::DrawNamePicture(QStringLiteral("Li Si"));
    EXPECT_EQ(WriteIniCardSetup(readOnly, LiSi(), &picture), CARD_READ_ONLY);
    EXPECT_EQ(Snapshot(readOnly), before);

    // A set-up file the ini engine refuses to read (beyond its size limit) is never replaced.
    const fs::path huge = folders.Make("huge");
    {
        // The enclosing block destroys the stream, which flushes these lines to the file before
        // resize_file changes its length.
        std::ofstream out(huge / "ConfigInfo.ini", std::ios::binary);
        out << "[RecordInfo]\r\nRecorderType=0\r\n";
    }
    // One byte over the limit is the smallest size that is refused. The file grows with zero bytes
    // behind a valid start, so its size is what stops it and not its first lines.
    fs::resize_file(huge / "ConfigInfo.ini", platform::kIniMaxFileBytes + 1);
    const auto hugeBefore = fs::file_size(huge / "ConfigInfo.ini");
    EXPECT_EQ(WriteIniCardSetup(huge, LiSi(), &picture), CARD_WRITE_FAILED);
    EXPECT_EQ(fs::file_size(huge / "ConfigInfo.ini"), hugeBefore);
    EXPECT_FALSE(fs::exists(huge / "Info.dat"));
    // Counting the folder's entries also catches a temporary file left behind under some other
    // name.
    EXPECT_EQ(std::distance(fs::directory_iterator(huge), fs::directory_iterator()), 1);
}

// The file is two halves of 512 bytes: the first is zero up to its last byte, 0xCC at offset 511,
// and the second is the header. The header is checked byte by byte first and then through the card
// reader, so writer and reader cannot drift apart together unnoticed.
TEST(CardSetup, SetupSystemFileHasTheRecordersLayoutAndReadsBackAsAHeader)
{
    const std::array<uint8_t, 1024> bytes = BuildSetupSystemFile(LiSi());
    // The end of the range is exclusive, so this covers offsets 0 to 510 and leaves the mark at
    // 511 to the table.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 511, [](uint8_t b) { return b == 0; }));
    struct Byte {
        size_t offset;
        uint8_t value;
    };
    // Numbers of two bytes have the low byte first: 0x00, 0x01 at 818 is 256, and 0xE8, 0x07 at
    // 896 is 0x07E8 = 2024. The bytes from 898 to 902 are month, day, hour, minute and second of
    // the start, here 5, 1, 9, 5, 0.
    const Byte expected[] = {{511, 0xCC}, {816, 1},    {817, 12},   {818, 0x00}, {819, 0x01}, {820, 2},
                             {821, 0x33}, {823, 0x0A}, {825, 0xFF}, {853, 0},    {855, 24},   {896, 0xE8},
                             {897, 0x07}, {898, 5},    {899, 1},    {900, 9},    {901, 5},    {902, 0},
                             {903, 0},    {904, 0},    {905, 0},    {906, 0}};
    for (const Byte& b : expected)
        EXPECT_EQ(bytes[b.offset], b.value) << "byte " << b.offset;

    // The set-up header is the header the recorder leaves in ECGBP.DAT: the card reader reads it back.
    Folders folders;
    const fs::path card = folders.Make("card");
    // The string is built with an explicit length because the header contains zero bytes, at which
    // a plain C string would end.
    WriteFile(card / "ECGBP.DAT", std::string(reinterpret_cast<const char*>(bytes.data()) + 512, 512));
    SDiagnosisInfo info;
    ASSERT_TRUE(ReadSetupFileCard(card / "ECGBP.DAT", info));
    EXPECT_EQ(info.Patient.Name, "Li Si");
    // Unlike on an ini card, the number comes back without leading zeros.
    EXPECT_EQ(info.PatientNo, "123");
    EXPECT_EQ(info.Patient.Age, 40);
    EXPECT_EQ(info.Patient.Sex, 1);
    EXPECT_EQ(info.Record.SampleRate, 256);
    // The header holds 24 hours and the reader returns seconds: 24 * 3600 = 86400.
    EXPECT_EQ(info.Record.TimeLenth, 86400);
    EXPECT_EQ(info.Record.LeadType, 12);

    // A start the pickers could not give holds the all-ones values.
    SRecorderSetup noStart = LiSi();
    // The empty date and the three -1 values together stand for a missing start. All seven bytes
    // from 896 to 902, year to second, must then be 0xFF.
    noStart.Start = {};
    noStart.StartHour = noStart.StartMinute = noStart.StartSecond = -1;
    const std::array<uint8_t, 1024> unset = BuildSetupSystemFile(noStart);
    for (size_t offset = 896; offset <= 902; ++offset)
        EXPECT_EQ(unset[offset], 0xFF) << offset;
}

// The picture holds one byte for each pixel, 1 for dark and 0 for light, in rows of 120. The last
// pixel of row y is therefore at 119 + 120 * y: 119, 239, 359 and so on.
TEST(CardSetup, NamePictureIsDarkWhereTheNameIsDrawn)
{
    const std::vector<uint8_t> name = CRecorderRegDlg::DrawNamePicture(QStringLiteral("Li Si"));
    ASSERT_EQ(name.size(), kNamePictureBytes);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](uint8_t b) { return b <= 1; }));
    // Just a lower bound, since the exact number of dark pixels depends on the font.
    EXPECT_GT(std::count(name.begin(), name.end(), 1), 10);
    // Left aligned: the right part of the picture stays light for a short name.
    for (int y = 0; y < kNamePictureHeight; ++y)
        EXPECT_EQ(name[static_cast<size_t>(119 + 120 * y)], 0);
    const std::vector<uint8_t> empty = CRecorderRegDlg::DrawNamePicture(QString());
    EXPECT_EQ(std::count(empty.begin(), empty.end(), 1), 0);

    Folders folders;
    const fs::path card = folders.Make("card");
    // A picture of the wrong size is refused without creating the file.
    EXPECT_FALSE(WriteNamePicture(card, std::vector<uint8_t>(100, 1)));
    EXPECT_FALSE(fs::exists(card / "Info.dat"));
    EXPECT_TRUE(WriteNamePicture(card, name));
    EXPECT_EQ(ReadFile(card / "Info.dat"), std::string(name.begin(), name.end()));
    // Not a FAT file system here: there is no hidden attribute to set.
    EXPECT_FALSE(SetFatHidden(card / "Info.dat"));
}

// The kind of card outranks the order of the volumes: for stick, setup, ini the last one wins,
// although a usable set-up card comes before it. A search that returned at the first usable volume
// would fail here. A folder with both files counts as an ini card.
TEST(CardSetup, CardSearchTakesIniCardsFirstThenSetupCardsWithRoom)
{
    Folders folders;
    const fs::path stick = folders.Make("stick");
    const fs::path setup = folders.Make("setup");
    WriteFile(setup / "ECGBP.SYS", std::string(1024, '\0'));
    const fs::path ini = folders.Make("ini");
    WriteFile(ini / "ConfigInfo.ini", "[RecordInfo]\r\n");
    const fs::path both = folders.Make("both");
    WriteFile(both / "ConfigInfo.ini", "[RecordInfo]\r\n");
    WriteFile(both / "ECGBP.SYS", std::string(1024, '\0'));
    const auto volumes = [](std::vector<fs::path> roots) {
        std::vector<platform::RemovableVolume> list;
        for (const fs::path& root : roots)
            list.push_back({root, ""});
        return list;
    };
    struct Row {
        std::vector<fs::path> roots;
        bool found;
        int kind;
        fs::path root;
    };
    const Row rows[] = {
        {{stick}, false, 0, {}},
        {{stick, setup, ini}, true, CARD_KIND_INI, ini},  // an ini card on any volume wins
        {{stick, setup}, true, CARD_KIND_SETUP_FILE, setup},
        {{both, setup}, true, CARD_KIND_INI, both},
        {{setup, both}, true, CARD_KIND_INI, both},
    };
    for (const Row& row : rows) {
        const SPreparableCard card = FindPreparableCard(volumes(row.roots));
        EXPECT_EQ(card.Found, row.found);
        // Kind and root are compared just for a card that was found; in the row without one they
        // are fillers.
        if (row.found) {
            EXPECT_EQ(card.Kind, row.kind);
            EXPECT_EQ(card.Root, row.root);
        }
    }
}

// A new mount namespace starts with the propagation settings of the old one, so the whole tree is
// made private first. Without that the tmpfs could also appear outside the test process.
TEST(CardSetup, SetupCardWithoutRoomIsNotFound)
{
    // A small file system of its own, in a mount namespace private to this test process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no private mount namespace (needs CAP_SYS_ADMIN)";
    Folders folders;
    const fs::path small = folders.Make("small");
    ASSERT_EQ(::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k"), 0);
    WriteFile(small / "ECGBP.SYS", std::string(1024, '\0'));
    const std::vector<platform::RemovableVolume> volumes = {{small, ""}};
    // Finding the card while there is room shows that the later refusal comes from the space and
    // not from the mount or the file.
    EXPECT_TRUE(FindPreparableCard(volumes).Found);
    // Fill it up to 10240 free bytes or fewer.
    uint64_t total = 0, free = 0;
    ASSERT_TRUE(platform::VolumeSpace(small, total, free));
    // Leaves at most 8192 bytes free, below the limit of 10240; rounding the file up to whole
    // pages can only lower that. The space is then measured again, so the last check cannot pass
    // for another reason.
    WriteFile(small / "fill", std::string(static_cast<size_t>(free - 8192), 'x'));
    ASSERT_TRUE(platform::VolumeSpace(small, total, free));
    ASSERT_LE(free, kSetupCardMinFreeBytes);
    EXPECT_FALSE(FindPreparableCard(volumes).Found);
    ::umount(small.c_str());
}

// Types 0 and 1 each accept one exact name, with upper and lower case told apart and nothing
// allowed behind it. The types 2 and 4 tried here take a name of any form.
TEST(CardSetup, FirmwareNamesAreCheckedExactlyForTheTwoIniRecorders)
{
    struct Row {
        int type;
        const char* name;
        bool accepted;
    };
    const Row rows[] = {
        {0, "Brask3_APP_Velmora.bin", true},   {0, "brask3_APP_Velmora.bin", false},
        {0, "Brask12_APP_Velmora.bin", false}, {0, "Brask3_APP_Velmora.bin.bin", false},
        {1, "Brask12_APP_Velmora.bin", true},  {1, "Brask3_APP_Velmora.bin", false},
        {2, "anything.bin", true},             {4, "x.bin", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FirmwareNameAccepted(row.type, row.name), row.accepted) << row.type << " " << row.name;
}

TEST(CardSetup, FirmwareCopyIsComparedBeforeItCountsAndLeavesNothingWhenItFails)
{
    Folders folders;
    const fs::path source = folders.Make("images") / "fw.bin";
    // The bytes run 0, 7, 14 up to 252 and then wrap to 3, 10 and so on. As 7 is odd, all 256
    // values occur, including zeros and line ends that a text mode copy could change.
    std::string image(10000, '\0');
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    WriteFile(source, image);
    const fs::path card = folders.Make("card");
    WriteFile(card / "fw.bin", "old image");

    std::vector<int> shown;
    EXPECT_TRUE(CopyFirmwareImage(source, card / "fw.bin", [&](int p) { shown.push_back(p); }));
    EXPECT_EQ(ReadFile(card / "fw.bin"), image);  // an existing image is replaced
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The list is already known to be sorted, so equal percents would be neighbours and
    // adjacent_find would see them.
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "each percent once";

    // What lands on the card differs from the image (here the image changes under the copy):
    // not copied, and neither the image nor its temporary file stays on the card.
    const fs::path other = card / "other.bin";
    // The report of 100 comes after the data is written and before the comparison. Replacing the
    // source at that moment with the same number of other bytes leaves the length right, so a
    // check of the size alone would not notice.
    EXPECT_FALSE(CopyFirmwareImage(source, other, [&](int p) {
        if (p == 100)
            WriteFile(source, std::string(image.size(), 'z'));
    }));
    EXPECT_FALSE(fs::exists(other));
    // The one file left is fw.bin from the first copy.
    EXPECT_EQ(Snapshot(card).size(), 1u);

    // An empty image is copied as an empty file.
    const fs::path empty = folders.Make("images") / "empty.bin";
    WriteFile(empty, "");
    shown.clear();
    EXPECT_TRUE(CopyFirmwareImage(empty, card / "empty.bin", [&](int p) { shown.push_back(p); }));
    EXPECT_EQ(fs::file_size(card / "empty.bin"), 0u);
    // With no bytes to count, the copy reports 100 once and no 0 before it.
    EXPECT_EQ(shown, std::vector<int>{100});

    // Missing source, missing card folder: not copied.
    EXPECT_FALSE(CopyFirmwareImage(folders.Make("images") / "missing.bin", card / "m.bin", {}));
    // The source still exists here, so what fails is the missing folder, which the copy does not
    // create.
    EXPECT_FALSE(CopyFirmwareImage(source, card / "gone" / "fw.bin", {}));
    EXPECT_FALSE(fs::exists(card / "m.bin"));
}
