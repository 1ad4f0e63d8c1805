// Module 9 of the module window: the beat scatter-plot page, registered in the window's page
// registry when the library is loaded. The page builds its two views on its first sizing; the
// module window's refresh (window-dirty flag 20) goes to the plot panel.
#include <HolterRhythm/VelmoraPlotDlg.h>

#include <HolterCaseWindow/ModulePage.h>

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

const bool kRegistered = [] {
    SetModulePageFactory(MODULE_PLOT, [](QWidget* parent) { return std::make_unique<PlotModulePage>(parent); });
    return true;
}();

}  // namespace
