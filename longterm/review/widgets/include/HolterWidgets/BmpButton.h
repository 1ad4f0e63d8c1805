// CBmpButton: a bitmap variant of the skinned push button. Its own painting is empty (the button
// shows nothing by itself); DrawButton stretches a whole bitmap into a rectangle for owners that
// paint it. Everything else is CVelmoraBTN's.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBTN.h>

class HOLTERWIDGETS_EXPORT CBmpButton : public CVelmoraBTN {
    Q_OBJECT

public:
    explicit CBmpButton(QWidget* parent = nullptr);
    ~CBmpButton() override;

    // Stretches the whole bitmap into the rectangle; nothing for a null bitmap.
    virtual void DrawButton(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& bitmap);
    void SetDrawText(bool drawText);
    bool GetDrawText() const;
    // The button paints nothing of its own, caption included.
    CaptionFit MeasureCaption() const override;

protected:
    void DrawItem(platform::ui::DeviceContext& dc, const RECT& rect) override;

private:
    bool m_drawText = false;
};
