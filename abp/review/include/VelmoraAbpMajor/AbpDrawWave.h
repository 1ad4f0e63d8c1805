// One printed cuff-pressure wave of an ABP reading with its SYS, MAP and DIA markers, a time
// axis in seconds and a column of the reading's figures.
#pragma once

#include <VelmoraAbpMajor/AbpDrawBase.h>

#include <cstdint>
#include <vector>

class VELMORAABPMAJOR_EXPORT CAbpDrawWave : public CAbpDrawBase {
public:
    // Draws the n-th reading (from 0) whose print mark is set; nothing when there is none.
    void DrawWaveChart(CRect rect, int n, CDC* dc, CPen* frame, CPen* wave, CPen* sysMarker, CPen* mapMarker,
                       CPen* diaMarker, CFont* font);
    // The wave (last stored sample first), the SYS, MAP and DIA positions (in file order) and six
    // texts. A wave with no sample in its band or of one value is drawn as a flat line.
    void DrawWave(CDC* dc, CRect rect, const std::vector<int16_t>& wave, const std::vector<int16_t>& marks,
                  const CStringArray& texts, CPen* frame, CPen* wavePen, CPen* sysMarker, CPen* mapMarker,
                  CPen* diaMarker, CFont* font);
    // Mean, largest and smallest sample inside the wave's band (0 < s < 500 when the first sample
    // is at most 500, else 500 < s < 1500); -1 when no sample lies in it (max -1, min 32767).
    static int16_t GetWaveRange(const std::vector<int16_t>& wave, int16_t& max, int16_t& min);

    int32_t secondsShown = 30;
    int32_t samplesPerSecond = 32;
};
