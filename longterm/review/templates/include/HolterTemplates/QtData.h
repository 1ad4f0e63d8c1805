// IQtData: where the QT page takes the case's minute records (with their QT values), beats and
// hourly records. By default the page reads the analysis engine's result store; a module of
// another build hands it a provider of its own for the time its window runs (the records in the
// engine's layouts, converted from its own at the border).
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterContainers.h>
#include <HolterResults.h>

class IHolterViewData;

class HOLTERVIEW_EXPORT IQtData {
public:
    virtual ~IQtData() = default;
    // Read anew before the page fills its views; the containers keep their addresses.
    virtual void Reload() {}
    // The minute records and beats of the trends, the QT strips and the browser (null: the
    // engine's).
    virtual IHolterViewData* ViewData() = 0;
    // The hourly records of the hourly QT table (null when there are none).
    virtual CHolterVectorData<SHourHRInfo>* GetHRHourInfo() = 0;
};

// The provider the page reads now: the one set, else the engine's.
HOLTERVIEW_EXPORT IQtData* QtData();
// Sets the provider (null: the engine's again) and returns the one set before (null for the
// engine's).
HOLTERVIEW_EXPORT IQtData* SetQtData(IQtData* data);
