// Module 2 of the module window: the template page, registered in the window's page registry
// when the library is loaded.
#include <HolterTemplates/DlgTemplate.h>

#include <HolterCaseWindow/ModulePage.h>

#include <QPointer>

namespace {

// Made when the case is opened and kept while it is open; leaving the module stops the
// browser's auto play, and the analysis-module panel's return brings the new speed and gain.
class TemplateModulePage final : public IModulePage {
public:
    explicit TemplateModulePage(QWidget* parent) : m_page(new CDlgTemplate()) { m_page->Create(IDD_TEMPLATE_PAGE, parent); }
    ~TemplateModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override { m_page->CreateSubWnd(); }
    void Rest() override { m_page->StopQrsAutoPlay(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }
    void StopPlay() override { m_page->StopQrsAutoPlay(); }
    void AfterAnalysisPanel() override
    {
        m_page->StopQrsAutoPlay();
        m_page->UpdateShowSpeedAndGain();
    }

private:
    QPointer<CDlgTemplate> m_page;
};

const bool kRegistered = [] {
    SetModulePageFactory(MODULE_TEMPLATE, [](QWidget* parent) { return std::make_unique<TemplateModulePage>(parent); });
    return true;
}();

}  // namespace
