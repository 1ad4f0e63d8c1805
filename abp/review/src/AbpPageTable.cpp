// The pages of the review main dialog built into this module, by page number: one line a page.
#include "AbpPageTable.h"

#include <VelmoraAbpMajor/AbpDistributionPages.h>
#include <VelmoraAbpMajor/AbpTrendPages.h>
#include <VelmoraAbpMajor/AbpDiagnosisDlg.h>
#include <VelmoraAbpMajor/AbpTablePages.h>
#include <VelmoraAbpMajor/AbpWaveDlg.h>

namespace abpreview {
namespace {

// The returned lambda captures nothing, so a factory carries no state; the page receives the main
// dialog's address as its constructor argument and the caller owns it through the unique_ptr. A
// Page that does not derive from CVelmoraBaseWnd, or cannot be built from that pointer, fails to
// compile here.
template <class Page>
CVelmoraAbpMainDlg::PageFactory AbpPageOf()
{
    return [](CVelmoraAbpMainDlg& parent) -> std::unique_ptr<CVelmoraBaseWnd> { return std::make_unique<Page>(&parent); };
}

}  // namespace

AbpPageFactories BuiltInAbpPages()
{
    // Indexes 0 to kPageCount all fit. A slot not assigned below holds only a default-initialised
    // PageFactory, so an entry here is what makes a page number available.
    AbpPageFactories pages;
    pages[CVelmoraAbpMainDlg::eWndTrend] = AbpPageOf<CAbpTrendDlg>();
    pages[CVelmoraAbpMainDlg::eWndHistogram] = AbpPageOf<CAbpHistogramDlg>();
    pages[CVelmoraAbpMainDlg::eWndPie] = AbpPageOf<CAbpPieChartDlg>();
    pages[CVelmoraAbpMainDlg::eWndWave] = AbpPageOf<CAbpWaveDlg>();
    pages[CVelmoraAbpMainDlg::eWndPoint] = AbpPageOf<CAbpPointDiagramDlg>();
    pages[CVelmoraAbpMainDlg::eWndReport] = AbpPageOf<CAbpDiagnosisDlg>();
    pages[CVelmoraAbpMainDlg::eWndPatientInfo] = AbpPageOf<CAbpPatientInfoDlg>();
    pages[CVelmoraAbpMainDlg::eWndSummary] = AbpPageOf<CAbpSummaryDlg>();
    pages[CVelmoraAbpMainDlg::eWndDifferential] = AbpPageOf<CAbpDiffChartDlg>();
    pages[CVelmoraAbpMainDlg::eWndStdDev] = AbpPageOf<CAbpStdDevDlg>();
    return pages;
}

}  // namespace abpreview
