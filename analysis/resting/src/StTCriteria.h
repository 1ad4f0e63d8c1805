// The ST-T criteria: ST and T measurement per lead, the ST-segment statements and the T-wave and
// nonspecific ST-T statements, with the helpers they share. All of them work on the process-wide
// state (RestState.h); the statements live in morphology elements 248..290 and their lead masks.
#pragma once

#include <cstdint>

namespace ecginterp {

enum StLead : int { kLeadI, kLeadII, kLeadIII, kLeadAVR, kLeadAVL, kLeadAVF,
                    kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6 };

inline constexpr uint32_t Bit(int lead) { return 1u << lead; }

// Results of the groups of one ST-T run, held until the run ends.
struct StTGroupResults {
    int pericarditis = 0;
    int depression = 0;
    int injury = 0;
    int tWave = 0;
    int elevation = 0;
    int nonspecificElevation = 0;   // rule 1161
};
StTGroupResults& StTResults();

// --- StMeasurement.cpp -------------------------------------------------------------------------
// First R and first S amplitude of a lead in µV (S negative), 0 when the lead has none.
int FirstRAmplitude(int lead);
int FirstSAmplitude(int lead);
void MeasureQrsNet();                 // rPlusS and rMinusS of leads 0..11
int RunStTGroup();                    // the ST-T group driver; returns 1
void EvaluateStTGroup();              // RunStTGroup for the morphology criteria (mode 1)

// ST-T statements: element of a code among morphology entries 248..290 (-1 when absent),
// presence, assertion and withdrawal (a withdrawn statement keeps its mask).
int StElement(int32_t code);
bool StPresent(int32_t code);
void StAssert(int32_t code);
void StWithdraw(int32_t code);
uint32_t& StMask(int32_t code);
bool FinalPresent(int32_t code);
bool AnyInfarctStatement();            // final flags 56..125
bool FibrillationMarker();             // marker 400

// --- TWaveStatements.cpp -----------------------------------------------------------------------
int RunTWaveGroup();
int RunNonspecificGroup();

}  // namespace ecginterp
