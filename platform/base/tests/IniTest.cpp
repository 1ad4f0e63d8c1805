/*
 * Checks ini reading and writing, both through the Ini functions that take a path and through
 * IniDocument, which holds a parsed file in memory. Many tests write exact bytes, read them by one
 * or both routes and then compare the whole file again, because line ends, byte-order marks,
 * comments and spelling are part of what is promised. Later tests cover refused files, writers in
 * several threads and processes, letter case outside ASCII and random input. The IniFile fixture
 * gives each test a scratch folder and a path in it where no file exists yet.
 */
#include "TestSupport.h"

#include <platform/Ini.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

namespace platform {
namespace {

using test::ReadBytes;
using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteBytes;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One file with most of what real ini files contain, in three line-end styles.
const char* const kSample =
    "; settings of the workstation\n"
    "garbage line without equals\n"
    "orphan=before any section\n"
    "[System]\n"
    "  Language = 2  \n"
    "HospitalName=\"  City Hospital  \"\n"
    "Single='x'\n"
    "Mismatched=\"abc'\n"
    "OneQuote=\"\n"
    "Empty=\n"
    "language=3\n"
    "Path=C:\\data\\ecg = 1\n"
    "=no key\n"
    "  ; indented comment\n"
    "[ Login ]\n"
    "User=张三\n"
    "[system]\n"
    "Late=ignored\n"
    "[Broken\n"
    "[a]b]\n"
    "k=v\n"
    "[]\n"
    "emptyname=1\n";

// The sample is written with "\n" only; replacing each one lets the same text be tested in all
// three styles.
std::string WithLineEnds(std::string text, const std::string& end)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// Members are built in the order they are declared, so folder must stay above file, whose path is
// made from it.
class IniFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::filesystem::path file = folder / "Settings.ini";
};

TEST_F(IniFile, ReadsTheWindowsWayWhateverTheLineEnds)
{
    // nullopt means the key was not found, while "" means it is there with no value; the two must
    // not be mixed up. A name is found in any letter case, and one pair of matching quotes is
    // dropped from a value, so "Mismatched" and "OneQuote" keep theirs.
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"System", "Language", "2"},                 // trimmed; first duplicate wins
        {"SYSTEM", "LANGUAGE", "2"},                 // any letter case
        {" system ", " language ", "2"},             // names trimmed
        {"System", "HospitalName", "  City Hospital  "},  // quotes stripped, inside kept
        {"System", "Single", "x"},
        {"System", "Mismatched", "\"abc'"},
        {"System", "OneQuote", "\""},
        {"System", "Empty", ""},
        {"System", "Path", "C:\\data\\ecg = 1"},     // split at the first '='
        {"System", "Late", std::nullopt},            // only the first section of a name is read
        {"System", "orphan", std::nullopt},
        {"System", "garbage line without equals", std::nullopt},
        {"Login", "User", "张三"},
        {"Login", "Missing", std::nullopt},
        {"Nowhere", "User", std::nullopt},
        {"a]b", "k", "v"},                           // the last ']' closes the name
        {"", "emptyname", "1"},
        {"Login", "[Broken", std::nullopt},
    };
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        WriteBytes(file, WithLineEnds(kSample, end));
        IniDocument document;
        ASSERT_TRUE(document.Load(file));
        for (const auto& c : cases) {
            // The line end is shown by its length: 2 stands for "\r\n", 1 for either single
            // character.
            SCOPED_TRACE(std::string(c.section) + "/" + c.key + " with line end " + std::to_string(end.size()));
            EXPECT_EQ(IniGet(file, c.section, c.key), c.expected);
            EXPECT_EQ(document.Get(c.section, c.key), c.expected);
            // The default replaces only a missing key: "Empty=" still reads as "", not as "ERROR".
            EXPECT_EQ(IniGetString(file, c.section, c.key, "ERROR"), c.expected.value_or("ERROR"));
        }
        // The later [system] merges into the first name, "[Broken" has no closing bracket and so
        // is no section, and "[]" counts as a section with an empty name.
        EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"System", "Login", "a]b", ""}));
        EXPECT_EQ(document.SectionNames(), IniSectionNames(file));
    }
}

