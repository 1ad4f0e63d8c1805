// Measurements of the atrial activity and the ventricular response that are meant to tell atrial
// flutter from fibrillation, printed by the Chapman scorer (CHAPMAN_ATRIAL=1) for every record
// labelled with either, after the analysis has run on it. Flutter is one macro re-entry: every
// lead should see the same cycle, the waves should keep their phase over the whole window, and
// with variable conduction the RR intervals should be whole multiples of that cycle or repeat;
// fibrillation's local cycles differ lead to lead and beat to beat and its RR spread is
// continuous. Of these the analysis uses only the dominant frequency of the band (one slow
// frequency in all four leads is flutter); on the Chapman set no other one of them, nor a pair of
// them, tells the flutters the analysis calls fibrillation from the fibrillation records.
#pragma once

#include <cstdint>

namespace ecginterp {

inline constexpr int kAtrialEvidenceLeads = 4;  // II, III, aVF, V1

struct AtrialCycleEvidence {
    // Per lead, on the atrial signal left after the dominant beats' average QRS-T was taken away
    // (3-25 Hz, QRS and beats of another type masked): the lag (ms) of the highest
    // autocorrelation peak in 150-410 ms and its height (per mille).
    int32_t lagMs[kAtrialEvidenceLeads];
    int32_t peak[kAtrialEvidenceLeads];
    // Sawtooth shape per lead: skewness of the slope (per mille; a slow limb and a quick one give
    // a large skew of one sign) and the share (per mille) of samples whose slope stays under a
    // tenth of its 95th percentile (an isoelectric baseline).
    int32_t slopeSkew[kAtrialEvidenceLeads];
    int32_t flat[kAtrialEvidenceLeads];
    // Phase kept over the window: the autocorrelation averaged over the lags n * cycle up to 2 s
    // at the cycle (176-350 ms) the four leads share best, per lead and over the four (per mille);
    // and each lead's own best cycle with that mean over lags up to 1 s.
    int32_t combCycleMs;
    int32_t comb;
    int32_t combOfLead[kAtrialEvidenceLeads];
    int32_t ownCycleMs[kAtrialEvidenceLeads];
    int32_t ownComb[kAtrialEvidenceLeads];
    // RR intervals as multiples of one atrial cycle: the cycle (180-350 ms) to whose multiples
    // k >= 2 the most intervals fit within 20 ms, how many fit of how many, the number of
    // multiples spanned and the fitted intervals' RMS residual; and how many intervals have
    // another within 2 % of them (clustered responses of a fixed conduction pattern).
    int32_t rrCycleMs;
    int32_t rrFitted;
    int32_t rrCount;
    int32_t rrMultiples;
    int32_t rrRmsMs;
    int32_t rrRepeated;
    // Spectrum of the atrial band (cosine transform of its autocorrelation under a 2 s Hann lag
    // window, as the analysis takes it): per lead the dominant frequency in 3-10 Hz (0.1 Hz), the
    // share (per mille) of the 2-20 Hz power within 0.6 Hz of it and of its second harmonic, and
    // within 0.6 Hz of it alone; and the dominant frequency and that first share again with the
    // band filter's response divided out of the spectrum (the band passes little under 4 Hz).
    int32_t dfTenthHz[kAtrialEvidenceLeads];
    int32_t organisation[kAtrialEvidenceLeads];
    int32_t concentration[kAtrialEvidenceLeads];
    int32_t dfRawTenthHz[kAtrialEvidenceLeads];
    int32_t rawOrganisation[kAtrialEvidenceLeads];
};

// Measures the evidence on the analysis state of the record just analysed.
void MeasureAtrialCycleEvidence(AtrialCycleEvidence* out);

}  // namespace ecginterp
