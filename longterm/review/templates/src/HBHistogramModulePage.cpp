// Module 8 of the module window: the beat-type RR histogram page, registered in the window's
// page registry when the library is loaded.
#include <HolterTemplates/HBHistogramDlg.h>

#include <HolterCaseWindow/ModulePage.h>

#include <QPointer>

namespace {

// Made on the first visit and kept while the case is open; leaving the module stops the
// browser's auto play, and the analysis-module panel's return brings the new speed and gain.
class HBHistogramModulePage final : public IModulePage {
public:
    explicit HBHistogramModulePage(QWidget* parent) : m_page(new CHBHistogramDlg()) { m_page->Create(IDD_HB_HISTOGRAM, parent); }
    ~HBHistogramModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void Rest() override { m_page->StopQrsAutoPlay(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }
    void StopPlay() override { m_page->StopQrsAutoPlay(); }
    void AfterAnalysisPanel() override
    {
        m_page->StopQrsAutoPlay();
        m_page->UpdateShowSpeedAndGain();
    }

private:
    QPointer<CHBHistogramDlg> m_page;
};

const bool kRegistered = [] {
    SetModulePageFactory(MODULE_HB_HISTOGRAM,
                         [](QWidget* parent) { return std::make_unique<HBHistogramModulePage>(parent); });
    return true;
}();

}  // namespace
