// Reading ini cards and set-up-file cards, the card search and the space a copy needs.
#include "CardFixture.h"

#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;
using namespace card_fixture;

namespace {

// Expected values pass through the same COleDateTime conversion that the case record's time type
// offers, so the tests compare stored times without spelling out their unit or epoch.
int64_t TimeOf(int year, int month, int day, int hour, int minute, int second)
{
    return CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(year, month, day, hour, minute, second));
}

// Holds QUENTA_REMOVABLE at a test value for the lifetime of the object and puts the earlier state
// back in the destructor, so a test that leaves early through an ASSERT does not pass its folders
// on to the next one.
class ScopedRemovable {
public:
    explicit ScopedRemovable(const std::string& value)
    {
        // The old text is copied into a string before setenv runs, because the pointer getenv
        // returned may no longer be valid once the variable changes.
        if (const char* old = std::getenv("QUENTA_REMOVABLE"))
            m_old = old;
        ::setenv("QUENTA_REMOVABLE", value.c_str(), 1);
    }
    ~ScopedRemovable()
    {
        // A variable that was absent is removed again instead of being set to an empty text, which
        // getenv would report as present.
        if (m_old)
            ::setenv("QUENTA_REMOVABLE", m_old->c_str(), 1);
        else
            ::unsetenv("QUENTA_REMOVABLE");
    }

private:
    // Stays empty when the variable did not exist, which is a different case from existing with an
    // empty value.
    std::optional<std::string> m_old;
};

TEST(IniCard, KeysConvertIntoTheCaseRecord)
{
    // The left four columns are ini texts, the right five what they must become. Sample rate codes
    // 0, 1 and 2 give 256, 1024 and 128 Hz, and the unknown codes 5 and -5 fall back to 256. Time
    // length counts days, with 0 and 9 falling back to one day of 86400 s. With lead type 0 the
    // pace switch drops by 4: 7 becomes 3 and 5 becomes 1.
    struct Row {
        const char* paceSwitch;
        const char* leadType;
        const char* sampleRate;
        const char* timeLength;
        int pace, leads, rate, seconds, days;
    } rows[] = {
        {"7", "0", "0", "1", 3, 3, 256, 86400, 1},      // 3 leads: channel + 5 becomes channel + 1
        {"3", "1", "1", "2", 3, 12, 1024, 172800, 2},   // 12 leads keep it
        {"0", "0", "2", "3", 0, 3, 128, 259200, 3},     // pacing off stays 0
        {"5", "0", "5", "0", 1, 3, 256, 86400, 1},
        {"2", "7", "-5", "9", 2, 12, 256, 86400, 1},    // any lead type but 0 is 12 leads
    };
    for (const Row& r : rows) {
        Scratch card;
        WriteConfigInfo(card.path(), {{"PatientInfo", {{"PatientName", "Li Si"}, {"Sex", "1"}, {"Age", "64"}}},
                                      {"RecordInfo",
                                       {{"PatientNum", "00000000042"},
                                        {"StartTime", "2024-05-01 09:05:00"},
                                        {"LeadType", r.leadType},
                                        {"PaceSwitch", r.paceSwitch},
                                        {"SampleRate", r.sampleRate},
                                        {"TimeLength", r.timeLength},
                                        {"RecorderType", "1"},
                                        {"BatteryInfo", "80"}}}});
        SDiagnosisInfo info;
        ASSERT_TRUE(ReadIniCard(card.path(), info)) << r.paceSwitch;
        EXPECT_EQ(info.Record.PaceSwitch, r.pace) << r.paceSwitch << "/" << r.leadType;
        EXPECT_EQ(info.Record.LeadType, r.leads) << r.leadType;
        EXPECT_EQ(info.Record.SampleRate, r.rate) << r.sampleRate;
        EXPECT_EQ(info.Record.TimeLenth, r.seconds) << r.timeLength;
        EXPECT_EQ(info.DayCount, r.days) << r.timeLength;
        EXPECT_EQ(info.Record.BeginRecordTime, TimeOf(2024, 5, 1, 9, 5, 0));
        EXPECT_EQ(info.Record.DeviceType, 1);
        EXPECT_EQ(info.Record.BatteryInfo, 80);
        // The ini file written above has no key for the gain, so 328 does not depend on the card's
        // texts.
        EXPECT_EQ(info.Record.ADGain, 328);
        EXPECT_EQ(info.Patient.Name, "Li Si");
        // The patient number is compared as text: reading it as a number would lose the nine
        // leading zeros.
        EXPECT_EQ(info.PatientNo, "00000000042");
        EXPECT_EQ(info.Patient.Age, 64);
    }
}

