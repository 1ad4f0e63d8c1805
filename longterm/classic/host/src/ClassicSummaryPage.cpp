#include <VelmoraEcgLab/ClassicSummaryPage.h>

#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterCaseWindow/CaseWindowPages.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

namespace {

constexpr int kResultsEditedFlag = 1;

}  // namespace

void classichost::CClassicSummaryData::Reload()
{
    classic::CDataManager* report = classic::CDataManager::GetInstance();
    m_overview = report->GetSummaryOverview();
    m_hours = report->GetHourRecords();
    m_episodes = report->GetSTEventRecords();
}

void classichost::CClassicSummaryData::RequestHourTable(QWidget* page)
{
    CFileCtrlEx::GetInstance()->BeginCalcHourHR(platform::ui::MakeWindowPoster(page));
}

bool classichost::OverviewPending()
{
    return CFileCtrlEx::GetInstance()->GetAnalysisState(classic::EAnalysisType{kResultsEditedFlag}) != 0;
}

void classichost::RunPendingOverview()
{
    if (!OverviewPending())
        return;
    CAllAnaProgress overview;
    overview.SetAnalType(CAllAnaProgress::ANALTYPE_OVERVIEW);
    // A run that did not end whole leaves the summary stale for the next showing.
    if (overview.DoModal() == platform::ui::IDOK)
        CFileCtrlEx::GetInstance()->SetAnalysisState(classic::EAnalysisType{kResultsEditedFlag}, 0);
}

classichost::CClassicSummaryData& classichost::CClassicSummaryModule::Data()
{
    static CClassicSummaryData data;
    return data;
}

classichost::CClassicSummaryModule::CClassicSummaryModule()
    // The page is made at every showing, after a summary made stale by edits has been made again.
    : m_previous(SetModulePageFactory(MODULE_SUMMARY,
                                      [](QWidget* parent) {
                                          RunPendingOverview();
                                          return MakeSummaryModulePage(parent);
                                      })),
      m_previousData(SetSummaryData(&Data()))
{
}

classichost::CClassicSummaryModule::~CClassicSummaryModule()
{
    SetSummaryData(m_previousData);
    SetModulePageFactory(MODULE_SUMMARY, std::move(m_previous));
}
