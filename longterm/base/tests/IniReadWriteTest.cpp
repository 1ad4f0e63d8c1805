// Ini access by file kind: the missing-value rules, buffer limits and error codes on top of
// the platform's private-profile semantics.
#include <HolterBase/IniReadWrite.h>

#include "TestHome.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// One row of the text table: the call must return code and leave value in the variable, so a row
// with code 11003 also proves that the caller's "keep" was not overwritten.
struct StringCase {
    const char* note;
    const char* key;
    int code;
    const char* value;  // what the caller's variable holds afterwards (preloaded "keep")
};

// The same for numbers; 42 occurs nowhere in the test text, so finding it afterwards means that
// nothing was stored.
struct IntCase {
    const char* note;
    const char* key;
    int code;
    int value;  // preloaded 42
};

// The cases below lean on details of this text, such as the blanks around "Spaced" and before
// "12abc" and the repeated "Dup", so tidying it would change what they check.
const char* kLab =
    "[GlobeParam]\r\n"
    "Neg=-1\r\n"
    "Zero=0\r\n"
    "Lower=error\r\n"
    "Mixed=Error\r\n"
    "Upper=ERROR\r\n"
    "Errors=ERRORS\r\n"
    "Empty=\r\n"
    "Letters=abc\r\n"
    "Lead=  12abc\r\n"
    "Signed=-7\r\n"
    "Spaced =  padded value  \r\n"
    "Dup=first\r\n"
    "Dup=second\r\n";

// Reads one value with Python's configparser, an outside ini reader: "<missing>" when the
// key is absent, nullopt when python3 cannot run.
std::optional<std::string> OutsideRead(const fs::path& file, const std::string& section, const std::string& key) {
    // strict=False lets configparser accept repeated keys, interpolation=None keeps a "%" in a
    // value as it is, and end='' adds no newline to the result. The arguments stand in single
    // shell quotes, so none of them may contain a single quote.
    const std::string command =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(strict=False, interpolation=None); "
        "c.read(sys.argv[1], encoding='utf-8'); print(c.get(sys.argv[2], sys.argv[3], fallback='<missing>'), end='')\" '" +
        file.string() + "' '" + section + "' '" + key + "' 2>/dev/null";
    // The deleter closes the pipe if appending to the text throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 256> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
    // release() gives up ownership first, otherwise the deleter would close the same pipe a second
    // time. A shell that cannot find python3 exits with 127, which ends here as nullopt.
    if (::pclose(pipe.release()) != 0) return std::nullopt;
    return out;
}

}  // namespace

TEST(IniReadWrite, AnOutsideReaderSeesWhatWasWritten) {
    TestHome home;
    ASSERT_EQ(CIniReadWrite::SaveInt("AutoSaveConfig", "nSTDown", 5, INI_LAB), 0);
    ASSERT_EQ(CIniReadWrite::SaveString("AutoSaveConfig", "Name", "张三 (test)", INI_LAB), 0);
    ASSERT_EQ(CIniReadWrite::SaveInt("AutoSaveConfig", "Gone", 1, INI_LAB), 0);
    // The key is cleared under another case than it was saved with. configparser lower-cases key
    // names, so a line left over in either spelling would still be found below.
    ASSERT_EQ(CIniReadWrite::ClearItem("AutoSaveConfig", "gone", INI_LAB), 0);
    // This first read also tells whether python3 runs at all; the later reads rely on that and
    // would fail on nullopt instead of skipping.
    const auto value = OutsideRead(home.LabIni(), "AutoSaveConfig", "nSTDown");
    if (!value) GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(*value, "5");
    EXPECT_EQ(OutsideRead(home.LabIni(), "AutoSaveConfig", "Name"), "张三 (test)");
    EXPECT_EQ(OutsideRead(home.LabIni(), "AutoSaveConfig", "Gone"), "<missing>");
}