TEST(IniCard, MissingAndErrorKeysLeaveTheirFields)
{
    Scratch card;
    // Three spellings of the error text show that the comparison ignores case. PaceSwitch is left
    // out altogether, which covers the missing key.
    WriteConfigInfo(card.path(), {{"PatientInfo", {{"PatientName", "eRRor"}, {"Age", "ERROR"}}},
                                  {"RecordInfo", {{"SampleRate", "error"}, {"LeadType", "0"}}}});
    SDiagnosisInfo info;
    // The preset values differ from what a reader could produce from this card, so a field that
    // was reset or converted would show.
    info.Patient.Name = "kept";
    info.Patient.Age = 33;
    info.Record.SampleRate = 500;
    info.Record.PaceSwitch = 9;
    ASSERT_TRUE(ReadIniCard(card.path(), info));
    EXPECT_EQ(info.Patient.Name, "kept");
    EXPECT_EQ(info.Patient.Age, 33);
    EXPECT_EQ(info.Record.SampleRate, 500);
    // The card has 3 leads, where a pace key is lowered by 4. The 9 already in the record must not
    // go through that step, since no key was read for it.
    EXPECT_EQ(info.Record.PaceSwitch, 9);
    EXPECT_EQ(info.Record.LeadType, 3);

    // Adding to an existing case reads no patient key.
    WriteConfigInfo(card.path(), {{"PatientInfo", {{"PatientName", "Other"}, {"Age", "5"}}},
                                  {"RecordInfo", {{"PatientNum", "777"}}}});
    ASSERT_TRUE(ReadIniCard(card.path(), info, false));
    EXPECT_EQ(info.Patient.Name, "kept");
    // PatientNum stands in the RecordInfo section, yet it counts as a patient key: with the third
    // argument false it is skipped along with the name.
    EXPECT_EQ(info.PatientNo, "");

    // No ConfigInfo.ini: the card is skipped and the record untouched.
    Scratch empty;
    SDiagnosisInfo untouched;
    untouched.Record.SampleRate = 777;
    EXPECT_FALSE(ReadIniCard(empty.path(), untouched));
    EXPECT_EQ(untouched.Record.SampleRate, 777);
}

TEST(IniCard, TextsInTheLegacyCodePage)
{
    Scratch card;
    WriteConfigInfo(card.path(), {{"PatientInfo", {{"PatientName", platform::Utf8ToLegacy("张三")}}},
                                  {"RecordInfo", {{"PatientNum", "00000000042"}}}});
    // Checks the fixture first: if the name had been written as UTF-8, the test below could pass
    // without any conversion taking place.
    ASSERT_NE(ReadBytes(card / kCardIniFile).find(platform::Utf8ToLegacy("张三")), std::string::npos);
    SDiagnosisInfo info;
    ASSERT_TRUE(ReadIniCard(card.path(), info));
    EXPECT_EQ(info.Patient.Name, "张三");
}

TEST(IniCard, BinaryConfigInfoGivesDefaultsAndStaysUnchanged)
{
    Scratch card;
    std::string junk;
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 131 + 7) & 0xFF);
    junk += "[RecordInfo\0SampleRate=1";  // a section header that never closes
    WriteBytes(card / kCardIniFile, junk);
    SDiagnosisInfo info;
    ASSERT_TRUE(ReadIniCard(card.path(), info));
    // Compared with a fresh record rather than with literals, so a change of the defaults does not
    // break this test.
    const SDiagnosisInfo defaults;
    EXPECT_EQ(info.Record.SampleRate, defaults.Record.SampleRate);
    EXPECT_EQ(info.Record.LeadType, defaults.Record.LeadType);
    EXPECT_EQ(info.Patient.Name, "");
    EXPECT_EQ(ReadBytes(card / kCardIniFile), junk);
}

