// The additional-lead rename dialog.
#include <WorkstationLeadTools/RenameLeadsDlg.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationControls/ClassicControls.h>
#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// The dialog template is in dialog units of an 8-point font: 6 / 4 pixels across, 13 / 8 down.
QRect Dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

// Control ids are the base plus the channel index: labels 1030 to 1038, boxes 1039 to 1047, then
// the preset box.
constexpr int kLabelIds = 1030, kBoxIds = 1039, kPresetId = 1048;
const std::array<QRect, 9> kLabelRects = {Dlu(44, 39, 26, 11),  Dlu(143, 38, 26, 11), Dlu(248, 38, 26, 11),
                                          Dlu(44, 68, 26, 11),  Dlu(143, 68, 26, 11), Dlu(248, 68, 26, 11),
                                          Dlu(44, 102, 26, 11), Dlu(143, 102, 26, 11), Dlu(248, 102, 26, 11)};
// Whole-number division drops fractions: the first box, 71, 38, 48, 14 in dialog units, becomes
// 106, 61, 72, 22 in pixels.
const std::array<QRect, 9> kBoxRects = {Dlu(71, 38, 48, 14),  Dlu(170, 38, 48, 14), Dlu(275, 38, 48, 14),
                                        Dlu(71, 68, 48, 14),  Dlu(170, 68, 48, 14), Dlu(275, 68, 48, 14),
                                        Dlu(71, 101, 48, 14), Dlu(170, 101, 48, 14), Dlu(275, 101, 48, 14)};

// The fixed entries of the V1..V6 boxes with their codes (the first is the channel's own name).
struct SFixed {
    // Names and Codes run in parallel: an entry's position in the box selects its code.
    std::vector<const char16_t*> Names;
    std::vector<int> Codes;
};
// Indexed by channel. The last three channels have no fixed entries, so their boxes start directly
// with the additional leads.
const std::array<SFixed, 9>& FixedEntries()
{
    static const std::array<SFixed, 9> fixed = {
        SFixed{{u"V1", u"V2", u"V4"}, {0, 7, 9}}, SFixed{{u"V2", u"V1", u"V5"}, {0, 6, 10}},
        SFixed{{u"V3", u"V6"}, {0, 11}},          SFixed{{u"V4"}, {0}},
        SFixed{{u"V5"}, {0}},                     SFixed{{u"V6"}, {0}},
        SFixed{},                                 SFixed{},
        SFixed{}};
    return fixed;
}

std::u16string RenameLeadName(int code) { return platform::Utf8ToUtf16(GetLeadName(code)); }

bool StartsWithNoCase(const QString& entry, const std::u16string& name)
{
    // Every string starts with an empty one, so without this test an empty name would select the
    // first entry.
    return !name.empty() && entry.startsWith(QString::fromStdU16String(name), Qt::CaseInsensitive);
}

}  // namespace

// The order here is the order of the preset box, whose index is used directly on this array by
// OnPresetChanged.
const std::array<SRenamePreset, 7>& RenamePresets()
{
    // Codes: 6..11 V1..V6, 12 V7, 13 V8, 14 V9, 15 V3R, 16 V4R, 17 V5R, 18 V6R, 25 VE.
    static const std::array<SRenamePreset, 7> presets = {
        SRenamePreset{u"右位心(", {{u"V1", 7}, {u"V2", 6}, {u"V3", 15}, {u"V4", 16}, {u"V5", 17}, {u"V6", 18}}},
        SRenamePreset{u"右胸(", {{u"V1", 15}, {u"V2", 16}, {u"V3", 17}, {u"V8", 17}, {u"V9", 16}}},
        SRenamePreset{u"右胸(", {{u"V4", 15}, {u"V5", 16}, {u"V6", 17}}},
        SRenamePreset{u"后壁(", {{u"V4", 12}, {u"V5", 13}, {u"V6", 14}}},
        SRenamePreset{u"后壁(", {{u"V1", 9}, {u"V2", 10}, {u"V3", 11}, {u"V4", 12}, {u"V5", 13}, {u"V6", 14}}},
        SRenamePreset{u"后壁右胸(", {{u"V1", 12}, {u"V2", 13}, {u"V3", 15}, {u"V4", 16}, {u"V5", 17}, {u"V6", 11}}},
        SRenamePreset{u"右胸后壁(", {{u"V1", 15}, {u"V2", 16}, {u"V3", 17}, {u"V4", 25}, {u"V5", 12}, {u"V6", 13}}},
    };
    return presets;
}

// Each pair is written as source, dash, new name and a space, so the fourth preset ends in "V4-V7
// V5-V8 V6-V9 )".
std::u16string RenamePresetText(const SRenamePreset& preset)
{
    // The prefix names the placement in the interface language; the lead names stay as they are.
    std::u16string text = platform::ui::Translate(QString::fromStdU16String(preset.Prefix)).toStdU16String();
    for (const SRenamePair& pair : preset.Pairs) {
        text += pair.Source;
        text += u'-';
        text += RenameLeadName(pair.Code);
        text += u' ';
    }
    text += u')';
    return text;
}