TEST(IniReadWrite, ReadsFollowTheMissingValueRules) {
    TestHome home;
    home.WriteFile(home.LabIni(), kLab);
    const StringCase strings[] = {
        {"stored -1 is text", "Neg", 0, "-1"},
        {"lower-case error is missing", "Lower", 11003, "keep"},
        {"mixed-case error is missing", "Mixed", 11003, "keep"},
        {"upper-case error is missing", "Upper", 11003, "keep"},
        {"only the whole text counts", "Errors", 0, "ERRORS"},
        {"empty value is a value", "Empty", 0, ""},
        {"names and values are trimmed", "spaced", 0, "padded value"},
        {"first duplicate wins", "DUP", 0, "first"},
        {"absent key", "Nothing", 11003, "keep"},
    };
    for (const auto& c : strings) {
        std::string value = "keep";
        // The section is spelled "globeparam" against "[GlobeParam]" in the file, so each row also
        // needs the section match to ignore case.
        EXPECT_EQ(CIniReadWrite::LoadStringW("globeparam", c.key, value, INI_LAB), c.code) << c.note;
        EXPECT_EQ(value, c.value) << c.note;
    }
    // Only -1 counts as missing, not negative numbers in general: "-7" is returned as -7. For "
    // 12abc" the blanks are skipped and reading stops at the "a", giving 12.
    const IntCase ints[] = {
        {"-1 is missing", "Neg", 11003, 42},
        {"0 is a value", "Zero", 0, 0},
        {"letters read as 0", "Letters", 0, 0},
        {"leading digits", "Lead", 0, 12},
        {"negative", "Signed", 0, -7},
        {"absent key", "Nothing", 11003, 42},
    };
    for (const auto& c : ints) {
        int value = 42;
        EXPECT_EQ(CIniReadWrite::LoadInt("GLOBEPARAM", c.key, value, INI_LAB), c.code) << c.note;
        EXPECT_EQ(value, c.value) << c.note;
    }
    // "Zero" exists in the lab file, so the first read can fail only by its section and the second
    // only by its file. One check of the variable at the end covers both.
    std::string value = "keep";
    EXPECT_EQ(CIniReadWrite::LoadStringW("NoSection", "Zero", value, INI_LAB), 11003);
    EXPECT_EQ(CIniReadWrite::LoadStringW("GlobeParam", "Zero", value, INI_REPORT), 11003) << "no report ini";
    EXPECT_EQ(value, "keep");
}

TEST(IniReadWrite, LongStringsAreCutToTheReadBuffer) {
    TestHome home;
    const std::string ascii(12000, 'x');
    // 10238 units and one character of two UTF-16 units: the pair must not be split.
    const std::string astral = std::string(10238, 'y') + "\xF0\x9F\x98\x80" + "z";
    ASSERT_EQ(CIniReadWrite::SaveString("S", "Ascii", ascii, INI_LAB), 0);
    ASSERT_EQ(CIniReadWrite::SaveString("S", "Astral", astral, INI_LAB), 0);
    std::string value;
    ASSERT_EQ(CIniReadWrite::LoadStringW("S", "Ascii", value, INI_LAB), 0);
    EXPECT_EQ(value, std::string(10239, 'x'));
    // A read returns at most 10239 units. The 10238 letters leave room for one more, but the next
    // character needs two, so the text ends before it and the "z" is lost too.
    ASSERT_EQ(CIniReadWrite::LoadStringW("S", "Astral", value, INI_LAB), 0);
    EXPECT_EQ(value, std::string(10238, 'y'));
}

