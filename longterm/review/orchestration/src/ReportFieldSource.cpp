// The snapshot the conclusion template fields read, taken from the open case.
#include <HolterView/ConclusionTemplate.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <filesystem>
#include <system_error>

namespace holter_view {
namespace {

// The channel whose ST events the ST fields count: the third strip lead of a 12-lead
// recording (channel 6 when the second strip lead is 92), else channel 2 of the recording.
int STChannel(int leadType)
{
    if (leadType != 12) return 2;
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    // The sizes are tested before each index, so a print setting with fewer than three leads falls
    // back to channel 2. Leads {1, 92, 5} give 6, while {1, 3, 5} give 5.
    if (print.ThreeLeads.size() > 1 && static_cast<int>(print.ThreeLeads[1]) == 92) return 6;
    return print.ThreeLeads.size() > 2 ? static_cast<int>(print.ThreeLeads[2]) : 2;
}

}  // namespace

// Copies values out of the open case, the settings and the analysis results, so the fields can be
// read without going back to them. Each source may be absent; its part then keeps its defaults and
// the others are still filled.
SReportFieldData ReadReportFieldData()
{
    SReportFieldData data;
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        open->GetDiagnosisInfo(data.Case);
        open->GetWaveInfo(data.Wave);
        CVelmoraDateTime begin;
        open->GetBeginTime(begin);
        data.AnalysisBegin = begin.GetDateTime();
        data.SampleRate = open->GetSampleRate();
        std::error_code error;
        // The error code keeps a missing or unreadable data file from throwing; its size is then
        // reported as 0.
        const auto bytes = std::filesystem::file_size(std::filesystem::path(data.Case.Record.DataFilePath), error);
        data.DataFileBytes = error ? 0 : static_cast<int64_t>(bytes);
    }
    SCfgArrhythmia arrhythmia;
    CEnvSingleton::Instance()->GetCfgArrhythmia(arrhythmia);
    data.SlowHR = arrhythmia.SlowHR;
    data.FastHR = arrhythmia.FastHR;

    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterDataGetSingleton* results = CHolterDataGetSingleton::GetInstance();
    // Without the analysis store the snapshot ends here, with the case data and the heart rate
    // limits already in it.
    if (store == nullptr || results == nullptr) return data;
    if (const SOverViewInfo* overview = store->GetOverViewInfo()) data.Overview = *overview;
    SHREvent event;
    results->GetMinHR(event);
    data.Slowest = {event.HeartRate, event.Begin};
    // Reset so that nothing of the slowest rate can carry over into the fastest.
    event = SHREvent();
    results->GetMaxHR(event);
    data.Fastest = {event.HeartRate, event.Begin};

    if (HolterEventMap* events = store->GetEventRst()) {
        const int types = events->GetSize();
        for (int i = 0; i < types; ++i) {
            int type = 0;
            CHolterVectorData<SPVCEvent>* list = nullptr;
            if (!events->GetAt(i, &type, &list) || list == nullptr) continue;
            // This creates the entry for the type even when its list is empty, so a known type
            // without events differs from a type not in the map.
            std::vector<SReportFieldEvent>& out = data.Events[type];
            const int count = list->GetSize();
            out.reserve(static_cast<std::size_t>(count));
            for (int k = 0; k < count; ++k) {
                SPVCEvent* e = nullptr;
                if (!list->GetAt(k, nullptr, &e) || e == nullptr) continue;
                // Starts at 0 for each event and stays 0 for types other than 5 and 15.
                int hr = 0;
                // Only the rate-based fields read the rate at the begin.
                if (type == 5 || type == 15) results->GetHR(hr, e->Begin);
                out.push_back({e->Begin, e->End, e->Extra, hr});
            }
        }
    }
    if (CHolterVectorData<SHourHRInfo>* hours = store->GetHRHourInfo()) {
        // Set before the rows are read, so an hour table without rows gives an empty list, while
        // no table leaves the value unset.
        data.Hours.emplace();
        const int count = hours->GetSize();
        for (int i = 0; i < count; ++i) {
            SHourHRInfo* hour = nullptr;
            if (hours->GetAt(i, nullptr, &hour) && hour != nullptr) data.Hours->push_back(*hour);
        }
    }
    if (HolterSTEventMap* st = store->GetSTEventRst()) {
        // The same distinction holds here: 0 means ST results without counted events, unset means
        // no ST results.
        data.STSamples = 0;
        CHolterMapData<SSTEvent>* list = nullptr;
        // The lead type comes from the wave info read above, so this step must follow it.
        if (st->FindKey(STChannel(data.Wave.LeadType), &list) && list != nullptr) {
            const int count = list->GetSize();
            for (int i = 0; i < count; ++i) {
                SSTEvent* e = nullptr;
                // Adds up the lengths of the events: 100 to 250 and 400 to 450 give 150 + 50 =
                // 200.
                if (list->GetAt(i, nullptr, &e) && e != nullptr) *data.STSamples += e->End - e->Begin;
            }
        }
    }
    return data;
}

}  // namespace holter_view