// Translates a position in a channel's box to a lead code and must match the order in which
// OnInitDialog fills the boxes. Positions out of range give 0, the code for the channel's own
// name.
int CQorDlg_NR_RegECG_ReName::EntryCode(int channel, int entry)
{
    if (channel < 0 || channel >= 9 || entry < 0) return 0;
    const SFixed& fixed = FixedEntries()[size_t(channel)];
    if (size_t(entry) < fixed.Codes.size()) return fixed.Codes[size_t(entry)];
    // After the fixed entries come codes 12 to 25. Channel 0 has 3 fixed entries, so entry 3 is 12
    // + 3 - 3 = 12 and entry 16 is 25; entry 17 would be 26 and gives 0.
    const int code = 12 + entry - int(fixed.Codes.size());
    return code <= 25 ? code : 0;
}

// The dialog keeps the caller's pointers and writes through them when it closes, so the lists must
// outlive it. A negative code count is treated as 0. The controls are made later, in OnInitDialog.
CQorDlg_NR_RegECG_ReName::CQorDlg_NR_RegECG_ReName(std::vector<std::u16string>* chestNames, uint8_t* chestCodes,
                                                   int codeCount, std::vector<std::u16string>* previousNames,
                                                   QWidget* parent)
    : CQorDlg_Modal(parent), names_(chestNames), codes_(chestCodes), codeCount_(std::max(codeCount, 0)),
      previous_(previousNames)
{
    Caption = platform::ui::Translate(QStringLiteral("附加导联--导联重命名"));
    setWindowTitle(Caption);
    // Topmost; set before the window is shown (changing the flags hides a shown window).
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // This gives 573 by 325 pixels; OnInitDialog may enlarge it to fit the buttons.
    resize(Dlu(0, 0, 382, 200).size());
}

CQorButton* CQorDlg_NR_RegECG_ReName::Button(int id) const
{
    switch (id) {
    case 1: return ok_.data();
    case 2: return cancel_.data();
    case 3: return reduction_.data();
    default: return nullptr;
    }
}

// Selects the first entry that begins with the name, ignoring case. The order of entries therefore
// matters: in the third box "V3" finds the fixed V3 before V3R.
void CQorDlg_NR_RegECG_ReName::SelectStartingWith(int channel, const std::u16string& name)
{
    CQorComboBox* box = boxes_[size_t(channel)];
    if (box == nullptr) return;
    int found = -1;
    for (int i = 0; i < box->count() && found < 0; ++i)
        if (StartsWithNoCase(box->itemText(i), name)) found = i;
    // A name no entry begins with leaves the box without a selection.
    box->setCurrentIndex(found);
}

