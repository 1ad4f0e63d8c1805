// Age and sex dependent limits of the statement criteria: the paediatric age-band rows, the
// limits by age in years and sex, and the Q-wave score of every standard lead.
#include <cmath>
#include <cstring>

#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

// Upper end (days) of each of the twelve paediatric bands.
constexpr int kBandUpperDays[12] = {1, 2, 6, 21, 60, 150, 330, 720, 1440, 2520, 3960, 5400};

// The values of a band row that the criteria read; the other eighteen values of a row carry no
// data the analysis uses and stay 0.
struct BandRow {
    int32_t upperAxis;       // value 2, degrees
    int32_t lowerAxis;       // value 3
    int32_t qAxisLimit;      // value 4
    int32_t prPreexcitation; // value 6, ms
    int32_t qrsDextrocardia; // value 9, ms
    float rV1;               // value 14, mV
    float sV1;               // value 17
    float rsV1;              // value 20
    float rV6;               // value 21
    float sV6;               // value 24
    float rsV6Lower;         // value 26
    float sV1PlusRV6;        // value 27
};

constexpr BandRow kBandRows[12] = {
    {187, 59, 0, 110, 90, 2.6f, 2.3f, 0.0f, 1.1f, 0.95f, 0.1f, 2.8f},
    {187, 59, 0, 110, 90, 2.7f, 2.1f, 999.0f, 1.2f, 0.95f, 0.1f, 2.9f},
    {187, 77, 0, 100, 90, 2.4f, 1.7f, 999.0f, 1.2f, 1.0f, 0.1f, 2.45f},
    {161, 65, 0, 100, 90, 2.1f, 1.1f, 999.0f, 1.65f, 1.0f, 0.1f, 2.1f},
    {113, 13, 180, 100, 90, 1.8f, 1.2f, 999.0f, 2.15f, 0.65f, 0.2f, 2.9f},
    {104, 7, 180, 110, 90, 2.0f, 1.7f, 999.0f, 2.25f, 1.0f, 0.2f, 3.2f},
    {99, 6, 180, 110, 90, 2.0f, 1.8f, 3.9f, 2.25f, 0.7f, 0.2f, 3.2f},
    {101, 7, 180, 110, 90, 1.7f, 2.1f, 4.3f, 2.25f, 0.65f, 0.3f, 3.9f},
    {104, 6, 180, 120, 100, 1.8f, 2.1f, 2.8f, 2.45f, 0.5f, 0.6f, 4.2f},
    {143, 11, 180, 120, 100, 1.4f, 2.4f, 2.0f, 2.65f, 0.4f, 0.9f, 4.7f},
    {114, 9, 180, 130, 100, 2.5f, 2.5f, 1.8f, 2.55f, 0.4f, 1.5f, 4.55f},
    {130, 11, 180, 140, 100, 1.0f, 2.1f, 1.7f, 2.3f, 0.4f, 1.4f, 4.1f},
};

// Limits by age in years: below 6, 6-9, 10-11, 12-14, 15-18, above 18.
struct YearRow {
    float k;
    uint16_t wideS, wideS2, wideR, shortR, rSum;
};
constexpr YearRow kYearRows[6] = {
    {0.76f, 31, 47, 49, 82, 207}, {0.83f, 34, 51, 51, 86, 218}, {0.85f, 37, 56, 54, 90, 228},
    {0.88f, 39, 59, 57, 95, 240}, {0.91f, 39, 59, 59, 99, 250}, {1.0f, 39, 59, 59, 99, 250},
};

// Sex-dependent limits of the three oldest year bands: {female, male}.
struct SexRow {
    int16_t moderateLeft[2], abnormalLeft[2], moderateRight[2], abnormalRight[2];
    float rV1[2], sV6[2];
};
constexpr SexRow kSexRows[3] = {
    {{20, 5}, {10, -5}, {97, 97}, {107, 107}, {1.2f, 1.6f}, {0.35f, 0.47f}},      // 12 to 14
    {{13, -14}, {3, -24}, {100, 99}, {110, 109}, {1.15f, 1.4f}, {0.36f, 0.5f}},   // 15 to 18
    {{-20, -20}, {-30, -30}, {90, 90}, {100, 100}, {1.0f, 1.0f}, {0.3f, 0.4f}},   // above 18
};

