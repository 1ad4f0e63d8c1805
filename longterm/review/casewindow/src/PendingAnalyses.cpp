/*
 * Turns each pending hub flag into calls on the analysis manager: a set flag runs its steps
 * through one switch and is then cleared, so a second pass with no new flags does nothing.
 */
#include "PendingAnalyses.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>

namespace casewindow {

namespace {

void RunStep(EStep step)
{
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    switch (step) {
    case EStep::Event: manager->EventAnalyse(); break;
    case EStep::ST: manager->STAnalyse(); break;
    case EStep::StaticST: manager->StaticST(); break;
    case EStep::QT: manager->QTAnalyse(); break;
    case EStep::HRVShort: manager->HRVShortAnalyse(); break;
    case EStep::HRVLong: manager->HRVLongAnalyse(); break;
    case EStep::HRT: manager->HRTAnalyse(); break;
    case EStep::Overview: manager->StaticOverView(); break;
    }
}

}  // namespace

void RunPending(const std::vector<SPending>& pending)
{
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    for (const SPending& entry : pending) {
        if (hub->GetAnalysisState(entry.flag) == 0)
            continue;
        for (EStep step : entry.steps)
            RunStep(step);
        // Cleared only after the last step, so the flag still reads as pending while the steps
        // run.
        hub->SetAnalysisState(entry.flag, 0);
    }
}

}  // namespace casewindow
