// The pacing runner: reads the pacemaker spike positions the recorder marked (the case's pace
// file) into the pace positions, and with the algorithm library's pacing classification makes
// each paced beat a pacing event and gives it the template type of its pacing kind (atrial,
// ventricular, dual); a spike the library could not tie to pacing gives an event of its own.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <VelmoraZip/Pacing.h>

class HOLTERENGINE_EXPORT CHolterPaceAnalyse : public CHolterAnalyseInterface {
public:
    CHolterPaceAnalyse();
    ~CHolterPaceAnalyse() override;

    // Case parameters, the beat map, the result store's pace positions and pacing events, and
    // the analysis settings' heart-rate ceiling.
    void InitParam() override;
    // Classifies the spikes: 1 when a container is missing or there is no spike, else 0.
    long Analyse() override;

    void SetPacePos(CHolterDataStructInterface<int>* positions) { m_pPacePos = positions; }
    void SetPaceRst(CHolterDataStructInterface<SPVCEvent>* events) { m_pPaceRst = events; }

    // Fills the pace positions from the pace file of the data file: on a multi-day recording
    // only those of the analysed day, relative to its start; each moved by the delay of the
    // configured high-pass filter. A missing or empty file leaves them empty.
    void ReadPacePos();

private:
    using PaceClassFn = holter_alg::HPaceClassFn;

    CHolterDataStructInterface<int>* m_pPacePos = nullptr;
    CHolterDataStructInterface<SPVCEvent>* m_pPaceRst = nullptr;
    PaceClassFn m_pPaceClass = nullptr;
    int m_maxHrThreshold = 300;
};
