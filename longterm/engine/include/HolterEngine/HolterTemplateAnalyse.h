// The template classification runner: sorts the detected beats into templates with the
// algorithm library's block classifier. The recording is read in blocks of up to 2000 beats,
// the two analysis leads are averaged down to the classification rate, and the classifier's
// verdict (template type, class, prematurity, lead) is written into every beat of the map. A
// class the classifier renumbers is renumbered in the beats already written. Without the
// classifier entry the beats stay as the detection left them.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterDataManager.h>

#include <map>
#include <vector>

class HOLTERENGINE_EXPORT CHolterTemplateAnalyse : public CHolterAnalyseInterface {
public:
    // Beats per classifier block.
    static constexpr int kBlockBeats = 2000;

    CHolterTemplateAnalyse();
    ~CHolterTemplateAnalyse() override;

    // Case parameters, the prematurity threshold of the arrhythmia settings, the result store;
    // classification rate 250 for recorder type 4, else 128.
    void InitParam() override;
    // Classifies every beat; returns 0.
    long Analyse() override;

private:
    using ClassifyFn = void (*)(void*, void*);

    CHolterDataManager* m_pDataManager = nullptr;
    ClassifyFn m_pfnClassify = nullptr;
    int m_nSupAhead = 20;
    // Beats written so far per lead and class (pointers into the beat map's elements).
    std::map<int, std::map<int, std::vector<tagDecResult*>>> m_classIndex;
};
