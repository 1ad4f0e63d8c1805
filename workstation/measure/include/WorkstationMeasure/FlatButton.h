// CFlatButton: an owner-drawn flat button (a push button, a toggle or a latch) with colours of
// its own for the normal and the pressed look, an optional bitmap and an embossed disabled text.
#pragma once

#include <GdiTypes.h>

#include <platform/ui/DeviceContext.h>

#include <QAbstractButton>
#include <QImage>

#include <optional>

namespace workstation {

class CFlatButton : public QAbstractButton {
    Q_OBJECT

public:
    // Modes.
    static constexpr int kPush = 0;    // pressed only while held
    static constexpr int kToggle = 1;  // every click toggles the checked state
    static constexpr int kLatch = 2;   // a click makes it checked

    // A visible child button of `parent` with `text` over `rect` (parent co-ordinates), command `id`.
    CFlatButton(const QString& text, const QRect& rect, QWidget* parent, int id);

    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    // Text and background colours of the normal and the pressed look (COLORREF).
    void SetColours(COLORREF normalText, COLORREF normalBack, COLORREF pressedText, COLORREF pressedBack);
    // The font of the text (null: the surface's default font).
    void SetButtonFont(const platform::ui::LogFont* font);
    // A picture drawn centred (RGB 200,200,200 transparent), or stretched when it does not fit.
    void SetBitmap(const QImage& bitmap);
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    int Id() const { return id_; }

    // Whether the button draws its pressed look: held down, or (modes 1 and 2) checked.
    bool IsPressedLook() const;
    // Owner draw of the whole face into `dc` over `rect`.
    void DrawItem(platform::ui::DeviceContext& dc, const RECT& rect);

Q_SIGNALS:
    // The button was clicked (after its checked state changed); carries its id.
    void Command(int id);

protected:
    virtual void DrawBackground(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual void DrawFrame(platform::ui::DeviceContext& dc, const RECT& rect);
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnClicked();

    int mode_ = kPush;
    int id_ = 0;
    bool checked_ = false;
    COLORREF normalText_, normalBack_, pressedText_, pressedBack_;
    std::optional<platform::ui::LogFont> font_;
    QImage bitmap_;
};

}  // namespace workstation
