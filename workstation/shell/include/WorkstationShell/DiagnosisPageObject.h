// The diagnosis page of this build as the main window's diagnosis page object.
#pragma once

#include <WorkstationShell/MainPages.h>

#include <memory>

namespace workstation {

class CAnalysisDiagnosis;

// The diagnosis page `page` as a page object of the main window (null for a null page).
std::unique_ptr<IDiagnosisPage> MakeDiagnosisPage(std::unique_ptr<CAnalysisDiagnosis> page);

// Registers the factory of the diagnosis page (the 诊断分析 item's and one per case tab), and
// fills the doctor tree of the assisted-diagnosis dialog from the hospital organisation.
void RegisterDiagnosisPage();

}  // namespace workstation