int YearBand(int years)
{
    if (years < 6) return 0;
    if (years <= 9) return 1;
    if (years <= 11) return 2;
    if (years <= 14) return 3;
    if (years <= 18) return 4;
    return 5;
}

}  // namespace

int SelectAgeBandLimits(int ageDays)
{
    RestState& s = State();
    std::memset(s.ageBand, 0, sizeof s.ageBand);
    if (ageDays < 1) {
        return -1;
    }
    for (int band = 0; band < 12; ++band) {
        if (kBandUpperDays[band] >= ageDays) {
            const BandRow& row = kBandRows[band];
            s.ageBand[2].i = row.upperAxis;
            s.ageBand[3].i = row.lowerAxis;
            s.ageBand[4].i = row.qAxisLimit;
            s.ageBand[6].i = row.prPreexcitation;
            s.ageBand[9].i = row.qrsDextrocardia;
            s.ageBand[14].f = row.rV1;
            s.ageBand[17].f = row.sV1;
            s.ageBand[20].f = row.rsV1;
            s.ageBand[21].f = row.rV6;
            s.ageBand[24].f = row.sV6;
            s.ageBand[26].f = row.rsV6Lower;
            s.ageBand[27].f = row.sV1PlusRV6;
            break;
        }
    }
    return 1;
}

void SetAgeSexLimits()
{
    RestState& s = State();
    AgeSexLimits& l = s.ageSex;
    l = AgeSexLimits{};
    const int years = s.patient.ageYears;
    const int band = YearBand(years);
    const YearRow& row = kYearRows[band];
    l.durationScale = row.k;
    l.prDurationScale = row.k;
    l.wideS = row.wideS;
    l.wideS2 = row.wideS2;
    l.wideR = row.wideR;
    l.shortR = row.shortR;
    l.rSum = row.rSum;
    if (band >= 3) {
        const SexRow& sex = kSexRows[band - 3];
        const int m = s.patient.male ? 1 : 0;
        l.moderateLeftAxis = sex.moderateLeft[m];
        l.abnormalLeftAxis = sex.abnormalLeft[m];
        l.moderateRightAxis = sex.moderateRight[m];
        l.abnormalRightAxis = sex.abnormalRight[m];
        l.rV1 = sex.rV1[m];
        l.sV6 = sex.sV6[m];
    }
    // Heart-rate limits have age bands of their own.
    if (years < 6) {
        l.bradycardiaBase = 65, l.tachycardiaLimit = 140;
    } else if (years <= 8) {
        l.bradycardiaBase = 60, l.tachycardiaLimit = 135;
    } else if (years <= 12) {
        l.bradycardiaBase = 55, l.tachycardiaLimit = 130;
    } else if (years <= 16) {
        l.bradycardiaBase = 50, l.tachycardiaLimit = 120;
    } else {
        l.bradycardiaBase = 50, l.tachycardiaLimit = 100;
    }
}

int ScoreQWave(float q, float qdMs, float r)
{
    const float mag = std::fabs(q);
    if (mag <= 0.1f || !(q < 0.0f)) {
        return 0;
    }
    if (qdMs >= 40 && r < 3 * mag) return 40;
    if (qdMs >= 20 && r < 3 * mag) return 35;
    if (qdMs >= 40 && r < 4 * mag) return 35;
    if (qdMs >= 20 && r < 4 * mag) return 30;
    if (qdMs >= 40 && r < 5 * mag) return 30;
    if (qdMs >= 20 && r < 5 * mag) return 25;
    return 0;
}

void ScoreQWaves()
{
    RestState& s = State();
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        const LeadInterp& li = s.leadInterp[lead];
        s.qWaveScores[lead] = ScoreQWave(li.q, static_cast<float>(li.qd), li.r);
    }
}

}  // namespace ecginterp
