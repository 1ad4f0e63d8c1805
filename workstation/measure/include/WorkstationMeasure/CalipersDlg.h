// CCalipersDlg: the screen calipers' ruler bar, the main window of the tool. Opened modally by
// a page that shows an ECG, with that display's paper speed and gain; it creates and places the
// slider, jaw, stand with its sliding bar and the QRS axis windows, measures and sends readings
// into the opener's SCaliperResult (3031 to the owner), and ends through "Close" (tray icon
// menu, or the slider's menu where the desktop has no tray).
#pragma once

#include <EcgStoredRecord.h>
#include <WorkstationMeasure/CaliperResult.h>
#include <WorkstationMeasure/MagnetDialog.h>
#include <platform/ui/DeviceContext.h>

#include <QRect>

#include <memory>

class QSystemTrayIcon;

namespace workstation {

class CHorSliderDlg;
class CHorJawDlg;
class CVerDlg;
class CVerActiveDlg;
class CEcgAxisMeasureDlg;
class CEcgAxisMeterDlg;
class CEcgAxisTableDlg;

class CCalipersDlg : public CMagnetDialog {
    Q_OBJECT

public:
    // speed mm/s and gain mm/mV of the opener's display; `result` and `header` (sampling rate
    // and samples per lead) may be null; `owner` (a kit host) receives 3031 and 3032.
    CCalipersDlg(float speed, SCaliperResult* result, const SEcgWaveSettings* header, float gain, QWidget* owner,
                 QWidget* parent = nullptr);
    ~CCalipersDlg() override;

    CHorSliderDlg* Slider() const { return slider_.get(); }
    CHorJawDlg* Jaw() const { return jaw_.get(); }
    CVerDlg* Stand() const { return stand_.get(); }
    CVerActiveDlg* SlidingBar() const;
    CEcgAxisMeasureDlg* AxisEntry() const { return entry_.get(); }
    CEcgAxisMeterDlg* AxisMeter() const { return meter_.get(); }
    CEcgAxisTableDlg* AxisTable() const { return table_.get(); }
    // Slider and scale rectangles (client co-ordinates); the scale's left edge is the time zero.
    const QRect& SliderRect() const { return sliderRect_; }
    const QRect& ScaleRect() const { return scaleRect_; }
    bool LowerRulerHidden() const { return lowerHidden_; }
    bool AxisShown() const { return axisShown_; }
    bool HasTrayIcon() const { return tray_ != nullptr; }

    // The menu actions the slider forwards.
    void ToggleAxis();
    void OpenAxisTable();
    void ToggleLowerRuler();
    void SetToolAlpha(int alpha);
    void ResizeBar(int dx);  // "S" (-50) and "I" (+50): each side moves by |dx|
    void MoveBar(int dx);    // "L" (-5) and "R" (+5)
    // Hides the tool (3028); where no tray can show it again this ends the tool.
    void HideTool();
    // Shows the tool again (tray double click).
    void ShowTool();
    // Ends the tool ("Close").
    void CloseTool();
    // Re-places the tool windows after a move, resize or "显示下标尺".
    void Replace();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The tool's two fonts: labels and units, values.
    const platform::ui::LogFont& LabelFont() const { return labelFont_; }
    const platform::ui::LogFont& ValueFont() const { return valueFont_; }

protected:
    void OnInitTool() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ComputeRects();
    void CreateTools();
    void OnSliderDrag(int state, const QPoint& at);
    void SendValue(int command);
    void OnTray(intptr_t mouseMessage);
    void DrawFace(platform::ui::DeviceContext& dc);

    std::unique_ptr<CVerDlg> stand_;
    std::unique_ptr<CHorSliderDlg> slider_;
    std::unique_ptr<CHorJawDlg> jaw_;
    std::unique_ptr<CEcgAxisMeasureDlg> entry_;
    std::unique_ptr<CEcgAxisMeterDlg> meter_;
    std::unique_ptr<CEcgAxisTableDlg> table_;
    QSystemTrayIcon* tray_ = nullptr;
    QRect sliderRect_, clientRect_, scaleRect_;
    int dragState_ = 0;
    QPoint pressPoint_, lastPoint_;
    bool lowerHidden_ = false;
    bool axisShown_ = false;
    platform::ui::LogFont labelFont_, valueFont_;
};

}  // namespace workstation