TEST_F(IniFile, SectionsListTheirEntriesInFileOrder)
{
    WriteBytes(file, kSample);
    // Section listings keep the quotes that Get strips. The second "language" and the line without
    // a key are left out, and the later [system] adds nothing.
    const Pairs system{{"Language", "2"},   {"HospitalName", "\"  City Hospital  \""},
                       {"Single", "'x'"},   {"Mismatched", "\"abc'"},
                       {"OneQuote", "\""},  {"Empty", ""},
                       {"Path", "C:\\data\\ecg = 1"}};
    EXPECT_EQ(IniGetSection(file, "system"), system);
    IniDocument document;
    document.Load(file);
    EXPECT_EQ(document.Section("SYSTEM"), system);
    EXPECT_EQ(document.KeyNames("System"),
              (std::vector<std::string>{"Language", "HospitalName", "Single", "Mismatched", "OneQuote", "Empty", "Path"}));
    EXPECT_EQ(IniGetSection(file, "Login"), (Pairs{{"User", "张三"}}));
    // A missing section is nullopt here but an empty list from KeyNames, which therefore cannot
    // tell it from a section without keys.
    EXPECT_EQ(IniGetSection(file, "Nowhere"), std::nullopt);
    EXPECT_TRUE(document.HasSection("login"));
    EXPECT_FALSE(document.HasSection("Broken"));
    EXPECT_TRUE(document.KeyNames("Nowhere").empty());
}

TEST_F(IniFile, IntegersReadLikeGetPrivateProfileInt)
{
    // Digits are read up to the first other character, so "0x10" gives 0 and "3.9" gives 3. Text
    // without a leading number gives 0, not the default; that is kept for missing or empty values.
    // Large numbers wrap to 32 bits: 4294967295 becomes -1. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"12", 12},   {"  -7", -7},       {"+3", 3},         {"12abc", 12},        {"abc", 0},
        {"-", 0},     {"\"42\"", 42},     {"0x10", 0},       {"007", 7},           {"4294967295", -1},
        {"2147483648", -2147483647 - 1},  {"3.9", 3},        {"- 5", 0},           {"", 99},  // empty = default
    };
    std::string text = "[N]\n";
    // Each case gets its own key, k0, k1 and so on, so one file holds them all.
    for (std::size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    WriteBytes(file, text);
    IniDocument document;
    document.Load(file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(IniGetInt(file, "N", "k" + std::to_string(i), 99), cases[i].expected);
        // Section and key are asked for in the other letter case than the file has, which tests
        // the name matching as well.
        EXPECT_EQ(document.GetInt("n", "K" + std::to_string(i), 99), cases[i].expected);
    }
    EXPECT_EQ(IniGetInt(file, "N", "missing", -1), -1);
    EXPECT_EQ(IniGetInt(folder / "none.ini", "N", "k0", 5), 5);
}

TEST_F(IniFile, MissingFileGivesDefaultsAndIsNotCreatedByReads)
{
    const auto missing = folder / "missing.ini";
    EXPECT_EQ(IniGetString(missing, "S", "k", "ERROR"), "ERROR");
    EXPECT_EQ(IniGet(missing, "S", "k"), std::nullopt);
    EXPECT_EQ(IniGetSection(missing, "S"), std::nullopt);
    EXPECT_TRUE(IniSectionNames(missing).empty());
    IniDocument document;
    EXPECT_FALSE(document.Load(missing));
    EXPECT_TRUE(document.SectionNames().empty());
    // Deleting from a missing file succeeds and leaves no file behind.
    EXPECT_TRUE(IniWriteString(missing, "S", "k", std::nullopt));
    // A null key asks for the whole section to be deleted, which also counts as done when there is
    // no file.
    EXPECT_TRUE(IniWriteString(missing, "S", std::nullopt, std::nullopt));
    // Checked after all the reads and both deletes, so a file created by one of them would show.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A folder in place of the file is also just "missing" for reads.
    EXPECT_EQ(IniGetString(folder.path(), "S", "k", "d"), "d");
}

