// The T-wave alternans page as module 6 of the analysis-module panel, registered while this
// library is loaded.
#include <HolterTemplates/DlgTwa.h>

#include <HolterCaseWindow/ModulePage.h>

#include <QPointer>

#include <memory>

namespace {

class TwaModulePage final : public IModulePage {
public:
    explicit TwaModulePage(QWidget* parent) : m_page(new CDlgTwa(parent)) { m_page->OnInitDialog(); }
    ~TwaModulePage() override
    {
        if (m_page != nullptr) {
            m_page->DestroyWindow();
            delete m_page.data();
        }
    }
    QWidget* Window() override { return m_page; }
    void UpdateWnd() override
    {
        if (m_page != nullptr)
            m_page->UpdateWnd();
    }

private:
    QPointer<CDlgTwa> m_page;
};

struct TwaModulePageInstaller {
    TwaModulePageInstaller()
    {
        SetPanelPageFactory(PANEL_TWA, [](QWidget* parent) { return std::make_unique<TwaModulePage>(parent); });
    }
    ~TwaModulePageInstaller() { SetPanelPageFactory(PANEL_TWA, {}); }
} g_twaModulePageInstaller;

}  // namespace
