// The density colouring of the overlay's superposition: per sample column, how far each beat's
// amplitude (sample minus the beat's baseline) lies from the column's mean.
#pragma once

#include <GdiTypes.h>
#include <HolterTemplates/HolterTemplatesExport.h>

#include <map>
#include <vector>

struct SOverlayPointColours {
    // Column -> amplitude -> colour: red within half a standard deviation of the mean, yellow
    // within one, green beyond.
    std::map<int, std::map<int, COLORREF>> Colours;
    std::vector<float> Means;
    std::vector<float> Deviations;
    int LargestAmplitude = 0;
};

// Colours the columns of the first beat's length; beats shorter than a column add nothing to it.
// `baselines` holds one value per beat (a missing one counts as 0).
HOLTERVIEW_EXPORT SOverlayPointColours CalcPointColours(const std::vector<std::vector<short>>& beats,
                                                        const std::vector<short>& baselines);
