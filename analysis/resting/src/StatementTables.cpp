// Lookups over the statement tables, the slot-to-flag translation and the suppression list.
// The tables with texts are in StatementTexts.cpp.
#include "StatementTables.h"

#include <charconv>
#include <cstring>
#include <string>

namespace ecginterp {

// The search is linear and the first matching entry wins. The returned index is also the index of
// the statement's flag, so the order of the table fixes the meaning of each flag.
int FinalIndexOfCode(int32_t code)
{
    // Code 0 stands for no statement. It is refused before the search because the empty entries at
    // the end of the table could otherwise match it.
    if (code == 0) {
        return -1;
    }
    for (int i = 0; i < kFinalStatementCount; ++i) {
        if (kFinalStatementTable[i].code == code) {
            return i;
        }
    }
    return -1;
}

int32_t MorphologyNumericCode(int entry)
{
    // An entry outside the table gives 0, the value that MorphologyIndexOfCode refuses to look up,
    // so a bad index cannot turn into a valid code on the way back.
    if (entry < 0 || entry >= kMorphologyStatementCount) {
        return 0;
    }
    const char* text = kMorphologyStatementTable[entry].codeText;
    int32_t value = 0;
    // Leading zeros are lost here: "0101" becomes 101. Parsing stops at the first character that
    // is not a digit, and a text without leading digits leaves the value at 0.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// Entries are compared by number, so the caller passes 101 for the text "0101". Each lookup parses
// the code texts again up to the match, and of two entries with the same number the first is
// returned.
int MorphologyIndexOfCode(int32_t code)
{
    if (code == 0 || code == 9999) {
        return -1;
    }
    for (int j = 0; j < kMorphologyStatementCount; ++j) {
        if (MorphologyNumericCode(j) == code) {
            return j;
        }
    }
    return -1;
}

// Raises the leading digit by one while keeping the width of the text, which matters for codes
// that begin with 0: "0101" has four digits, so 101 + 1000 gives 1101, and "11210" gives 11210 +
// 10000 = 21210.
int32_t PublishedStCode(const char* codeText)
{
    const std::size_t digits = std::strlen(codeText);
    int32_t value = 0;
    std::from_chars(codeText, codeText + digits, value);
    int32_t power = 1;
    // The loop starts at 1 so that the power is that of the leading digit. A one-digit text skips
    // it and adds 1.
    for (std::size_t i = 1; i < digits; ++i) {
        power *= 10;
    }
    return value + power;
}

const std::string_view kSuppressedCodesText =
    ",723,724,742,1113,1114,1121,1122,1123,1124,1213,1214,1221,1222,1223,1224,1313,1314,1321,1322,"
    "1323,1324,1413,1414,1421,1422,1423,1424,1513,1514,1521,1522,1523,1524,1613,1614,1621,1622,1623,"
    "1624,16132,16142,16212,16222,16232,16242,1711,1712,173,174,175,176,177,311,321,322,331,24,25,"
    "2102,2107,2108,2131,2132,2133,2142,973,974,";

// The commas on both sides make the match cover a whole code: 24 is found as ",24,", while the
// "24," inside ",1624," does not count because a digit precedes it.
bool IsSuppressedCode(int32_t code)
{
    // The longest int32_t takes 11 characters with its sign, so 16 bytes hold it and both commas.
    // The limit given to to_chars keeps the last byte free for the closing comma.
    char key[16];
    key[0] = ',';
    auto [end, ec] = std::to_chars(key + 1, key + sizeof key - 1, code);
    if (ec != std::errc()) {
        return false;
    }
    *end = ',';
    // The key is not null-terminated, so its length is passed explicitly; end + 1 takes in the
    // closing comma.
    return kSuppressedCodesText.find(std::string_view(key, static_cast<std::size_t>(end + 1 - key))) !=
           std::string_view::npos;
}

// Infarct slots translate by looking their code up among flags 56..125 (FinalStatements.cpp).
const SlotFlag kSlotFlagTable[] = {
    {kSlotMarkedIrregularity, 8002, 0},
    {kSlotSinusRate, 8110, 1}, {kSlotSinusRate, 8120, 4}, {kSlotSinusRate, 8130, 5},
    {kSlotSinusArrhythmia, 8102, 2}, {kSlotSinusArrhythmia, 8108, 3},
    {kSlotAtrialRhythm, 8200, 6}, {kSlotAtrialRhythm, 8220, 13},
    {kSlotAtrialFibrillation, 8210, 7}, {kSlotAtrialFibrillation, 82101, 8},
    {kSlotAtrialFibrillation, 82102, 9}, {kSlotAtrialFibrillation, 82103, 10},
    {kSlotAtrialFibrillation, 82108, 11}, {kSlotAtrialFibrillation, 82109, 12},
    {kSlotAtrialFlutter, 8250, 14}, {kSlotAtrialFlutter, 82503, 15}, {kSlotAtrialFlutter, 82505, 16},
    {kSlotJunctionalRhythm, 8300, 17}, {kSlotJunctionalRhythm, 8320, 18},
    {kSlotSupraventricularRhythm, 8400, 19}, {kSlotSupraventricularRhythm, 8420, 20},
    {kSlotSupraventricularRhythm, 8430, 21},
    {kSlotSupraventricularEctopics, 8470, 22}, {kSlotSupraventricularEctopics, 8474, 23},
    {kSlotSupraventricularEctopics, 8475, 24},
    {kSlotVentricularRhythm, 8500, 25}, {kSlotVentricularRhythm, 8520, 26},
    {kSlotVentricularEctopics, 8570, 27}, {kSlotVentricularEctopics, 8574, 28},
    {kSlotVentricularEctopics, 8575, 29},
    {kSlotUndeterminedRhythm, 8901, 32}, {kSlotUndeterminedRhythm, 8902, 33},
    {kSlotEctopics, 8970, 34}, {kSlotEctopics, 8974, 35}, {kSlotEctopics, 8975, 36},
    {kSlotAvBlockThird, 611, 37}, {kSlotAvBlockWenckebach, 621, 38}, {kSlotAvBlockMobitz, 622, 39},
    {kSlotAvBlockFirst, 623, 40},
    {kSlotShortPr, 631, 41},
    {kSlotPreexcitation, 641, 42}, {kSlotPreexcitation, 642, 43}, {kSlotPreexcitation, 643, 44},
    {kSlotIntermittentPreexcitation, 644, 45},
    {kSlotLeftBundle, 711, 46}, {kSlotLeftBundle, 712, 47},
    {kSlotRightBundle, 721, 48}, {kSlotRightBundle, 722, 49}, {kSlotRightBundle, 723, 50},
    {kSlotRightBundle, 724, 51},
    {kSlotLeftAnteriorFascicle, 731, 52}, {kSlotLeftPosteriorFascicle, 732, 53},
    {kSlotNonspecificBlock, 741, 54}, {kSlotConductionDelay, 742, 55},
    {kSlotPosteriorInfarct, 1711, 126}, {kSlotPosteriorInfarct, 1712, 127},
    {kSlotRightHypertrophy, 311, 133}, {kSlotRightHypertrophy, 312, 134}, {kSlotRightHypertrophy, 313, 135},
    {kSlotLeftHypertrophy, 321, 136}, {kSlotLeftHypertrophy, 322, 137}, {kSlotLeftHypertrophy, 323, 138},
    {kSlotLeftHypertrophy, 324, 139}, {kSlotLeftHypertrophy, 325, 140},
    {kSlotLeftAtrial, 331, 141}, {kSlotLeftAtrial, 332, 142},
    {kSlotRightAtrial, 341, 143}, {kSlotRightAtrial, 342, 144},
    {kSlotRepolB, 561, 150}, {kSlotRepolB, 562, 151}, {kSlotRepolC, 571, 152}, {kSlotRepolF, 572, 153},
    {kSlotAxisDeviation, 21, 154}, {kSlotAxisDeviation, 22, 155}, {kSlotS1S2S3, 23, 156},
    {kSlotAxisDeviation, 24, 157}, {kSlotAxisDeviation, 25, 158}, {kSlotIndeterminateAxis, 26, 159},
    {kSlotLowVoltage, 911, 160}, {kSlotLowVoltage, 912, 161}, {kSlotLowVoltage, 913, 162},
    {kSlotQt, 941, 163}, {kSlotQt, 942, 164},
    {kSlotDextrocardia, 971, 165}, {kSlotDextrocardia, 972, 166},
    {kSlotQrsTAngle, 973, 167}, {kSlotPulmonaryPattern, 974, 168},
};
// Counted from the array itself, because users of the extern declaration see no array bound and
// cannot work it out.
const int kSlotFlagTableSize = static_cast<int>(sizeof kSlotFlagTable / sizeof kSlotFlagTable[0]);

}  // namespace ecginterp
