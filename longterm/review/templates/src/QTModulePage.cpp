// The QT page as module 0 of the analysis-module panel, registered while this library is loaded.
#include <HolterTemplates/DlgQTMainWnd.h>

#include <HolterCaseWindow/ModulePage.h>

#include <QPointer>

#include <memory>

namespace {

class QTModulePage final : public IModulePage {
public:
    explicit QTModulePage(QWidget* parent) : m_page(new CDlgQTMainWnd(parent)) { m_page->OnInitDialog(); }
    ~QTModulePage() override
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
    QPointer<CDlgQTMainWnd> m_page;
};

struct QTModulePageInstaller {
    QTModulePageInstaller()
    {
        SetPanelPageFactory(PANEL_QT, [](QWidget* parent) { return std::make_unique<QTModulePage>(parent); });
    }
    ~QTModulePageInstaller() { SetPanelPageFactory(PANEL_QT, {}); }
} g_qtModulePageInstaller;

}  // namespace
