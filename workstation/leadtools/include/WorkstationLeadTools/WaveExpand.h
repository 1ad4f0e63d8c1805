// The beat magnifier: one to five consecutive beats of one lead of a resting ECG, enlarged, with
// the wave boundaries of the current beat (P onset and end, QRS onset and end, T onset and end)
// as marks the physician drags. A move stores the boundary in the beat's parameter record,
// recomputes that wave's axis from leads I and III and updates the interval values. The dialog
// (layout page_WaveExpand) steps between leads and beats, superimposes five neighbouring leads,
// opens the calipers for voltage measurement and re-runs the analysis.
#pragma once

#include <WorkstationLeadTools/NaviDrawWave.h>
#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace workstation {

// Posted by the wave window to the dialog's host after a mark moved.
inline constexpr uint32_t kMsgMarkMoved = 9024;
// Beat positions the magnifier keeps.
inline constexpr int kExpandPositions = 100;
// Beat index that stands for the record's own boundaries (the result block's).
inline constexpr int kExpandResultBeat = 9999;
// The window class of the wave area.
inline constexpr const char* kWaveExpandAreaClass = "WaveExpandWaveArea";

// Marks: 0 P onset, 1 P end, 2 QRS onset, 3 QRS end, 4 T onset, 5 T end.
inline constexpr int kMarkCount = 6;

// The strip of beats [beat, beat + shown) of one lead: samples from position[beat] - 500 to the
// last shown beat's position + 500; when the beats run out, the strip ends at the last beat and
// grows by 1000 samples per missing beat (empty for beat 0). Samples outside the lead, and after
// the last beat + 500, are 0. `strip` is refilled (its storage is reused).
void FillBeatStrip(std::span<const int16_t> lead, std::span<const int32_t> positions, int beat, int shown,
                   int beatCount, std::vector<int16_t>& strip);

// The first of the five superimposed leads around `lead` with `drawn` leads: lead - 2, lead
// itself below 2, drawn - 5 near the end; never below 0 (fewer than five leads start at 0).
int SuperimposeFirstLead(int lead, int drawn);

// The interval values of one beat, ms (0 where not computable).
struct SBeatValues {
    int HeartRate = 0, PR = 0, P = 0, QRS = 0, QT = 0, QTc = 0, ST = 0, T = 0;
};
// Values of a parameter record at `sampleRate` (positions and RR are samples; at 1000 Hz a
// sample is a millisecond). Heart rate 60000 / RR (0 for RR 0); QTc = trunc(QT / sqrt(RR s)).
SBeatValues BeatValues(const EVERYBEATPAR& beat, int sampleRate);

// The parameter record of beat `beat`: record i describes the beat at position i + 1 (the first
// beat has none). Null when the list has no record for the beat.
EVERYBEATPAR* BeatParamOf(EVERYBEATPAR* list, int listCount, int beat);

// Moves mark `mark` of a beat to `p` within its neighbours (P onset not before the strip start
// `s`, T end not after s + 1300) and recomputes the wave's axis with `axis` (onset, end), which
// answers 0 when it cannot measure.
template <class AxisFn>
void MoveBeatMark(EVERYBEATPAR& beat, int mark, int p, int s, AxisFn axis)
{
    auto limit = [](int v, int low, int high) { return v < low ? low : (v > high ? high : v); };
    switch (mark) {
    case 0: beat.POnset = limit(p, s, beat.PEnd); beat.PAxis = int16_t(axis(beat.POnset, beat.PEnd)); break;
    case 1: beat.PEnd = limit(p, beat.POnset, beat.QrsOnset); beat.PAxis = int16_t(axis(beat.POnset, beat.PEnd)); break;
    case 2: beat.QrsOnset = limit(p, beat.PEnd, beat.QrsEnd); beat.QrsAxis = int16_t(axis(beat.QrsOnset, beat.QrsEnd)); break;
    case 3: beat.QrsEnd = limit(p, beat.QrsOnset, beat.TOnset); beat.QrsAxis = int16_t(axis(beat.QrsOnset, beat.QrsEnd)); break;
    case 4: beat.TOnset = limit(p, beat.QrsEnd, beat.TEnd); beat.TAxis = int16_t(axis(beat.TOnset, beat.TEnd)); break;
    case 5: beat.TEnd = limit(p, beat.TOnset, s + 1300); beat.TAxis = int16_t(axis(beat.TOnset, beat.TEnd)); break;
    default: break;
    }
}

