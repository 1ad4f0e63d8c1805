// Case-list columns, display filters and the GDT exchange settings.
#include <HolterBase/EnvSingleton.h>

#include <HolterBase/Globe.h>

#include "EnvSingletonImpl.h"
#include "Internal.h"

#include <filesystem>

using holterbase::kGlobeParam;
using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

// Keeps three separate groups of settings in memory, each under its own lock and backed by the lab
// ini: the case-list columns with their order, the display filters and the GDT exchange settings.
// Init functions load a group, Get functions copy it out, and Save functions replace it and write
// it back. A column's shown flag and width travel as one packed number, and a stored order is
// checked before it is used. Loading the GDT group also prepares its default folder on disk.
constexpr const char* kDisplayConfig = "DisplayConfig";
constexpr const char* kGdtSection = "GDTSetInfo";
constexpr int kColumns = SCaseListCfg::kColumns;

struct Column {
    const char* key;
    int32_t width;  // default; columns 0..9 are shown by default
};
// The three date-and-time columns are 160 wide, so that "2024-03-05 08:02:00" shows whole in the
// list's cell font.
constexpr Column kColumnKeys[kColumns] = {
    {"CaseSeqence", 80},    {"CaseLock", 80},         {"CaseName", 150},     {"CaseMRN", 150},
    {"CaseStartTime", 160}, {"CaseLeadType", 110},    {"CaseRcdLength", 110}, {"CaseNoBattery", 150},
    {"CaseAnaTime", 160},   {"CasePrtTime", 160},     {"CaseConclusion", 150}, {"CaseRecorderNo", 150},
    {"CaseFilePath", 550},  {"CaseComment", 150},     {"CaseOptDoctor", 150}, {"CaseAttention", 150},
    {"CaseDepartment", 150},
};

// A column entry as stored: the shown flag times 65536 plus the width's low 16 bits.
int ColumnValue(const SCaseListColumn& column) {
    // A shown column 160 wide gives 65536 + 160 = 65696, a hidden one just 160. The mask keeps the
    // width out of the flag bits, so only widths 0..65535 are stored unchanged.
    return (column.Shown ? 65536 : 0) + (column.Width & 0xFFFF);
}

std::string OrderText(const int32_t (&order)[kColumns]) {
    std::string text;
    // Each number is followed by a semicolon, the last one included, because ParseOrder looks for
    // every column as "n;". The default order begins "0;1;2;" and ends "16;".
    for (int32_t column : order) text += std::to_string(column) + ";";
    return text;
}

// Reads a display order. Accepted only when the text names each column (its "n;" occurs),
// and holds exactly 17 numbers, each a column 0..16 and none twice; anything else could
// put a column twice, or a number outside the columns, into the order.
bool ParseOrder(const std::string& text, int32_t (&order)[kColumns]) {
    // A substring search alone is not enough: "10;" also satisfies the test for column 0. The
    // count, range and duplicate tests below settle what slips through here.
    for (int n = 0; n < kColumns; ++n)
        if (text.find(std::to_string(n) + ";") == std::string::npos) return false;
    std::vector<std::string> pieces;
    CGlobe::StringPartition(pieces, text, ";");
    if (pieces.size() != static_cast<std::size_t>(kColumns)) return false;
    bool seen[kColumns] = {};
    int32_t parsed[kColumns];
    for (int k = 0; k < kColumns; ++k) {
        int value = 0;
        // A piece that yields no number counts as 0, so it collides with the real 0 or with
        // another such piece and the text is refused.
        if (holterbase::ScanInts(pieces[static_cast<std::size_t>(k)], "%d", &value, 1) != 1) value = 0;
        // The range tests come first because they guard the index into seen. With 17 pieces, all
        // in range and none repeated, each column must occur exactly once.
        if (value < 0 || value >= kColumns || seen[value]) return false;
        seen[value] = true;
        parsed[k] = value;
    }
    // Copied only after the whole text has passed, so a refused text leaves the caller's order as
    // it was.
    std::copy(std::begin(parsed), std::end(parsed), std::begin(order));
    return true;
}

}  // namespace

