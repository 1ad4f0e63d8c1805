// The analysis page's choices and its wave window.
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <RestEcgRecord.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace workstation {

std::string LeadButtonMask(int leadSetType)
{
    std::string mask(size_t(kLeadButtonCount), '1');
    auto hide = [&mask](int from, int to) {
        for (int i = from; i <= to; ++i) mask[size_t(i)] = '0';
    };
    switch (leadSetType) {
    case 0: hide(13, 18); break;
    case 1:
    case 2: hide(13, 15); break;
    case 3: hide(17, 18); break;
    default: break;
    }
    return mask;
}

int OverlayLeadOfButton(int id)
{
    if (id < kFirstLeadButtonId || id >= kFirstLeadButtonId + kLeadButtonCount) return kNotALeadButton;
    return id == kFirstLeadButtonId ? -1 : id - (kFirstLeadButtonId + 1);
}

float AnalysisSpeedOfIndex(int index)
{
    static constexpr std::array<float, 4> kSpeeds = {100, 150, 200, 250};
    return index >= 0 && index < int(kSpeeds.size()) ? kSpeeds[size_t(index)] : 0.0f;
}

float AnalysisGainOfIndex(int index)
{
    static constexpr std::array<float, 5> kGains = {25, 50, 80, 100, 200};
    return index >= 0 && index < int(kGains.size()) ? kGains[size_t(index)] : 0.0f;
}

void CDlgAnalysisWava::SetPanel(CEcgWavePanel* panel)
{
    panel_ = panel;
    if (panel_ != nullptr) panel_->Redraw();
    update();
}

void CDlgAnalysisWava::paintEvent(QPaintEvent*)
{
    PaintPanelHost(*this, panel_);
}

void CDlgAnalysisWava::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel draws at the window's size.
    if (panel_ != nullptr) panel_->Redraw();
}

CDlgAnalysis::CDlgAnalysis(const CItCaseRecord& caseRecord, QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_analysis"), parent), caseRecord_(caseRecord)
{
}

CDlgAnalysis::~CDlgAnalysis()
{
    // The wave window goes with the layout; it must not paint a panel that is gone.
    if (wave_) wave_->SetPanel(nullptr);
}

void CDlgAnalysis::OnInitDialog()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    FilterLeadButtons();
    CloseConsultationTabs();
    auto* element = FindChildByName<platform::ui::RealWindowElement>(QStringLiteral("mfcwnd_analysis"));
    if (element != nullptr) wave_ = dynamic_cast<CDlgAnalysisWava*>(element->RealWindow());
    // The panel draws into the wave window; without one (no window class registered) it still
    // holds the case, and nothing is painted.
    panel_ = std::make_unique<CEcgWavePanel>(wave_.data(), caseRecord_);
    ShowMedianBeats();
    panel_->ScrollBarOn = 0;
    panel_->Gain = 25.0f;
    panel_->Speed = 100.0f;
    panel_->SetDisplayMode(kWaveModeOverlay, -1);
    if (wave_) wave_->SetPanel(panel_.get());
}

void CDlgAnalysis::ShowMedianBeats()
{
    CItCaseRecord* record = panel_ ? panel_->Record() : nullptr;
    if (record == nullptr || record->Wave.Samples == nullptr || record->Wave.SampleCount <= 0) return;
    if (record->Wave.Templates != nullptr && record->Wave.TemplateCount > 0) return;
    // A recording without its median beats (not analysed yet, or analysed into a record without
    // room for them): the page's own copy is analysed, which gives one median beat per lead. The
    // case itself is left as it is.
    const int leads = std::clamp(EcgLeadCountOfLeadSet(record->Wave.LeadSet), 1, kRestEcgMaxLeads);
    AllocSampleBuffer(&record->Wave.Templates, uint32_t(leads) * uint32_t(kRestEcgMedianSamples));
    std::fill_n(record->Wave.Templates, size_t(leads) * size_t(kRestEcgMedianSamples), int16_t(0));
    record->Wave.TemplateCount = kRestEcgMedianSamples;
    if (panel_->Analyse() == 0) {
        FreeSampleBuffer(&record->Wave.Templates);
        record->Wave.TemplateCount = 0;
    }
}

void CDlgAnalysis::FilterLeadButtons()
{
    const std::string mask = LeadButtonMask(caseRecord_.Wave.LeadSet);
    for (int i = 0; i < kLeadButtonCount; ++i)
        if (mask[size_t(i)] == '0')
            if (QWidget* button = FindChildByName(QStringLiteral("btn_select_lead_%1").arg(i))) button->hide();
    if (QWidget* root = Root()) root->update();
}

void CDlgAnalysis::CloseConsultationTabs()
{
    // The tabs after the superposition hold a consultation's texts, which this page neither loads
    // nor saves: they stay visible by their titles but cannot be opened, so no one types into an
    // edit whose text would be lost, or takes an empty page for a failed load.
    auto* tabs = FindChildByName<QTabWidget>(QStringLiteral("tab_change_page"));
    if (tabs == nullptr) return;
    tabs->setCurrentIndex(0);
    for (int i = 1; i < tabs->count(); ++i) tabs->setTabEnabled(i, false);
    for (QTextEdit* edit : tabs->findChildren<QTextEdit*>(QStringLiteral("edt_consultation"))) edit->setReadOnly(true);
}

void CDlgAnalysis::ShowLead(int lead)
{
    selectedLead_ = lead;
    if (panel_) panel_->SetDisplayMode(kWaveModeOverlay, lead);
}

bool CDlgAnalysis::OnEvent(const platform::ui::KitEvent& event)
{
    using platform::ui::EventId::Command;
    using platform::ui::EventId::ComboSelChange;
    if (event.id == Command) {
        if (event.senderName == QLatin1String("btn_close") || event.senderName == QLatin1String("btn_quit")) {
            hide();
            EndDialog(16);
            return true;
        }
        if (event.senderName == QLatin1String("btn_min")) {
            Minimize();
            return true;
        }
        if (event.senderName == QLatin1String("btn_sava")) return true;
        const int lead = OverlayLeadOfButton(event.senderId);
        if (lead != kNotALeadButton) {
            ShowLead(lead);
            return true;
        }
        return false;
    }
    if (event.id == ComboSelChange && panel_) {
        if (event.index < 0) return true;
        if (event.senderName == QLatin1String("cmb_wava_speed")) {
            const float speed = AnalysisSpeedOfIndex(event.index);
            if (speed > 0) {
                panel_->Speed = speed;
                panel_->Redraw();
                panel_->UpdateScrollRange();
            }
            return true;
        }
        if (event.senderName == QLatin1String("cmb_wava_gain")) {
            const float gain = AnalysisGainOfIndex(event.index);
            if (gain > 0) {
                panel_->Gain = gain;
                panel_->Redraw();
            }
            return true;
        }
    }
    return false;
}

}  // namespace workstation
