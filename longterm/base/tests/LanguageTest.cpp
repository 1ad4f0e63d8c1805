// Language texts by id from the language files of a catalogue folder.
#include <HolterBase/LanguageLocale.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>

#include "TestHome.h"

#include <gtest/gtest.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/TextLookups.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FakeDialog : public CDialogTextTarget {
public:
    void SetCaption(const std::string& text) override {
        caption = text;
        captionSet = true;
    }
    std::vector<unsigned> ChildIds() const override { return {1001, 1002}; }
    void SetChildText(unsigned id, const std::string& text) override { texts[id] = text; }

    std::string caption = "old caption";
    bool captionSet = false;
    std::map<unsigned, std::string> texts = {{1001, "old 1001"}, {1002, "old 1002"}};
};

}  // namespace

TEST(LanguageLocale, WithoutAFolderTheThreadLocaleIsSet) {
    // Under ctest every test runs in its own process, where no folder has been set yet.
    if (!CLanguageLocale::FileName().empty()) GTEST_SKIP() << "a catalogue folder is already set in this process";
    auto* locale = CLanguageLocale::GetInstance();
    EXPECT_TRUE(locale->SetLanguage(6));
    EXPECT_EQ(CLanguageLocale::ThreadLocaleId(), 1031);
    EXPECT_FALSE(locale->SetLanguage(3)) << "no locale for code 3";
    EXPECT_EQ(CLanguageLocale::ThreadLocaleId(), 1031) << "unchanged";
    int other = -1;
    std::thread([&] { other = CLanguageLocale::ThreadLocaleId(); }).join();
    EXPECT_EQ(other, 0) << "per thread";
}

TEST(LanguageLocale, ChoosesTheFileByItsLanguageValue) {
    TestHome home;
    const fs::path folder = home.Root() / "Language";
    home.WriteFile(folder / "b_second.ini", "[Setting]\nLanguage=6\n[String]\nIDS1=second\n");
    home.WriteFile(folder / "a_first.ini", "[Setting]\nLanguage=6\n[String]\nIDS1=first\n");
    home.WriteFile(folder / "en.INI",
                   "[Setting]\nLanguage=1\n[String]\nIDS7=Open\nIDS8=" + std::string(1100, 'x') +
                       "\n[Dialog]\nIDD1001=Name\n[Menu]\nIDM7=&Open\n");
    fs::create_directories(folder / "dir.ini");
    home.WriteFile(folder / "notes.txt", "[Setting]\nLanguage=9\n");

    auto* locale = CLanguageLocale::GetInstance();
    locale->AddCatalogLookupPath(folder.string());
    EXPECT_FALSE(locale->SetLanguage(6)) << "the thread locale is not touched";
    EXPECT_EQ(CLanguageLocale::FileName(), (folder / "a_first.ini").string()) << "file-name order decides";
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(1), "first");

    locale->SetLanguage(9);
    EXPECT_EQ(CLanguageLocale::FileName(), "") << "only *.ini files count";
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(1), "");

    locale->SetLanguage(1);
    EXPECT_EQ(locale->LoadIniString(7), "Open&Open") << "String text first, then Menu";
    EXPECT_EQ(locale->gGetMenuStrings(7), "&Open");
    EXPECT_EQ(locale->LoadIniString(8), std::string(1023, 'x'));
    EXPECT_EQ(locale->LoadIniString(9999), "");

    FakeDialog dialog;
    locale->SetDialogStrings(dialog, 555);
    EXPECT_TRUE(dialog.captionSet);
    EXPECT_EQ(dialog.caption, "") << "a missing caption text still replaces the caption";
    EXPECT_EQ(dialog.texts[1001], "Name");
    EXPECT_EQ(dialog.texts[1002], "old 1002") << "no text leaves the control alone";

    // A text changed in the file is found at the next lookup, also when the file keeps its size.
    platform::IniWriteString(folder / "en.INI", "String", std::string_view("IDS7"), std::string_view("Öffnen"));
    EXPECT_EQ(locale->gGetString(7), "Öffnen");
    platform::IniWriteString(folder / "en.INI", "String", std::string_view("IDS7"), std::string_view("Oeffnen"));
    EXPECT_EQ(locale->gGetString(7), "Oeffnen");
}

