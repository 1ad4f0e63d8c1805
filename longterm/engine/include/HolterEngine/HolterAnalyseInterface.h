// The base of every long-term analysis runner (beat detection, templates, events, pacing,
// patient diary, ST, QT, DC, HRT, FCG, TWA, late potentials, HRV). A runner is configured (data
// file, recording parameters, progress callback) and then run in two phases, InitParam and
// Analyse, either as a job on the long-term thread pool or synchronously as an observer of the
// beat map. The base loads the long-term algorithm library by name from the program folder; each
// runner binds its entries from it in its constructor (AlgorithmEntries.h). A missing library
// or entry leaves the pointer null and the work that needs it is skipped: the step produces
// nothing but still ends with its final progress report.
#pragma once

#include <HolterEngine/HolterEngineExport.h>
#include <HolterEngine/HolterProgress.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <platform/Library.h>

#include <string>
#include <vector>

class HOLTERENGINE_EXPORT CHolterAnalyseInterface : public CHolterUpdateInterface, public CHolterStepProgress {
public:
    // Sets the beat map to the subject when it is a beat map (CHolterMapData<tagDecResult>),
    // else to null; then runs InitParam and Analyse in the calling thread.
    void Update(CHolterDataSubjectInterface* subject) override;
    // Releases the library references this runner holds.
    ~CHolterAnalyseInterface() override;

    // The runner reads its settings and inputs.
    virtual void InitParam() = 0;
    // Runs the step: 0 when it ran, 1 when it had nothing to work on.
    virtual long Analyse() = 0;
    // Loads the library by name again and keeps the new reference as the current one; the
    // earlier reference is kept too and released with the runner.
    virtual void LoadAlgDll();
    // Does nothing.
    virtual void OpenFile();
    virtual void SetFilePath(const std::string& path);
    virtual void SetHWndProgress(void* window);

    void SetRecorderType(int type) { m_nRecorderType = type; }
    void SetLeadType(int leads) { m_nLeadType = leads; }
    void SetADGain(int gain) { m_nADGain = gain; }
    void SetSampleRate(int rate) { m_nSampleRate = rate; }
    void SetQRSRst(CHolterMapData<tagDecResult>* beats) { m_pQRSRst = beats; }

    // Reads the analysis channels from the analysis settings and the recorder type, lead type,
    // AD gain and sample rate from the open case's recording record (defaults 12, 328, 256
    // when no case is open).
    void GetParamter();

    // Posts ThreadExectuteAnalyse with the job record (SHolterJob*) to the long-term thread
    // pool; returns 0 at once. When the pool takes no job the step does not run and its final
    // progress report is given at once, so the host never waits for a run that never comes.
    static long ExecuteCallBackProgress(void* job);
    // On a pool thread: copies the job's progress context into the runner, runs InitParam and
    // Analyse, and ends with the final progress report; returns 0. A record whose step is not
    // a runner is ignored.
    static long ThreadExectuteAnalyse(void* job);

    CHolterAnalyseInterface(const CHolterAnalyseInterface&) = delete;
    CHolterAnalyseInterface& operator=(const CHolterAnalyseInterface&) = delete;

protected:
    // Loads the algorithm library; every field takes its default.
    CHolterAnalyseInterface();

    // The library's entry of that name as a function pointer; null when the library or the
    // entry is missing.
    template <typename Fn>
    Fn BindAlgorithm(const char* name) const
    {
        return m_hAlgDll.IsOpen() ? m_hAlgDll.Function<Fn>(name) : nullptr;
    }
    bool HasAlgorithmLibrary() const { return m_hAlgDll.IsOpen(); }

    platform::Library m_hAlgDll;      // the algorithm library; empty when loading failed
    std::string m_strFilePath;        // the recording the step reads
    void* m_hWndProgress = nullptr;   // the progress window
    int m_nRecorderType = 0;          // from the case's recording record
    int m_nLeadType = 12;             // channels of the interleaved recording file
    int m_nADGain = 328;              // AD units per millivolt
    int m_nSampleRate = 256;          // Hz
    int m_nWorkRate = 0;              // set by the runners that need a working rate
    int m_nChannel1 = 7;              // first analysis channel
    int m_nChannel2 = 8;              // second analysis channel
    int m_nRunnerFlag = 0;            // the base neither sets nor reads it
    CHolterMapData<tagDecResult>* m_pQRSRst = nullptr;  // the beat map the step works on

private:
    std::vector<platform::Library> m_earlierAlgDll;  // references added by LoadAlgDll
};
