// The case-list pages and the statistics page of this build as page objects of the main window.
#pragma once

#include <WorkstationShell/MainPages.h>

#include <memory>

namespace workstation {

namespace pages {
class CCaseListPage;
}

// A case-list page as a list page of the main window; its failed queries show the text of
// GetErrorText for the request's result.
std::unique_ptr<IListPage> MakeListPage(std::unique_ptr<pages::CCaseListPage> page);

// Registers the factories of the case-list pages this build has.
void RegisterCaseListPages();

// Registers the factory of the statistics page. Its chart viewer is the window of the layout's
// "StaticChart" real window, which the program's real-window handler makes with
// pages::CreateChartViewer.
void RegisterStatisticsPage();

}  // namespace workstation
