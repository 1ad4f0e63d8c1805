// Fast 15- and 18-lead combination, the merges of renamed maps, and the page's lead-tool links.
#include <WorkstationLeadTools/FastCombine.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationLeadTools/CombineLeadDlg.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <WorkstationLeadTools/CorrectLeadDlg.h>
#include <WorkstationLeadTools/RenameLeadsDlg.h>
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ToolDialogs.h>
#include <platform/Text.h>

#include <cstring>

namespace workstation {
namespace {

using platform::ui::KitEvent;

// sizeof gives bytes, which equals the number of codes because the array holds one byte per chest
// lead. ApplyFastPairs uses it as the bound on its writes.
constexpr int kChestCodeCount = int(sizeof(CItCaseRecord::ChestLeadCodes));

// Names are derived from the lead code, so a renamed lead's stored code and its displayed name
// come from the same number.
std::u16string CombineLeadName(int code) { return platform::Utf8ToUtf16(GetLeadName(code)); }

bool Is(const KitEvent& event, const char* name) { return event.senderName == QLatin1String(name); }

// The batch number 1..5 of a radio button "<prefix>RenameBatchN", else 0.
int BatchOf(const KitEvent& event, const char* prefix)
{
    // With prefix "Fast15" the head is "Fast15RenameBatch", so sender "Fast15RenameBatch3" leaves
    // "3" and gives 3. A suffix of "6", or one that is no number, gives 0, which lets callers use
    // the result directly as a condition.
    const QString head = QString::fromLatin1(prefix) + QStringLiteral("RenameBatch");
    if (!event.senderName.startsWith(head)) return 0;
    bool ok = false;
    const int n = event.senderName.mid(head.size()).toInt(&ok);
    return ok && n >= 1 && n <= 5 ? n : 0;
}

// The code a pair of the preset gives channel k, or -1 when no used pair has that source.
int PairCodeOf(const SFastPreset& pairs, int channel)
{
    // Source 0 marks an unused slot of the preset, so it must be tested first: otherwise channel 0
    // would match an empty pair and take code 0. With the pairs of row 3 in Fast18Rows, channel 9
    // gives 15 and channel 6 gives -1.
    for (const SFastPair& pair : pairs)
        if (pair.Source != 0 && pair.Source == channel) return pair.Code;
    return -1;
}

void CopyRow(const CItCaseRecord& record, int lead, int16_t* block, char16_t (*names)[32], int row, const std::u16string& name)
{
    // The name is written only after the samples were copied, so a lead that cannot be copied
    // leaves the row's previous name in place.
    if (!CopyLeadIntoRow(record, lead, block, row)) return;
    if (names != nullptr) SetCombinedName(names[row], name);
}

// Loads a map's record file into a record of its own; false when there is no file or it cannot
// be read.
bool LoadMap(CItCaseRecord& record, const std::filesystem::path& path)
{
    // An empty path is refused before LoadFile is tried. The caller's record receives the data, so
    // on false its contents must not be used as a map.
    return !path.empty() && record.LoadFile(path) == kCaseOk;
}

void ShowFullBlock(IMapTabHost& page, const CItCaseRecord& source, int leads, int kind)
{
    page.ShowCombineLeadTab(&source, leads, kind);
}

}  // namespace

// Each pair reads {channel, new lead code}: {9, 15} says that channel 9, normally V4, was recorded
// at V3R. Button N of the dialog selects preset N - 1, so the order is fixed by the layout. Empty
// slots have Source 0, and any loop over a preset has to skip them.
const std::array<SFastPreset, 5>& Fast15Presets()
{
    // Codes: 6..11 V1..V6, 12 V7, 13 V8, 14 V9, 15 V3R, 16 V4R, 17 V5R, 18 V6R, 25 VE.
    static const std::array<SFastPreset, 5> presets = {{
        {{{6, 15}, {7, 16}, {8, 17}, {}, {}, {}}},
        {{{9, 15}, {10, 16}, {11, 17}, {}, {}, {}}},
        {{{9, 12}, {10, 13}, {11, 14}, {}, {}, {}}},
        {{{6, 7}, {7, 6}, {8, 15}, {9, 16}, {10, 17}, {11, 18}}},
        {{{9, 15}, {10, 16}, {11, 12}, {}, {}, {}}},
    }};
    return presets;
}

// The position of a row matters as much as its pairs. Rows 3 and 6 hold the same pairs, yet
// CombineRecordByFast18Row copies all twelve channels for row 3 and only the six chest channels
// for row 6, so they cannot be merged or reordered. Fast18Choices refers to the rows by index.
const std::array<SFastPreset, 7>& Fast18Rows()
{
    static const std::array<SFastPreset, 7> rows = {{
        {{{6, 16}, {7, 17}, {8, 18}, {9, 12}, {10, 13}, {11, 14}}},
        {{{6, 15}, {7, 16}, {8, 17}, {9, 25}, {10, 12}, {11, 13}}},
        {{{6, 15}, {7, 16}, {8, 17}, {9, 12}, {10, 13}, {11, 14}}},
        {{{9, 15}, {10, 16}, {11, 17}, {}, {}, {}}},
        {{{6, 9}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 14}}},
        {{{6, 12}, {7, 13}, {8, 14}, {}, {}, {}}},
        {{{9, 15}, {10, 16}, {11, 17}, {}, {}, {}}},
    }};
    return rows;
}

