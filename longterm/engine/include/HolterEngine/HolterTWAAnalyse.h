// The T-wave alternans runner: over a window the physician chooses (up to 600 beats of one
// lead from a chosen R position, at most 180 s of signal) it reads the lead, gathers the
// window's beats from the beat map, refuses windows with too few beats (status 100) or an
// implausible heart rate (status 101), and hands the rest to the algorithm library, which
// fills the result store's TWA record. The TWA page owns one runner and calls InitParam,
// SetSelLeadType and SetRPos for each computation.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterTwaRecords.h>
#include <HolterBase/Kinds.h>

#include <map>
#include <vector>

class HOLTERENGINE_EXPORT CHolterTWAAnalyse : public CHolterAnalyseInterface {
public:
    CHolterTWAAnalyse();
    // Frees the wave, the buffers and the result record's arrays.
    ~CHolterTWAAnalyse() override;

    // Case parameters, the result record (arrays allocated afresh, status 1) and the beat map.
    void InitParam() override;
    void SetSelLeadType(EWaveType lead) { m_nLead = lead; }
    // The physician's choices for beats of the window, by R position: true includes the beat
    // (handed over as a normal beat), false excludes it (handed over as an artefact). They
    // stay until replaced, so every later computation honours them.
    void SetBeatChoices(std::map<int, bool> choices) { m_choices = std::move(choices); }
    const std::map<int, bool>& BeatChoices() const { return m_choices; }
    // Stores the start R and computes.
    void SetRPos(int r);
    // The computation: 1 when the window holds no beat or cannot be read, else 0.
    long Analyse() override;
    // Reads up to 180 s of the lead from the start R; false when the recording cannot be read
    // or the rate is beyond what the buffer holds (1280 Hz).
    bool ReadTwaWaveData();
    // Gathers up to 600 beats from the start R: their RR, R and template type (a chosen beat
    // takes the type its choice gives); the mean RR (0 when none) and, when there are beats,
    // their number.
    void TwaGetQrsInfo(int16_t* rr, int* r, int16_t* type, int& meanRR, int& count,
                       CHolterMapData<tagDecResult>* beats, int beatsInMap, int startR);
    void MallocTWAOutRst();
    void FreeTWAOutRst();

private:
    using TwaProcFn = void (*)(const TwaInput*, out_twa_res*);

    TwaProcFn m_pfnTwa = nullptr;
    out_twa_res* m_pResult = nullptr;
    std::vector<int16_t> m_wave;   // the lead's samples from the start R
    int m_nSampleCount = 0;        // samples in m_wave
    std::vector<int16_t> m_rr;
    std::vector<int16_t> m_type;
    std::vector<int32_t> m_r;
    int m_nStartR = 0;
    std::map<int, bool> m_choices;
    EWaveType m_nLead = WAVE_I;
};
