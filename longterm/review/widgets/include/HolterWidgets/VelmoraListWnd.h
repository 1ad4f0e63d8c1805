// CVelmoraListWnd: a drop-down list of choices with tick boxes that opens above an anchor
// rectangle; a click picks exactly one entry, sends it to the owner window as message 1208 and
// hides the list. CVelmoraStatic: a label painting its text right-aligned on a solid background.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QListWidget>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

// Sent to the owner window on a choice: wParam the row index minus 1, lParam a pointer to the
// row's text (const wchar_t*, at most 255 characters, valid during the call only).
inline constexpr uint32_t WM_VELMORA_LIST_CHOICE = 1208;

class HOLTERWIDGETS_EXPORT CVelmoraListWnd : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        bool checked = false;
        QString text;
    };

    // A frameless top-level window over `parent`; the anchor is in `parent`'s coordinates.
    explicit CVelmoraListWnd(QWidget* parent = nullptr);
    ~CVelmoraListWnd() override;

    void AddChoice(const QString& text, int checked);
    void SetListRect(const QRect& anchor);
    void SetParentHWnd(QWidget* owner);
    // Fills the list from the choices and places the window: its bottom on the anchor's top, at
    // least as wide as the anchor and wide enough for the longest text.
    void UpdateSizeAndPosition();
    // Copies every row's tick back into its choice and hides the window.
    void HideDropDown();
    // Frees the choices (what the window's destruction does too).
    void DestroyChoices();

    const std::vector<Choice>& Choices() const { return choices_; }
    QListWidget* List() const { return list_; }
    // Picks row `row` as a click there does; `onBox` for a click on its tick box.
    void ClickRow(int row, bool onBox);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusMoved(QWidget* now);

    QListWidget* list_;
    std::vector<Choice> choices_;
    QWidget* owner_ = nullptr;
    QRect anchor_;
    QMetaObject::Connection focusWatch_;
};

class HOLTERWIDGETS_EXPORT CVelmoraStatic : public QWidget {
    Q_OBJECT

public:
    explicit CVelmoraStatic(QWidget* parent = nullptr);
    ~CVelmoraStatic() override;

    // Stores the text and repaints. The window text (setWindowText) is taken once, at the first
    // paint with no stored text.
    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetTextColor(COLORREF colour) { textColour_ = colour; }
    void SetBkColor(COLORREF colour) { backgroundColour_ = colour; }
    void SetBorder(int border, COLORREF colour) { border_ = border; borderColour_ = colour; }
    void SetUnderLine(int underline, COLORREF colour) { underline_ = underline; underlineColour_ = colour; }
    void EnableHighLight(int highLight) { highLight_ = highLight; }
    // On: saves the underline flag and clears it; off: restores the saved flag.
    void EnableAutoUnderLine(int autoUnderline);
    int UnderLine() const { return underline_; }
    void RedrawWindow() { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int border_ = 0;
    int underline_ = 0;
    int savedUnderline_ = 0;
    int autoUnderline_ = 0;
    int highLight_ = 1;
    COLORREF textColour_ = 0;
    COLORREF borderColour_ = 0;
    COLORREF backgroundColour_ = 0xFFFFFF;
    COLORREF underlineColour_ = 0xFF0000;
};
