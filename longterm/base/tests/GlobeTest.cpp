// General helpers and the scoped lock.
#include <HolterBase/Globe.h>

#include <HolterBase/VelmoraDateTime.h>

#include "TestHome.h"

#include <gtest/gtest.h>

#include <platform/Time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

TEST(Globe, SplitsAndJoinsTexts) {
    std::vector<std::string> pieces = {"old"};
    // StringPartition appends to the list, trims each piece and drops the blank ones. It returns
    // the number added, so 2 here although the list then holds 3.
    EXPECT_EQ(CGlobe::StringPartition(pieces, " a ; ;b;", ";"), 2);
    EXPECT_EQ(pieces, (std::vector<std::string>{"old", "a", "b"}));

    std::vector<std::string> parts = {"old"};
    // SplitString replaces what the list held and keeps the spaces around a piece; only empty
    // pieces go.
    CGlobe::SplitString(" a;;b ;", parts, ";");
    EXPECT_EQ(parts, (std::vector<std::string>{" a", "b "}));
    // The separator counts as one whole text, so "--" cuts once and leaves no empty piece between
    // the dashes.
    CGlobe::SplitString("x--y", parts, "--");
    EXPECT_EQ(parts, (std::vector<std::string>{"x", "y"}));

    std::string joined = "stale";
    CGlobe::CombineStrings({"1", "2", "3"}, joined, ";");
    EXPECT_EQ(joined, "1;2;3");
    // An empty list still overwrites the target, so no text from the previous call stays behind.
    CGlobe::CombineStrings({}, joined, ";");
    EXPECT_EQ(joined, "");
}

TEST(Globe, ReadsNumbersAndDates) {
    // The result is 1 when the text starts with a number that differs clearly from zero. The sign,
    // leading spaces and trailing letters don't matter, and 0.00005 already counts as zero, so "0"
    // and "abc" give the same answer.
    struct { const char* text; int expected; } digits[] = {
        {"0", 0}, {"abc", 0}, {"0.5", 1}, {"-0.5", 1}, {"0.00005", 0}, {"  +2e3x", 1}, {"", 0}};
    for (const auto& c : digits) EXPECT_EQ(CGlobe::IsDigit(c.text, 0), c.expected) << c.text;

    // Year, month and day are packed as year << 16 | month << 8 | day, so 2020-07-04 is
    // 0x07E40704. A wrong separator or a missing part gives 0.
    struct { const char* text; uint32_t packed; } dates[] = {
        {"2020-07-04", 2020u << 16 | 7u << 8 | 4u},
        {"1990-5-20", 1990u << 16 | 5u << 8 | 20u},
        {"2020/07/04", 0},
        {"2020-07", 0},
        {"", 0}};
    for (const auto& c : dates) EXPECT_EQ(CGlobe::SetDate(c.text), c.packed) << c.text;

    EXPECT_EQ(CGlobe::CalcuCommonDivisor(9, 6), 3);
    EXPECT_EQ(CGlobe::CalcuCommonDivisor(6, 9), 3);
    EXPECT_EQ(CGlobe::CalcuCommonDivisor(0, 5), 5);
    EXPECT_EQ(CGlobe::ColorNegation(0x000000), 0xFFFFFFu);
    // Only the lower 24 bits are inverted: 0x102030 becomes 0xEFDFCF and the 0x7F above them is
    // dropped.
    EXPECT_EQ(CGlobe::ColorNegation(0x7F102030), 0x00EFDFCFu) << "top byte stays 0";

    EXPECT_FLOAT_EQ(CGlobe::GetMean({1, 2, 3, 6}), 3.0f);
    // The divisor is n - 1: the mean is 5, the squared differences add up to 32, and the root of
    // 32 / 7 is 2.138. Dividing by 8 would give 2.
    EXPECT_FLOAT_EQ(CGlobe::GetSTD({2, 4, 4, 4, 5, 5, 7, 9}), 2.13808994f);
    EXPECT_EQ(CGlobe::GetMean({}), 0.0f) << "no division by zero";
    // With one value n - 1 is 0, so this case needs its own answer.
    EXPECT_EQ(CGlobe::GetSTD({5}), 0.0f);

    EXPECT_EQ(CGlobe::CalAge(""), "");
    EXPECT_EQ(CGlobe::CalAge("2000-1"), "");
    // Expected ages are built from today's date, so they don't go stale as years pass.
    const platform::SystemTime now = platform::LocalNow();
    // Month and day are not padded, so CalAge is also given one-digit fields.
    auto date = [](int y, int m, int d) {
        return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
    };
    EXPECT_EQ(CGlobe::CalAge(date(now.year - 40, 12, 31)), "40") << "years, whatever the birthday";
    // In January this birth date falls in the current month, where the age is no longer counted in
    // months.
    if (now.month > 1) {
        // Only the month numbers are subtracted: on 1 March a birth date of 31 January gives 2.
        EXPECT_EQ(CGlobe::CalAge(date(now.year, 1, 31)), std::to_string(now.month - 1)) << "months";
    }
    if (now.day > 1) {
        EXPECT_EQ(CGlobe::CalAge(date(now.year, now.month, 1)), std::to_string(now.day - 1)) << "days";
    }
    EXPECT_EQ(CGlobe::CalAge(date(now.year, now.month, now.day)), "0");
    EXPECT_EQ(CGlobe::GetAge(static_cast<uint32_t>(now.year - 33) << 16 | 5u << 8 | 20u), 33);
    // A leap year minus 33 is never a leap year, so 29 February has no counterpart to expect.
    if (!(now.month == 2 && now.day == 29)) {
        EXPECT_EQ(CGlobe::GetBirthDay(33), static_cast<uint32_t>(now.year - 33) << 16 |
                                               static_cast<uint32_t>(now.month) << 8 | static_cast<uint32_t>(now.day));
    }
    uint64_t fileTime = 0;
    ASSERT_TRUE(CGlobe::CTimeToFileTime(0, fileTime));
    // File times count 100 ns steps from 1601, and the Unix epoch lies 11644473600 s after that.
    EXPECT_EQ(fileTime, 116444736000000000ULL);
}

