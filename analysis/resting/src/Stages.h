// The stages of the resting analysis, in the order the driver (Driver.cpp) runs them. Each stage
// lives in its own source file and works on the process-wide state (RestState.h). Every stage is
// built; a stage that cannot run may still call StageMissing(), after which the driver stops the
// analysis as "cannot be analysed".
#pragma once

#include <cstdint>

#include "RestState.h"

namespace ecginterp {

// --- Driver and packing (Driver.cpp, Packing.cpp) --------------------------------------------
int AnalyseMainFlow();                       // kFlowComplete or kFlowStopped
void DeriveDurationConstants(int rate);      // constants + reset of the working results
DurationConstants ComputeDurationConstants(int rate);
void SortSamples(int16_t* values, int first, int last, int descending);
int FlatPointBeforeQrs(const int16_t* x, int qrsOnset);
int PackResults();
void BuildInterpretationInput();             // patient, global, condition and beat parts; lead records
int WriteStatementCodes();
int DropSuppressedCodes();
void CopyMinnesotaCodes();

// --- Entry (Entry.cpp) ---------------------------------------------------------------------
int CheckAndAnalyse();
int FinishAnalysis(int flow);                // steps after the driver: VF, pacing, atrial markers
void CopyResultsToRecord(RESTECG_RECORD* record);

// --- Signal conditioning (Conditioning.cpp) --------------------------------------------------
void ConditionLeads();                       // baseline removal, III/aVR/aVL/aVF rebuilt
// Broken leads of the input copy (bit k for lead k): clipped, or stepping faster than any ECG.
// III, aVR, aVL and aVF are broken with I or II. ConditionLeads records them and silences them.
uint32_t FindBrokenLeads();
// True when the broken leads leave too little to analyse: a detection group (I/II, V1-V3, V4-V6)
// without an intact lead, or more than half of the eight independent standard leads broken.
bool TooFewIntactLeads(uint32_t broken);
bool LeadBroken(int lead);                   // lead k of the broken-lead mask
// The lead itself when intact; else the lead that stands in for it: I or II for a limb lead, the
// nearest intact lead of its three precordial leads (V1-V3, V4-V6) for a chest lead.
int IntactStandIn(int lead);
void SilenceBrokenMedianLeads(int16_t (*median)[kMedianSamples]);  // broken leads' median beats to 0
void LowPassLeads();
void ChooseQuietLeads();                     // noise levels and the three quiet leads
int FibrillationFound();                     // 1 when the chosen leads show fibrillation
void BuildDetectionSignal();

// --- Pacemaker pulses (PacemakerPulses.cpp) --------------------------------------------------
int DetectPulsesOnChannel(const int32_t* channel, int mode);  // number of pulses
int DetectPulsesOnLeads(int mode);                             // number of pulses
void BlankPulses();
// The last pacemaker pulse from 80 ms before to 20 ms after a complex's onset (full-rate
// positions), the window in which a pulse leads the complex it starts; -1 when none.
int PulseLeading(int onset);

// --- QRS detection and beat typing (QrsDetection.cpp, BeatTemplates.cpp) --------------------
int DetectQrs();
void CompactQrsList();
// Drops the complexes that deflect only the one or two leads of one electrode (no beat).
void DropSingleElectrodeDeflections();
// Drops, in a recording with pacemaker pulses, the T waves and atrial parts of paced beats that
// the detector took for beats.
void DropPacedNonVentricularDetections();
void LabelBeats();                           // LabelBeat for every beat of each analysis lead
void DominantTemplates();                    // DominantTemplate per analysis lead
void ReviseBeatLabels();

// --- Pacing type (PacingType.cpp) ------------------------------------------------------------
int ClassifyPacing();                        // 0 none, 1..5

// --- Dominant beats and median beats (MedianBeats.cpp) ----------------------------------------
// Returns 0 when the median beats were formed, else the marker to set (3 or 133).
int FormMedianBeats();
// The median-beat position of the ventricular pulse that leads the beats of the median beat, or
// kNotMeasured when they are not led by one pulse at one interval (at least two beats, most of
// the pulse-led ones within 10 ms of each other).
int VentricularPulseInMedian();

// --- Delineation (Delineation.cpp, CompositeFiducials.cpp) -----------------------------------
void WaveletTransform(const int16_t* x, int scales, int32_t* detail);
void DelineateLeadQrs(int lead);
void DelineateLeadT(int lead);
void DelineateLeadP(int lead);
int VoteGlobalFiducial(int mode);            // mode 0 P on .. 5 T end
int FindCompositeFiducials(int mode);        // 0 P, 1 QRS, 2 T

// --- Wave labelling and measurement (WaveMeasurement.cpp, GlobalIntervals.cpp) ----------------
void LabelQrsWaves();
void MeasureLeadP();
void MeasureLeadT();
void ClampLeadFiducials();
void MeasureGlobalIntervals();

// --- Atrial activity and beat sequence (AtrialActivity.cpp) ----------------------------------
void BuildBeatSequence();
void AnalyseAtrialActivity(int mode);
void FillEveryBeatPar();
void FinishAtrialAnalysis();

// --- Rhythm statements (RhythmStatements.cpp) ------------------------------------------------
void MakeRhythmStatements();

// --- Morphology criteria, ST-T (MorphologyCriteria.cpp, StMeasurement.cpp) -------------------
void ResetCriteria();
void RunMorphologyCriteria(int mode);
void MeasureStT(int lead);
int InitialSlurTest(int lead);

// --- Minnesota codes (Minnesota.cpp) ---------------------------------------------------------
void EvaluateMinnesotaCodes();

// --- Final statement stage (FinalStatements.cpp) and its criteria -----------------------------
void AssembleFinalStatements(const BeatPart& beats, const ConditionFlags& conditions,
                             const PatientPart& patient, const GlobalPart& global);
void ResetInterpretation();
void RunCriteriaChain();
int ClassifyPAxis();
void ResolveConflicts();
void TranslateSlotsToFlags();
void FinishFinalStatements();                // 982 rule, flags, biventricular note, delta flags

// Age and sex dependent limits (AgeSexLimits.cpp).
int SelectAgeBandLimits(int ageDays);
void SetAgeSexLimits();
void ScoreQWaves();
int ScoreQWave(float q, float qdMs, float r);

// Rhythm, AV conduction and global criteria (CriteriaRhythm.cpp).
void EvaluateDextrocardia();
void EvaluatePreexcitation();
void EvaluateAtrialFibrillationFlutter();
void EvaluateAvBlock();
void EvaluateRateRhythm();
void EvaluateMarkedIrregularity();
void EvaluateEctopicBeats();
void EvaluateSinusArrhythmia();
void EvaluateUndeterminedRhythm();
void EvaluateShortPr();
void EvaluateQtAndQrsTAngle();

// Conduction, axis, hypertrophy and atrial criteria (CriteriaConduction.cpp).
void EvaluateLowVoltage();
void EvaluateAxis();
void EvaluateLeftAtrium();
void EvaluateRightAtrium();
void EvaluatePulmonaryPattern();
void EvaluateConductionBlocks();
void EvaluateRightHypertrophy();
void EvaluateLeftHypertrophy();
void EvaluateBiventricular();

// Infarct and repolarisation criteria (CriteriaInfarct.cpp).
void ResetInfarctCriteria();                 // lead flags and infarct indicators
void EvaluateAdultInfarcts();
void EvaluatePaediatricInfarcts();
void EvaluateRepolarisationPatterns();

}  // namespace ecginterp