TEST_F(IniFile, WritingCreatesFileAndSectionAsUtf8)
{
    ASSERT_TRUE(IniWriteString(file, "ReportSetting", "Setting", "1101"));
    ASSERT_TRUE(IniWriteString(file, "ReportSetting", "Name", "报告"));
    ASSERT_TRUE(IniWriteString(file, "Other", "Key", " padded "));
    // New files get no byte-order mark and "\r\n" line ends. The spaces round "padded" are stored
    // as given and trimmed only on reading, as the last check shows.
    EXPECT_EQ(ReadBytes(file), "[ReportSetting]\r\nSetting=1101\r\nName=报告\r\n[Other]\r\nKey= padded \r\n");
    // Written "Setting", read "setting"; the stored name keeps its case when the value changes.
    EXPECT_EQ(IniGetString(file, "reportsetting", "setting", ""), "1101");
    // Finds the existing entry in spite of the capitals and changes its value alone; a second
    // section or key must not appear.
    ASSERT_TRUE(IniWriteString(file, "REPORTSETTING", "SETTING", "0"));
    EXPECT_EQ(IniGetString(file, "ReportSetting", "Setting", ""), "0");
    EXPECT_EQ(ReadBytes(file), "[ReportSetting]\r\nSetting=0\r\nName=报告\r\n[Other]\r\nKey= padded \r\n");
    EXPECT_EQ(IniGetString(file, "Other", "Key", ""), "padded");
}

TEST_F(IniFile, DeletingKeysAndSections)
{
    WriteBytes(file,
               "[Term]\r\nterm[0]=a\r\nterm[1]=b\r\nTERM[0]=dup\r\n\r\n"
               "[Keep]\r\nx=1\r\n"
               "[term]\r\nterm[9]=late copy\r\n");
    // A null value deletes the key; a duplicate left behind must not surface.
    ASSERT_TRUE(IniWriteString(file, "Term", "Term[0]", std::nullopt));
    // TERM[0]=dup is the same key in another letter case; deleting just the first match would make
    // "dup" the value now.
    EXPECT_EQ(IniGet(file, "Term", "term[0]"), std::nullopt);
    EXPECT_EQ(IniGetString(file, "Term", "term[1]", ""), "b");
    // A null key deletes the section, every copy of it, comments and all.
    ASSERT_TRUE(IniWriteString(file, "TERM", std::nullopt, std::nullopt));
    // The blank line that ended the first [Term] goes with it, and so does the later [term] copy
    // after [Keep].
    EXPECT_EQ(ReadBytes(file), "[Keep]\r\nx=1\r\n");
    EXPECT_FALSE(IniGetSection(file, "Term").has_value());
    // Rewriting the section after deleting it.
    ASSERT_TRUE(IniWriteString(file, "Term", "term[0]", "new"));
    // Exactly one entry: neither term[1] nor the late copy's term[9] may come back with the new
    // section.
    EXPECT_EQ(IniGetSection(file, "Term"), (Pairs{{"term[0]", "new"}}));
}

TEST_F(IniFile, GarbageAndCommentsSurviveWrites)
{
    WriteBytes(file, "; head comment\n[A]\nnot a pair\nx=1\n\n[B]\n; about y\ny=2\n");
    ASSERT_TRUE(IniWriteString(file, "A", "z", "3"));  // goes after x, before the blank line
    ASSERT_TRUE(IniWriteString(file, "B", "y", "20"));
    // A write puts "\r\n" on every line, also on those it did not change, but keeps the comments,
    // the line without "=" and the blank line in their places.
    EXPECT_EQ(ReadBytes(file), "; head comment\r\n[A]\r\nnot a pair\r\nx=1\r\nz=3\r\n\r\n[B]\r\n; about y\r\ny=20\r\n");
}

