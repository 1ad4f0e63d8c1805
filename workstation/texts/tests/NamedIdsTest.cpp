// The named-id table: order, ids, and lookups by name and by id at the ends and in the middle.
#include "WorkstationTexts/NamedIds.h"
#include "WorkstationTexts/ResourceNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// Checks the named-id table and the resource-name tables against fixed expectations. The first
// tests walk the table record by record to pin its order, padding and id ranges, and the later
// ones query it through the two lookups, name to id and id to name, with hits and near misses. The
// resource tests then compare string tables with their expected groups, sample entries and
// cross-references. The tests share no mutable state, so they can run in any order.
std::u16string_view NameOf(const SNamedId& record) { return std::u16string_view(record.name); }

TEST(NamedIds, TableIsSortedInUtf16CodeOrderWithUniqueNamesAndIds) {
    const SNamedId* table = NamedIdTable();
    std::set<int32_t> ids;
    for (int i = 0; i < kNamedIdCount; ++i) {
        const std::u16string_view name = NameOf(table[i]);
        ASSERT_FALSE(name.empty());
        // At most 51 units leaves room for a terminating zero in the 52-unit field.
        ASSERT_LE(name.size(), 51u);
        // Zero-filled to the end of the record.
        for (size_t k = name.size(); k < 52; ++k) ASSERT_EQ(table[i].name[k], u'\0');
        // Strict less-than proves order and uniqueness of names together. Comparison is by code
        // unit, so uppercase sorts before lowercase, which is why "AdditionalLead" comes first.
        if (i > 0) {
            ASSERT_LT(NameOf(table[i - 1]), name) << i;
        }
        ids.insert(table[i].id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kNamedIdCount));
    EXPECT_EQ(NameOf(table[0]), u"AdditionalLead");
    EXPECT_EQ(NameOf(table[kNamedIdCount - 1]), u"wnd_searchlist_frame");
}

// Ids from 65536 up count as generated, lower ones as explicit. The range 65536 to 66330 holds
// exactly 795 values, so 795 distinct ids within it leave no gap.
TEST(NamedIds, GeneratedIdsFillTheirRangeOncePerName) {
    const SNamedId* table = NamedIdTable();
    std::set<int32_t> generated;
    int explicitCount = 0;
    for (int i = 0; i < kNamedIdCount; ++i) {
        if (table[i].id >= 65536) {
            EXPECT_LE(table[i].id, 66330);
            generated.insert(table[i].id);
        } else {
            ++explicitCount;
        }
    }
    EXPECT_EQ(generated.size(), 795u);
    EXPECT_EQ(explicitCount, 98);
}

// Names are plain char here; the test widens them to exercise the UTF-16 side too.
struct IdCase {
    const char* name;
    int32_t id;
};

TEST(NamedIds, ExplicitAndKnownIdsResolveBothWays) {
    const IdCase cases[] = {
        {"AdditionalLead", 65536},     {"wnd_searchlist_frame", 66330},
        {"Tool_Btn_List", 100},        {"sample_dlg", 111},
        {"mfcwnd_analysis", 399},      {"mfcwnd", 400},
        {"btn_select_lead_0", 530},    {"btn_select_lead_10", 540},   {"btn_select_lead_18", 548},
        {"btn_quickKey_0", 650},       {"btn_quickKey_9", 659},       {"btn_quickKey_27", 677},
        {"radio_12", 1001},            {"radio_15", 1002},            {"radio_12p3", 1003},
        {"radio_16", 1004},            {"radio_18", 1005},            {"radio_vcg", 1006},
        {"radio_vlp", 1007},           {"radio_hrv", 1008},
        {"followup_rdo_setdate", 1200}, {"followup_rdo_regdate", 1201},
        {"followup_rdo_followingcase", 1210}, {"followup_rdo_followedcase", 1211},
        {"followup_rdo_allfollowcase", 1212},
        {"chk_routineEcg", 1300},      {"chk_HRT", 1314},             {"chk_elecCase", 1332},
        {"realwnd_favourite_preview", 10101},
        // Ids that the review pages' handlers use.
        {"btn_close", 65537},          {"btn_max", 65538},            {"btn_restore", 65539},
        {"btn_min", 65540},            {"btn_cancel", 65561},         {"btn_ok", 65562},
        {"btn_save", 66047},           {"btn_assign_register", 66140}, {"edit_predefined_doctor", 66138},
        {"listctrl_has_permission", 66141}, {"btn_arrow_right", 66142}, {"btn_arrow_left", 66143},
        {"listctrl_execute", 66144},   {"tree_referral_doctors", 66147},
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(NamedIdFromName(c.name), c.id) << c.name;
        // Widening unit by unit is enough because these names are all ASCII.
        const std::u16string wide(c.name, c.name + std::char_traits<char>::length(c.name));
        EXPECT_EQ(NamedIdFromName(std::u16string_view(wide)), c.id) << c.name;
        const char16_t* back = NamedIdToName(c.id);
        // Must stop the test on null, since the next line builds a string view from the pointer.
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(std::u16string_view(back), wide);
    }
    EXPECT_EQ(R::id::radio_hrv, 1008);
    EXPECT_STREQ(R::name::radio_hrv, "radio_hrv");
}

