// The statement vocabulary of the resting interpretation: the final statement table (codes that
// can leave the library), the morphology statement table (criteria statements; entries 248..290
// are the published ST-T statements), the rhythm text table, the grade captions, the interpretation
// slots and how slots become flags, and the suppression list. All of it is constant data.
#pragma once

#include <cstdint>
#include <string_view>

namespace ecginterp {

inline constexpr int kFinalStatementCount = 218;   // entries 216, 217 are empty
inline constexpr int kMorphologyStatementCount = 291;
inline constexpr int kRhythmTextCount = 118;
inline constexpr int kFirstStStatement = 248;      // morphology entries 248..290 are ST-T
inline constexpr int kLastPublishedFinal = 170;    // flags 0..170 can be published
inline constexpr int kFinalFlagFound = 0xF000;

// Flag indices with a fixed meaning.
inline constexpr int kFlagRightBundlePlusRvh = 48;       // 721
inline constexpr int kFlagFirstHypertrophy = 133;        // 311 .. 325 = 133 .. 140
inline constexpr int kFlagLastHypertrophy = 140;
inline constexpr int kFlagBiventricular = 145;           // 3120
inline constexpr int kFlagBiventricularRepol = 146;      // 3121
inline constexpr int kFlagFirstPacemaker = 147;          // 8706 .. 8710, 571, 572 = 147 .. 153
inline constexpr int kFlagLastUnpublished = 153;
inline constexpr int kFlagArtifacts = 169;               // 981
inline constexpr int kFlagCannotAnalyse = 170;           // 982

struct FinalStatementEntry {
    int32_t code;
    const char* chinese;   // UTF-8, begins with the code
    const char* english;
    int32_t grade;
};

struct TextStatementEntry {
    const char* codeText;  // the code as digits ("111", "0101")
    const char* chinese;
    const char* english;
    int32_t grade;
};

struct GradeText {
    const char* chinese;
    const char* english;
};

extern const FinalStatementEntry kFinalStatementTable[kFinalStatementCount];
extern const TextStatementEntry kMorphologyStatementTable[kMorphologyStatementCount];
extern const TextStatementEntry kRhythmTextTable[kRhythmTextCount];
extern const GradeText kGradeTextTable[5];

// Flag index of a final statement code, -1 when it is not in the table.
int FinalIndexOfCode(int32_t code);
// Element of the morphology presence array for a code text's number, -1 when absent.
int MorphologyIndexOfCode(int32_t code);
// The number in a morphology entry's code text.
int32_t MorphologyNumericCode(int entry);
// The published code of an ST-T entry: number + 10^(digits - 1) ("1101" -> 2101).
int32_t PublishedStCode(const char* codeText);

// Suppressed codes, held as one comma-separated text with a comma before the first and after the
// last code; a code matches when ",<code>," occurs in it.
extern const std::string_view kSuppressedCodesText;
bool IsSuppressedCode(int32_t code);

// Interpretation slots: one per family of mutually exclusive statements.
enum Slot : int {
    kSlotAnteriorInfarct,
    kSlotAnteroseptalInfarct,
    kSlotAnterolateralInfarct,
    kSlotSeptalInfarct,
    kSlotLateralInfarct,
    kSlotInferiorInfarct,
    kSlotPosteriorInfarct,
    kSlotS1S2S3,
    kSlotAxisDeviation,
    kSlotIndeterminateAxis,
    kSlotRightHypertrophy,
    kSlotLeftHypertrophy,
    kSlotLeftAtrial,
    kSlotRightAtrial,
    kSlotRepolA,
    kSlotRepolB,
    kSlotRepolC,
    kSlotRepolD,
    kSlotRepolE,
    kSlotRepolF,
    kSlotPreexcitation,
    kSlotIntermittentPreexcitation,
    kSlotAvBlockMobitz,
    kSlotShortPr,
    kSlotAvBlockFirst,
    kSlotAvBlockWenckebach,
    kSlotAvBlockThird,
    kSlotRightBundle,
    kSlotLeftBundle,
    kSlotLeftAnteriorFascicle,
    kSlotNonspecificBlock,
    kSlotLeftPosteriorFascicle,
    kSlotConductionDelay,
    kSlotSinusRate,
    kSlotAtrialRhythm,
    kSlotJunctionalRhythm,
    kSlotSupraventricularRhythm,
    kSlotVentricularRhythm,
    kSlotSinusArrhythmia,
    kSlotAtrialFibrillation,
    kSlotAtrialFlutter,
    kSlotAtrialPacing,
    kSlotVentricularPacing,
    kSlotMarkedIrregularity,
    kSlotSupraventricularEctopics,
    kSlotVentricularEctopics,
    kSlotEctopics,
    kSlotUndeterminedRhythm,
    kSlotLowVoltage,
    kSlotQt,
    kSlotDextrocardia,
    kSlotPulmonaryPattern,
    kSlotQrsTAngle,
    kSlotArtifacts,
    kSlotNotAnalysable,
    kSlotBiventricularNote,
    kSlotHypertrophyNote,
    kSlotSpare,
    kSlotCount
};
static_assert(kSlotCount == 58);

// Slot value -> flag index, for the slots whose codes are not their own flag codes by lookup.
struct SlotFlag {
    int slot;
    int32_t code;
    int flag;
};
extern const SlotFlag kSlotFlagTable[];
extern const int kSlotFlagTableSize;

}  // namespace ecginterp