TEST_F(IniFile, UnchangedWriteLeavesTheFileAlone)
{
    WriteBytes(file, "[A]\nx = 1\n");
    ASSERT_TRUE(IniWriteString(file, "a", "X", "1"));
    // The "\n" ends are the evidence: a rewrite would have turned them into "\r\n".
    EXPECT_EQ(ReadBytes(file), "[A]\nx = 1\n");
}

TEST_F(IniFile, LineBreaksInWrittenTextCannotAddLines)
{
    ASSERT_TRUE(IniWriteString(file, "User", "Name", "evil\r\n[System]\nPassword=1"));
    EXPECT_EQ(IniSectionNames(file), std::vector<std::string>{"User"});
    // Each break character becomes one space, so "\r\n" after "evil" leaves two and the single
    // "\n" leaves one. Written raw, the text would have started a [System] section.
    EXPECT_EQ(IniGetString(file, "User", "Name", ""), "evil  [System] Password=1");
}

TEST_F(IniFile, Utf16FileIsWrittenBackAsUtf16)
{
    const std::u16string text = u"[Setting]\r\nLanguage=tur\r\nName=Varsayılan\r\n";
    // The two bytes FF FE announce UTF-16 in little-endian order.
    std::string bytes("\xFF\xFE", 2);
    // Copies the units as they lie in memory, which agrees with the mark only on a little-endian
    // machine.
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    WriteBytes(file, bytes);

    EXPECT_EQ(IniGetString(file, "setting", "name", ""), "Varsayılan");
    IniDocument document;
    document.Load(file);
    EXPECT_EQ(document.Encoding(), IniEncoding::Utf16LE);

    ASSERT_TRUE(IniWriteString(file, "Setting", "Added", "心电"));
    const std::u16string expected = u"[Setting]\r\nLanguage=tur\r\nName=Varsayılan\r\nAdded=心电\r\n";
    std::string expectedBytes("\xFF\xFE", 2);
    expectedBytes.append(reinterpret_cast<const char*>(expected.data()), expected.size() * 2);
    // The mark, the encoding and the old lines must come back byte for byte, with the new key
    // added at the end of its section.
    EXPECT_EQ(ReadBytes(file), expectedBytes);
}

TEST_F(IniFile, TruncatedUtf16FileStillReads)
{
    const std::u16string text = u"[S]\r\nk=v\r\n";
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // Makes the byte count odd; the stray byte must neither fail the read nor damage the value
    // before it.
    bytes += '\x41';  // half a unit
    WriteBytes(file, bytes);
    EXPECT_EQ(IniGetString(file, "S", "k", ""), "v");
}

TEST_F(IniFile, Utf8BomIsKept)
{
    WriteBytes(file, "\xEF\xBB\xBF[S]\nk=v\n");
    // The mark must not become part of the first line, or "[S]" would no longer start with a
    // bracket and the section would be lost.
    EXPECT_EQ(IniGetString(file, "S", "k", ""), "v");
    ASSERT_TRUE(IniWriteString(file, "S", "k", "w"));
    // The mark is written back in front although the line ends change.
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[S]\r\nk=w\r\n");
}

TEST_F(IniFile, LegacyCodePageFileIsWrittenBackInIt)
{
    // The expected bytes depend on the default code page, so a setting from the environment must
    // not interfere.
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    // GB18030 "[PatientInfo]\nPatientName=张三\n": not valid UTF-8.
    WriteBytes(file, "[PatientInfo]\r\nPatientName=\xD5\xC5\xC8\xFD\r\n");
    EXPECT_EQ(IniGetString(file, "PatientInfo", "PatientName", ""), "张三");
    ASSERT_TRUE(IniWriteString(file, "PatientInfo", "Sex", "男"));
    // The old name keeps its four bytes and the new value is stored in the same code page, as C4
    // D0. Writing it as UTF-8 would mix two encodings in one file.
    EXPECT_EQ(ReadBytes(file), "[PatientInfo]\r\nPatientName=\xD5\xC5\xC8\xFD\r\nSex=\xC4\xD0\r\n");
}

