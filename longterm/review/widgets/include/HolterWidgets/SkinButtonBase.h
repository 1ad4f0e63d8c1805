// CSkinButtonBase: what the skinned push button (CVelmoraBTN) and the toggle button
// (CQorToggleButton) have in common: state pictures loaded through the skin loader (a background
// and an icon per state, a separator), caption and caption font, cap widths, drawing style, the
// colours of the colour style, the state that follows the mouse (0 normal, 1 mouse over,
// 2 pressed, 3 disabled), and the right-edge separator that WM_VELMORA_TOGGLE_SEPARATOR toggles.
// The buttons paint through an off-screen picture that starts transparent: what they leave
// undrawn shows their parent.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/ControlMessage.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/HostWindow.h>

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include <memory>

namespace platform::ui {
class DeviceContext;
struct LogFont;
}  // namespace platform::ui

// Button states.
inline constexpr int VELMORA_STATE_NORMAL = 0;
inline constexpr int VELMORA_STATE_HOVER = 1;
inline constexpr int VELMORA_STATE_PRESSED = 2;  // pressed or checked
inline constexpr int VELMORA_STATE_DISABLED = 3;

// Bitmap kinds of SetOneBmp.
inline constexpr int VELMORA_BMP_BACKGROUND = 0;
inline constexpr int VELMORA_BMP_ICON = 1;
inline constexpr int VELMORA_BMP_SEPARATOR = 2;

class HOLTERWIDGETS_EXPORT CSkinButtonBase : public QAbstractButton, public platform::ui::WindowMessageTarget {
    Q_OBJECT

public:
    ~CSkinButtonBase() override;

    // Loads `file` through the skin loader into the background of `state` (kind 0), the icon of
    // `state` (kind 1) or the separator (kind 2, state ignored). A file that does not load, a
    // state outside 0..3 or another kind changes nothing.
    void SetOneBmp(int state, const QString& file, int kind);
    // The same with a picture already loaded (a null picture changes nothing).
    void SetOneBmp(int state, const QImage& bitmap, int kind);
    // Drops every background, icon and separator bitmap.
    void ReSetBmp();
    void SetText(const QString& caption);  // repaints
    // Caption font: height -MulDiv(points, dots per inch, 72), the weight and face.
    void SetFontSize(int points, int weight, const QString& face);
    void SetBmpFormat(int left, int right);  // cap widths
    void SetGapFromLeft(int gap);            // left margin of the icon in style 1
    void SetBtnColor(COLORREF colour);       // fill of the colour style; repaints
    void SetTextColor(COLORREF colour);      // caption colour of the colour style; repaints
    void SetStyle(int style);
    // Repaints the whole button.
    void UpdateRect();
    // Width 100 and height 20.
    SIZE MeasureItem() const;

    int GetButtonState() const;
    int GetStyle() const;
    int GetLeftCap() const;
    int GetRightCap() const;
    bool IsSeparatorShown() const;
    QString GetCaption() const;
    CVelmoraBmpManage& BmpManage();

    // The caption as the next paint draws it: its width in the caption font and the width its
    // drawing style leaves it (the button less the icon of style 1, less the margins of style 3);
    // both 0 when the button paints no caption (style 4 and 5, an icon style without its icon).
    struct CaptionFit {
        int width = 0;
        int room = 0;
    };
    virtual CaptionFit MeasureCaption() const;

    QSize sizeHint() const override;

    // WM_VELMORA_TOGGLE_SEPARATOR toggles the separator.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    explicit CSkinButtonBase(QWidget* parent);

    // Paints the button into `dc` over `rect` (one paint, into the off-screen picture). The
    // default takes the window text as caption when there is none, sets state 3 when disabled and
    // calls DrawBmpButton.
    virtual void DrawItem(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual bool DrawBmpButton(platform::ui::DeviceContext& dc, const RECT& rect) = 0;

    // The bitmap face: the background of picture `picture` in three parts, then icon and caption
    // by the drawing style (the caption in `captionColour`, moved by one and two pixels with
    // `shiftCaption`). False when there is no background or the style's icon is missing.
    bool DrawSkinFace(platform::ui::DeviceContext& dc, const RECT& rect, int picture, bool drawSeparator,
                      bool style5EmptiesCaption, COLORREF captionColour, bool shiftCaption);
    // The colour face: fill, frame and window text, an etched edge with `hover`, an etched edge
    // and a focus rectangle with `pressed`.
    void DrawColorFace(platform::ui::DeviceContext& dc, const RECT& rect, bool hover, bool pressed);

    void SetStateValue(int state);
    // Sends WM_VELMORA_TOGGLE_SEPARATOR to the previous control of the button's group.
    void NotifyPreviousOfGroup();
    const platform::ui::LogFont& CaptionFont() const;
    QImage Background(int state) const;
    QImage Icon(int state) const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Any movement over the button shows the mouse-over state, held or not.
    void OnMouseMove();
    struct Impl;
    std::unique_ptr<Impl> d;
};
