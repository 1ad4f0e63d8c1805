// The short-term HRV page as module 3 and the long-term HRV page as module 7 of the
// analysis-module panel, registered while this library is loaded. The panel makes the page with
// itself as parent, places it, then calls SetUp once (the page's CreateSubWnd); it refreshes the
// page through UpdateWnd when the page's window-dirty flag is set.
#include <HolterRhythm/DlgHRVLongTimeMain.h>
#include <HolterRhythm/DlgHRVMain.h>

#include <HolterPageParts/ModulePage.h>

#include <QPointer>

#include <memory>

namespace {

template <typename Page>
class HrvModulePage final : public IModulePage {
public:
    explicit HrvModulePage(QWidget* parent) : m_page(new Page(parent)) { m_page->OnInitDialog(); }
    ~HrvModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr) m_page->CreateSubWnd();
    }
    void UpdateWnd() override
    {
        if (m_page != nullptr) m_page->UpdateWnd();
    }

private:
    QPointer<Page> m_page;
};

template <typename Page>
struct HrvPageInstaller {
    explicit HrvPageInstaller(int module) : m_module(module)
    {
        SetPanelPageFactory(module, [](QWidget* parent) { return std::make_unique<HrvModulePage<Page>>(parent); });
    }
    ~HrvPageInstaller() { SetPanelPageFactory(m_module, {}); }
    int m_module;
};

const HrvPageInstaller<CDlgHRVMain> g_shortTermInstaller(PANEL_HRV_SHORT);
const HrvPageInstaller<CDlgHRVLongTimeMain> g_longTermInstaller(PANEL_HRV_LONG);

}  // namespace