TEST(SetupFileCard, HeaderFieldsIntoTheCaseRecord)
{
    Scratch card;
    SetupHeaderFields f;
    // Name and number are padded with blanks as fixed-width header fields; the trailing blanks
    // must go, while the one inside the name stays.
    f.name = "ZHANG SAN     ";
    f.patientNo = "12345   ";
    f.sex = 7;  // unknown codes become 0
    f.leads = 12;
    f.sampleRate = 256;
    f.pace = 1;
    f.vlp = 0;
    f.hours = 24;
    WriteSetupDat(card / kCardSetupSamples, MakeSetupHeader(f), 4096);
    const std::string before = ReadBytes(card / kCardSetupSamples);
    SDiagnosisInfo info;
    ASSERT_TRUE(ReadSetupFileCard(card / kCardSetupSamples, info));
    EXPECT_EQ(info.Patient.Name, "ZHANG SAN");
    EXPECT_EQ(info.PatientNo, "12345");
    // Age, birth date and start time are not set in this test, so the expected values here and
    // below are those the fixture fills in. A change to its defaults shows up here.
    EXPECT_EQ(info.Patient.Age, 64);
    EXPECT_EQ(info.Patient.Sex, 0);
    EXPECT_EQ(info.Patient.Birthdate, TimeOf(1960, 3, 7, 0, 0, 0));
    EXPECT_EQ(info.Record.LeadType, 12);
    EXPECT_EQ(info.Record.SampleRate, 256);
    EXPECT_EQ(info.Record.ADGain, 0x33);
    EXPECT_EQ(info.Record.PaceSwitch, 1);
    // The 24 hours of the header become 24 * 3600 = 86400 seconds and one day.
    EXPECT_EQ(info.Record.TimeLenth, 86400);
    EXPECT_EQ(info.Record.DeviceType, 2);
    EXPECT_EQ(info.DayCount, 1);
    EXPECT_EQ(info.Record.BeginRecordTime, TimeOf(2024, 5, 1, 9, 5, 0));
    EXPECT_EQ(ReadBytes(card / kCardSetupSamples), before);  // read only
}

TEST(SetupFileCard, BirthDateNeedsAllThreeParts)
{
    struct Row {
        const char *year, *month, *day;
        int64_t birth;
    } rows[] = {
        {"1960", "3", "7", TimeOf(1960, 3, 7, 0, 0, 0)},
        {"1960", "0", "7", 0},
        {"0", "3", "7", 0},
        {"1960", "3", "", 0},
        {"1960", "13", "7", 0},  // no valid date
    };
    for (const Row& r : rows) {
        Scratch card;
        SetupHeaderFields f;
        f.birthYear = r.year;
        f.birthMonth = r.month;
        f.birthDay = r.day;
        WriteSetupDat(card / kCardSetupSamples, MakeSetupHeader(f), 0);
        SDiagnosisInfo info;
        // A value that is neither 0 nor a real expectation: the rows that expect 0 then prove that
        // the reader clears the field instead of leaving it alone.
        info.Patient.Birthdate = 12345;
        // A bad birth date does not make the card unreadable; the call still succeeds and only
        // this field becomes 0.
        ASSERT_TRUE(ReadSetupFileCard(card / kCardSetupSamples, info));
        EXPECT_EQ(info.Patient.Birthdate, r.birth) << r.year << "-" << r.month << "-" << r.day;
    }
}

TEST(SetupFileCard, StartTimeCarriesIntoTheNextDay)
{
    // The offsets are added to the clock time with full carry. In the fourth row 20 h + 50 h = 70
    // h, which is two days and 22 h, so May 1 becomes May 3, 22:00. In the last row 255 min are 4
    // h 15 min and 255 s are 4 min 15 s: 10:30:00 becomes 14:49:15.
    struct Row {
        int hour, minute, second, addH, addM, addS;
        int64_t start;
    } rows[] = {
        {23, 59, 50, 0, 0, 15, TimeOf(2024, 5, 2, 0, 0, 5)},  // over midnight: the next day
        {9, 5, 0, 0, 0, 0, TimeOf(2024, 5, 1, 9, 5, 0)},
        {9, 59, 59, 1, 0, 1, TimeOf(2024, 5, 1, 11, 0, 0)},
        {20, 0, 0, 50, 0, 0, TimeOf(2024, 5, 3, 22, 0, 0)},
        {10, 30, 0, 0, 255, 255, TimeOf(2024, 5, 1, 14, 49, 15)},
    };
    for (const Row& r : rows) {
        SetupHeaderFields f;
        // The header fields are single bytes, so 255 in the last row is the largest offset they
        // can carry.
        f.hour = static_cast<uint8_t>(r.hour);
        f.minute = static_cast<uint8_t>(r.minute);
        f.second = static_cast<uint8_t>(r.second);
        f.addHours = static_cast<uint8_t>(r.addH);
        f.addMinutes = static_cast<uint8_t>(r.addM);
        f.addSeconds = static_cast<uint8_t>(r.addS);
        EXPECT_EQ(SetupFileStartTime(MakeSetupHeader(f)), r.start) << r.hour << ":" << r.minute << ":" << r.second;
    }
    SetupHeaderFields invalid;
    // An impossible year and month give 0, the same value the birth date uses for no valid date.
    invalid.year = 0xFFFF;
    invalid.month = 0xFF;
    EXPECT_EQ(SetupFileStartTime(MakeSetupHeader(invalid)), 0);
}