// --- case list ---

void CEnvSingleton::InitCaseListCfg() {
    Guard lock(d->caseListLock);
    SCaseListCfg& cfg = d->caseList;
    CIniBatch lab(INI_LAB);
    for (int c = 0; c < kColumns; ++c) {
        SCaseListColumn& column = cfg.Columns[c];
        column.Shown = c <= 9;
        column.Width = kColumnKeys[c].width;
        int value = ColumnValue(column);
        // value goes in holding the packed default. When the key cannot be loaded, that default is
        // written to the file and the column keeps the settings made above.
        if (lab.LoadInt(kDisplayConfig, kColumnKeys[c].key, value) != ERR_SUCCESS) {
            lab.SaveInt(kDisplayConfig, kColumnKeys[c].key, ColumnValue(column));
            continue;
        }
        // Reverses ColumnValue: 65696 gives shown and width 160, while 160 alone gives hidden and
        // the same width. Any nonzero upper half counts as shown.
        column.Shown = ((value >> 16) & 0xFFFF) != 0;
        column.Width = value & 0xFFFF;
    }
    // The plain order 0..16 has to be in place first, because defaultText is built from it.
    for (int k = 0; k < kColumns; ++k) cfg.Order[k] = k;
    const std::string defaultText = OrderText(cfg.Order);
    std::string text;
    // A missing or refused text falls back to the plain order and is replaced in the ini as well,
    // so one bad entry resets the whole order, not just the column concerned.
    if (lab.LoadStringW(kDisplayConfig, "CaseListOrder", text) != ERR_SUCCESS || !ParseOrder(text, cfg.Order)) {
        for (int k = 0; k < kColumns; ++k) cfg.Order[k] = k;
        lab.SaveString(kDisplayConfig, "CaseListOrder", defaultText);
    }
    lab.Commit();
}

void CEnvSingleton::GetCaseListCfg(SCaseListCfg& cfg) {
    // Under the lock, so that a copy never mixes two saves.
    Guard lock(d->caseListLock);
    cfg = d->caseList;
}

void CEnvSingleton::SaveCaseListCfg(const SCaseListCfg& cfg) {
    Guard lock(d->caseListLock);
    d->caseList = cfg;
    CIniBatch lab(INI_LAB);
    for (int c = 0; c < kColumns; ++c)
        lab.SaveInt(kDisplayConfig, kColumnKeys[c].key, ColumnValue(d->caseList.Columns[c]));
    lab.SaveString(kDisplayConfig, "CaseListOrder", OrderText(d->caseList.Order));
    lab.Commit();
}

// --- display filter ---

namespace {
// Ties a filter's key, member and default together, so that loading and saving use the same keys.
struct FilterKey {
    const char* key;
    int32_t SFilterCfg::*field;
    int32_t defaultValue;
};
const FilterKey kFilterKeys[] = {
    {"HighPassFilter", &SFilterCfg::HighPassFilter, 2},
    {"LowPassFilter", &SFilterCfg::LowPassFilter, 2},
    {"TrapFilter", &SFilterCfg::TrapFilter, 1},
};
}  // namespace

void CEnvSingleton::InitFilterCfg() {
    Guard lock(d->filterLock);
    CIniBatch lab(INI_LAB);
    for (const auto& key : kFilterKeys) {
        int value = key.defaultValue;
        LoadOrWriteBack(lab, kGlobeParam, key.key, value);
        d->filter.*key.field = value;
    }
}

void CEnvSingleton::GetFilterCfg(SFilterCfg& cfg) {
    Guard lock(d->filterLock);
    cfg = d->filter;
}

void CEnvSingleton::SetFilterCfg(const SFilterCfg& cfg) {
    Guard lock(d->filterLock);
    // Memory only; the ini keeps its old values until SaveFilterCfg is called.
    d->filter = cfg;
}

