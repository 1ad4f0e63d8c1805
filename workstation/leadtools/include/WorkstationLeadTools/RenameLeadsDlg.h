// The additional-lead rename dialog ("附加导联--导联重命名"): says where each chest electrode
// was placed, so that the chest channels are shown and stored under their real names (V3R,
// V7, ...). One box per chest channel (V1..V9) and a box of seven presets.
#pragma once

#include <WorkstationControls/ClassicControls.h>
#include <WorkstationLeadTools/QorDlg.h>

#include <QPointer>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

// One preset: source channel name -> new lead code (codes of the lead-name table).
struct SRenamePair {
    const char16_t* Source;
    int Code;
};
struct SRenamePreset {
    const char16_t* Prefix;
    std::vector<SRenamePair> Pairs;
};
const std::array<SRenamePreset, 7>& RenamePresets();
// The text of a preset in the preset box: prefix (translated), "source-destination " per pair, ")".
std::u16string RenamePresetText(const SRenamePreset& preset);

class CQorDlg_NR_RegECG_ReName : public CQorDlg_Modal {
public:
    // The panel's chest names (one per chest channel), the record's chest-lead codes (`codeCount`
    // bytes, index channel - 6) and the panel's previous names; none owned.
    CQorDlg_NR_RegECG_ReName(std::vector<std::u16string>* chestNames, uint8_t* chestCodes, int codeCount,
                             std::vector<std::u16string>* previousNames, QWidget* parent = nullptr);

    // The preset box's selection changed to `index`.
    void OnPresetChanged(int index);
    // OK: the names and codes from the boxes, previous names kept; closes accepted.
    void OnOK();
    // Reduction: the previous names back (current and previous change places); closes cancelled.
    void OnReduction();

    CQorComboBox* ChannelBox(int channel) const { return boxes_[size_t(channel)].data(); }
    CQorComboBox* PresetBox() const { return presetBox_.data(); }
    CQorButton* Button(int id) const;
    int CurrentPreset() const { return currentPreset_; }
    // Lays the controls out and fills the boxes (also run when the dialog is first shown).
    void OnInitDialog() override;

    // The code of entry `entry` of channel box `channel` (0: the channel's own name).
    static int EntryCode(int channel, int entry);

private:
    void ReadBoxes();
    void SelectStartingWith(int channel, const std::u16string& name);

    std::vector<std::u16string>* names_;
    uint8_t* codes_;
    int codeCount_;
    std::vector<std::u16string>* previous_;
    std::array<QPointer<CQorStatic>, 9> labels_{};
    std::array<QPointer<CQorComboBox>, 9> boxes_{};
    QPointer<CQorComboBox> presetBox_;
    QPointer<CQorButton> ok_, cancel_, reduction_;
    int currentPreset_ = -1;
    bool built_ = false;
};

}  // namespace workstation
