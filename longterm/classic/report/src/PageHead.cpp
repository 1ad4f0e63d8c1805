// The page head of the older print pages: the newer page frame with this library's day text.
#include <VelmoraPrint/DataManager.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/ReportPainter.h>

long classic::DrawPageHead(CReportPainter& painter, RECT& rect, const std::string& title, const CPrintInfo* info,
                           int flags)
{
    std::string day;
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    if (open != nullptr && open->GetRecordDayCounts() > 1)
        day = FormatTextChecked(49661, PrintText(49661), " - %d", {open->GetCurrentAnalyDay()});
    return painter.DrawPageFrame(rect, title, info, flags, day);
}
