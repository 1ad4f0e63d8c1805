/*
 * Each function here takes its arguments, uses none of them and returns at once. Nothing is stored
 * or started, so the caller keeps the controller, the positions and the window, and the void casts
 * only mark the parameters as deliberately unused.
 */
#include "PendingJobs.h"

namespace classichost {

void StartReadResultFileJob(CFileCtrlEx& controller) { (void)controller; }

void StartImportJob(CFileCtrlEx& controller) { (void)controller; }

void StartExportJob(CFileCtrlEx& controller) { (void)controller; }

void StartWriteResultFileJob(CFileCtrlEx& controller) { (void)controller; }

void StartOverviewJob(CFileCtrlEx& controller) { (void)controller; }

void StartEventJob(CFileCtrlEx& controller) { (void)controller; }

void StartLoadTemplateWaveJob(CFileCtrlEx& controller, EWaveType lead, const std::vector<int>& positions,
                              int windowLength, QWidget* window)
{
    (void)controller;
    (void)lead;
    (void)positions;
    (void)windowLength;
    (void)window;
}

void StartClearTemplateWaveJob(CFileCtrlEx& controller, QWidget* window)
{
    (void)controller;
    (void)window;
}

}  // namespace classichost
