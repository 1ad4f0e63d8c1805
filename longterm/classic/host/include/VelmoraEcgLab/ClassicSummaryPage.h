// The older module's summary module (module 6 of the module window): the summary pages of the
// review (the summary tables and the three hourly statistics pages) over the older data
// controller's results, registered while the older module's window runs. The records come
// through the older build's report accessor, so the pages and the printed report show one value
// per figure. The older result files keep no summary record (the controller rebuilds it from the
// results), so the summary tables are shown for reading: a change there would be lost.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterSummary/SummaryData.h>

namespace classichost {

// The controller's summary record, hourly records and ST episodes in the engine's layouts.
class VELMORAECGLAB_EXPORT CClassicSummaryData final : public ISummaryData {
public:
    void Reload() override;
    SOverViewInfo* GetOverViewInfo() override { return &m_overview; }
    CHolterVectorData<SHourHRInfo>* GetHRHourInfo() override { return m_hours; }
    CHolterMapData<CHolterMapData<SSTEvent>>* GetSTEventRst() override { return m_episodes; }
    bool OffersEdits() const override { return false; }
    // The controller's hourly table job (BeginCalcHourHR), which posts 1188 to the page.
    void RequestHourTable(QWidget* page) override;

private:
    SOverViewInfo m_overview{};
    CHolterVectorData<SHourHRInfo>* m_hours = nullptr;
    CHolterMapData<CHolterMapData<SSTEvent>>* m_episodes = nullptr;
};

// Whether the results were edited since the controller's summary was made (analysis flag 1,
// which every result edit sets); RunPendingOverview then makes it anew under the one-analysis
// progress dialog (the overview job: the summary record and the hourly table) and clears the
// flag when the job ended whole.
VELMORAECGLAB_EXPORT bool OverviewPending();
VELMORAECGLAB_EXPORT void RunPendingOverview();

// For its lifetime: module 6 of the module window is the summary module over the controller
// (the summary pages read CClassicSummaryData); what was registered before comes back at its
// end.
class VELMORAECGLAB_EXPORT CClassicSummaryModule {
public:
    CClassicSummaryModule();
    ~CClassicSummaryModule();
    CClassicSummaryModule(const CClassicSummaryModule&) = delete;
    CClassicSummaryModule& operator=(const CClassicSummaryModule&) = delete;

    static CClassicSummaryData& Data();

private:
    ModulePageFactory m_previous;
    ISummaryData* m_previousData = nullptr;
};

// For its lifetime: module 7 of the module window (the report page registered before, which
// prints the controller's summary record) has a summary made stale by edits made again before
// the page is made and before every later showing, as the summary module does, so the printed
// report shows the edits of the session. What was registered before comes back at its end.
class VELMORAECGLAB_EXPORT CClassicReportModule {
public:
    CClassicReportModule();
    ~CClassicReportModule();
    CClassicReportModule(const CClassicReportModule&) = delete;
    CClassicReportModule& operator=(const CClassicReportModule&) = delete;

private:
    ModulePageFactory m_previous;
};

}  // namespace classichost