TEST(LanguageLocale, SmallHelpers) {
    auto* locale = CLanguageLocale::GetInstance();
    EXPECT_EQ(locale->GetUpFolder("C:\\a\\b.ini"), "C:\\a");
    EXPECT_EQ(locale->GetUpFolder("/opt/q/Language"), "/opt/q");
    EXPECT_EQ(locale->GetUpFolder("plain"), "");
    EXPECT_EQ(CLanguageMgr::GetInstance()->LoadStringEx(12553), "");

    TestHome home;
    const fs::path file = home.Root() / "x.ini";
    EXPECT_EQ(CLoadStringFromRc::SaveString("S", "K", "V", ""), 0);
    EXPECT_NE(CLoadStringFromRc::SaveString("S", "K", "V", file.string()), 0);
    EXPECT_EQ(platform::IniGetString(file, "S", "K", ""), "V");
}

// The language files installed in the program folder: one per language the long-term
// modules act on, each holding every text the name conversions use.
TEST(LanguageFiles, EveryLanguageHoldsEveryConversionText) {
    const fs::path folder = platform::ProgramFolder() / "Language";
    std::vector<unsigned> ids = {3500, 12564, 12565, 12566, 12567};
    for (int t = -1; t <= 17; ++t) ids.push_back(CConvertString::TemplateTextId(static_cast<ETemplateType>(t)));
    for (int e = 0; e < 200; ++e)
        if (unsigned id = CConvertString::EventTextId(static_cast<EEventType>(e))) ids.push_back(id);

    std::set<int> codes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".ini") continue;
        const int code = platform::IniGetInt(entry.path(), "Setting", "Language", -1);
        EXPECT_TRUE(codes.insert(code).second) << "one file per language: " << entry.path();
        for (unsigned id : ids)
            EXPECT_NE(platform::IniGetString(entry.path(), "String", "IDS" + std::to_string(id), ""), "")
                << entry.path() << " lacks text " << id;
    }
    EXPECT_EQ(codes, (std::set<int>{0, 1, 2, 6, 9, 10}));
}

namespace {

// The product language files by name; the English file is the reference key set.
constexpr const char* kLanguageFiles[] = {"Lang_Chinese.ini", "Lang_English.ini", "Lang_Italian.ini",
                                          "Lang_German.ini",  "Lang_Czech.ini",   "Lang_Turkish.ini"};
constexpr const char* kTextSections[] = {"String", "ResString", "Dialog", "Menu"};

// The printf conversions of a text, reduced to their kind (i integer, f floating, s text, n a
// numbered "%1" place); "%%" is no conversion.
std::string ConversionKinds(const std::string& text) {
    std::string kinds;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        if (j < text.size() && text[j] >= '1' && text[j] <= '9') {
            kinds += 'n';
            i = j;
            continue;
        }
        while (j < text.size() && std::string_view("-+ #0123456789.hlLzjt").find(text[j]) != std::string_view::npos) ++j;
        if (j >= text.size()) break;
        const char c = text[j];
        if (std::string_view("diuxXoc").find(c) != std::string_view::npos) kinds += 'i';
        else if (std::string_view("eEfFgGaA").find(c) != std::string_view::npos) kinds += 'f';
        else if (c == 's') kinds += 's';
        i = j;
    }
    return kinds;
}

std::map<std::string, std::string> SectionOf(const char* file, const char* section) {
    std::map<std::string, std::string> texts;
    if (const auto pairs = platform::IniGetSection(platform::ProgramFolder() / "Language" / file, section)) {
        for (const auto& [key, value] : *pairs) texts[key] = value;
    }
    return texts;
}

}  // namespace

// Every text is in every language, and a text used as a format has the same conversions in all
// of them: a text whose conversions differ from the caller's values falls back to the built-in
// form in that language only, which would go unnoticed.
TEST(LanguageFiles, AllLanguagesHoldTheSameTextsWithTheSameConversions) {
    const char* english = kLanguageFiles[1];
    for (const char* section : kTextSections) {
        const auto reference = SectionOf(english, section);
        for (const char* file : kLanguageFiles) {
            const auto texts = SectionOf(file, section);
            for (const auto& [key, text] : reference) {
                const auto found = texts.find(key);
                if (found == texts.end()) {
                    ADD_FAILURE() << file << " [" << section << "] lacks " << key;
                    continue;
                }
                EXPECT_FALSE(found->second.empty()) << file << " [" << section << "] " << key << " is empty";
                EXPECT_EQ(ConversionKinds(found->second), ConversionKinds(text))
                    << file << " [" << section << "] " << key << ": \"" << found->second << "\" against \""
                    << text << "\"";
            }
            for (const auto& [key, text] : texts) {
                EXPECT_TRUE(reference.count(key)) << file << " [" << section << "] has " << key
                                                  << " that the English file lacks";
            }
        }
    }
}

