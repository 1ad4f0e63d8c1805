// The activity list of the report: the case's activity diary read by the report's diary rule.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/DataManager.h>

namespace {

std::string ActivityKindName(int kind)
{
    return CLoadStringFromRc::LoadRcString(static_cast<unsigned>(7033 + kind));
}

// A kind the diary format has no name for keeps its time text with an empty name.
std::string ActivityKindOutside(int)
{
    return {};
}

}  // namespace

void CFileCtrlEx::GetActivityStr(std::vector<std::string>& lines)
{
    std::string path;
    GetDataFilePath(path);
    SDiagnosisInfo info;
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetDiagnosisInfo(info);
    report_data::ActivityDiaryLines(path, info.DayCount, lines, &ActivityKindName, &ActivityKindOutside);
}
