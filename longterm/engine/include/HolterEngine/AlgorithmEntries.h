// The entries of the long-term algorithm library that the analysis runners and the older data
// controller bind by name.
#pragma once

namespace holter_alg {

inline constexpr char kQrsdetHolter[] = "QrsdetHolter";
inline constexpr char kFreeQrsMemory[] = "FreeQrsMemory";
inline constexpr char kBeatDetAnalyHolterDLL[] = "BeatDetAnalyHolterDLL";
inline constexpr char kFreeBeatMemoryHolter[] = "FreeBeatMemoryHolter";
inline constexpr char kBeatReClassify[] = "BeatReClassify";
inline constexpr char kUpdateBeatPara[] = "UpdateBeatPara";
inline constexpr char kChooseLeadPravk[] = "ChooseLeadPravk";
inline constexpr char kRhymthout[] = "rhymthout";
inline constexpr char kHPaceClass[] = "HPaceClass";
inline constexpr char kCalST[] = "calST";
inline constexpr char kQTSynDetect[] = "QTSynDetect";
inline constexpr char kDc[] = "dc";
inline constexpr char kAc[] = "ac";
inline constexpr char kHolterHrt[] = "holter_hrt";
inline constexpr char kHolterSingleHrt[] = "holter_single_hrt";
inline constexpr char kHrtAlgorithm[] = "hrt_algorithm";
inline constexpr char kHighPassFilterHolter[] = "High_pass_filterHolter";
inline constexpr char kAutoPowerSpectrum[] = "AutoPowerSpectrum";
inline constexpr char kRF[] = "RF";
inline constexpr char kPhaseFrequency[] = "PhaseFrequency";
inline constexpr char kXcorr[] = "Xcorr";
inline constexpr char kPIH[] = "PIH";
inline constexpr char kHCCHRVAnalyse[] = "HCCHRVAnalyse";
inline constexpr char kHHRVAnalyse[] = "HHRVAnalyse";
inline constexpr char kTWAProcInterface[] = "TWAProcInterface";
inline constexpr char kSAECG_Detect[] = "SAECG_Detect";
inline constexpr char kPowerSpectrum[] = "PowerSpectrum";

// Looked up by the runners but never exported by the library: these pointers stay null and
// the calls that need them are skipped (a prematurity asked of GetAdvancePAC is then 0).
inline constexpr char kGetAdvancePAC[] = "GetAdvancePAC";
inline constexpr char kBeatClassify[] = "BeatClassify";
inline constexpr char kMixdmlstChooseLead[] = "MixdmlstChooseLead";

}  // namespace holter_alg
