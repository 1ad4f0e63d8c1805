#include <VelmoraEcgLab/ClassicSummaryPage.h>

#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterCaseWindow/CaseWindowPages.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <memory>
#include <utility>

namespace {

constexpr int kResultsEditedFlag = 1;

// The report page as the previous factory made it; the summary record it prints is made again
// before every later showing when edits have made it stale.
class CReportPageWithOverview final : public IModulePage {
public:
    explicit CReportPageWithOverview(std::unique_ptr<IModulePage> page) : m_page(std::move(page)) {}
    QWidget* Window() override { return m_page->Window(); }
    void SetUp() override { m_page->SetUp(); }
    void ShowAgain() override
    {
        classichost::RunPendingOverview();
        m_page->ShowAgain();
    }
    void Rest() override { m_page->Rest(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }
    void StopPlay() override { m_page->StopPlay(); }
    void AfterAnalysisPanel() override { m_page->AfterAnalysisPanel(); }
    void SuppressSave() override { m_page->SuppressSave(); }
    void ShowFirstSubPage() override { m_page->ShowFirstSubPage(); }
    void OnFcgAnalyseMinute(uintptr_t wParam, intptr_t lParam) override { m_page->OnFcgAnalyseMinute(wParam, lParam); }

private:
    std::unique_ptr<IModulePage> m_page;
};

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

classichost::CClassicReportModule::CClassicReportModule() : m_previous(GetModulePageFactory(MODULE_REPORT))
{
    if (!m_previous)
        return;  // no report page to show: the button stays disabled
    SetModulePageFactory(MODULE_REPORT, [made = m_previous](QWidget* parent) -> std::unique_ptr<IModulePage> {
        RunPendingOverview();
        std::unique_ptr<IModulePage> page = made(parent);
        if (page == nullptr)
            return nullptr;
        return std::make_unique<CReportPageWithOverview>(std::move(page));
    });
}

classichost::CClassicReportModule::~CClassicReportModule()
{
    if (m_previous)
        SetModulePageFactory(MODULE_REPORT, std::move(m_previous));
}