TEST(SetupFileCard, RecordedDaysFromTheProbedSectors)
{
    // One day at 256 Hz takes 222051328 bytes. The halved figure is 216847 blocks of 512 bytes,
    // the day length at 128 Hz.
    constexpr uint64_t kStep = 2 * 111025664ull;  // 256 Hz
    constexpr uint64_t kBase = 1536;
    // A later day counts when the 512-byte sector at base + (day - 1) * kStep lies wholly inside
    // the file and holds something other than 0xFF or 0x00 fill. With base + kStep + 512 bytes the
    // sector of day 2 just fits and day 3 is beyond the end; with only 100 bytes in place of 512
    // day 2 is lost too. The first day always counts in these rows, even for 12 h.
    struct Row {
        const char* what;
        uint8_t hours;
        uint8_t vlp;
        uint64_t fileLength;
        // Pairs of file offset and fill byte; a probed sector that is not listed reads as zeros
        // and so counts as not recorded.
        std::vector<std::pair<uint64_t, uint8_t>> sectors;
        int days;
    } rows[] = {
        {"48 h, second day all 0xFF", 48, 0, kBase + 2 * kStep + 512, {{kBase + kStep, 0xFF}, {kBase + 2 * kStep, 0xFF}}, 1},
        {"48 h, second day all 0x00 (sparse)", 48, 0, kBase + 2 * kStep + 512, {}, 1},
        {"48 h, second day recorded", 48, 0, kBase + 2 * kStep + 512, {{kBase + kStep, 0x5A}}, 2},
        {"72 h, all recorded", 72, 0, kBase + 2 * kStep + 512, {{kBase + kStep, 0x5A}, {kBase + 2 * kStep, 0x11}}, 3},
        {"72 h, the file ends before day 3", 72, 0, kBase + kStep + 512, {{kBase + kStep, 0x5A}}, 2},
        {"72 h, the file ends inside a probe", 72, 0, kBase + kStep + 100, {}, 1},
        {"72 h, VLP moves the base", 72, 1, 5488128 + 2 * kStep + 512,
         {{5488128 + kStep, 0x5A}, {5488128 + 2 * kStep, 0x11}}, 3},
        {"24 h", 24, 0, 4096, {}, 1},
        {"12 h", 12, 0, 4096, {}, 1},
    };
    for (const Row& r : rows) {
        Scratch card;
        SetupHeaderFields f;
        f.sampleRate = 256;
        f.hours = r.hours;
        f.vlp = r.vlp;
        const SetupFileHeader h = MakeSetupHeader(f);
        WriteSetupDat(card / kCardSetupSamples, h, 1024, r.fileLength, r.sectors);
        EXPECT_EQ(SetupFileDayCount(card / kCardSetupSamples, h), r.days) << r.what;
    }
}

TEST(SetupFileCard, DamagedFilesAreRefusedWithoutReadingPastTheEnd)
{
    Scratch card;
    SDiagnosisInfo info;
    info.Record.SampleRate = 777;
    EXPECT_FALSE(ReadSetupFileCard(card / kCardSetupSamples, info));  // missing
    const SetupFileHeader h = MakeSetupHeader({});
    // One byte less than the 512-byte header, the closest case that must still be refused.
    WriteBytes(card / kCardSetupSamples, std::string(reinterpret_cast<const char*>(h.data()), 511));
    EXPECT_FALSE(ReadSetupFileCard(card / kCardSetupSamples, info));  // shorter than its header
    // Checked after both refusals: a failed read leaves the record as it was.
    EXPECT_EQ(info.Record.SampleRate, 777);
    // A header with every byte 0xFF: no valid field, and a rate that probes nowhere.
    WriteBytes(card / kCardSetupSamples, std::string(512, '\xFF'));
    ASSERT_TRUE(ReadSetupFileCard(card / kCardSetupSamples, info));
    EXPECT_EQ(info.Record.BeginRecordTime, 0);
    EXPECT_EQ(info.Patient.Birthdate, 0);
    // The hours field is 0xFF as well, yet the count falls back to one day because no later day
    // can be confirmed.
    EXPECT_EQ(info.DayCount, 1);
    // A rate field of 0xFF bytes is taken as a signed number and handed on as -1, so callers may
    // meet a rate that is not positive.
    EXPECT_EQ(info.Record.SampleRate, -1);
}

