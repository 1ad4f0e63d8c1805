// Fast 15- and 18-lead combination: additional leads (V3R-V6R, V7-V9, VE) come from a second
// recording in which chest electrodes were moved. A preset says which chest channel of which
// recording was placed where; the channels are renamed after their real positions and appended
// to the twelve leads of the first recording in the page's combined block ("Combine Lead"
// tab), or the renamed recordings are shown side by side ("Combine Wave" tab).
//
// The combinations read every map into a record of their own: the examination shown by the
// page's wave panel is never overwritten, and a map's renamed chest codes are saved with that
// map's own examination.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>
#include <platform/ui/HostWindow.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace workstation {

class CEcgWavePanel;
class CAnalysisDiagnosis;

// Kinds of the page's derived tabs the combinations open.
inline constexpr int kTabCombinedLeads = 1;
inline constexpr int kTabFast15Leads = 2;
inline constexpr int kTabFast18Leads = 3;
inline constexpr int kTabMergedMaps15 = 5;
inline constexpr int kTabMergedMaps18 = 6;

// A pair of a preset: source channel (6..11; 0 unused) -> lead code.
struct SFastPair {
    int Source = 0;
    int Code = 0;
};
using SFastPreset = std::array<SFastPair, 6>;
const std::array<SFastPreset, 5>& Fast15Presets();
// Rows 0..6 of the 18-lead choice; row 7 is the first recording as a plain 12-lead recording.
const std::array<SFastPreset, 7>& Fast18Rows();
inline constexpr int kFast18PlainRow = 7;
// The five 18-lead choices: low 16 bits the first recording's row, high 16 bits the second's.
const std::array<uint32_t, 5>& Fast18Choices();

// Applies the used pairs of a preset: code byte [s - 6] = c (when the record has that byte) and,
// with names, name [s - 6] = the name of c (when the array has that name).
void ApplyFastPairs(const SFastPreset& pairs, uint8_t* codes, int codeCount, std::vector<std::u16string>* names);

// One name of the combined block.
using CombinedNameRow = char16_t[32];

// What the combinations need of the diagnosis page: its wave panel, the map tabs and the
// combined block (21 rows of 10000 samples with 21 names of 32 units).
class IMapTabHost {
public:
    virtual ~IMapTabHost() = default;
    virtual CEcgWavePanel* WavePanel() = 0;
    // The tab of the n-th stored map (n from 1), or -1.
    virtual int FindStoredMapTab(int n) = 0;
    // The record file of a map tab (empty when none).
    virtual std::filesystem::path MapTabPath(int tab) = 0;
    // The tabs of the checked entries of the map list, in list order.
    virtual std::vector<int> CheckedMapTabs() = 0;
    virtual void ReselectMapTab() = 0;
    // Shows the first `leadCount` rows of the combined block as the "Combine Lead" tab, with
    // the settings and patient of `source`.
    virtual void ShowCombineLeadTab(const CItCaseRecord* source, int leadCount, int kind) = 0;
    virtual void ShowCombineWaveTab(int kind) = 0;
    virtual int16_t* CombinedSamples() = 0;
    virtual CombinedNameRow* CombinedNames() = 0;
    virtual void SetCombineResult(int32_t word, int mode) = 0;
    virtual QWidget* Owner() = 0;
};

// The host over a diagnosis page that keeps its map tabs itself: `Page` gives Panel(),
// PageWindow(), FindStoredMapTab(n), MapTabPath(tab), ReselectMapTab(),
// ShowCombineLeadTab(source, leads, kind), ShowCombineWaveTab(kind), DataMenu (entries with
// TabIndex and Checked), CombinedBlock (Samples and Names), CombineResult and CombineMode.
template <class Page>
class CMapTabHostOf : public IMapTabHost {
public:
    explicit CMapTabHostOf(Page& page) : page_(page) {}
    CEcgWavePanel* WavePanel() override { return page_.Panel(); }
    int FindStoredMapTab(int n) override { return page_.FindStoredMapTab(n); }
    std::filesystem::path MapTabPath(int tab) override { return page_.MapTabPath(tab); }
    std::vector<int> CheckedMapTabs() override
    {
        std::vector<int> tabs;
        for (const auto& entry : page_.DataMenu)
            if (entry.Checked != 0 && entry.TabIndex >= 0 && entry.TabIndex < int(page_.DataMenu.size()))
                tabs.push_back(int(entry.TabIndex));
        return tabs;
    }
    void ReselectMapTab() override { page_.ReselectMapTab(); }
    void ShowCombineLeadTab(const CItCaseRecord* source, int leadCount, int kind) override
    {
        page_.ShowCombineLeadTab(source, leadCount, kind);
    }
    void ShowCombineWaveTab(int kind) override { page_.ShowCombineWaveTab(kind); }
    int16_t* CombinedSamples() override { return page_.CombinedBlock.Samples.data(); }
    CombinedNameRow* CombinedNames() override { return page_.CombinedBlock.Names; }
    void SetCombineResult(int32_t word, int mode) override
    {
        page_.CombineResult = word;
        page_.CombineMode = mode;
    }
    QWidget* Owner() override { return page_.PageWindow(); }

private:
    Page& page_;
};

class CCombineLeadFast15 : public platform::ui::HostDialog {
public:
    // The chest names the preset renames and the chest-lead codes it sets (`codeCount` bytes).
    CCombineLeadFast15(std::vector<std::u16string>* chestNames, uint8_t* chestCodes, int codeCount,
                       QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnOk();
    int OkFlag() const { return ok_; }
    int Preset() const { return preset_; }

private:
    std::vector<std::u16string>* names_;
    uint8_t* codes_;
    int codeCount_;
    int preset_ = 0;
    int ok_ = 0;
};

class CCombineLeadFast18 : public platform::ui::HostDialog {
public:
    explicit CCombineLeadFast18(QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;
    int OkFlag() const { return ok_; }
    uint32_t Choice() const { return choice_; }

private:
    uint32_t choice_ = kFast18PlainRow;  // rows 7 / 0
    int ok_ = 0;
};

// Copies the rows an 18-lead row gives from `record` into the block (see the table of rows):
// row 7 leads 0..11 into rows 0..11 with the standard names; rows 3 and 5 leads 0..11 into rows
// 0..11, rows 0, 1, 2, 4 and 6 leads 6..11 into rows 12..17, named after the row's pairs. The
// row's pairs are applied to the record's chest-lead codes first (rows 0..6).
void CombineRecordByFast18Row(CItCaseRecord& record, int row, int16_t* block, char16_t (*names)[32]);

// The page's link handlers.
void CombineLeadFast15(IMapTabHost& page);
void CombineLeadFast18(IMapTabHost& page);
void MergeMap15(IMapTabHost& page);
void MergeMap18(IMapTabHost& page);
// The page's "CombineLead" link: the lead combination dialog on a record of its own with the
// patient of the shown case; on OK the combination fills the block and opens "Combine Lead".
void CombineLeads(IMapTabHost& page);
// The page's "AdditionalLead" link: the rename dialog on the panel's chest names and its
// record's codes; then the case is saved and the panel redrawn.
void RenameAdditionalLeads(CEcgWavePanel& panel, QWidget* owner);
// The page's "CorrectLead" link: the correction dialog on the panel's record; the panel redraws.
void CorrectLeads(CEcgWavePanel& panel, QWidget* owner);
// Runs the lead tool of one of the page's links on the diagnosis page (unknown links do nothing).
void RunLeadTool(CAnalysisDiagnosis& page, const std::string& link);

}  // namespace workstation