// Each choice packs two row numbers: the low 16 bits for the first map, the high 16 bits for the
// second. 7 lies past the seven rows of Fast18Rows and leaves a map unrenamed. In the fourth
// choice the first map uses row 3 (V1 to V3, V3R to V5R) and the second row 4 (V4 to V9), so no
// chest lead occurs twice.
const std::array<uint32_t, 5>& Fast18Choices()
{
    static const std::array<uint32_t, 5> choices = {7u | (0u << 16), 7u | (1u << 16), 7u | (2u << 16),
                                                     3u | (4u << 16), 5u | (6u << 16)};
    return choices;
}

// Either target may be null, so one function serves records, name lists or both. Channel 6 is slot
// 0: the pair {9, 15} writes code 15 and the name V3R to slot 3. Slots without a pair keep their
// old values, and the name list is never grown.
void ApplyFastPairs(const SFastPreset& pairs, uint8_t* codes, int codeCount, std::vector<std::u16string>* names)
{
    for (const SFastPair& pair : pairs) {
        // Unused pairs have Source 0 and would give index -6; skipping everything below 6 keeps
        // the index from going negative.
        if (pair.Source < 6) continue;
        const int index = pair.Source - 6;
        if (codes != nullptr && index < codeCount) codes[index] = uint8_t(pair.Code);
        if (names != nullptr && size_t(index) < names->size()) (*names)[size_t(index)] = CombineLeadName(pair.Code);
    }
}

// ---- the preset dialogs ------------------------------------------------------------------------