TEST(IniReadWrite, WritesRoundTripAndMatchNamesWithoutCase) {
    TestHome home;
    ASSERT_EQ(CIniReadWrite::SaveInt("AutoSaveConfig", "nSTDown", 5, INI_LAB), 0);
    // The second save spells section and key differently and must replace the 5 in place, not add
    // another line.
    ASSERT_EQ(CIniReadWrite::SaveInt("autosaveconfig", "nSTdown", 6, INI_LAB), 0);
    int value = 0;
    ASSERT_EQ(CIniReadWrite::LoadInt("AUTOSAVECONFIG", "NSTDOWN", value, INI_LAB), 0);
    EXPECT_EQ(value, 6);
    std::string text = home.ReadFile(home.LabIni());
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // First and last position agree when the name occurs once, but also when it is absent; the
    // successful load above rules out the latter. Lower-casing makes both spellings count.
    EXPECT_EQ(lower.find("nstdown"), lower.rfind("nstdown")) << "one line for the key:\n" << text;

    // Multi-line texts are the caller's business (coded as "$&"); this layer stores text as is.
    ASSERT_EQ(CIniReadWrite::SaveString("Report", "Text", "line1$&line2", INI_REPORT), 0);
    std::string report;
    ASSERT_EQ(CIniReadWrite::LoadStringW("Report", "Text", report, INI_REPORT), 0);
    EXPECT_EQ(report, "line1$&line2");

    ASSERT_EQ(CIniReadWrite::ClearItem("AutoSaveConfig", "NSTDOWN", INI_LAB), 0);
    // The variable still holds 6 from the earlier load, so it is preloaded again to show that the
    // failed read leaves it alone.
    value = 42;
    EXPECT_EQ(CIniReadWrite::LoadInt("AutoSaveConfig", "nSTDown", value, INI_LAB), 11003);
    EXPECT_EQ(value, 42);
}

TEST(IniReadWrite, FileKindsAndTheirErrors) {
    TestHome home;
    std::string path = "stale";
    EXPECT_EQ(CIniReadWrite::GetIniFile(path, INI_LAB), 0);
    EXPECT_EQ(path, (home.IniFolder() / "VelmoraEcgLab.ini").string());
    EXPECT_EQ(CIniReadWrite::GetIniFile(path, INI_REPORT), 0);
    EXPECT_EQ(path, (home.IniFolder() / "VelmoraReport.ini").string());
    EXPECT_EQ(CIniReadWrite::GetIniFile(path, INI_SYSTEM), 0);
    EXPECT_EQ(path, (home.IniFolder() / "SystemSet.ini").string());

    // A value outside the kinds used here; each entry point must refuse it with 11001 before it
    // reaches a file.
    const auto bad = static_cast<EIniType>(4);
    EXPECT_EQ(CIniReadWrite::GetIniFile(path, bad), 11001);
    // Unlike the load calls, a failed GetIniFile does not keep the old text but empties it.
    EXPECT_EQ(path, "");
    std::string s = "keep";
    int i = 42;
    std::vector<std::string> names;
    EXPECT_EQ(CIniReadWrite::LoadStringW("S", "K", s, bad), 11001);
    EXPECT_EQ(CIniReadWrite::LoadInt("S", "K", i, bad), 11001);
    EXPECT_EQ(CIniReadWrite::SaveString("S", "K", "v", bad), 11001);
    EXPECT_EQ(CIniReadWrite::SaveInt("S", "K", 1, bad), 11001);
    EXPECT_EQ(CIniReadWrite::ClearItem("S", "K", bad), 11001);
    EXPECT_EQ(CIniReadWrite::GetSection(names, "S", 100, bad), 11001);
    EXPECT_TRUE(fs::is_empty(home.IniFolder())) << "no file touched";

    // Custom kind: the full path given last.
    const fs::path custom = home.Root() / "ConfigInfo.ini";
    // The path must be set before INI_CUSTOM is used, since the calls themselves carry only the
    // kind.
    CIniReadWrite::SetPath(custom.string());
    EXPECT_EQ(CIniReadWrite::SaveString("RecordInfo", "PatientNum", "123", INI_CUSTOM), 0);
    EXPECT_EQ(CIniReadWrite::LoadStringW("RecordInfo", "patientnum", s, INI_CUSTOM), 0);
    EXPECT_EQ(s, "123");
    EXPECT_TRUE(fs::exists(custom));
    // The path is held by the class and not by this test, so it would otherwise stay set for later
    // tests in the same process.
    CIniReadWrite::SetPath("");
}