int CEnvSingleton::SaveFilterCfg(const SFilterCfg& cfg) {
    Guard lock(d->filterLock);
    d->filter = cfg;
    CIniBatch lab(INI_LAB);
    for (const auto& key : kFilterKeys) lab.SaveInt(kGlobeParam, key.key, d->filter.*key.field);
    // The result tells about the file alone: the new filters are already in force in memory even
    // when the commit fails.
    return lab.Commit();
}

// --- GDT exchange ---

std::string CEnvSingleton::InitGDTFilePath() {
    Guard lock(d->filePathLock);  // taken after the GDT lock, never the other way round
    const std::string folder = holterbase::SystemDataFolder() + "/GDT";
    std::error_code ec;
    // Makes one level only, so the data folder itself must exist. With the error code a failure
    // does not throw, and the path is returned whether or not the folder could be made.
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);
    return folder;
}

void CEnvSingleton::InitGDT() {
    Guard lock(d->gdtLock);
    // Filled as a local and moved into place at the end, so the stored settings are replaced in
    // one step after all keys are read.
    SGDTCfg cfg;
    cfg.Switch = 0;
    // Runs before GDT_Path is read, so the default folder is created even when the ini names
    // another one. It takes filePathLock while gdtLock is held, which fixes the order of the two
    // locks.
    cfg.Path = InitGDTFilePath();
    cfg.InputName = "EDP_EKG.GDT";
    cfg.OutputName = "EKG_EDP.GDT";
    cfg.SendID = "EKG";
    cfg.RecieveID = "EDP";
    cfg.CreateAftNew = 1;
    cfg.CreateAftDia = 0;
    // A missing key keeps its default and is not written.
    CIniBatch lab(INI_LAB);
    lab.LoadInt(kGdtSection, "GDT_Switch", cfg.Switch);
    lab.LoadStringW(kGdtSection, "GDT_Path", cfg.Path);
    lab.LoadStringW(kGdtSection, "GDT_InputName", cfg.InputName);
    lab.LoadStringW(kGdtSection, "GDT_OutputName", cfg.OutputName);
    lab.LoadStringW(kGdtSection, "GDT_SendID", cfg.SendID);
    lab.LoadStringW(kGdtSection, "GDT_RecieveID", cfg.RecieveID);
    lab.LoadInt(kGdtSection, "GDT_CreateAftNew", cfg.CreateAftNew);
    lab.LoadInt(kGdtSection, "GDT_CreateAftDia", cfg.CreateAftDia);
    d->gdt = std::move(cfg);
}

void CEnvSingleton::GetGDTInfo(SGDTCfg& cfg) {
    Guard lock(d->gdtLock);
    cfg = d->gdt;
}

int CEnvSingleton::SaveGDTInfo(const SGDTCfg& cfg) {
    Guard lock(d->gdtLock);
    // The caller may pass the stored struct itself; then there is nothing to copy and the call
    // just writes the file.
    if (&cfg != &d->gdt) d->gdt = cfg;
    CIniBatch lab(INI_LAB);
    lab.SaveInt(kGdtSection, "GDT_Switch", d->gdt.Switch);
    lab.SaveString(kGdtSection, "GDT_Path", d->gdt.Path);
    lab.SaveString(kGdtSection, "GDT_InputName", d->gdt.InputName);
    lab.SaveString(kGdtSection, "GDT_OutputName", d->gdt.OutputName);
    lab.SaveString(kGdtSection, "GDT_SendID", d->gdt.SendID);
    lab.SaveString(kGdtSection, "GDT_RecieveID", d->gdt.RecieveID);
    lab.SaveInt(kGdtSection, "GDT_CreateAftNew", d->gdt.CreateAftNew);
    lab.SaveInt(kGdtSection, "GDT_CreateAftDia", d->gdt.CreateAftDia);
    return lab.Commit();
}