TEST(Globe, SampleIndexAndClockTime) {
    const int64_t begin = CVelmoraDateTime::StringToTime("2020-07-04 10:00:00");
    const CVelmoraDateTime start(begin, 0);
    int64_t value;
    // Sample 375 at 250 samples per second lies 375 / 250 = 1.5 s after the start.
    CGlobe::Point2Time(value, start, 375, 250);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(begin, value), 1500);
    // Starting from -1 shows that the call really writes the index.
    int index = -1;
    CGlobe::Time2Point(index, value, start, 250);
    EXPECT_EQ(index, 375);

    std::string text;
    CGlobe::Point2Time(value, text, start, 250 * 3600, 250);
    EXPECT_EQ(text, "11:00:00");
    // Sample 1 at 3 per second is 333 ms after the start, which a format ending in seconds doesn't
    // show.
    CGlobe::Point2Time(text, start, 1, 3, "%H:%M:%S");
    EXPECT_EQ(text, "10:00:00");
    EXPECT_EQ(CGlobe::SampleOffsetMs(1, 3), 333);
    EXPECT_EQ(CGlobe::SampleOffsetMs(5, 0), 0) << "no division by zero";

    // A time of day 1 s before the begin, on the begin's date, is taken as the next day.
    CGlobe::Time2Point(index, CVelmoraDateTime::AddMilliSecond(begin, -1000), start, 250);
    // From 10:00:00 to 09:59:59 the next day is 86400 - 1 seconds, so the index stays positive.
    EXPECT_EQ(index, 86399 * 250);
    // Offsets beyond 24 h count whole days.
    CGlobe::Time2Point(index, CVelmoraDateTime::AddMilliSecond(begin, 30LL * 3600000), start, 128);
    // By time of day alone, 16:00 would be only 6 h after the start; the date adds the other 24.
    EXPECT_EQ(index, 30 * 3600 * 128);

    // Sample 250 * 3599 falls on 10:59:59 and sample 250 * 3600 on 11:00:00, the first one of the
    // next hour.
    EXPECT_TRUE(CGlobe::RPointInSameHour(start, 250, 0, 250 * 3599));
    EXPECT_FALSE(CGlobe::RPointInSameHour(start, 250, 0, 250 * 3600));
}

