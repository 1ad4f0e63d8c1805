// CVelmoraBTN: the skinned push button of the long-term review. It paints itself from skin
// bitmaps (a background per state cut into caps and a stretched column, an optional icon per
// state, an optional separator at its right edge) with a caption, or as a flat colour swatch.
//
// States: 0 normal, 1 mouse over, 2 pressed or checked, 3 disabled. Kinds: 0 push button,
// 1 check box, 2 radio button, 3 push button without release handling.
// Drawing styles (push kind): 0 icon above caption (with separator), 1 icon left of caption,
// 2 caption only, 3 caption at the right, 4 icon only, 6 colour swatch; 5 and others draw nothing.
// Check and radio kinds have no picture of their own.
//
// setChecked (any argument) checks the button: state 2, and a radio button sends
// WM_VELMORA_UNCHECK to the other buttons of its group. GetCheck tells whether the state is 2.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/SkinButtonBase.h>

#include <memory>

// Kinds of SetType.
inline constexpr int VELMORA_BTN_PUSH = 0;
inline constexpr int VELMORA_BTN_CHECK = 1;
inline constexpr int VELMORA_BTN_RADIO = 2;
inline constexpr int VELMORA_BTN_PUSH_NO_RELEASE = 3;

class HOLTERWIDGETS_EXPORT CVelmoraBTN : public CSkinButtonBase {
    Q_OBJECT

public:
    explicit CVelmoraBTN(QWidget* parent = nullptr);
    ~CVelmoraBTN() override;

    void SetType(int kind);  // outside 0..3 becomes 0
    void SetButtonState(int state);
    // While set (default), a pressed button's caption moves by one pixel right and two down and
    // takes the theme's pressed colour (black under theme 0, white under theme 1).
    void SetClickDown(int clickDown);
    // While set, the caption is white.
    void SetSelectButton(int select);
    // The colour style shows the pressed look while the press flag is set; repaints.
    void SetPressFlag(int press);
    // Drops the bitmaps (the font goes with the button).
    void OnDestroy();

    // 1 when the state is 2, else 0.
    int GetCheck() const;
    int GetType() const;
    // Check, radio and no-release kinds paint no caption.
    CaptionFit MeasureCaption() const override;

    // WM_VELMORA_UNCHECK unchecks a radio button; the rest as the base.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    bool DrawBmpButton(platform::ui::DeviceContext& dc, const RECT& rect) override;
    virtual bool DrawBmpPressButton(platform::ui::DeviceContext& dc, const RECT& rect);
    // Check and radio kinds have no picture of their own: both draw nothing.
    virtual bool DrawBmpCheck(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& icon);
    virtual bool DrawBmpRadio(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& icon);
    virtual void DrawColorBtn(platform::ui::DeviceContext& dc, const RECT& rect);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
