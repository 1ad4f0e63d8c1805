/*
 * Carries the analysis, arrhythmia and ST settings between the groups of namespace classic and the
 * global groups of the same names that CEnvSingleton hands out. The getters read the store's group
 * and convert it with ToOlder; the setters go through SettingsUpdateGroup, which uses IntoStore to
 * lay the caller's fields over a freshly read group. A field added to a classic group therefore
 * has to be added to both its ToOlder and its IntoStore.
 */
#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterBase/EnvSingleton.h>

namespace classic {

SCfgAna ToOlder(const ::SCfgAna& store)
{
    // The values are matched to the members of classic::SCfgAna by position, so their order here
    // must follow the order in which that struct declares them.
    return SCfgAna{store.Channel1, store.Channel2, store.QTFormula};
}

SCfgArrhythmia ToOlder(const ::SCfgArrhythmia& store)
{
    return SCfgArrhythmia{store.SupAhead, store.RRChange, store.Arrest, store.SlowHR, store.FastHR,
                          store.LongRRPeriod, store.RRNum, store.VTHR, store.VTHB, store.AFSensitive};
}

SCfgST ToOlder(const ::SCfgST& store)
{
    return SCfgST{store.Down, store.Up, store.MinTime, store.GapTime, store.BasePoint, store.MeasuerPoint};
}

void IntoStore(const SCfgAna& older, ::SCfgAna& store)
{
    // The cast checks no range: a number outside the enum's names goes into the group as it came.
    store.Channel1 = static_cast<EWaveType>(older.Channel1);
    store.Channel2 = static_cast<EWaveType>(older.Channel2);
    store.QTFormula = older.QTFormula;
}

void IntoStore(const SCfgArrhythmia& older, ::SCfgArrhythmia& store)
{
    store.SupAhead = older.SupAhead;
    store.RRChange = older.RRChange;
    store.Arrest = older.Arrest;
    store.SlowHR = older.SlowHR;
    store.FastHR = older.FastHR;
    store.LongRRPeriod = older.LongRRPeriod;
    store.RRNum = older.RRNum;
    store.VTHR = older.VTHR;
    store.VTHB = older.VTHB;
    store.AFSensitive = older.AFSensitive;
}

void IntoStore(const SCfgST& older, ::SCfgST& store)
{
    store.Down = older.Down;
    store.Up = older.Up;
    store.MinTime = older.MinTime;
    store.GapTime = older.GapTime;
    store.BasePoint = older.BasePoint;
    store.MeasuerPoint = older.MeasuerPoint;
}

namespace {

// Reads the store's group, lets `change` work on it, and writes it back with `write`: the
// fields the older group lacks keep the store's values.
template <typename Group, typename Change, typename Write>
void SettingsUpdateGroup(void (CEnvSingleton::*read)(Group&), Change change, Write write)
{
    CEnvSingleton* store = CEnvSingleton::Instance();
    Group group;
    (store->*read)(group);
    change(group);
    write(*store, group);
}

}  // namespace

void GetCfgAna(SCfgAna& cfg)
{
    ::SCfgAna store;
    CEnvSingleton::Instance()->GetCfgAna(store);
    cfg = ToOlder(store);
}

void SetCfgAna(const SCfgAna& cfg)
{
    // The member pointer fixes Group as ::SCfgAna. The lambda runs before this call returns, so
    // holding cfg by reference is enough.
    SettingsUpdateGroup(&CEnvSingleton::GetCfgAna, [&cfg](::SCfgAna& g) { IntoStore(cfg, g); },
                        [](CEnvSingleton& s, const ::SCfgAna& g) { s.SetCfgAna(g); });
}

void SaveCfgAna(const SCfgAna& cfg)
{
    // Differs from SetCfgAna only in the last step, where the merged group goes to the store's
    // SaveCfgAna.
    SettingsUpdateGroup(&CEnvSingleton::GetCfgAna, [&cfg](::SCfgAna& g) { IntoStore(cfg, g); },
                        [](CEnvSingleton& s, const ::SCfgAna& g) { s.SaveCfgAna(g); });
}

void GetCfgArrhythmia(SCfgArrhythmia& cfg)
{
    ::SCfgArrhythmia store;
    CEnvSingleton::Instance()->GetCfgArrhythmia(store);
    cfg = ToOlder(store);
}

void SetCfgArrhythmia(const SCfgArrhythmia& cfg)
{
    SettingsUpdateGroup(&CEnvSingleton::GetCfgArrhythmia, [&cfg](::SCfgArrhythmia& g) { IntoStore(cfg, g); },
                        [](CEnvSingleton& s, const ::SCfgArrhythmia& g) { s.SetCfgArrhythmia(g); });
}

void GetCfgST(SCfgST& cfg)
{
    ::SCfgST store;
    CEnvSingleton::Instance()->GetCfgST(store);
    cfg = ToOlder(store);
}

void SetCfgST(const SCfgST& cfg)
{
    SettingsUpdateGroup(&CEnvSingleton::GetCfgST, [&cfg](::SCfgST& g) { IntoStore(cfg, g); },
                        [](CEnvSingleton& s, const ::SCfgST& g) { s.SetCfgST(g); });
}

}  // namespace classic
