// The beat detection runners. CHolterQRSAndTempAnalyse turns a recording into the beat map
// with one call of the algorithm library's whole-recording detector, as the full QRS step or
// as the quick pre-analysis (automatic lead choice, detection stops after 100 beats).
// CHolterQRSAnalyse is the streaming detector (20-second chunks, two averaged leads fed to the
// per-sample detector); it also holds the library entries the beat editing needs. Both tell,
// for a list of beats, whether each matches a reference beat (TemplateMatch).
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterBase/Kinds.h>

#include <cstdint>
#include <memory>
#include <vector>

// What both detection runners share: the pre-analysis switch, the library entries the beat
// editing asks for, the case parameters and the start of a pre-analysis.
class HOLTERENGINE_EXPORT CHolterQRSRunner : public CHolterAnalyseInterface {
public:
    ~CHolterQRSRunner() override;

    void SetPreanalysisFlag(bool preAnalysis) { m_bPreAnalysis = preAnalysis; }
    // The library's prematurity update of the beats around an edit; 0 without the entry.
    int UpdateBeatPara(int32_t* marks, int32_t* percents, int32_t* r, int limit);
    // 0 without the entry (the library does not export it).
    int GetAdvancePAC(int32_t* r, int count, int index);

    // Case parameters and the beat map of the result store; detector rate 250 for recorder
    // type 4, else 128.
    void InitParam() override;

protected:
    CHolterQRSRunner();
    // With the pre-analysis flag: reports 10 %, chooses the leads and takes them from the
    // analysis settings. Then empties the beat map.
    void BeginDetection();

    bool m_bPreAnalysis = false;

private:
    virtual void AtuoChooseLeads() = 0;

    struct EditEntries;
    std::unique_ptr<EditEntries> m_editEntries;
};

class HOLTERENGINE_EXPORT CHolterQRSAndTempAnalyse : public CHolterQRSRunner {
public:
    CHolterQRSAndTempAnalyse();
    ~CHolterQRSAndTempAnalyse() override;

    // Detects the beats of [BeginSample, EndSample) of the analysis settings; returns 0.
    long Analyse() override;

    // Appends one flag per R position, in order: 1 when its 1-second window on `lead`
    // matches the reference beat's, else 0 (0 for all without the library's matcher).
    void TemplateMatch(std::vector<int>& results, int referenceR, const std::vector<int>& positions,
                       EWaveType lead);

    // Library progress {int* percent; runner} → {context, running, percent}.
    static long AnalyseProgressCallBack(void* progress);

private:
    void AtuoChooseLeads() override;

    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

class HOLTERENGINE_EXPORT CHolterQRSAnalyse : public CHolterQRSRunner {
public:
    CHolterQRSAnalyse();
    ~CHolterQRSAnalyse() override;

    // Pacing spike positions (ascending) around which the detector input is held; null: none.
    void SetPacePositions(CHolterDataStructInterface<int>* positions) { m_pPacePos = positions; }
    void SetPaceBlanking(bool on) { m_bPaceBlanking = on; }

    void InitParam() override;
    long Analyse() override;

    // As CHolterQRSAndTempAnalyse::TemplateMatch with a 600 ms pre-window; lead -1 compares
    // every beat on its own lead from the beat map, and a beat on another lead than the
    // reference's gets 0.
    void TemplateMatch(std::vector<int>& results, int referenceR, const std::vector<int>& positions,
                       EWaveType lead);

private:
    void AtuoChooseLeads() override;
    int BeatLead(int r);

    struct Entries;
    std::unique_ptr<Entries> m_entries;
    CHolterDataStructInterface<int>* m_pPacePos = nullptr;
    bool m_bPaceBlanking = false;
};
