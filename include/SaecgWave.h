// One sample or screen column of a late-potential lead: the lead view builds its columns from
// it and hands arrays of it for X, Y and Z to the report's late-potential page.
#pragma once

#include <cstdint>

struct SSAECGWave {
    int32_t Value = 0;      // a screen column's height in pixels, or a raw sample for printing
    uint8_t BeatMark = 0;   // 1 when a beat's R lies in this column or at this sample
    int32_t Position = 0;   // recording index of the sample (of a column: of its last sample)
    int32_t Template = 0;   // template type (ETemplateType) of that beat
    int32_t RR = 0;         // RR interval of that beat, samples
    int32_t Accepted = 0;   // the beat's accept flag in the averaging (1 accepted, 0 rejected)
};