TEST(IniReadWrite, AMissingFolderIsNeverCreated) {
    // The temporary root exists but the ini folder in it does not. Reads then report 11003, the
    // same code as for an absent key, while writes and clearing report 11004.
    TestHome home(false);
    std::string s = "keep";
    int i = 42;
    EXPECT_EQ(CIniReadWrite::LoadStringW("S", "K", s, INI_LAB), 11003);
    EXPECT_EQ(CIniReadWrite::LoadInt("S", "K", i, INI_SYSTEM), 11003);
    EXPECT_EQ(CIniReadWrite::SaveString("S", "K", "v", INI_LAB), 11004);
    EXPECT_EQ(CIniReadWrite::SaveInt("S", "K", 1, INI_REPORT), 11004);
    EXPECT_EQ(CIniReadWrite::ClearItem("S", "K", INI_LAB), 11004);
    EXPECT_FALSE(fs::exists(home.IniFolder()));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(i, 42);
}

TEST(IniReadWrite, IdOverloadsNeedATextForTheId) {
    TestHome home;
    std::string s = "keep";
    int i = 42;
    // Ids that have a text in no language file (another test of the process may have chosen one).
    EXPECT_EQ(CIniReadWrite::LoadStringW("S", 12345u, s, INI_LAB), 11002);
    // The unsigned arguments select the overloads that take section and key by id; a missing text
    // gives 11002, distinct from a missing value.
    EXPECT_EQ(CIniReadWrite::LoadInt(12345u, 12346u, i, INI_LAB), 11002);
    EXPECT_EQ(CIniReadWrite::SaveString("S", 12345u, "v", INI_LAB), 11002);
    EXPECT_EQ(CIniReadWrite::SaveInt(12345u, 12346u, 5, INI_LAB), 11002);
    EXPECT_TRUE(fs::is_empty(home.IniFolder()));
}

TEST(IniReadWrite, SectionListingGivesKeyNamesWithinTheBuffer) {
    TestHome home;
    home.WriteFile(home.LabIni(),
                   "[CustomTemplate]\r\na=1\r\nb\r\nc=3\r\n"
                   "[One]\r\nk=v\r\n"
                   "[Empty]\r\n"
                   "[Long]\r\n" + std::string(300, 'n') + "=1\r\n" + std::string(250, 'm') + "=0123456789\r\n");
    // The listing appends to the vector, so "held" must survive in front of the names found.
    std::vector<std::string> names = {"held"};
    ASSERT_EQ(CIniReadWrite::GetSection(names, "customtemplate", 32767, INI_LAB), 0);
    // A line without "=" is no key for the platform engine and is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"held", "a", "c"}));

    // "k=v" plus its zero is 4 units; the listing needs 5 with the final zero. A buffer of
    // 6 reports 4 = 6 - 2 characters read, which is indistinguishable from an overflow.
    struct { long size; int code; } fits[] = {{4, 11004}, {5, 0}, {6, 11004}, {7, 0}};
    for (const auto& f : fits) {
        std::vector<std::string> list = {"held"};
        EXPECT_EQ(CIniReadWrite::GetSection(list, "One", f.size, INI_LAB), f.code) << f.size;
        // Success adds "k" to "held", making two entries; failure must leave "held" alone.
        EXPECT_EQ(list.size(), f.code == 0 ? 2u : 1u) << "untouched on failure";
    }

    // An empty section and an absent one both succeed with a single empty name, so a caller cannot
    // tell them apart and must expect that entry.
    for (const char* section : {"Empty", "Missing"}) {
        std::vector<std::string> list;
        ASSERT_EQ(CIniReadWrite::GetSection(list, section, 32767, INI_LAB), 0);
        EXPECT_EQ(list, std::vector<std::string>{""}) << section;
    }

    // Lines are cut to 255 units: a key whose "=" falls beyond gives an empty name.
    std::vector<std::string> list;
    // The first line is cut inside its 300 letters and loses its "=". The second has 250 letters,
    // "=" and ten digits, 261 units; the cut at 255 falls in the digits, so its name stays whole.
    ASSERT_EQ(CIniReadWrite::GetSection(list, "Long", 32767, INI_LAB), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"", std::string(250, 'm')}));
}
