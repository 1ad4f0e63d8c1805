// Auto-save limits: how many example segments the analysis keeps per event type.
#include <HolterBase/EnvSingleton.h>

#include "EnvSingletonImpl.h"

using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

// Keeps one struct of segment limits in memory and mirrors it to the lab ini through a single key
// table. Loading sets the defaults and then lets the file override them. Get and Set copy the
// whole struct under one lock, so a reader sees one complete set of values. Set changes memory
// only, while Save changes memory and file together.
constexpr const char* kAutoSave = "AutoSaveConfig";

// Pairs an ini key with the member it fills, so that defaults, loading and saving all walk the
// same table.
struct Count {
    const char* key;
    int32_t SAutoSaveSegmentCnt::*field;
};

// In the order of reading and writing. The events 101 and 104 have no key. "nSTDown" is the
// key "nSTdown" (key names match whatever their letter case).
#define COUNT(name) {#name, &SAutoSaveSegmentCnt::name}
const Count kCounts[] = {
    COUNT(nPvc),        COUNT(nPairPvc),     COUNT(nVT),          COUNT(nVBigeminy),   COUNT(nVTrigeminy),
    COUNT(nPac),        COUNT(nPairPac),     COUNT(nAT),          COUNT(nABigeminy),   COUNT(nATrigeminy),
    COUNT(nAsystole),   COUNT(nBrad),        COUNT(nTach),        COUNT(nSTup),        {"nSTDown", &SAutoSaveSegmentCnt::nSTdown},
    COUNT(nCustom),     COUNT(nLongRR),      COUNT(nFastestHR),   COUNT(nSlowestHR),   COUNT(SortType),
    COUNT(nVRuns),      COUNT(nROnT),        COUNT(nAfib),        COUNT(nAflu),        COUNT(nInvalidPace),
    COUNT(nAP),         COUNT(nVP),          COUNT(nAVP),         COUNT(nFTC),         COUNT(nFTS),
    COUNT(nFTO),        COUNT(nBlockI),      COUNT(nBlockII1),    COUNT(nBlockII2),    COUNT(nBlockIII),
    COUNT(nVE),         COUNT(nSE),          COUNT(nJE),          COUNT(nJSingle),     COUNT(nJCouple),
    COUNT(nJBigeminy),  COUNT(nJTrigeminy),  COUNT(nJRuns),       COUNT(nMark),        COUNT(nOverflow),
    COUNT(nLowBattery),
};
#undef COUNT
// Stops the build when an entry is added or dropped without adjusting the number; a member left
// out of the table would be neither read nor written.
static_assert(sizeof(kCounts) / sizeof(kCounts[0]) == 46);

}  // namespace

void CEnvSingleton::InitAutoSaveCfg() {
    Guard lock(d->autoSaveLock);
    SAutoSaveSegmentCnt& cfg = d->autoSave;
    for (const auto& count : kCounts) cfg.*count.field = 1;
    // These two are not in the table, so the loop above does not reach them and the ini cannot
    // change this 1.
    cfg.nEvent101 = 1;
    cfg.nEvent104 = 1;
    // SortType shares the table and has just received the blanket 1. The 0 must be set before the
    // loading loop, or it would overwrite the stored value.
    cfg.SortType = 0;
    CIniBatch lab(INI_LAB);
    for (const auto& count : kCounts) {
        int value = cfg.*count.field;
        LoadOrWriteBack(lab, kAutoSave, count.key, value);
        cfg.*count.field = value;
    }
}

void CEnvSingleton::GetAutoSaveCfg(SAutoSaveSegmentCnt& cfg) {
    Guard lock(d->autoSaveLock);
    cfg = d->autoSave;
}

void CEnvSingleton::SetAutoSaveCfg(const SAutoSaveSegmentCnt& cfg) {
    Guard lock(d->autoSaveLock);
    d->autoSave = cfg;
}

void CEnvSingleton::SaveAutoSaveCfg(const SAutoSaveSegmentCnt& cfg) {
    Guard lock(d->autoSaveLock);
    d->autoSave = cfg;
    CIniBatch lab(INI_LAB);
    // Events 101 and 104 stay in memory only, because this loop writes just the table's keys.
    for (const auto& count : kCounts) lab.SaveInt(kAutoSave, count.key, d->autoSave.*count.field);
    lab.Commit();
}