TEST_F(IniFile, DocumentKeepsAnEncodingTheCallerChooses)
{
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    IniDocument document;
    // No file was loaded that could decide the encoding, so the one set here must last until Save.
    document.SetEncoding(IniEncoding::Legacy);
    document.Set("PatientInfo", "PatientName", "张三");
    ASSERT_TRUE(document.Save(file));
    EXPECT_EQ(ReadBytes(file), "[PatientInfo]\r\nPatientName=\xD5\xC5\xC8\xFD\r\n");
}

TEST_F(IniFile, DocumentEditsCopiesAndMoves)
{
    IniDocument document;
    // Lone "\r" line ends, and a last line without one, must both parse.
    document.Parse("[A]\rx=1\r[B]\ry=2");
    document.Set("b", "z", "3");
    // Removing the only key leaves the empty section, so "[A]" still appears in both texts below.
    document.Set("A", "x", std::nullopt);
    document.Set("C", "w", "4");
    // Taken before B is removed; the copy must keep its own B, which shows that the two share no
    // data.
    IniDocument copy = document;
    document.RemoveSection("B");
    EXPECT_EQ(document.ToText(), "[A]\r\n[C]\r\nw=4\r\n");
    EXPECT_EQ(copy.ToText(), "[A]\r\n[B]\r\ny=2\r\nz=3\r\n[C]\r\nw=4\r\n");
    IniDocument moved = std::move(copy);
    EXPECT_EQ(moved.GetString("B", "Z", ""), "3");
    IniDocument fromMovedOut = copy;  // `copy` was moved from: it copies as empty
    EXPECT_TRUE(fromMovedOut.SectionNames().empty());
    EXPECT_EQ(copy.ToText(), "");
    // A document that was moved from can be assigned to and used again.
    copy = moved;
    EXPECT_EQ(copy.GetInt("C", "w", 0), 4);
    EXPECT_EQ(copy.GetString("C", "missing", "dflt"), "dflt");
}

