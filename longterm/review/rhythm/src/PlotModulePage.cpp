// Module 9 of the module window: the beat scatter-plot page, registered in the window's page
// registry when the library is loaded. The page builds its two views on its first sizing; the
// module window's refresh (window-dirty flag 20) goes to the plot panel. The plot panel is also
// installed as the panel of the template views' large Lorenz window.
#include <HolterRhythm/VelmoraPlotDlg.h>

#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/ModulePage.h>

#include <QComboBox>
#include <QPointer>

namespace {

class PlotModulePage final : public IModulePage {
public:
    explicit PlotModulePage(QWidget* parent) : m_page(new CVelmoraPlotDlg(parent)) { m_page->Create(IDD_VELMORA_PLOT, parent); }
    ~PlotModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void UpdateWnd() override
    {
        if (m_page != nullptr && m_page->PlotPanel() != nullptr)
            m_page->PlotPanel()->UpdateWnd();
    }

private:
    QPointer<CVelmoraPlotDlg> m_page;
};

// The large Lorenz window's panel: one template, no template or selection-mode chooser.
class LorenzWindowPanel final : public ILorenzPlotPanel {
public:
    explicit LorenzWindowPanel(QWidget* parent) : m_panel(new CQorPlotPanelDlg(parent))
    {
        m_panel->m_bEmbedded = true;
        m_panel->Create(IDD_QOR_PLOT_PANEL, parent);
        if (QComboBox* chooser = m_panel->Combo(IDC_PLOT_SELECT_MODE_COMBO))
            chooser->hide();
    }
    ~LorenzWindowPanel() override
    {
        if (m_panel != nullptr) {
            m_panel->DestroyWindow();
            delete m_panel.data();
        }
    }
    QWidget* Window() override { return m_panel; }
    void SelectSubTemplate(int templateType) override { m_panel->SelectSubTemplate(templateType); }
    void SetNotifyWindow(QWidget* window) override { m_panel->m_pNotifyWnd = window; }
    void SetBeatPositions(const std::vector<int>& rPositions) override { m_panel->SetBeatPositions(rPositions); }

private:
    QPointer<CQorPlotPanelDlg> m_panel;
};

const bool kRegistered = [] {
    SetModulePageFactory(MODULE_PLOT, [](QWidget* parent) { return std::make_unique<PlotModulePage>(parent); });
    SetLorenzPlotPanelFactory([](QWidget* parent) { return std::make_unique<LorenzWindowPanel>(parent); });
    return true;
}();

}  // namespace
