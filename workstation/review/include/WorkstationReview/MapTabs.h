// The map tabs of the diagnosis page: the kinds of tab the page shows (stored maps and the
// derived "Combine Lead" and "Combine Wave" tabs), the combined block the lead combinations fill,
// the four merge slots, and the hooks through which the page reaches the map tools (comparison,
// association, stored-map picker, merge window). The tools live in the lead-tools module, which
// installs the hooks at start-up; without them the links do nothing.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace workstation {

class CAnalysisDiagnosis;

// What a tab of the page shows.
enum MapTabKind : int {
    StoredMap = 0,       // a stored map shown from its file
    CombinedLeads = 1,   // "Combine Lead" made by the lead combination dialog
    Fast15Leads = 2,     // "Combine Lead" made by the fast 15-lead combination
    Fast18Leads = 3,     // "Combine Lead" made by the fast 18-lead combination
    MergedMaps = 4,      // "Combine Wave" made by the map merge
    MergedMaps15 = 5,    // "Combine Wave" made by the 15-lead merge
    MergedMaps18 = 6,    // "Combine Wave" made by the 18-lead merge
};

inline constexpr bool IsCombineLeadKind(int kind) { return kind >= CombinedLeads && kind <= Fast18Leads; }
inline constexpr bool IsCombineWaveKind(int kind) { return kind >= MergedMaps && kind <= MergedMaps18; }

// The combined block: 21 rows of 10000 samples (row r holds lead r) and 21 lead names.
inline constexpr int kCombinedRows = 21;
inline constexpr int kCombinedRowSamples = 10000;
struct SCombinedBlock {
    std::vector<int16_t> Samples = std::vector<int16_t>(size_t(kCombinedRows) * kCombinedRowSamples, 0);
    char16_t Names[kCombinedRows][32] = {};
};

// One of the four maps of a merge: its record (made on first use) and its lead names.
inline constexpr int kMergeSlots = 4;
struct SMergeSlot {
    std::unique_ptr<CItCaseRecord> Record;
    char16_t Names[kCombinedRows][32] = {};
};

// Tab texts of the derived tabs.
inline constexpr const char16_t* kCombineLeadTabText = u"Combine Lead";
inline constexpr const char16_t* kCombineWaveTabText = u"Combine Wave";
// The "pos" attribute of a hidden toolbar button (zero width).
inline constexpr const char* kHiddenToolPos = "[0,0,@0,-0";
// The widget property that carries a toolbar button's "pos" attribute.
inline constexpr const char* kToolPosProperty = "toolPos";

// The map tools the page opens. Each may be empty (the link then does nothing).
struct SMapToolHooks {
    // The comparison, modal: the page's current record, the map's path and name.
    std::function<void(CItCaseRecord& current, const std::filesystem::path& path, const std::u16string& name,
                       QWidget* owner)>
        CompareMaps;
    // The association chooser, modal, on the shown map's record.
    std::function<void(CItCaseRecord& record, QWidget* owner)> AssociateMap;
    // The stored-map picker, modal: true with the chosen record file and its acquisition text.
    std::function<bool(QWidget* owner, std::filesystem::path& path, std::u16string& acquired)> PickStoredMap;
    // Makes the merge window over `parent` for the slots (the page owns and deletes the window).
    std::function<QWidget*(std::array<SMergeSlot, kMergeSlots>& mapSlots, int count, QWidget* parent)> CreateMergeWindow;
    // Lays out and draws `count` maps of the slots in a window the hook made.
    std::function<void(QWidget* window, int count)> ShowMergeRecords;
    // The lead tools of the page's links ("CorrectLead", "AdditionalLead", "CombineLead",
    // "CombineLeadFast15", "CombineLeadFast18", "MergeMap15", "MergeMap18").
    std::function<void(CAnalysisDiagnosis& page, const std::string& link)> LeadTool;
};
void SetMapToolHooks(SMapToolHooks hooks);
const SMapToolHooks& MapToolHooks();

}  // namespace workstation
