// Display names of leads, templates, events and recorders, and the user-defined names.
#include <HolterBase/ConvertString.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>

#include "TestHome.h"

#include <gtest/gtest.h>

#include <platform/Folders.h>

namespace {

// The locale object is a singleton shared by the whole process, so the language chosen here
// outlasts the calling test. The lookup path is added before SetLanguage so that the catalogs
// beside the program are known when index 0 is applied.
void UseChinese() {
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

}  // namespace

TEST(ConvertString, FixedNames) {
    // Lead indexes count from 0 within a system of 3 or 12 leads, so {3, 3} and {12, 12} are the
    // first past the end. They give an empty name, as the unknown system 15 does, while -1 gives
    // WAVE_ERR.
    struct { int lead, system; const char* name; } leads[] = {
        {0, 3, "CH1"}, {2, 3, "CH3"}, {0, 12, "I"}, {3, 12, "aVR"}, {11, 12, "V6"}, {-1, 12, "WAVE_ERR"},
        {-1, 3, "WAVE_ERR"}, {3, 3, ""}, {0, 15, ""}, {12, 12, ""}};
    for (const auto& c : leads)
        EXPECT_EQ(CConvertString::ConvertWaveType(static_cast<EWaveType>(c.lead), c.system), c.name)
            << c.lead << "/" << c.system;

    UseChinese();
    // The number after U is the type minus 18: 18 gives U0 and 118 gives U100. Types 119 and -1
    // fall outside and get a localized word, which is why the language is set first.
    struct { int type; const char* name; } shorts[] = {
        {0, "N"}, {9, "ABE"}, {17, "DVF"}, {18, "U0"}, {118, "U100"}, {119, "无"}, {-1, "无"}};
    for (const auto& c : shorts)
        EXPECT_EQ(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(c.type)), c.name) << c.type;

    EXPECT_EQ(CConvertString::ConvertTemplateName(TEMPLATE_ALL), "全部");
    EXPECT_EQ(CConvertString::ConvertTemplateName(TEMPLATE_PF), "融合波(FP)");
    EXPECT_EQ(CConvertString::ConvertEventType(EVENT_AVB2_TYPE2), "传导组滞II度2型");
    EXPECT_EQ(CConvertString::ConvertEventType(EVENT_R_ON_T), "R on T");
    EXPECT_EQ(CConvertString::ConvertRecordName(RECORD_TYPE_ZELO3), "Zelo 3");
    EXPECT_EQ(CConvertString::ConvertRecordName(RECORD_TYPE_0), "记录器1");
    EXPECT_EQ(CConvertString::ConvertRecordName(static_cast<ERecordType>(5)), "");
    EXPECT_EQ(CConvertString::ConvertRecordName(static_cast<ERecordType>(-1)), "");
    EXPECT_EQ(CConvertString::ConvertRecordAD(0), 328);
    EXPECT_EQ(CConvertString::ConvertRecordAD(77), 328);

    // Names follow the language in force at the time of the call: after this switch the same
    // function answers in German, with no new object made.
    CLanguageLocale::GetInstance()->SetLanguage(6);
    EXPECT_EQ(CConvertString::ConvertEventType(EVENT_AF), "Vorhofflimmern");
}

TEST(CustomNames, IdsComeFromTheNameText) {
    struct { const char* name; bool ok; int id; } cases[] = {
        {"Fast run(U3)", true, 3}, {"A(U2)", true, 2}, {"Template12", true, 12}, {"Extra15", true, 15},
        {"X(1)", false, 0},        // "(" followed directly by a digit
        {"(U1)", false, 0},        // nothing before "("
        {"12abc", false, 0},       // begins with a digit
        {"NoDigits", false, 0},
        {"N(U99999999999)", false, 0},  // does not fit an int
        {"a)b(c7", true, 7},
    };
    for (const auto& c : cases) {
        // The start value -1 matches no expected id, so a parse that reports success without
        // storing the number fails. After a refusal the id is not checked.
        int id = -1;
        EXPECT_EQ(CEnvSingleton::CustomNameId(c.name, id), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.name;
        }
    }
}

