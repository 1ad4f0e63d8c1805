// CQorToggleButton: a two-state button painted from state bitmaps (background in three slices,
// optional icon, optional right-edge separator) or as a plain coloured button. A release of the
// left button toggles it (isChecked); while it is checked the pressed pictures (state 2) are used
// whatever the state. States: 0 normal, 1 hover, 2 pressed, 3 disabled.
// Modes (SetStyle): 0 icon above caption (with separator), 1 icon left of caption, 2 caption
// only, 3 caption at the right, 4 icon only (the caption is emptied), 6 colour button; 5, others
// and negative modes draw nothing.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/SkinButtonBase.h>

class HOLTERWIDGETS_EXPORT CQorToggleButton : public CSkinButtonBase {
    Q_OBJECT

public:
    explicit CQorToggleButton(QWidget* parent = nullptr);
    ~CQorToggleButton() override;

protected:
    bool DrawBmpButton(platform::ui::DeviceContext& dc, const RECT& rect) override;
    virtual bool DrawBmpPressButton(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual void DrawColorBtn(platform::ui::DeviceContext& dc, const RECT& rect);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override;
};
