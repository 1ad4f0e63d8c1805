// The analysis page's pieces: the window that paints a case wave panel, and the page's choices
// (which lead buttons a lead set shows, the lead of a button, the speed and gain of the combo
// boxes).
#pragma once

#include <WorkstationCases/ItCaseRecord.h>
#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace workstation {

class CEcgWavePanel;

// Lead buttons "btn_select_lead_0" .. "btn_select_lead_18": ids 530 .. 548.
inline constexpr int kFirstLeadButtonId = 530;
inline constexpr int kLeadButtonCount = 19;

// The 19-character mask of shown lead buttons ('1' shown, '0' hidden) for a lead-set type:
// 0 hides positions 13..18, 1 and 2 hide 13..15, 3 hides 17 and 18, any other hides none.
std::string LeadButtonMask(int leadSetType);
// OverlayLeadOfButton for an id that is no lead button.
inline constexpr int kNotALeadButton = -2;
// The overlay lead of a lead button id: 530 gives -1 (all leads), 531..548 the lead id - 531;
// kNotALeadButton for an id that is no lead button.
int OverlayLeadOfButton(int id);
// Speed of the speed combo's index (100, 150, 200, 250 mm/s) and gain of the gain combo's index
// (25, 50, 80, 100, 200 mm/mV); 0 for an index out of range (-1 included: ignored).
float AnalysisSpeedOfIndex(int index);
float AnalysisGainOfIndex(int index);

// The analysis page's wave window: paints the panel given to it, white without one.
class CDlgAnalysisWava : public QWidget {
public:
    explicit CDlgAnalysisWava(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetPanel(CEcgWavePanel* panel);
    CEcgWavePanel* Panel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CEcgWavePanel* panel_ = nullptr;
};

// The analysis page (layout page_analysis): the open case's second sample set superimposed in a
// panel of its own, one button per lead, combo boxes for speed and gain. It shows the record it
// is given (the diagnosis page's open case), copied into the page's own panel.
class CDlgAnalysis : public platform::ui::HostDialog {
public:
    explicit CDlgAnalysis(const CItCaseRecord& caseRecord, QWidget* parent = nullptr);
    ~CDlgAnalysis() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    CEcgWavePanel* Panel() const { return panel_.get(); }
    CDlgAnalysisWava* WaveWindow() const { return wave_.data(); }
    int SelectedLead() const { return selectedLead_; }

private:
    void FilterLeadButtons();
    // Shows the consultation tabs closed: they have no content of their own on this page.
    void CloseConsultationTabs();
    void ShowLead(int lead);
    // Gives the page's copy of the case its median beats when it has none.
    void ShowMedianBeats();

    const CItCaseRecord& caseRecord_;
    std::unique_ptr<CEcgWavePanel> panel_;
    QPointer<CDlgAnalysisWava> wave_;
    int selectedLead_ = -1;
};

}  // namespace workstation