TEST(CustomNames, LoadMergeAndSortOut) {
    TestHome home;
    // The id comes from the key text and not from the value: A(U2)=7 loads as id 2. B(U2) has the
    // same id, and the first one stays. (U1) yields no id and is dropped.
    home.WriteFile(home.LabIni(),
                   "[CustomTemplate]\r\nA(U2)=7\r\nB(U2)=9\r\nExtra15=1\r\n(U1)=1\r\n"
                   "[CustomEvent]\r\nArrest(E3)=3\r\n");
    auto* env = CEnvSingleton::Instance();
    env->UpdateCustomTmp();
    env->UpdateCustomEvt();
    CEnvSingleton::NameMap names;
    env->GetCustomTemplate(names);
    EXPECT_EQ(names, (CEnvSingleton::NameMap{{2, "A(U2)"}, {15, "Extra15"}}));
    // A user template's type is 18 plus its id, so 20 finds id 2 and 21 asks for the absent id 3.
    // User events start from 200 in the same way: 203 is id 3.
    EXPECT_EQ(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(20)), "A(U2)");
    EXPECT_EQ(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(21)), "");
    EXPECT_EQ(CConvertString::ConvertEventType(static_cast<EEventType>(203)), "Arrest(E3)");
    EXPECT_EQ(CConvertString::ConvertEventType(static_cast<EEventType>(6)), "");

    // Merge: only the unknown id 4 is added and written.
    env->SetCustomTemplate({{1, "Known(U1)"}});
    env->SaveUserDefCstTmp(1, "X(U1)");
    env->SaveUserDefCstTmp(1, "Other(U1)");
    env->GetUserDefCustomTemplate(names);
    EXPECT_EQ(names, (CEnvSingleton::NameMap{{1, "X(U1)"}})) << "an existing pending entry keeps its name";
    // Id 1 is already known and keeps the name Known(U1); the pending X(U1) neither renames it nor
    // reaches the file. Id 4 is new, so it is added and written with its name as the key.
    env->SetUserDefCustomTemplate(CEnvSingleton::NameMap{{1, "X(U1)"}, {4, "Y(U4)"}});
    env->GetCustomTemplate(names);
    EXPECT_EQ(names, (CEnvSingleton::NameMap{{1, "Known(U1)"}, {4, "Y(U4)"}}));
    const std::string text = home.ReadFile(home.LabIni());
    EXPECT_NE(text.find("Y(U4)=4"), std::string::npos) << text;
    EXPECT_EQ(text.find("X(U1)"), std::string::npos) << text;
    env->GetUserDefCustomTemplate(names);
    EXPECT_EQ(names.size(), 2u) << "the pending names keep every entry";

    // Sort-out: the unknown ids leave the pending names as types; nothing is written.
    env->SetCustomTemplate({{1, "Known(U1)"}});
    env->SetCustomEvent({{1, "Known(E1)"}});
    // The list starts with an entry of its own to show that the call replaces the contents and
    // does not append. Id 4 comes back as type 18 + 4 = 22.
    std::vector<ETemplateType> templates = {TEMPLATE_N};
    env->SetUserDefCustomTemplate(templates, {{1, "X(U1)"}, {4, "Y(U4)"}});
    EXPECT_EQ(templates, std::vector<ETemplateType>{static_cast<ETemplateType>(22)});
    env->GetUserDefCustomTemplate(names);
    EXPECT_EQ(names, (CEnvSingleton::NameMap{{1, "X(U1)"}}));
    std::vector<EEventType> events;
    env->SetUserDefCustomEvent(events, {{1, "X(E1)"}, {4, "Y(E4)"}});
    EXPECT_EQ(events, std::vector<EEventType>{static_cast<EEventType>(204)});
    env->GetCustomTemplate(names);
    EXPECT_EQ(names, (CEnvSingleton::NameMap{{1, "Known(U1)"}}));
    EXPECT_EQ(home.ReadFile(home.LabIni()), text) << "nothing written";
}

TEST(CustomNames, AnEmptyOrUnlistableSectionGivesNoNames) {
    TestHome home;
    auto* env = CEnvSingleton::Instance();
    // An old name is put in first, so the empty result below proves that the load clears what
    // memory held.
    env->SetCustomTemplate({{5, "Old(U5)"}});
    env->UpdateCustomTmp();
    CEnvSingleton::NameMap names;
    env->GetCustomTemplate(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(std::filesystem::exists(home.LabIni())) << "the load writes nothing";

    // A listing of 32765 units (plus the final zero) does not fit the 32767-unit buffer rule.
    std::string section = "[CustomTemplate]\n";
    std::size_t units = 0;
    // Each entry counts its characters plus one zero. The loop stops after 174 lines at 32666
    // units, which leaves 98 characters for the last line: "Z1=" and 95 nines. With its zero the
    // total is exactly 32765.
    for (int i = 0; units + 200 < 32765; ++i) {
        std::string line = "T" + std::string(180, 'x') + std::to_string(i);
        line += "=" + std::to_string(i);
        units += line.size() + 1;
        section += line + "\n";
    }
    std::string last = "Z" + std::to_string(1);
    std::size_t rest = 32765 - units - 1;  // the last line plus its zero fills 32765 exactly
    last += "=" + std::string(rest - last.size() - 1, '9');
    section += last + "\n";
    home.WriteFile(home.LabIni(), section);
    env->SetCustomTemplate({{5, "Old(U5)"}});
    env->UpdateCustomTmp();
    env->GetCustomTemplate(names);
    EXPECT_TRUE(names.empty());
}
