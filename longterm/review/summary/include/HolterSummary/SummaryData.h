// ISummaryData: where the summary pages take the summary record, the hourly records and the ST
// episodes of the open case. By default they read the analysis engine's result store; a module
// of another build hands them a provider of its own for the time its window runs (the records
// in the engine's layouts, converted from its own at the border). A provider that keeps no
// summary the physician could change says so, and the summary tables page then offers no edit.
#pragma once

#include <HolterSummary/HolterSummaryExport.h>

#include <HolterContainers.h>
#include <HolterResults.h>

class QWidget;

class HOLTERVIEW_EXPORT ISummaryData {
public:
    virtual ~ISummaryData() = default;
    // Read anew before a page fills its controls; the containers below keep their addresses.
    virtual void Reload() {}
    // The summary record (null when there is none); the tables page writes its edits into it
    // when OffersEdits.
    virtual SOverViewInfo* GetOverViewInfo() = 0;
    virtual CHolterVectorData<SHourHRInfo>* GetHRHourInfo() = 0;
    virtual CHolterMapData<CHolterMapData<SSTEvent>>* GetSTEventRst() = 0;
    // Whether the summary record's edits are kept (stored with the case's results).
    virtual bool OffersEdits() const = 0;
    // The hourly statistics page `page` is up: a provider that rebuilds its hourly records in the
    // background posts WM_STATISTIC_REFRESH (1188) to the page when they are ready.
    virtual void RequestHourTable(QWidget* /*page*/) {}
};

// The provider the summary pages read now: the one set, else the engine's.
HOLTERVIEW_EXPORT ISummaryData* SummaryData();
// Sets the provider (null: the engine's again) and returns the one set before (null for the
// engine's).
HOLTERVIEW_EXPORT ISummaryData* SetSummaryData(ISummaryData* data);
