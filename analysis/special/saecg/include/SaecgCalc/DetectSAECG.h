// SaecgCalc: the signal-averaged ECG of the orthogonal leads X, Y and Z. It chooses the beats
// that match the dominant beat shape, averages them, filters the averages with a bidirectional
// high-pass, and measures the filtered QRS, LAS40, RMS40, the noise level and the late-potential
// verdict; it also delineates the QRS of the unfiltered vector magnitude and computes the power
// spectra of a spectro-temporal map. Each object keeps its own template banks: objects do not
// share state, so separate objects may run on separate threads.
#pragma once

#include <SaecgCalc/Errors.h>
#include <SaecgCalc/SaecgCalcExport.h>
#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>
#include <memory>

class SAECGCALC_EXPORT CDetectSAECG {
public:
    CDetectSAECG();
    CDetectSAECG(const CDetectSAECG& other);
    CDetectSAECG& operator=(const CDetectSAECG& other);
    virtual ~CDetectSAECG();

    // 0x1000001.
    int32_t GetVersion() const;

    // Sets acceptFlags[j] to 1 for each beat j whose first 280 ms from 120 ms before its R match
    // the lead's template (learnt from up to ten beats from the first whose R lies beyond 120 ms)
    // by at least 9500 per ten thousand in all three leads. The last R position is never
    // flagged, nor a beat whose 800 ms window leaves the leads; other flags keep their values (the
    // caller clears the array beforehand). Returns kSaecgDone, or kSaecgRefused (nothing written)
    // when `in`, samples, rPositions or acceptFlags is null or the rate lies outside 1..1280 Hz.
    int32_t GetBeatAccFlag(saecgcalc::SAECG_IN* in);

    // Averages the flagged beats and fills every field of `out` (see SAECG_OUT). The verdict is 1
    // when RMS40 is below 20 uV and LAS40 is above 38 ms or the filtered QRS lasts more than
    // 114 ms. Returns kSaecgDone; kSaecgRefused when a pointer is null, the rate lies outside
    // 1..1280 Hz or countsPerMillivolt is not positive; kSaecgNoAcceptedBeat when no flagged beat
    // can be averaged. On failure `out` is untouched.
    int32_t SAECG_Detect(saecgcalc::SAECG_OUT* out, saecgcalc::SAECG_IN* in);

    // Power spectrum |DFT|^2 / 1024 of each segment, zero-padded to 1024 values, into
    // out[0 .. segmentCount - 1] (1024 values each, the mirrored upper half included). Returns
    // kSaecgDone (also for segmentCount 0 or below, writing nothing), or kSaecgRefused when
    // `in`, its data or `out` is null or its reserved field is negative.
    int32_t PowerSpectrum(saecgcalc::SAECG_SPECTRUM_IN* in, double (*out)[saecgcalc::kSaecgCapacity]);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