TEST(CardScan, PassesInOrderOverTheStandInFolders)
{
    Scratch cards;
    const fs::path e = cards / "E", f = cards / "F", g = cards / "G";
    WriteConfigInfo(e, {{"RecordInfo", {{"InitFlag", "1"}}}});  // prepared, nothing recorded
    WriteSetupDat(f / kCardSetupSamples, MakeSetupHeader({}), 0);
    WriteZelo3List(g, {});
    {
        // The variable takes several folders separated by colons and stands in for the removable
        // drives. The block ends before the later scans, which name their folders directly.
        ScopedRemovable env(e.string() + ":" + f.string() + ":" + g.string());
        const SRecorderCardScan scan = ScanRecorderCards();
        EXPECT_EQ(scan.Layout, RECORDER_SETUP_FILE);
        // E comes first in the list but has no samples, so the search goes on to F and only
        // remembers E in CardWithoutRecording.
        EXPECT_EQ(scan.Root, f);
        EXPECT_TRUE(scan.HasRecording);
        EXPECT_TRUE(scan.CardWithoutRecording);
    }
    // An ini card with its recording wins over an earlier set-up-file card.
    WriteBytes(e / kCardIniSamples, std::string(6, '\0'));
    // F is listed first here and still loses. The scan therefore tries one layout over all the
    // folders before it turns to the next, and does not stop at the first folder that holds some
    // card.
    SRecorderCardScan scan = ScanRecorderCards({f, e, g});
    EXPECT_EQ(scan.Layout, RECORDER_BRASK3);
    EXPECT_EQ(scan.Root, e);
    scan = ScanRecorderCards({g});
    EXPECT_EQ(scan.Layout, RECORDER_ZELO3);
    scan = ScanRecorderCards({cards / "none"});
    EXPECT_EQ(scan.Layout, -1);
    EXPECT_FALSE(scan.HasRecording);

    EXPECT_EQ(RecognizeRecordingFolder(e), RECORDER_BRASK3);
    EXPECT_EQ(RecognizeRecordingFolder(f), RECORDER_SETUP_FILE);
    EXPECT_EQ(RecognizeRecordingFolder(g), RECORDER_ZELO3);
    // The parent folder holds three cards but is none itself: recognition looks at the folder it
    // is given and does not search the ones below.
    EXPECT_EQ(RecognizeRecordingFolder(cards.path()), -1);
}

TEST(CardScan, SpaceNeededForACopy)
{
    Scratch card;
    const fs::path samples = card / kCardIniSamples;
    WriteBytes(samples, "");
    fs::resize_file(samples, 100000000);  // sparse
    SDiagnosisInfo info;
    info.Record.DeviceType = 1;
    info.Record.LeadType = 12;
    // A 12-lead ini card stores 8 channels and the copy writes 12, so 100000000 bytes grow by 12 /
    // 8 to 150000000. On top comes a fixed reserve of 10485760 bytes, which is 10 MiB.
    EXPECT_EQ(CardCopySpaceNeeded(info, samples), 150000000 + 10485760);
    info.Record.LeadType = 3;
    EXPECT_EQ(CardCopySpaceNeeded(info, samples), 100000000 + 10485760);
    // A samples file that cannot be measured counts as 0 bytes, which leaves the reserve alone.
    EXPECT_EQ(CardCopySpaceNeeded(info, card / "missing"), 10485760);
    info.Record.DeviceType = 2;
    info.Record.LeadType = 12;
    info.Record.SampleRate = 256;
    // For device type 2 the need comes from leads and rate, not from the size of the file: 12 *
    // 256 * 172800 = 530841600 bytes, where 172800 is 86400 seconds at 2 bytes a sample.
    EXPECT_EQ(CardCopySpaceNeeded(info, samples), int64_t{12} * 256 * 172800 + 10485760);
}

}  // namespace
