// The event page as module 3 of the module window and module 2 of the analysis-module panel,
// made by the page factories this library installs while it is loaded. Hiding the page (a module
// switch) applies the strips' pending decisions; closing the case sends WM_HOLTER_APPLY_REFUSED
// so that they are applied before the close goes on.
#include <HolterPageParts/DlgQrs.h>
#include <HolterEvents/DlgVelmoraEvent.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterPageParts/ModulePage.h>
#include <platform/ui/HostWindow.h>

#include <QPointer>

#include <memory>

namespace {

constexpr COLORREF kPanelChildBackground = RGB(245, 246, 250);

class CEventModulePage final : public IModulePage {
public:
    CEventModulePage(QWidget* parent, bool analysisPanel) : m_page(new CDlgVelmoraEvent(parent))
    {
        if (analysisPanel) {
            m_page->m_bAnalysisPanel = true;
            m_page->m_clrChild = kPanelChildBackground;
            m_page->SetBKColor(kPanelChildBackground);
        }
        m_page->Create(IDD_VELMORA_EVENT, parent);
    }
    ~CEventModulePage() override { delete m_page.data(); }

    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr)
            m_page->CreateSubWnd();
    }
    void Rest() override
    {
        if (m_page != nullptr)
            m_page->StopQrsAutoPlay();
    }
    void StopPlay() override
    {
        if (m_page == nullptr)
            return;
        m_page->StopQrsAutoPlay();
        platform::ui::SendWindowMessage(m_page, holter_review::WM_HOLTER_APPLY_REFUSED, 0, 0);
    }
    void UpdateWnd() override
    {
        if (m_page != nullptr)
            m_page->UpdateWnd();
    }
    void AfterAnalysisPanel() override
    {
        if (m_page == nullptr)
            return;
        m_page->StopQrsAutoPlay();
        m_page->UpdateShowSpeedAndGain();
    }

private:
    QPointer<CDlgVelmoraEvent> m_page;
};

struct EventPageInstaller {
    EventPageInstaller()
    {
        SetModulePageFactory(MODULE_EVENT,
                             [](QWidget* parent) { return std::make_unique<CEventModulePage>(parent, false); });
        SetPanelPageFactory(PANEL_EVENT,
                            [](QWidget* parent) { return std::make_unique<CEventModulePage>(parent, true); });
    }
    ~EventPageInstaller()
    {
        SetModulePageFactory(MODULE_EVENT, {});
        SetPanelPageFactory(PANEL_EVENT, {});
    }
} g_eventPageInstaller;

}  // namespace
