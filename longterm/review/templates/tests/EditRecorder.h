// An engine for the detail dialog's edits that writes down every call and answers class and
// match queries from tables the test sets.
#pragma once

#include <HolterTemplates/TileMarks.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace holtertest {

class CEditRecorder final : public holter_templates::ITemplateEditEngine {
public:
    // One line per call, e.g. "delete 10,20 notify=1", "modify 30:1 notify=1", "save", "clear",
    // "move type=1 0->4 10,20".
    std::vector<std::string> calls;
    // The engine's sub-classes, kept up to date by the moves.
    std::map<int, std::vector<int>> classes;
    // Beats that match any reference beat.
    std::vector<int> matching;

    void DeleteRTemplate(std::vector<int>& positions, bool notify) override
    {
        calls.push_back("delete " + List(positions) + " notify=" + std::to_string(notify));
    }
    void ModifyRTemplate(std::map<int, ETemplateType>& changes, bool notify) override
    {
        std::ostringstream out;
        out << "modify ";
        bool first = true;
        for (const auto& [r, type] : changes) {
            out << (first ? "" : ",") << r << ':' << static_cast<int>(type);
            first = false;
        }
        out << " notify=" << notify;
        calls.push_back(out.str());
    }
    void SaveQRSToTempFile() override { calls.push_back("save"); }
    void ClearTemplateWaveData() override { calls.push_back("clear"); }
    void ChangeClassifyRstForSelfTemplate(ETemplateType type, int from, int to, std::vector<int>& positions) override
    {
        calls.push_back("move type=" + std::to_string(type) + ' ' + std::to_string(from) + "->" +
                        std::to_string(to) + ' ' + List(positions));
        std::vector<int>& source = classes[from];
        for (int r : positions) {
            const auto it = std::find(source.begin(), source.end(), r);
            if (it == source.end())
                continue;
            source.erase(it);
            classes[to].push_back(r);
        }
        std::sort(classes[to].begin(), classes[to].end());
        if (source.empty())
            classes.erase(from);
    }
    void GetClassifyTemplate(std::map<int, std::vector<int>>& out, ETemplateType) override { out = classes; }
    void TemplateMatch(EWaveType, int, const std::vector<int>& positions, std::vector<int>& out) override
    {
        out.clear();
        for (int r : positions)
            out.push_back(std::find(matching.begin(), matching.end(), r) != matching.end() ? 1 : 0);
    }

    static std::string List(const std::vector<int>& positions)
    {
        std::string text;
        for (int r : positions)
            text += (text.empty() ? "" : ",") + std::to_string(r);
        return text;
    }
};

}  // namespace holtertest