CCombineLeadFast15::CCombineLeadFast15(std::vector<std::u16string>* chestNames, uint8_t* chestCodes, int codeCount,
                                       QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_CombineLeadFast15"), parent), names_(chestNames),
      codes_(chestCodes), codeCount_(std::max(codeCount, 0))
{
}

// The preset is written straight into the caller's names and codes, which must therefore outlive
// the dialog. This is the one place where they change, so leaving by another button keeps them as
// they were.
void CCombineLeadFast15::OnOk()
{
    ApplyFastPairs(Fast15Presets()[size_t(std::clamp(preset_, 0, 4))], codes_, codeCount_, names_);
    ok_ = 1;
    CloseHostWindowAnimated(*this);
}

bool CCombineLeadFast15::OnEvent(const KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    if (Is(event, "CombineLeadFast15BtnClose")) return CloseHostWindowAnimated(*this), true;
    if (Is(event, "CombineLeadFast15ExitBtn")) {
        ok_ = 0;
        return CloseHostWindowAnimated(*this), true;
    }
    if (Is(event, "CombineLeadFast15OkBtn")) return OnOk(), true;
    // Choosing a batch only remembers its index, 0 to 4; nothing is renamed until OnOk. Senders
    // that are no batch button give 0 and fall through as unhandled.
    if (const int batch = BatchOf(event, "Fast15")) return preset_ = batch - 1, true;
    return false;
}

CCombineLeadFast18::CCombineLeadFast18(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_CombineLeadFast18"), parent)
{
}

bool CCombineLeadFast18::OnEvent(const KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    if (Is(event, "CombineLeadFast18BtnClose")) return CloseHostWindowAnimated(*this), true;
    if (Is(event, "CombineLeadFast18ExitBtn")) {
        ok_ = 0;
        return CloseHostWindowAnimated(*this), true;
    }
    // Unlike the 15-lead dialog, OK changes no codes here. The caller reads Choice() and applies
    // the two rows to the maps it loads itself.
    if (Is(event, "CombineLeadFast18OkBtn")) {
        ok_ = 1;
        return CloseHostWindowAnimated(*this), true;
    }
    if (const int batch = BatchOf(event, "Fast18")) return choice_ = Fast18Choices()[size_t(batch - 1)], true;
    return false;
}

// ---- combining -----------------------------------------------------------------------------------

void CombineRecordByFast18Row(CItCaseRecord& record, int row, int16_t* block, char16_t (*names)[32])
{
    // A row outside the known range leaves the record, the block and the names untouched.
    if (row < 0 || row > kFast18PlainRow) return;
    // The plain row must be handled before Fast18Rows is indexed. It puts channels 0 to 11 on the
    // same rows under their own names and changes no codes.
    if (row == kFast18PlainRow) {
        for (int k = 0; k < 12; ++k) CopyRow(record, k, block, names, k, CombineLeadName(k));
        return;
    }
    const SFastPreset& pairs = Fast18Rows()[size_t(row)];
    // The new codes go into the record itself, so a caller that saves it afterwards keeps the
    // renaming. No name list is passed because the row names come from nameOf.
    ApplyFastPairs(pairs, record.ChestLeadCodes, kChestCodeCount, nullptr);
    auto nameOf = [&](int k) {
        // A channel without a pair keeps its own name. In row 3, channel 6 finds no pair and stays
        // V1, while channel 9 becomes V3R. Limb channels 0 to 5 take this path too, since the
        // pairs start at channel 6.
        const int code = PairCodeOf(pairs, k);
        return CombineLeadName(code >= 0 ? code : k);
    };
    // Rows 3 and 5 are used for the first map in Fast18Choices and fill rows 0 to 11 of the block.
    // The others belong to the second map and add only its chest channels, with channel 6 going to
    // row 12 and channel 11 to row 17. The two maps thus fill the 18 rows without overlapping.
    if (row == 3 || row == 5) {
        for (int k = 0; k < 12; ++k) CopyRow(record, k, block, names, k, nameOf(k));
    } else {
        for (int k = 6; k < 12; ++k) CopyRow(record, k, block, names, k + 6, nameOf(k));
    }
}

// The first stored map supplies rows 0 to 11 and the renamed second map the rows from 12 on.
// Nothing is saved or written to the block before the dialog is confirmed, and a missing tab, path
// or panel record ends the call without any change.
void CombineLeadFast15(IMapTabHost& page)
{
    const int first = page.FindStoredMapTab(1), second = page.FindStoredMapTab(2);
    if (first < 0 || second < 0) return;
    const std::filesystem::path secondPath = page.MapTabPath(second);
    CEcgWavePanel* panel = page.WavePanel();
    if (secondPath.empty() || panel == nullptr || panel->Record() == nullptr) return;
    // The second map in a record of its own: the shown examination stays as it is.
    CItCaseRecord secondMap;
    if (!LoadMap(secondMap, secondPath)) return;
    std::vector<std::u16string> names;
    for (int k = 6; k < 12; ++k) {
        // Code 0 means the lead was not renamed before, so the name falls back to the channel:
        // slot 0 then shows the name of channel 6, V1.
        const int code = secondMap.ChestLeadCodes[k - 6];
        names.push_back(CombineLeadName(code != 0 ? code : k));
    }
    // The dialog edits names and the codes inside secondMap through these pointers; on OK the
    // record already carries the new codes when it is saved below.
    CCombineLeadFast15 dialog(&names, secondMap.ChestLeadCodes, kChestCodeCount, page.Owner());
    dialog.RunModal(page.Owner());
    if (dialog.OkFlag() != 1) {
        page.ReselectMapTab();
        return;
    }
    const int preset = std::clamp(dialog.Preset(), 0, 4);
    // The low half holds 1 and the high half the preset index: preset 2 gives 0x20001, that is
    // 131073.
    page.SetCombineResult(int32_t((uint32_t(preset) << 16) | 1u), 2);
    // The renamed map is saved as its own examination, with its new chest-lead codes.
    SaveRecordAsCase(secondMap, page.Owner());
    int16_t* block = page.CombinedSamples();
    char16_t (*blockNames)[32] = page.CombinedNames();
    const SFastPreset& pairs = Fast15Presets()[size_t(preset)];
    // The row follows the position of the pair, not the channel. Preset 1 puts channel 9 on row
    // 12, channel 10 on 13 and channel 11 on 14.
    for (int i = 0; i < 6; ++i)
        if (pairs[size_t(i)].Source != 0)
            CopyRow(secondMap, pairs[size_t(i)].Source, block, blockNames, 12 + i, CombineLeadName(pairs[size_t(i)].Code));
    CItCaseRecord firstMap;
    const bool firstLoaded = LoadMap(firstMap, page.MapTabPath(first));
    // If the first map cannot be loaded, rows 0 to 11 are not written here and the tab takes the
    // second map as its source.
    if (firstLoaded)
        for (int k = 0; k < 12; ++k) CopyRow(firstMap, k, block, blockNames, k, CombineLeadName(k));
    ShowFullBlock(page, firstLoaded ? firstMap : secondMap, 15, kTabFast15Leads);
}

void CombineLeadFast18(IMapTabHost& page)
{
    CEcgWavePanel* panel = page.WavePanel();
    if (panel == nullptr || panel->Record() == nullptr) return;
    const int first = page.FindStoredMapTab(1), second = page.FindStoredMapTab(2);
    if (first < 0 || second < 0) return;
    CCombineLeadFast18 dialog(page.Owner());
    dialog.RunModal(page.Owner());
    if (dialog.OkFlag() != 1) {
        page.ReselectMapTab();
        return;
    }
    page.SetCombineResult(1, 3);
    const uint32_t choice = dialog.Choice();
    // Undoes the packing of Fast18Choices: 3u | (4u << 16) gives row 3 for the first map and row 4
    // for the second.
    const int rows[2] = {int(choice & 0xFFFF), int(choice >> 16)};
    const int tabs[2] = {first, second};
    CItCaseRecord maps[2];
    bool loaded[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        loaded[i] = LoadMap(maps[i], page.MapTabPath(tabs[i]));
        // The maps are independent: one that cannot be loaded leaves its rows of the block
        // unwritten, and the other is still combined.
        if (!loaded[i]) continue;
        CombineRecordByFast18Row(maps[i], rows[i], page.CombinedSamples(), page.CombinedNames());
        // A renamed map keeps its new codes with its own examination.
        if (rows[i] != kFast18PlainRow) SaveRecordAsCase(maps[i], page.Owner());
    }
    // The tab needs a source in every case, so the panel's record, checked for null at the start,
    // stands in when neither map could be loaded.
    const CItCaseRecord* source = loaded[0] ? &maps[0] : loaded[1] ? &maps[1] : panel->Record();
    ShowFullBlock(page, *source, 18, kTabFast18Leads);
}

// Works on the checked tabs, of which the second is the one renamed. The dialog writes into the
// panel's own ChestNames, so OK changes the displayed names at once, and what remains is to save
// the result and open the merged tab.
void MergeMap15(IMapTabHost& page)
{
    const std::vector<int> checked = page.CheckedMapTabs();
    if (checked.size() < 2) return;
    const std::filesystem::path path = page.MapTabPath(checked[1]);
    CEcgWavePanel* panel = page.WavePanel();
    if (path.empty() || panel == nullptr) return;
    // A temporary record: its codes go with it, the merge renames only what the panel shows.
    CItCaseRecord temporary;
    LoadMap(temporary, path);
    CCombineLeadFast15 dialog(&panel->ChestNames, temporary.ChestLeadCodes, kChestCodeCount, page.Owner());
    dialog.RunModal(page.Owner());
    if (dialog.OkFlag() == 1) {
        if (panel->Record() != nullptr) panel->SaveCaseResult();
        page.ShowCombineWaveTab(kTabMergedMaps15);
    } else {
        page.ReselectMapTab();
    }
}

void MergeMap18(IMapTabHost& page)
{
    const std::vector<int> checked = page.CheckedMapTabs();
    if (checked.size() < 2) return;
    CCombineLeadFast18 dialog(page.Owner());
    dialog.RunModal(page.Owner());
    if (dialog.OkFlag() != 1) {
        page.ReselectMapTab();
        return;
    }
    CEcgWavePanel* panel = page.WavePanel();
    if (panel == nullptr) return;
    page.SetCombineResult(1, 3);
    const uint32_t choice = dialog.Choice();
    const int rows[2] = {int(choice & 0xFFFF), int(choice >> 16)};
    // Both maps rename the same list of chest names, so the second wins where slots overlap. Rows
    // 5 and 6 do not collide: the first sets slots 0 to 2 to V7 to V9, the second slots 3 to 5 to
    // V3R to V5R. Rows 3 and 4 do, as row 4 sets all six slots.
    for (int i = 0; i < 2; ++i) {
        CItCaseRecord temporary;
        // The test against the plain row also keeps its number from being used as an index into
        // Fast18Rows.
        if (LoadMap(temporary, page.MapTabPath(checked[size_t(i)])) && rows[i] < kFast18PlainRow)
            ApplyFastPairs(Fast18Rows()[size_t(rows[i])], temporary.ChestLeadCodes, kChestCodeCount, &panel->ChestNames);
        if (panel->Record() != nullptr) panel->SaveCaseResult();
    }
    page.ShowCombineWaveTab(kTabMergedMaps18);
}

void CombineLeads(IMapTabHost& page)
{
    CEcgWavePanel* panel = page.WavePanel();
    if (panel == nullptr || panel->Record() == nullptr) return;
    // The combination is built in a record of its own with the patient of the shown case.
    CItCaseRecord target;
    target.Header = panel->Record()->Header;
    target.Patient = panel->Record()->Patient;
    target.Wave = panel->Record()->Wave;
    // The struct copy above took over the shown record's pointers. They are cleared so that the
    // target does not refer to the samples and templates of the examination on screen.
    target.Wave.Samples = nullptr;
    target.Wave.Templates = nullptr;
    target.Wave.TemplateCount = 0;
    target.Check.CheckItem = panel->Record()->Check.CheckItem;
    char16_t names[kCombineRows][kCombineNameUnits];
    CCombineLeadDlg dialog(&target, names, page.Owner());
    dialog.RunModal(page.Owner());
    // LastIndex is zero-based and negative when no lead was combined; such a result is treated
    // like a cancelled dialog.
    if (dialog.OkFlag() != 1 || dialog.LastIndex() < 0) {
        page.ReselectMapTab();
        return;
    }
    const int leads = dialog.LastIndex() + 1;
    // Samples was null before the dialog ran, so this relies on the dialog having given the target
    // a block when it reports OK. The full block is copied however many leads were combined.
    std::copy_n(target.Wave.Samples, kCombineBlockSamples, page.CombinedSamples());
    char16_t (*blockNames)[32] = page.CombinedNames();
    // The copy takes kCombineNameUnits characters into a row of 32, so that constant must not
    // exceed 32.
    for (int i = 0; i < kCombineRows; ++i) std::memcpy(blockNames[i], names[i], sizeof names[i]);
    // With 15 leads LastIndex is 14 and the packed value is (14 << 16) | 1 = 917505.
    page.SetCombineResult(int32_t((uint32_t(dialog.LastIndex()) << 16) | 1u), 1);
    page.ShowCombineLeadTab(&target, leads, kTabCombinedLeads);
}

// The dialog works directly on the panel's names and the record's codes. Its result is not
// examined: saving and redrawing follow however it was closed.
void RenameAdditionalLeads(CEcgWavePanel& panel, QWidget* owner)
{
    CItCaseRecord* record = panel.Record();
    if (record == nullptr) return;
    CQorDlg_NR_RegECG_ReName dialog(&panel.ChestNames, record->ChestLeadCodes, kChestCodeCount,
                                    &panel.PreviousChestNames, owner);
    dialog.DoModal();
    panel.SaveCaseResult();
    panel.Redraw();
}

// The dialog gets both the record and the panel. Only the redraw happens here; unlike
// RenameAdditionalLeads, this function saves nothing itself.
void CorrectLeads(CEcgWavePanel& panel, QWidget* owner)
{
    CItCaseRecord* record = panel.Record();
    if (record == nullptr) return;
    CCorrectLeadDlg dialog(record, &panel, owner);
    dialog.DoModal();
    panel.Redraw();
}

void RunLeadTool(CAnalysisDiagnosis& page, const std::string& link)
{
    // The map tools see the page only through this adapter, which lives on the stack for the
    // length of the call. They check the panel themselves, so the null test below is needed just
    // for the two tools that take it by reference. An unknown link does nothing.
    CMapTabHostOf<CAnalysisDiagnosis> host(page);
    if (link == "CombineLead") return CombineLeads(host);
    if (link == "CombineLeadFast15") return CombineLeadFast15(host);
    if (link == "CombineLeadFast18") return CombineLeadFast18(host);
    if (link == "MergeMap15") return MergeMap15(host);
    if (link == "MergeMap18") return MergeMap18(host);
    CEcgWavePanel* panel = page.Panel();
    if (panel == nullptr) return;
    if (link == "CorrectLead") return CorrectLeads(*panel, page.PageWindow());
    if (link == "AdditionalLead") return RenameAdditionalLeads(*panel, page.PageWindow());
}

}  // namespace workstation