// The late-potential page's filter menu (41025-41027) and its filter line (24515 for the first
// item, the fixed "Filter:30~250Hz" for the second, 24516 for the third) name the high-pass
// cut-off the averaging really uses: 25, 30 and 40 Hz, lowest first. A line that names another
// cut-off than the one the figures come from makes a reader apply the wrong criteria.
TEST(LanguageFiles, LatePotentialFilterTextsNameTheCutOffInUse) {
    const struct {
        const char* key;
        const char* cutOff;
    } texts[] = {{"IDS41025", "25Hz"}, {"IDS41026", "30Hz"}, {"IDS41027", "40Hz"},
                 {"IDS24515", "25~250Hz"}, {"IDS24516", "40~250Hz"}};
    for (const char* file : kLanguageFiles) {
        const auto strings = SectionOf(file, "String");
        for (const auto& t : texts) {
            const auto found = strings.find(t.key);
            ASSERT_NE(found, strings.end()) << file << " lacks " << t.key;
            EXPECT_NE(found->second.find(t.cutOff), std::string::npos)
                << file << " " << t.key << " \"" << found->second << "\" does not name " << t.cutOff;
        }
    }
}

namespace {

// Keeps what the text lookups tell.
struct Told : platform::TextLookupObserver {
    Told() { platform::SetTextLookupObserver(this); }
    ~Told() override { platform::SetTextLookupObserver(nullptr); }
    void OnMissingText(platform::TextSource source, const std::string& file, const std::string& key) override {
        EXPECT_EQ(source, platform::TextSource::LongTerm);
        missing.push_back(fs::path(file).filename().string() + " " + key);
    }
    void OnFormatMismatch(platform::TextSource, const std::string&, const std::string& key,
                          const std::string& text) override {
        mismatched.push_back(key + " " + text);
    }
    std::vector<std::string> missing, mismatched;
};

}  // namespace

TEST(LanguageLocale, MissingTextsAndTextsThatDoNotFitAreTold) {
    TestHome home;
    const fs::path folder = home.Root() / "Language";
    home.WriteFile(folder / "en.ini", "[Setting]\nLanguage=1\n[String]\nIDS7=Open\nIDS8=%d of %d\nIDS9=%s rows\n"
                                      "[Dialog]\nIDD20=Name\n[Menu]\nIDM30=&Save\n");
    auto* locale = CLanguageLocale::GetInstance();
    locale->AddCatalogLookupPath(folder.string());
    locale->SetLanguage(1);
    Told told;
    // Found in any of the three sections: nothing told.
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(7) + locale->LoadIniString(20) + locale->LoadIniString(30),
              "OpenName&Save");
    EXPECT_TRUE(told.missing.empty());
    // Missing: told once per lookup with the key; an id above 16 bits names no text.
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(11), "");
    EXPECT_EQ(locale->gGetMenuStrings(7), "");
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(0xFFFFFFFFu), "");
    EXPECT_EQ(told.missing, (std::vector<std::string>{"en.ini IDS11", "en.ini IDM7"}));
    // A dialog child without a Dialog text keeps its own and is not told; the caption is.
    FakeDialog dialog;
    locale->SetDialogStrings(dialog, 12);
    EXPECT_EQ(told.missing.back(), "en.ini IDS12");
    EXPECT_EQ(told.missing.size(), 3u);
    // A text that fits is used; one that does not is told and the built-in form is used; a
    // missing one is told as missing only.
    EXPECT_EQ(FormatRcString(8, "%d/%d", {2, 5}), "2 of 5");
    EXPECT_EQ(FormatRcString(9, "%d rows", {4}), "4 rows");
    EXPECT_EQ(FormatRcString(13, "%d", {4}), "4");
    EXPECT_EQ(told.mismatched, (std::vector<std::string>{"IDS9 %s rows"}));
    EXPECT_EQ(told.missing.back(), "en.ini IDS13");
}
