// CVelmoraBTN: the skinned push button of the long-term review. It paints itself from skin
// bitmaps (a background per state cut into caps and a stretched column, an optional icon per
// state, an optional separator at its right edge) with a caption, or as a flat colour swatch.
//
// States: 0 normal, 1 mouse over, 2 pressed or checked, 3 disabled. Kinds: 0 push button,
// 1 check box, 2 radio button, 3 push button without release handling.
// Drawing styles (push kind): 0 icon above caption (with separator), 1 icon left of caption,
// 2 caption only, 3 caption at the right, 4 icon only, 6 colour swatch; 5 and others draw nothing.
//
// setChecked (any argument) checks the button: state 2, and a radio button sends
// WM_VELMORA_UNCHECK to the other buttons of its group. GetCheck tells whether the state is 2.
// Where nothing is drawn (no background for the state, styles that draw nothing) the button is
// transparent: its parent's background shows.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/ControlMessage.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBmpManage.h>

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include <memory>

namespace platform::ui {
class DeviceContext;
struct LogFont;
}  // namespace platform::ui

// Kinds of SetType.
inline constexpr int VELMORA_BTN_PUSH = 0;
inline constexpr int VELMORA_BTN_CHECK = 1;
inline constexpr int VELMORA_BTN_RADIO = 2;
inline constexpr int VELMORA_BTN_PUSH_NO_RELEASE = 3;

// Bitmap kinds of SetOneBmp.
inline constexpr int VELMORA_BMP_BACKGROUND = 0;
inline constexpr int VELMORA_BMP_ICON = 1;
inline constexpr int VELMORA_BMP_SEPARATOR = 2;

class HOLTERWIDGETS_EXPORT CVelmoraBTN : public QAbstractButton, public CControlMessageTarget {
    Q_OBJECT

public:
    explicit CVelmoraBTN(QWidget* parent = nullptr);
    ~CVelmoraBTN() override;

    // --- setters (no repaint unless said) ---
    void SetType(int kind);  // outside 0..3 becomes 0
    void SetStyle(int style);
    void SetBmpFormat(int left, int right);  // cap widths
    void SetButtonState(int state);
    void SetClickDown(int clickDown);
    void SetGapFromLeft(int gap);
    void SetSelectButton(int select);
    void SetText(const QString& caption);  // repaints
    void SetBtnColor(COLORREF colour);     // swatch colour; repaints
    void SetTextColor(COLORREF colour);    // swatch text colour; repaints
    void SetPressFlag(int press);          // repaints
    // Caption font: height -MulDiv(points, dots per inch, 72), the weight and face.
    void SetFontSize(int points, int weight, const QString& face);

    // Loads `file` through the skin loader into the background of `state` (kind 0), the icon of
    // `state` (kind 1) or the separator (kind 2, state ignored). A file that does not load, a
    // state outside 0..3 or another kind changes nothing.
    void SetOneBmp(int state, const QString& file, int kind);
    // The same with a picture already loaded (a null picture changes nothing).
    void SetOneBmp(int state, const QImage& bitmap, int kind);
    // Drops every background, icon and separator bitmap.
    void ReSetBmp();
    // Repaints the whole button.
    void UpdateRect();
    // Drops the bitmaps (the font goes with the button).
    void OnDestroy();

    // 1 when the state is 2, else 0.
    int GetCheck() const;
    // Width 100 and height 20.
    SIZE MeasureItem() const;

    int GetButtonState() const;
    int GetType() const;
    int GetStyle() const;
    int GetLeftCap() const;
    int GetRightCap() const;
    bool IsSeparatorShown() const;
    QString GetCaption() const;
    CVelmoraBmpManage& BmpManage();

    QSize sizeHint() const override;

    // WM_VELMORA_TOGGLE_SEPARATOR toggles the separator; WM_VELMORA_UNCHECK unchecks a radio button.
    bool OnControlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    // Paints the button into `dc` over `rect` (the drawing of one paint, into an off-screen picture).
    virtual void DrawItem(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual bool DrawBmpPressButton(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual bool DrawBmpButton(platform::ui::DeviceContext& dc, const RECT& rect);
    // Check and radio kinds have no picture of their own: both draw nothing.
    virtual bool DrawBmpCheck(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& icon);
    virtual bool DrawBmpRadio(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& icon);
    virtual void DrawColorBtn(platform::ui::DeviceContext& dc, const RECT& rect);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

    const platform::ui::LogFont& CaptionFont() const;
    QImage Background(int state) const;
    QImage Icon(int state) const;

private:
    void OnMouseMove();
    struct Impl;
    std::unique_ptr<Impl> d;
};
