// The moving parts of the screen calipers: the slider inside the ruler bar (with its buttons,
// unit and value boxes and pop-up menu), the jaw under it, the vertical stand and its sliding
// bar. Each reports drags to the window that moves it (3024 to the ruler bar, 3025 to the stand).
#pragma once

#include <GdiTypes.h>
#include <WorkstationMeasure/MagnetDialog.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Menu.h>

#include <QWidget>

#include <array>

namespace workstation {

class CCalipersDlg;
class CFlatButton;

// A text box with its own off-screen surface: one line, centred horizontally, vertically
// centred or at the top.
class CCaliperTextBox : public QWidget {
    Q_OBJECT

public:
    CCaliperTextBox(QWidget* parent, COLORREF text, COLORREF background, bool atTop);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    void SetFont(const platform::ui::LogFont* font) { font_ = font; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    COLORREF textColour_, background_;
    bool atTop_;
    const platform::ui::LogFont* font_ = nullptr;
};

// A tool window that reports its left-button drags (1 pressed, 2 moving, 3 released) to the
// window that moves it.
class CDragReportingDlg : public CMagnetDialog {
    Q_OBJECT

public:
    using CMagnetDialog::CMagnetDialog;
    // Forgets a drag without reporting its end.
    void EndDrag() { dragging_ = false; }

protected:
    // Sends one report; `local` in this window's client co-ordinates.
    virtual void Report(int state, const QPoint& local) = 0;
    bool Dragging() const { return dragging_; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
};

// The slider: a child of the ruler bar over its slider rectangle.
class CHorSliderDlg : public CDragReportingDlg {
    Q_OBJECT

public:
    explicit CHorSliderDlg(CCalipersDlg* bar);
    ~CHorSliderDlg() override;

    // Horizontal unit (kUnitMm, kUnitBpm, kUnitMs).
    int HorizontalUnit() const { return unit_; }
    // Pixels from the scale zero to the slider's left edge.
    int Distance() const { return distance_; }
    void SetDistance(int distance);
    // Milliseconds of the distance (-1 when no painter can be made).
    int ReadingMs() const;
    // Recomputes and redraws the unit and value boxes.
    void UpdateBoxes();
    QString UnitText() const;
    QString ValueText() const;
    platform::ui::KitMenu& Menu() { return menu_; }

    // A command of the buttons (2003..2008) or of the menu (2012..2037, 2 "Close").
    void OnCommand(int id);
    void OnMenuCommand(int commandId) override;
    // A child of the bar: Escape or a close request never hides it.
    bool OnClose() override { return true; }

protected:
    void OnInitTool() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void Report(int state, const QPoint& local) override;

private:
    void ShowMenu(const QPoint& at);
    void CheckOnly(std::initializer_list<int> group, int id);

    CCalipersDlg* bar_;
    std::array<CFlatButton*, 6> buttons_{};
    CCaliperTextBox* unitBox_ = nullptr;
    CCaliperTextBox* valueBox_ = nullptr;
    platform::ui::KitMenu menu_;
    int unit_ = 2;
    int distance_ = 0;
};

// The jaw: the pointer below the slider.
class CHorJawDlg : public CMagnetDialog {
    Q_OBJECT

public:
    explicit CHorJawDlg(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CVerActiveDlg;

// The stand: its top edge is the amplitude zero; it moves the sliding bar (3025).
class CVerDlg : public CMagnetDialog {
    Q_OBJECT

public:
    explicit CVerDlg(QWidget* parent);
    ~CVerDlg() override;
    CVerActiveDlg* SlidingBar() const { return bar_; }
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void OnInitTool() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnBarDrag(int state, const QPoint& at);

    CVerActiveDlg* bar_ = nullptr;
    int dragState_ = 0;
    QPoint pressPoint_, lastPoint_;
};

// The sliding bar: the amplitude point, docked to the stand.
class CVerActiveDlg : public CDragReportingDlg {
    Q_OBJECT

public:
    explicit CVerActiveDlg(CVerDlg* stand);
    // Vertical unit (kUnitMm, kUnitMv).
    int VerticalUnit() const { return unit_; }
    void SetVerticalUnit(int unit);
    // Pixels from the stand's top edge to its own top edge.
    int Distance() const { return distance_; }
    void SetDistance(int distance);
    // Millivolts of the distance at the tool's gain.
    float ReadingMv() const;
    void UpdateBoxes();
    QString ValueText() const;
    QString UnitText() const;

protected:
    void OnInitTool() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void Report(int state, const QPoint& local) override;

private:
    CVerDlg* stand_;
    CCaliperTextBox* valueBox_ = nullptr;
    CCaliperTextBox* unitBox_ = nullptr;
    int unit_ = 1;
    int distance_ = 0;
};

}  // namespace workstation
