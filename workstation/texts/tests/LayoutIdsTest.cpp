// The workstation's layouts against the named-id table: every control of a layout that raises
// kit events (buttons, edits, combo boxes, check and radio boxes, lists) has its name in the
// table, so the events it raises carry its id, and the id leads back to the same name. A control
// renamed in a layout without the table (or the other way round) fails here.
#include "WorkstationTexts/NamedIds.h"

#include "WorkstationLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(LayoutIds, EveryEventRaisingControlOfALayoutHasItsNamedId)
{
    const std::vector<std::filesystem::path> layouts = WorkstationLayouts();
    ASSERT_FALSE(layouts.empty());
    const std::regex widget(R"re(<widget class="[A-Za-z0-9_:]+" name="((btn|edit|combo|check|radio|list)_[A-Za-z0-9_]*)")re");
    int checked = 0;
    for (const auto& layout : layouts) {
        std::ifstream in(layout);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), widget); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const int32_t id = NamedIdFromName(std::string_view(name));
            EXPECT_NE(id, 0) << layout.filename() << ": control " << name << " has no named id";
            const char16_t* back = NamedIdToName(id);
            ASSERT_NE(back, nullptr) << name;
            EXPECT_EQ(std::u16string(back), std::u16string(name.begin(), name.end())) << name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
