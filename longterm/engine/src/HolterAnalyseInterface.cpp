// The analysis runner base.
#include <HolterEngine/HolterAnalyseInterface.h>

#include <HolterBase/AlgorithmLibrary.h>
#include "OpenCase.h"
#include "StepJob.h"

#include <HolterBase/EnvSingleton.h>

CHolterAnalyseInterface::CHolterAnalyseInterface() : m_hAlgDll(holter_base::OpenAlgorithmLibrary()) {}

CHolterAnalyseInterface::~CHolterAnalyseInterface() = default;

void CHolterAnalyseInterface::Update(CHolterDataSubjectInterface* subject)
{
    // The cast gives null when the subject is not a beat map, and the run still goes ahead;
    // InitParam of a derived runner may set the pointer again.
    m_pQRSRst = dynamic_cast<CHolterMapData<tagDecResult>*>(subject);
    RunReported([this] {
        InitParam();
        Analyse();
    });
}

void CHolterAnalyseInterface::LoadAlgDll()
{
    // The new handle is opened first and the earlier one is kept, not dropped, because entries
    // bound from it may still be held, as the capacity runner does from its constructor.
    platform::Library again = holter_base::OpenAlgorithmLibrary();
    if (m_hAlgDll.IsOpen())
        m_earlierAlgDll.push_back(std::move(m_hAlgDll));
    m_hAlgDll = std::move(again);
}

void CHolterAnalyseInterface::OpenFile() {}

void CHolterAnalyseInterface::SetFilePath(const std::string& path) { m_strFilePath = path; }

void CHolterAnalyseInterface::SetHWndProgress(void* window) { m_hWndProgress = window; }

void CHolterAnalyseInterface::GetParamter()
{
    SCfgAna analysis;
    // Without a settings object the channels come from the defaults of SCfgAna.
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(analysis);
    m_nChannel1 = analysis.Channel1;
    m_nChannel2 = analysis.Channel2;

    holter_engine::SOpenCaseFacts facts;
    holter_engine::GetOpenCaseFacts(facts);
    m_nRecorderType = facts.Record.DeviceType;
    m_nLeadType = facts.Record.LeadType;
    m_nADGain = facts.Record.ADGain;
    m_nSampleRate = facts.Record.SampleRate;
}

long CHolterAnalyseInterface::ExecuteCallBackProgress(void* job)
{
    return holter_engine::PostStepJob<CHolterAnalyseInterface>(job, &ThreadExectuteAnalyse);
}

long CHolterAnalyseInterface::ThreadExectuteAnalyse(void* job)
{
    // The job repeats the order of Update, InitParam before Analyse, but does not set the beat map
    // itself.
    return holter_engine::RunStepJob<CHolterAnalyseInterface>(job, [](CHolterAnalyseInterface& runner) {
        runner.InitParam();
        runner.Analyse();
    });
}