// The magnifier's wave area.
class CWaveExpandWnd : public QWidget, public CNaviDrawWave {
public:
    explicit CWaveExpandWnd(QWidget* parent = nullptr);

    // Binds the record (not owned) and the host that receives 9024; lays the leads out once.
    void SetRecord(CItCaseRecord* record, QWidget* host);
    // Paints the strip of the current beats into the background surface.
    void DrawBeats();
    // Background into the work surface, the marks in interval mode, then one copy to the screen.
    void Compose();
    // Moves mark `mark` of beat `beat` to `p` (strip start `s`) and recomputes the axis from
    // leads I and III; beats without a parameter record are left alone.
    void MoveMark(int beat, int mark, int p, int s);
    // The mark within 10 samples of x (client co-ordinates), or -1.
    int HitTestMark(int x) const;
    // Re-runs the resting analysis on the record; true for a usable result with beats.
    bool Reanalyse();
    // The QRS axis of leads I and III over [onset, end) of the record; 0 without the analysis
    // library or for boundaries outside the record.
    int AxisBetween(int onset, int end) const;
    // Leads drawn (byte 0 of the drawn layout).
    int LeadsDrawn() const { return LayoutCells(DrawnLayout); }
    // The parameter record of the current beat, or null.
    EVERYBEATPAR* CurrentBeatParams() const;
    // The leads the last DrawBeats painted (for the superimposition).
    const std::vector<int>& PaintedLeads() const { return paintedLeads_; }
    const std::vector<int16_t>& Strip() const { return strip_; }
    // First sample of the strip in the record.
    int StripStart() const;

    EVERYBEATPAR* BeatList = nullptr;
    int BeatListCount = 0;  // records of the list that hold a beat
    int CurrentBeat = 0;
    std::array<int32_t, kExpandPositions> Positions{};
    float Scale = 1.0f;
    int BeatsShown = 1;
    int BeatCount = 0;
    int DraggedMark = -1;
    int Superimpose = 0;
    int IntervalMode = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The marks of the current beat, relative to the strip start.
    bool MarksOf(std::array<int32_t, kMarkCount>& marks) const;

    QPointer<QWidget> host_;
    std::vector<int16_t> strip_;
    std::vector<int> paintedLeads_;
};

class CWaveExpandDlg : public platform::ui::HostDialog {
public:
    // The opener's record, its number of beats, the lead cell and up to 100 beat positions.
    CWaveExpandDlg(CItCaseRecord* record, int beatCount, int lead, std::span<const int32_t> positions,
                   QWidget* parent = nullptr);
    ~CWaveExpandDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Pushes the state into the wave window, redraws it and updates the values.
    void Show(int beat, int beatCount, int lead, int superimpose, int intervalMode);
    // Shows the values of beat `beat` (nothing but the title and lead name without a record).
    void UpdateValues(int beat);

    CWaveExpandWnd* WaveWindow() const { return wave_.data(); }
    int CurrentBeat() const { return beat_; }
    int CurrentLead() const { return lead_; }
    int BeatCount() const { return beatCount_; }
    int Superimpose() const { return superimpose_; }
    int IntervalMode() const { return intervalMode_; }
    // How the calipers are opened in voltage mode (speed, gain); replaced by tests.
    std::function<void(float speed, float gain)> OpenCalipers;

private:
    void ToggleVoltageMode();
    void EndAnimated();

    CItCaseRecord* record_ = nullptr;
    QPointer<CWaveExpandWnd> wave_;
    int beat_ = 0, beatCount_ = 0, lead_ = 0;
    std::array<int32_t, kExpandPositions> positions_{};
    int superimpose_ = 0, intervalMode_ = 1;
    QPointer<QComboBox> scaleCombo_, countCombo_;
    QPointer<QPushButton> voltageButton_;
};

class CEcgWavePanel;
// Runs the magnifier modally over `owner` for lead cell `cell` of the panel's record, with every
// beat of the panel's analysis (at most 100). The dialog's result; 0 without a record or cell.
int OpenBeatMagnifier(CEcgWavePanel& panel, int cell, QWidget* owner);
// Connects the diagnosis page's wave host: a double-clicked lead opens the magnifier.
void InstallBeatMagnifier();

// Registers the magnifier's wave-area window class with a real-window handler's registrar.
using LeadToolWindowFactory = std::function<QWidget*()>;
void RegisterLeadToolWindows(const std::function<void(const QString&, LeadToolWindowFactory)>& registrar);

}  // namespace workstation