TEST_F(IniFile, UnreadableFileIsNeverReplaced)
{
    // A folder where the file should be cannot be read, so it must not be written either.
    const auto dir = folder / "dir.ini";
    std::filesystem::create_directory(dir);
    // A write has to read the old content first; if that fails for a path that exists, going on
    // would lose what is there.
    EXPECT_FALSE(IniWriteString(dir, "S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A pipe where the file should be neither blocks nor gets replaced.
    const auto pipe = folder / "pipe.ini";
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(IniGetString(pipe, "S", "k", "d"), "d");
    EXPECT_FALSE(IniWriteString(pipe, "S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    // A write into a folder that does not exist fails and reports it.
    EXPECT_FALSE(IniWriteString(folder / "no" / "such.ini", "S", "k", "v"));
}

TEST_F(IniFile, FileBeyondTheSizeLimitIsRefusedUnread)
{
    // A real ini file followed by (sparse) zero bytes: up to the limit it reads as usual, one byte
    // more and every read gives its default, a document does not load and a write leaves the
    // file alone.
    const std::string text = "[S]\r\nk=v\r\n";
    struct Case {
        uint64_t size;
        bool read;
    };
    // The limit itself, one byte past it, and 4 GiB, which is 2 to the power 32 and would look
    // like 0 if the size were cut to 32 bits.
    for (const Case c : {Case{kIniMaxFileBytes, true}, Case{kIniMaxFileBytes + 1, false},
                         Case{4ull * 1024 * 1024 * 1024, false}}) {
        SCOPED_TRACE(c.size);
        WriteBytes(file, text);
        // Extends the file with zero bytes, which on file systems with sparse files takes hardly
        // any disk space.
        std::filesystem::resize_file(file, c.size);
        EXPECT_EQ(IniGetString(file, "S", "k", "default"), c.read ? "v" : "default");
        EXPECT_EQ(IniGetSection(file, "S").has_value(), c.read);
        // The zero bytes behind the text must not show up as another section.
        EXPECT_EQ(IniSectionNames(file).size(), c.read ? 1u : 0u);
        IniDocument document;
        EXPECT_EQ(document.Load(file), c.read);
        EXPECT_EQ(document.GetString("S", "k", "default"), c.read ? "v" : "default");
        EXPECT_EQ(IniWriteString(file, "S", "added", "1"), c.read);
        // The refused write must leave the length unchanged; cutting the file down to its readable
        // part would show here.
        if (!c.read) EXPECT_EQ(std::filesystem::file_size(file), c.size);
    }
}

TEST_F(IniFile, WritesKeepTheFileMode)
{
    WriteBytes(file, "[S]\nk=1\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(IniWriteString(file, "S", "k", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Under the common umask 022 a new file gets 0644, so 0640 shows that the mode was carried
    // over to the written file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFile, ConcurrentWritersLoseNothing)
{
    // Each write reads the file, changes one key and stores the whole text again. Without a lock
    // round all of that, two writers could start from the same text and the later one would drop
    // the other's key. Distinct keys make a loss visible: 4 * 25 = 100 must remain.
    constexpr int kThreads = 4, kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, as the loop changes t while the threads run.
        threads.emplace_back([this, t] {
            for (int k = 0; k < kKeys; ++k)
                IniWriteString(file, "S", "t" + std::to_string(t) + "k" + std::to_string(k), std::to_string(k));
        });
    }
    for (auto& th : threads) th.join();
    IniDocument document;
    ASSERT_TRUE(document.Load(file));
    EXPECT_EQ(document.KeyNames("S").size(), static_cast<std::size_t>(kThreads * kKeys));
}

TEST_F(IniFile, NonAsciiLettersMatchWhateverTheirCase)
{
    // Cyrillic, accented Latin, Greek and Chinese names; Chinese has no letter case and must match
    // exactly.
    WriteBytes(file, "[Настройки]\nЯзык=ru\n[ÉCRAN]\nCouleurÀ=1\n[Ελληνικά]\nΣΊΣ=g\n[中文]\n名字=x\n");
    EXPECT_EQ(IniGet(file, "настройки", "ЯЗЫК"), "ru");
    EXPECT_EQ(IniGet(file, "écran", "couleurà"), "1");
    // The small sigma at the end of a word has its own form, yet it must match the same capital as
    // the ordinary one.
    EXPECT_EQ(IniGet(file, "ΕΛΛΗΝΙΚΆ", "σίς"), "g");
    EXPECT_EQ(IniGet(file, "中文", "名字"), "x");
    // A name must match in full: this key and the section in the next check are mere beginnings of
    // stored names, and the third miss differs only in its last letter.
    EXPECT_EQ(IniGet(file, "Écran", "Couleur"), std::nullopt);
    EXPECT_EQ(IniGet(file, "中", "名字"), std::nullopt);
    EXPECT_EQ(IniGet(file, "écrax", "couleurà"), std::nullopt);
    ASSERT_TRUE(IniWriteString(file, "НАСТРОЙКИ", "язык", "tr"));
    // One entry under its old spelling shows that the write found the key by case-insensitive
    // match and did not add another.
    EXPECT_EQ(IniGetSection(file, "Настройки"), (Pairs{{"Язык", "tr"}}));
    IniDocument document;
    document.Parse("[Straße]\nk=1\n[STRASSE]\nk=2\n[straße]\nk=3\n");
    // Case matching goes letter by letter, so "ß" does not equal "SS" and STRASSE is a section of
    // its own, while "straße" joins the first.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"Straße", "STRASSE"}));
}

TEST_F(IniFile, WritersInOtherProcessesLoseNothing)
{
    // The same lost-update check between processes, where a mutex in memory would not help: the
    // writers share nothing but the file system.
    constexpr int kProcesses = 3, kKeys = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // In the loop the write stands before "&& ok", so the remaining keys are still written
            // after a failure. The child leaves by _exit, which skips destructors and exit
            // handlers, so it does not clean up the fixture the parent still uses.
            bool ok = true;
            for (int k = 0; k < kKeys; ++k)
                ok = IniWriteString(file, "S", "p" + std::to_string(p) + "k" + std::to_string(k), "v") && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Every child must have ended before the keys are counted, and a failed write reaches the
    // parent as exit status 1.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(IniGetSection(file, "S")->size(), static_cast<std::size_t>(kProcesses * kKeys));
}

TEST_F(IniFile, RandomBytesNeverBreakTheParser)
{
    // Random files made of the characters that matter to the parser, with and without the
    // byte-order marks, read through every path; what a document writes reads back the same.
    std::mt19937 random(12345);
    // The length is given because the alphabet includes NUL, where a string made from a plain
    // literal would stop.
    const std::string alphabet = std::string("[]=;'\" \t\r\nabcAB\xC3\xA9\xD6\xD0\xFF\xFE\xEF\xBB\xBF\x00", 26);
    const std::string prefixes[] = {"", "\xFF\xFE", "\xEF\xBB\xBF"};
    for (int round = 0; round < 300; ++round) {
        // Taking turns, the three prefixes get 100 rounds each: no mark, UTF-16 and UTF-8.
        std::string bytes = prefixes[round % 3];
        // 0 to 199 characters, so empty files and UTF-16 files of odd length can come up too.
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        WriteBytes(file, bytes);

        IniDocument document;
        ASSERT_TRUE(document.Load(file));
        const auto sections = document.SectionNames();
        // The path functions and the document must agree on whatever the bytes happen to mean; the
        // test needs no expected values of its own.
        EXPECT_EQ(IniSectionNames(file), sections);
        for (const auto& section : sections) {
            EXPECT_EQ(IniGetSection(file, section), document.Section(section));
            for (const auto& key : document.KeyNames(section))
                EXPECT_EQ(IniGet(file, section, key), document.Get(section, key));
        }
        IniDocument again;
        again.Parse(document.ToText());
        // Compared with the document's own text, not with the input bytes, since writing may
        // normalise line ends. Once written, the text must not change when it is parsed and
        // written again.
        EXPECT_EQ(again.ToText(), document.ToText());
        EXPECT_EQ(again.SectionNames(), sections);
        // The alphabet has no "N", so this section is new, and even a garbage file must accept it
        // and give the value back.
        ASSERT_TRUE(IniWriteString(file, "New", "k", "v"));
        EXPECT_EQ(IniGetString(file, "new", "K", ""), "v");
    }
}

TEST_F(IniFile, ManyKeysReadBack)
{
    IniDocument document;
    // The keys go round seven sections, so neighbours in number land in different ones: Key37 is
    // in Group2 with the value 111.
    for (int i = 0; i < 300; ++i) document.Set("Group" + std::to_string(i % 7), "Key" + std::to_string(i), std::to_string(i * 3));
    ASSERT_TRUE(document.Save(file));
    // The step of 37 samples nine keys, 0 to 296, through the path functions; the loop below
    // checks all 300 in the loaded document.
    for (int i = 0; i < 300; i += 37)
        EXPECT_EQ(IniGetInt(file, "group" + std::to_string(i % 7), "key" + std::to_string(i), -1), i * 3);
    IniDocument loaded;
    loaded.Load(file);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(loaded.GetInt("Group" + std::to_string(i % 7), "KEY" + std::to_string(i), -1), i * 3);
}

}  // namespace
}  // namespace platform
