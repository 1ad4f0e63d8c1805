// Call record of the VCG loop-parameter function CalVCGPara (library VcgCalc, loaded by name).
//
// Both records travel only in memory between our own modules, so the input holds a native
// pointer. The output is the head of the 432-byte VCG result block that the stored ECG record
// and the diagnosis result carry; the function writes the listed fields and no other.
#pragma once

#include <QuentaExport.h>

#include <cstddef>
#include <cstdint>

struct VCGPARA_IN {
    const int16_t* samples;      // 3 x count samples, lead-major: X, Y, Z
    int16_t count;               // samples per lead (at most 1500)
    int32_t pOnset;              // sample indices of the six fiducials
    int32_t pOffset;
    int32_t qrsOnset;
    int32_t qrsOffset;
    int32_t tOnset;
    int32_t tOffset;
    int16_t sampleRate;          // samples per second
    int32_t countsPerMillivolt;  // sample units per millivolt
};

struct VCGPARA_OUT {
    int16_t planes[3][60];  // right sagittal (Z/Y), frontal (X/Y), horizontal (X/Z)
    int16_t qrsSpatialMax;
    int16_t tSpatialMax;
    float tQrsRatio;
};

static_assert(sizeof(VCGPARA_OUT) == 368);
static_assert(offsetof(VCGPARA_OUT, tQrsRatio) == 364);

// Export "CalVCGPara" of VcgCalc.
using CalVCGParaFn = void (*)(VCGPARA_IN* in, VCGPARA_OUT* out);
