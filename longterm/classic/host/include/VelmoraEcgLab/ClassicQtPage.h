// The older module's QT page (module 0 of the analysis-module panel): the review's QT page over
// the older data controller's results (its per-minute QT table with the heart rates, its beats and
// its hourly table), registered while the older module's window runs.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterTemplates/QtData.h>

namespace classichost {

class VELMORAECGLAB_EXPORT CClassicQtData final : public IQtData {
public:
    void Reload() override;
    IHolterViewData* ViewData() override { return &m_view; }
    CHolterVectorData<SHourHRInfo>* GetHRHourInfo() override { return m_hours; }

private:
    CClassicViewData m_view;
    CHolterVectorData<SHourHRInfo>* m_hours = nullptr;
};

// For its lifetime the QT page reads CClassicQtData; the provider set before comes back at its
// end.
class VELMORAECGLAB_EXPORT CClassicQtPage {
public:
    CClassicQtPage();
    ~CClassicQtPage();
    CClassicQtPage(const CClassicQtPage&) = delete;
    CClassicQtPage& operator=(const CClassicQtPage&) = delete;

    static CClassicQtData& Data();

private:
    IQtData* m_previous = nullptr;
};

}  // namespace classichost
