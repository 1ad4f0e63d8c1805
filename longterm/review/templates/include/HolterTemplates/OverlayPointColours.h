// The arithmetic of the overlay's superposition picture: the density colouring (per sample
// column, how far each beat's amplitude, sample minus the beat's baseline, lies from the column's
// mean) and the beats a rubber band crosses.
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

// The beats a rubber band crosses in the superposition. The picture draws one pixel per sample
// from `left`, each sample at its difference from the beat's baseline above `middle`; a beat is
// taken when its amplitude in a column under the band lies in the band's height. `beats` maps R
// position to samples (the beats drawn), `baselines` R position to the beat's mean. A band that
// has no width or no height takes nothing. The R positions come back ascending.
HOLTERVIEW_EXPORT std::vector<int> SelectBeatsInRect(const std::map<int, std::vector<short>>& beats,
                                                     const std::map<int, short>& baselines, int left, int middle,
                                                     int x0, int y0, int x1, int y1);