void CQorDlg_NR_RegECG_ReName::OnInitDialog()
{
    CQorDlg_Modal::OnInitDialog();
    if (built_) return;
    built_ = true;
    // A missing list counts as no channels, and names past the ninth are ignored.
    const int channels = names_ != nullptr ? int(std::min<size_t>(names_->size(), 9)) : 0;
    for (int i = 0; i < 9; ++i) {
        auto* label = new CQorStatic(this);
        platform::ui::SetControlId(label, kLabelIds + i);
        label->setText(QStringLiteral("V%1").arg(i + 1));
        label->setGeometry(kLabelRects[size_t(i)]);
        labels_[size_t(i)] = label;
        auto* box = new CQorComboBox(this);
        platform::ui::SetControlId(box, kBoxIds + i);
        box->setObjectName(QStringLiteral("RenameChannel%1").arg(i + 1));
        box->setGeometry(kBoxRects[size_t(i)]);
        // Fixed entries go in first, then codes 12 to 25 in order. EntryCode computes codes from
        // these positions, so a change here needs the same change there.
        for (const char16_t* fixed : FixedEntries()[size_t(i)].Names) box->AddString(QString::fromUtf16(fixed));
        for (int code = 12; code <= 25; ++code) box->AddString(QString::fromStdU16String(RenameLeadName(code)));
        boxes_[size_t(i)] = box;
        // A channel with a name in the caller's list shows that name; a channel beyond the list
        // shows its first entry.
        if (i < channels) SelectStartingWith(i, (*names_)[size_t(i)]);
        else box->setCurrentIndex(0);
    }
    presetBox_ = new CQorComboBox(this);
    platform::ui::SetControlId(presetBox_, kPresetId);
    presetBox_->setObjectName(QStringLiteral("RenamePreset"));
    const QRect presetRect = Dlu(45, 132, 278, 14);
    presetBox_->setGeometry(presetRect);
    for (const SRenamePreset& preset : RenamePresets()) presetBox_->AddString(QString::fromStdU16String(RenamePresetText(preset)));
    presetBox_->setCurrentIndex(0);
    currentPreset_ = 0;
    // activated is sent for a choice by the user, not for setCurrentIndex, so selecting an entry
    // in code does not call the handler again.
    QObject::connect(presetBox_.data(), &QComboBox::activated, this, [this](int index) { OnPresetChanged(index); });
    // With six names or fewer, the last three channels stay visible but cannot be changed.
    if (channels <= 6)
        for (int i = 6; i < 9; ++i) {
            labels_[size_t(i)]->setEnabled(false);
            boxes_[size_t(i)]->setEnabled(false);
        }
    // OK at the preset box's right edge, Cancel 106 px and Reduction 212 px further left.
    const int top = presetRect.bottom() + 1 + 25, height = 42, width = 91, right = presetRect.right() + 1;
    auto makeButton = [&](int id, int offset, int textNumber, const QString& text) {
        auto* button = new CQorButton(this);
        platform::ui::SetControlId(button, id);
        button->textNumber = textNumber;
        button->setText(text);
        button->setGeometry(right - offset - width, top, width, height);
        return button;
    };
    // OK and Cancel pass a text number and an empty text; Reduction passes -1 and its own
    // translated text.
    ok_ = makeButton(1, 0, 6, QString());
    cancel_ = makeButton(2, 106, 7, QString());
    reduction_ = makeButton(3, 212, -1, platform::ui::Translate(QStringLiteral("还原")));
    QObject::connect(ok_.data(), &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel_.data(), &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(reduction_.data(), &QPushButton::clicked, this, [this] { OnReduction(); });
    // The window only grows: the buttons need 504 by 323, so the 573 by 325 set in the constructor
    // is kept.
    resize(std::max(right + 20, this->width()), std::max(top + height + 20, this->height()));
    // The base class placed the close button for the earlier width, so it is placed again after
    // the resize.
    PlaceCloseButton();
}

// Applies a preset to the boxes only; the caller's names and codes change when ReadBoxes runs.
// Choosing the current preset again does nothing.
void CQorDlg_NR_RegECG_ReName::OnPresetChanged(int index)
{
    if (index < 0 || index >= int(RenamePresets().size()) || index == currentPreset_) return;
    if (presetBox_ && presetBox_->currentIndex() != index) presetBox_->setCurrentIndex(index);
    // Each pair is matched to a channel by its label text, so the labels must stay V1 to V6. With
    // the third preset the V4 box moves to V3R, and channels without a pair keep their selection.
    for (const SRenamePair& pair : RenamePresets()[size_t(index)].Pairs)
        for (int i = 0; i < 6; ++i)
            if (labels_[size_t(i)] && labels_[size_t(i)]->text() == QString::fromUtf16(pair.Source))
                SelectStartingWith(i, RenameLeadName(pair.Code));
    currentPreset_ = index;
}

// Copies the selections into the caller's names and codes. The code array may be shorter than the
// name list, so each write to it is checked against codeCount_.
void CQorDlg_NR_RegECG_ReName::ReadBoxes()
{
    if (names_ == nullptr) return;
    const int channels = int(std::min<size_t>(names_->size(), 9));
    for (int i = 0; i < channels; ++i) {
        CQorComboBox* box = boxes_[size_t(i)];
        const int entry = box != nullptr ? box->currentIndex() : -1;
        // A box without a selection keeps the channel's own name.
        if (entry < 0) {
            // Code 0 marks the channel as not renamed, and its entry in the name list stays as it
            // was.
            if (i < codeCount_ && codes_ != nullptr) codes_[i] = 0;
            continue;
        }
        (*names_)[size_t(i)] = box->itemText(entry).toStdU16String();
        if (i < codeCount_ && codes_ != nullptr) codes_[i] = uint8_t(EntryCode(i, entry));
    }
}

void CQorDlg_NR_RegECG_ReName::OnOK()
{
    // The old names are saved before ReadBoxes overwrites them, so that Reduction can bring them
    // back when the dialog is opened again. An empty list does not replace the saved one.
    if (names_ != nullptr && previous_ != nullptr && !names_->empty()) *previous_ = *names_;
    ReadBoxes();
    accept();
}

// Puts the saved names back into the boxes and writes them to the caller's lists at once. Without
// saved names it only closes the dialog.
void CQorDlg_NR_RegECG_ReName::OnReduction()
{
    if (names_ != nullptr && previous_ != nullptr && !previous_->empty()) {
        // The shortest of the two lists sets how many boxes are changed.
        const int channels = int(std::min({names_->size(), previous_->size(), size_t(9)}));
        for (int i = 0; i < channels; ++i) SelectStartingWith(i, (*previous_)[size_t(i)]);
        *previous_ = *names_;
        // By now the names being replaced have been stored as the previous ones, so a further
        // Reduction can swap them back. Reading the boxes any earlier would lose them.
        ReadBoxes();
    }
    // The result is the same as for Cancel even though the lists may have been rewritten, so a
    // caller cannot tell the two apart by it.
    reject();
}

}  // namespace workstation
