// The owner-drawn look-alike controls of the classic dialogs: button, static text, validating
// edit, list box (plain, check list, history, delete marks), combo box and scroll bar. They share
// one look (light background 0xF9F7F6, blue frames 0xFF901E, grey 0xA8A8A8 for disabled text; the
// standard fonts of 10.5 and 11.5 pt) and draw through the graphics library's painter.
//
// Messages exchanged with the parent keep their numbers and travel as QorMessage events:
// 1128 list item clicked (item, checked), 1148 a button is about to draw (id, rectangle),
// 1135 scroll (code, position).
//
// Images come from the shared image lists by kind (SetQorImageList); a kind without a list draws
// no image.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

inline constexpr int kQorMsgListClick = 1128;
inline constexpr int kQorMsgScroll = 1135;
inline constexpr int kQorMsgDrawItem = 1148;

// COLORREF values (0x00BBGGRR); the light background is the classic windows' kBackgroundColour.
inline constexpr uint32_t kQorFrame = 0xFF901E;
inline constexpr uint32_t kQorDisabledText = 0xA8A8A8;
inline constexpr uint32_t kQorListFrame = 0x682D12;

// A message to a control's parent (or from a parent to a control), with two parameters and a
// result the receiver may set.
class QorMessage : public QEvent {
public:
    QorMessage(int message, intptr_t first, intptr_t second);
    static QEvent::Type Type();
    int message;
    intptr_t first;
    intptr_t second;
    intptr_t result = 0;
};

// Sends the message to `target` at once; its result (0 without a target).
intptr_t SendQorMessage(QObject* target, int message, intptr_t first, intptr_t second);

// The shared image lists, by kind (0..3 image buttons, 9/10 check buttons, 2 delete marks, ...).
void SetQorImageList(int kind, std::vector<QPixmap> images);
// The image `index` of the kind's list; null when the kind has no list or the index is outside it.
QPixmap QorImage(int kind, int index);
int QorImageWidth(int kind);  // the width of the list's images; 0 without a list

// Result of the FormatText functions when the output does not fit (the buffer is left empty).
inline constexpr int kTextDidNotFit = -1;
// Formatted printing into fixed buffers. The length written, or kTextDidNotFit.
[[nodiscard]] int FormatText128(char (&buffer)[128], const char* format, ...) __attribute__((format(printf, 2, 3)));
[[nodiscard]] int FormatText32(char (&buffer)[32], const char* format, ...) __attribute__((format(printf, 2, 3)));
[[nodiscard]] int FormatText16(char (&buffer)[16], const char* format, ...) __attribute__((format(printf, 2, 3)));
[[nodiscard]] int FormatText8(char (&buffer)[8], const char* format, ...) __attribute__((format(printf, 2, 3)));

// Moves the window to the rectangle and repaints it.
void MoveWindowToRect(QWidget* window, const QRect& rect);

// When `parent` has a child with the control id, the control takes its place (geometry, id,
// name, text and enabled state; the child goes); otherwise, with a rectangle, the control is
// placed there, visible, without text. 1 when the control was placed, else 0.
int SubclassOrCreateChild(QWidget* control, QWidget* parent, int id, const QRect* rect);

class CQorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CQorButton(QWidget* parent = nullptr);

    int textNumber = -1;  // number of the interface text shown when the own text is empty
    int imageKind = -1;   // image list kind, -1 for none

    void SetCheck(int state);
    int GetCheck() const { return check_; }
    bool IsHovered() const { return hover_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int ImageIndex() const;
    bool hover_ = false;
    int check_ = 0;
};

class CQorStatic : public QLabel {
    Q_OBJECT

public:
    explicit CQorStatic(QWidget* parent = nullptr);
    uint32_t textColour = 0;  // COLORREF

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CQorEdit : public QLineEdit {
    Q_OBJECT

public:
    enum Flags {
        kWhole = 0x1,
        kDecimal = 0x2,
        kMinimum = 0x4,
        kMaximum = 0x8,
        kMinLength = 0x10,
        kMaxLength = 0x20,
    };
    enum Result { kValid = 0, kNotANumber = 1, kTooShort = 2, kNoMatch = 3 };
    static constexpr int kPatternBuffer = 512;

    explicit CQorEdit(QWidget* parent = nullptr);

    int flags = 0;
    std::string pattern;    // a scan format the text must reproduce
    float maximum = 0.0f;
    float minimum = 0.0f;
    int maxLengthOrDecimals = 0;
    int minLength = 0;

    // Sets the text and validates it.
    void SetText(const QString& text);
    // Validates the current text (the edit may show a corrected text); the result is also kept.
    int Validate();
    int LastResult() const { return lastResult_; }
    // Red 0x0000FF for an invalid text, else black (COLORREF).
    uint32_t TextColour() const { return lastResult_ != kValid ? 0x0000FFu : 0u; }

private:
    void ShowCorrected(const QString& text);
    int lastResult_ = kValid;
    bool validating_ = false;
};

class CQorListBox : public QListWidget {
    Q_OBJECT

public:
    enum Mode { kPlain = 0, kCheckList = 1, kHistory = 2, kDeleteMarks = 3 };
    static constexpr int kItemHeight = 25;
    static constexpr int kIndent = 5;
    static constexpr int kCheckKind = 9;
    static constexpr int kDeleteKind = 2;

    explicit CQorListBox(QWidget* parent = nullptr);

    int mode = kPlain;
    int maxChecked = 32;
    uint32_t checked = 0;  // item i = bit i

    int Current() const { return current_; }
    bool IsItemChecked(int item) const;
    int CheckedCount() const;
    // Whether the item may not be checked now (check list at its maximum, item unchecked).
    bool IsItemBarred(int item) const;
    // The item under the point within its hit area (-1 for none).
    int HitTest(const QPoint& point) const;
    // The text colour of an item (COLORREF): grey, blue for the current item, else black.
    uint32_t ItemTextColour(int item) const;
    int WidestItem() const;
    // The object that receives 1128 (the parent when none is set).
    void SetOwner(QObject* owner) { owner_ = owner; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect DeleteMarkRect(const QRect& item) const;
    int current_ = -1;
    QObject* owner_ = nullptr;
};

class CQorComboBox : public QComboBox {
    Q_OBJECT

public:
    enum Mode { kFixedText = 1, kHistory = 2 };

    explicit CQorComboBox(QWidget* parent = nullptr);

    int mode = 0;
    QString fixedText;

    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    int DeleteString(int index);
    int SelectString(const QString& text);  // exact match, first one; -1 when none
    QString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    const std::vector<QString>& Strings() const { return strings_; }
    int Selected() const { return currentIndex(); }

    // The selection ended with OK: in history mode the last item (a command) clears the list.
    void OnSelEndOk();

    void showPopup() override;

protected:
    // Message 1128 from a list part goes on to the parent with the combo's id and (item, value)
    // packed as low and high word.
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QString> strings_;
    bool hover_ = false;
    bool focus_ = false;
};

class CQorScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CQorScrollBar(QWidget* parent = nullptr);
    explicit CQorScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Message 1135: moves by scroll code (0 line up, 1 line down, 2 page up, 3 page down, 4 and 5
    // to `position`, 6 to the start, 7 to the end); other codes do nothing.
    void Scroll(int code, int position);

protected:
    bool event(QEvent* event) override;
};

}  // namespace workstation
