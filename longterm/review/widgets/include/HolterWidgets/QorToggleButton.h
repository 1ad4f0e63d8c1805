// CQorToggleButton: a two-state button painted from state bitmaps (background in three slices,
// optional icon, optional right-edge separator) or as a plain coloured button. A release of the
// left button toggles it (isChecked); while it is checked the pressed pictures (state 2) are used
// whatever the state. States: 0 normal, 1 hover, 2 pressed, 3 disabled.
// Modes: 0 icon above caption (with separator), 1 icon left of caption, 2 caption only, 3 caption
// at the right, 4 icon only (the caption is emptied), 6 colour button; 5, others and negative
// modes draw nothing. Where nothing is drawn the button is transparent.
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
}

class HOLTERWIDGETS_EXPORT CQorToggleButton : public QAbstractButton, public CControlMessageTarget {
    Q_OBJECT

public:
    explicit CQorToggleButton(QWidget* parent = nullptr);
    ~CQorToggleButton() override;

    // Bitmaps as CVelmoraBTN::SetOneBmp (kind 0 background, 1 icon, 2 separator).
    void SetOneBmp(int index, const QString& name, int kind);
    void SetOneBmp(int index, const QImage& bitmap, int kind);
    void ReSetBmp();
    void SetText(const QString& caption);  // repaints
    void SetFontSize(int points, int weight, const QString& face);
    void SetBmpFormat(int left, int right);
    void SetGapFromLeft(int gap);
    void SetBtnColor(COLORREF colour);   // repaints
    void SetTextColor(COLORREF colour);  // repaints
    void SetStyle(int mode);
    void UpdateRect();
    // Width 100 and height 20.
    SIZE MeasureItem() const;

    int GetButtonState() const;
    int GetStyle() const;
    int GetLeftCap() const;
    int GetRightCap() const;
    bool IsSeparatorShown() const;
    QString GetCaption() const;

    QSize sizeHint() const override;

    // WM_VELMORA_TOGGLE_SEPARATOR toggles the separator.
    bool OnControlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    virtual void DrawItem(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual bool DrawBmpPressButton(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual bool DrawBmpButton(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual void DrawColorBtn(platform::ui::DeviceContext& dc, const RECT& rect);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override;

private:
    void OnMouseMove();
    struct Impl;
    std::unique_ptr<Impl> d;
};