TEST(Globe, PathsAndFiles) {
    // The folder keeps its closing separator, of either kind. The extension follows the last dot,
    // and a name without a dot is returned whole as its own extension.
    struct { const char* path; const char* folder; const char* name; const char* ext; } paths[] = {
        {"C:\\data\\case.v2.ecg", "C:\\data\\", "case.v2.ecg", "ecg"},
        {"/home/u/rec.dat", "/home/u/", "rec.dat", "dat"},
        {"bare", "", "bare", "bare"},
    };
    for (const auto& c : paths) {
        EXPECT_EQ(CGlobe::GetFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(CGlobe::GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(CGlobe::GetFileExtName(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(CGlobe::GetCurPathName().back(), '/');
    EXPECT_EQ(CGlobe::GetCurPathName(), CGlobe::GetModuleFileNameEx() + "/");

    TestHome home;
    EXPECT_EQ(CGlobe::GetAppDataPath(), (home.Root() / "VelmoraEcgLab").string() + "/");
    const fs::path root = home.Root() / "tree";
    ASSERT_TRUE(CGlobe::CreateRelativeDirectorys((root / "a" / "b" / "file.txt").string()));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_FALSE(fs::exists(root / "a" / "b" / "file.txt")) << "the last part is a file name";
    EXPECT_FALSE(CGlobe::CreateRelativeDirectorys("//"));

    home.WriteFile(root / "a" / "one.txt", "1");
    home.WriteFile(root / "a" / "b" / "two.txt", "2");
    home.WriteFile(root / ".hidden" / "three.txt", "3");
    home.WriteFile(root / ".dotfile", "4");
    // The entry already in the list shows that EnumAllFiles appends.
    std::vector<std::string> files = {"held"};
    ASSERT_TRUE(CGlobe::EnumAllFiles(root.string(), files));
    // The order of listing is not relied on; sorting from the second entry keeps "held" in front.
    std::sort(files.begin() + 1, files.end());
    // A file whose name starts with a dot is listed, but nothing below a folder named that way.
    // Folders themselves don't appear.
    EXPECT_EQ(files, (std::vector<std::string>{"held", (root / ".dotfile").string(), (root / "a/b/two.txt").string(),
                                               (root / "a/one.txt").string()}));
    EXPECT_FALSE(CGlobe::EnumAllFiles((root / "missing").string(), files));

    EXPECT_TRUE(CGlobe::FileExist((root / "a").string()));
    EXPECT_FALSE(CGlobe::FileExist((root / "nope").string()));
    EXPECT_TRUE(CGlobe::SetFileLastWriteTime((root / "a" / "one.txt").string(), 1000000000));
    // The file clock may have another epoch than the system clock, so the expected time is
    // converted with from_sys first.
    EXPECT_EQ(fs::last_write_time(root / "a" / "one.txt").time_since_epoch(),
              (fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(1000000000))).time_since_epoch());
    EXPECT_FALSE(CGlobe::SetFileLastWriteTime((root / "nope").string(), 0));

    const std::regex guid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const std::string g1 = CGlobe::NewGuid(), g2 = CGlobe::NewGuid();
    EXPECT_TRUE(std::regex_match(g1, guid)) << g1;
    EXPECT_NE(g1, g2);
}

TEST(Globe, CodePageConversionsNeverThrow) {
    const std::string utf8 = "张三 Müller \xF0\x9F\x98\x80";
    EXPECT_EQ(CGlobe::mbcs_to_utf8(CGlobe::utf8_to_mbcs(utf8)), utf8) << "GB18030 holds every character";
    // The last character lies outside the 16-bit range, so this round trip also covers a surrogate
    // pair.
    EXPECT_EQ(CGlobe::UnicodeToUTF8(CGlobe::UTF8ToUnicode(utf8)), utf8);

    char16_t wide[4];
    // The size counts 16-bit units: three characters and the terminator fill all 4.
    CGlobe::Char2Tchar(wide, CGlobe::utf8_to_mbcs("张三李四").c_str(), 4);
    EXPECT_EQ(std::u16string(wide), u"张三李") << "cut to the buffer with its terminator";
    char narrow[5];
    // Here the size counts bytes: two characters of 2 bytes and the terminator take all 5.
    CGlobe::Tchar2Char(narrow, u"张三李", 5);
    EXPECT_EQ(CGlobe::mbcs_to_utf8(narrow), "张三") << "cut on a character boundary";

    char16_t* made = nullptr;
    // MChar2WChar allocates the buffer with new[], and the caller must release it with delete[].
    CGlobe::MChar2WChar(CGlobe::utf8_to_mbcs("心电").c_str(), &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::u16string(made), u"心电");
    delete[] made;
    char* untouched = nullptr;
    // A null source leaves the target pointer as it was, so callers should initialise it.
    CGlobe::WChar2MChar(nullptr, &untouched);
    EXPECT_EQ(untouched, nullptr);

    // A code page without the character: replaced, never thrown.
    ::setenv("QUENTA_CODEPAGE", "CP1252", 1);
    std::string mbcs;
    // The variable takes effect even after earlier conversions in this test, so the code page is
    // not fixed at first use.
    EXPECT_NO_THROW(mbcs = CGlobe::unicode_to_mbcs(u"A张B"));
    EXPECT_EQ(mbcs, "A?B");
    ::unsetenv("QUENTA_CODEPAGE");
}

TEST(AutoLock, TryOnlyDoesNotWaitForAnotherHolder) {
    CCriticalSection section;
    // The two flags fix the order: the attempt starts only once the other thread holds the
    // section, and that thread keeps it until the checks are done.
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        CAutoLock lock(section);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    {
        CAutoLock attempt(&section, true);
        EXPECT_EQ(attempt.IsLock(), 0);
        // The result is 1 even though nothing was held, so it doesn't tell whether a lock was
        // released.
        EXPECT_EQ(attempt.DoUnLock(), 1);  // releases nothing it does not hold
    }
    // This must come before join, or the holder would spin forever and join would never return.
    release = true;
    holder.join();

    CAutoLock owner(section);
    EXPECT_NE(owner.IsLock(), 0);
    {
        CAutoLock again(section, true);  // re-entrant for the holding thread
        EXPECT_NE(again.IsLock(), 0);
    }
    owner.DoUnLock();
    EXPECT_EQ(owner.IsLock(), 0);
    owner.DoLock();
    EXPECT_NE(owner.IsLock(), 0);

    CAutoLock none(nullptr);
    EXPECT_EQ(none.IsLock(), 0);
    // Without a section DoLock still returns 1; only IsLock tells that nothing is locked.
    EXPECT_EQ(none.DoLock(), 1);
    EXPECT_EQ(none.IsLock(), 0);
}
