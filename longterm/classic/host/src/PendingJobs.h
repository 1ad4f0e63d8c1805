// The jobs the progress dialogs start whose controller operations are built beside this module
// (result files and case packages, the overview, the event analysis, the template waves). Each
// is the one place where a dialog starts its job; until the operation is part of the controller
// it starts nothing, and the dialog waits for reports that only its callable can bring.
#pragma once

#include <HolterBase/Kinds.h>

#include <vector>

class CFileCtrlEx;
class QWidget;

namespace classichost {

// BeginReadRstFile: read the open case's result file (kind 6 to the read callable).
void StartReadResultFileJob(CFileCtrlEx& controller);
// BeginImport and BeginExport: the case package in and out (kind 6 to the read callable).
void StartImportJob(CFileCtrlEx& controller);
void StartExportJob(CFileCtrlEx& controller);
// BeginWriteRstFile: write the result file (kinds 5 and 11 to the analysis callable).
void StartWriteResultFileJob(CFileCtrlEx& controller);
// BeginAnalysisOverview: the overview again (kinds 9 and 11).
void StartOverviewJob(CFileCtrlEx& controller);
// BeginAnalEvent: the event analysis again (kinds 10 and 11).
void StartEventJob(CFileCtrlEx& controller);
// BeginLoadTemplateWaveData and BeginClearPrevTemplateWaveData: message 1192 to `window`.
void StartLoadTemplateWaveJob(CFileCtrlEx& controller, EWaveType lead, const std::vector<int>& positions,
                              int windowLength, QWidget* window);
void StartClearTemplateWaveJob(CFileCtrlEx& controller, QWidget* window);

}  // namespace classichost