TEST(NamedIds, EveryRecordIsFoundByNameAndById) {
    const SNamedId* table = NamedIdTable();
    for (int i = 0; i < kNamedIdCount; ++i) {
        ASSERT_EQ(NamedIdFromName(NameOf(table[i])), table[i].id) << i;
        // Compares addresses, not text: the lookup has to return the name stored in the table
        // itself, not a copy.
        ASSERT_EQ(NamedIdToName(table[i].id), table[i].name) << i;
    }
}

TEST(NamedIds, UnknownNamesAndIdsAreNotFound) {
    // Near misses: wrong case, one letter short, one letter long, sorting before the first record
    // ("Aaaa") or after the last ("zzz"), a trailing space, non-ASCII text, and a name beyond the
    // 51-unit limit.
    const char* names[] = {"", "additionallead", "AdditionalLea", "AdditionalLeadX", "Aaaa", "zzz",
                           "btn_quickKey_28", "wnd_searchlist_frame ", "名字",
                           "a_name_that_is_far_longer_than_any_record_can_hold_in_the_table_at_all"};
    for (const char* name : names) EXPECT_EQ(NamedIdFromName(name), 0) << name;
    // The explicit length keeps the zero inside the view, so the lookup must compare all five
    // units and not stop at "col0".
    EXPECT_EQ(NamedIdFromName(std::u16string_view(u"col0\0", 5)), 0);
    // Mostly direct neighbours of known ids: 99 and 101 surround 100, 549 follows 548, and 65535
    // and 66331 lie just outside the generated range.
    for (int32_t id : {0, -1, 99, 101, 549, 1009, 1333, 65535, 66331, 10100}) {
        EXPECT_EQ(NamedIdToName(id), nullptr) << id;
    }
}

// Groups must be contiguous and in this order, as one index runs through them all: CURSOR takes
// entries 0 and 1, ICON 2, LAYOUT 3 to 88. The counts add up to 285.
TEST(ResourceNames, TableHoldsEveryTypeWithItsCount) {
    struct { const char* type; int count; } groups[] = {
        {"CURSOR", 2}, {"ICON", 1}, {"LAYOUT", 86}, {"PNG", 145}, {"SMENU", 26}, {"UIDEF", 1},
        {"caption", 1}, {"ecgTabCtrl", 7}, {"ecgTreeCtrl", 1}, {"flyWnd", 1}, {"translator", 10}, {"values", 4},
    };
    int index = 0;
    std::set<std::string> all;
    for (const auto& g : groups) {
        for (int k = 0; k < g.count; ++k, ++index) {
            const std::string_view text = g_resourceNames[index];
            ASSERT_EQ(text.substr(0, text.find(':')), g.type) << text;
            all.insert(std::string(text));
        }
    }
    EXPECT_EQ(index, kResourceNameCount);
    // A repeated entry would collapse in the set and make it smaller than the table.
    EXPECT_EQ(all.size(), static_cast<size_t>(kResourceNameCount));
    EXPECT_STREQ(UIRES::LAYOUT::page_main, "LAYOUT:page_main");
    EXPECT_STREQ(UIRES::SMENU::menu_help, "SMENU:menu_help");
    EXPECT_STREQ(UIRES::values::string, "values:string");
    EXPECT_STREQ(g_translatorResources[0], "translator:Lang_Chinese");
    EXPECT_STREQ(g_translatorResources[3], "translator:Lang_France");
    EXPECT_STREQ(g_translatorResources[6], "translator:Lang_Itanian");
    EXPECT_STREQ(g_translatorResources[9], "translator:Lang_Czech");
}

TEST(ResourceNames, SmallTables) {
    EXPECT_STREQ(g_sampleSettingSkins[0], "skin_sample_setting_ECG12");
    EXPECT_STREQ(g_sampleSettingSkins[8], "skin_sample_setting_VCG");
    EXPECT_STREQ(g_sampleSettingSkins[9], g_sampleSettingSkins[8]);
    EXPECT_STREQ(g_sampleSettingSkins[10], "skin_sample_setting_HRV");
    EXPECT_STREQ(g_statisticsItems[0].title, "社区月检查量分析");
    EXPECT_STREQ(g_statisticsItems[0].key, "MonthlyCheck");
    EXPECT_STREQ(g_statisticsItems[17].key, "FeMaleQRS");
    // Every statistics key names a layout of the resource table.
    for (const SStatisticsItem& item : g_statisticsItems) {
        // The key "MonthlyCheck", for example, requires the entry "LAYOUT:page_MonthlyCheck".
        const std::string layout = std::string("LAYOUT:page_") + item.key;
        bool found = false;
        for (const char* name : g_resourceNames) found = found || layout == name;
        EXPECT_TRUE(found) << layout;
    }
    EXPECT_STREQ(kCalendarButtonStyle, "margin-x='2' margin-y='2' cursor='hand' fontHover='bold:1'");
}

}  // namespace
