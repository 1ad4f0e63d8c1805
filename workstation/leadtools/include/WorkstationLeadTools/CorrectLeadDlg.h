// Lead correction ("纠正导联"): the remedy for a resting ECG recorded with electrodes on the
// wrong places. The physician picks the two electrodes or chest leads that were exchanged on a
// body diagram; the samples of the open case record are rearranged in place and previewed at
// once, and the result is saved as the examination's record or discarded (the record is then
// reloaded from its file).
#pragma once

#include <WorkstationControls/ClassicControls.h>
#include <WorkstationLeadTools/OriginalDataWnd.h>
#include <WorkstationLeadTools/QorDlg.h>
#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace workstation {

class CEcgWavePanel;

// Posted by the correction panel to the dialog: wParam the correction code, lParam 0.
inline constexpr uint32_t kMsgLeadCorrection = 2024;
// Correction codes: 0 RA/LA, 1 RA/LL, 2 LA/LL, 3..68 one exchange of two chest or extra
// channels (6..17), 69 none, 5019 save and close, 5020 close.
inline constexpr int kCorrectionNone = 69;
inline constexpr int kCorrectionSave = 5019;
inline constexpr int kCorrectionClose = 5020;
inline constexpr int kCorrectButtonFirst = 5003;
inline constexpr int kCorrectNoPending = 5018;
inline constexpr int kCorrectPositions = 15;

// The code of the exchange of channels a and b (6 <= a, b <= 17, a != b, either order), else 69.
int ChannelPairCode(int a, int b);
// The two channels of an exchange code 3..68 (false for any other code).
bool ChannelPairOfCode(int code, int& a, int& b);
// The code of two button positions (0 RA, 1 LA, 2 LL, 3..14 channels 6..17).
int PositionPairCode(int first, int second);
// Applies a correction code to the strip's record: 0..2 rewrite the limb leads, 3..68 exchange
// two channels. A code whose channels the record lacks changes nothing. True when applied.
bool ApplyLeadCorrection(CNaviDrawWave& strip, int code);

// Saves a record as its examination through the case-result saving of a wave panel bound to it
// (its failures are shown over `owner`); the saving's result.
int SaveRecordAsCase(CItCaseRecord& record, QWidget* owner, bool clearEmergency = false);

// The preview of the corrected record.
class CCorrectPreviewWnd : public COriginalDataWnd {
public:
    explicit CCorrectPreviewWnd(QWidget* parent = nullptr);
};

// The correction panel: the body diagram with 15 lead buttons, save and cancel.
class CLeadCorrectWnd : public QWidget {
public:
    // The record (not owned) and the number of leads the preview shows; `target` receives the
    // 2024 messages.
    CLeadCorrectWnd(CItCaseRecord* record, int leadsShown, QWidget* target, QWidget* parent = nullptr);

    // A click on button `id` (5003..5017 leads, 5019 save, 5020 cancel).
    void OnCommand(int id);
    // Resolves a pair of buttons into a correction code; the two buttons exchange labels and
    // positions (see the position table).
    int PairToCorrectionCode(int firstId, int secondId);

    CQorButton* LeadButton(int id) const;
    CQorButton* SaveButton() const { return save_.data(); }
    CQorButton* CancelButton() const { return cancel_.data(); }
    int Pending() const { return pending_; }
    int PositionOf(int id) const;
    static const char* PositionLabel(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();

    std::array<QPointer<CQorButton>, kCorrectPositions> buttons_{};
    QPointer<CQorButton> save_, cancel_;
    std::array<int, kCorrectPositions> table_{};
    CItCaseRecord* record_ = nullptr;
    int pending_ = kCorrectNoPending;
    int leadsShown_ = 12;
    QPointer<QWidget> target_;
};

class CCorrectLeadDlg : public CQorDlg_Modal, public platform::ui::WindowMessageTarget {
public:
    // The record the diagnosis page shows (changed in place, not owned) and the page's wave
    // panel, whose case-result saving stores the corrected case (null: a panel of the dialog's
    // own is bound to the record for the save).
    CCorrectLeadDlg(CItCaseRecord* record, CEcgWavePanel* panel, QWidget* parent = nullptr);
    ~CCorrectLeadDlg() override;

    void OnInitDialog() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CCorrectPreviewWnd* Preview() const { return preview_.data(); }
    COriginalDataWnd* OriginalData() const { return original_.data(); }
    CLeadCorrectWnd* Panel() const { return panel_.data(); }
    QRect PreviewRect() const { return previewRect_; }
    QRect PanelRect() const { return panelRect_; }
    QRect OriginalRect() const { return originalRect_; }
    // The case-result saving's result of the last save (-1 before any).
    int SaveResult() const { return saveResult_; }

protected:
    void DrawExtra(const QRect& rect, QPainter& painter) override;
    void done(int code) override;

private:
    // Reloads the record from the examination's record file (after a save it holds the saved
    // correction, after a cancel the stored record again).
    void ReloadRecord();

    CItCaseRecord* record_ = nullptr;
    CEcgWavePanel* wavePanel_ = nullptr;
    QRect previewRect_, originalRect_, panelRect_;
    QPointer<CCorrectPreviewWnd> preview_;
    QPointer<COriginalDataWnd> original_;
    QPointer<CLeadCorrectWnd> panel_;
    int saveResult_ = -1;
    bool finished_ = false;
};

}  // namespace workstation
