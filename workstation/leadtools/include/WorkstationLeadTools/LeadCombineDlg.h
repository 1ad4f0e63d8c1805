// The wave area of the lead-combination page ("CombineLeadWaveArea"): the record being combined,
// dragged through to choose the start time, and a double-clicked lead cell reported to the page
// as message 11024 (wParam the cell index, lParam 0).
#pragma once

#include <WorkstationLeadTools/NaviDrawWave.h>

namespace workstation {

// Sent to the parent window when a lead cell was double-clicked.
inline constexpr uint32_t kMsgCombineLeadPicked = 11024;
// The hint in the top band.
inline constexpr const char16_t* kCombineLeadHint = u"请拖动选择起始时间......";

class CLeadCombineDlg : public CNaviStripWindow {
public:
    explicit CLeadCombineDlg(QWidget* parent = nullptr);

    // Binds the record (not owned) and prepares the window; draws nothing.
    void SetRecord(CItCaseRecord* record);
    // Background, strip and scroll range (the view goes back to the record's start).
    void Redraw();
    // Cell i takes names[i] for i < count (never past the last cell).
    void SetLeadNames(const char16_t (*names)[32], int count);

    // The dialog's own record pointer (null until SetRecord).
    CItCaseRecord* CombineRecord = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PlaceWave();
};

}  // namespace workstation
