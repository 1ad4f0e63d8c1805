// The analysis data dialog's QRS browser page: the QRS browser panel in report-centre mode
// (its wave reports the sample at its middle to the dialog), made by the page factory this
// library installs while it is loaded.
#include <HolterPageParts/DlgQrs.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>

#include <QPointer>

#include <memory>

namespace {

class CQrsBrowserPage final : public IQrsBrowserPage {
public:
    explicit CQrsBrowserPage(QWidget* parent) : m_panel(new CDlgQrs(parent))
    {
        // First mode byte 0 (plain browser), second 1 (report-centre mode).
        m_panel->m_nMode = 0;
        m_panel->m_bReportCentre = true;
        m_panel->Create(IDD_QRS_PANEL, parent);
    }
    ~CQrsBrowserPage() override { delete m_panel.data(); }

    QWidget* Widget() override { return m_panel; }
    void ShowSamplePosition(int sample) override
    {
        if (m_panel == nullptr || m_panel->Wave() == nullptr)
            return;
        m_panel->Wave()->JumpToPos(sample, true);
        m_panel->m_nPosition = sample;
    }
    void ReloadWaveFromFile() override
    {
        if (m_panel != nullptr && m_panel->Wave() != nullptr)
            m_panel->Wave()->ReloadFromFile();
    }
    void RefreshShownLeads() override
    {
        if (m_panel != nullptr && m_panel->Wave() != nullptr)
            m_panel->Wave()->UpdateShowLead();
    }
    // The panel keeps no first-display state of its own: nothing to clear.
    void ClearFirstDisplaySwitch() override {}

private:
    QPointer<CDlgQrs> m_panel;
};

// Installed while this library is loaded.
struct QrsBrowserPageInstaller {
    QrsBrowserPageInstaller()
    {
        SetQrsBrowserPageFactory([](QWidget* parent) { return std::make_unique<CQrsBrowserPage>(parent); });
    }
    ~QrsBrowserPageInstaller() { SetQrsBrowserPageFactory({}); }
} g_qrsBrowserPageInstaller;

}  // namespace
