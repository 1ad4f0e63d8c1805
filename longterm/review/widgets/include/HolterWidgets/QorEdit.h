// The masked edits and the balloon tool tip of the long-term review.
//
// CQorEdit checks its own text (at every change, and at SetWindowTextW) against a character
// mask and, for numbers, an integer or decimal format, a value range and a number of decimals,
// or, for text, a length range; its text is red while invalid. The mask is a scan set as the
// original wrote it ("%[0-9-]", "%[0-9a-zA-Z_]"): the characters between the brackets, with
// "a-z" ranges and a "-" at either end taken literally; the text must consist of them alone.
//
// CQorEdit_Regular adds a one-pixel frame that shows focus and validity, a fixed font and an
// error text (GetLastError) that its dialog shows as a tool tip (CQorToolTipCtrl).
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

// Flags.
inline constexpr int QOR_EDIT_INTEGER = 0x01;
inline constexpr int QOR_EDIT_DECIMALS = 0x02;   // decimals limit; outside integer mode the numeric check
inline constexpr int QOR_EDIT_MINIMUM = 0x04;
inline constexpr int QOR_EDIT_MAXIMUM = 0x08;
inline constexpr int QOR_EDIT_MIN_LENGTH = 0x10;
inline constexpr int QOR_EDIT_MAX_LENGTH = 0x20;

// Error states.
inline constexpr int QOR_EDIT_VALID = 0;
inline constexpr int QOR_EDIT_BAD_NUMBER = 1;  // bad number or value out of range
inline constexpr int QOR_EDIT_BAD_LENGTH = 2;
inline constexpr int QOR_EDIT_BAD_CHARACTER = 3;

// Characters judged of a text: the first 255.
inline constexpr int QOR_EDIT_JUDGED_CHARS = 255;

class HOLTERWIDGETS_EXPORT CQorEdit : public QLineEdit {
    Q_OBJECT

public:
    // Numeric edit: mask "%[0-9-]" in integer mode, else "%[0-9.-]".
    CQorEdit(int flags, float maximum, float minimum, long decimals, QWidget* parent = nullptr);
    // Text edit with the caller's mask.
    CQorEdit(int flags, const QString& format, long maxLength, long minLength, QWidget* parent = nullptr);
    ~CQorEdit() override;

    // The same settings on an existing control (error state 0, no check, no repaint).
    void InitEValue(int flags, float maximum, float minimum, long decimals);
    void InitEString(int flags, const QString& format, long maxLength, long minLength);

    // Sets the text, then checks it.
    void SetWindowTextW(const QString& text);

    int GetErrorState() const;
    int GetFlags() const;
    QString GetFormat() const;

    // Whether every character of `text` is in the scan set of `format` (a format that is no
    // scan set matches nothing but the empty text).
    static bool MatchesMask(const QString& format, const QString& text);

protected:
    // Checks the text, stores the error state, recolours the text; true when valid.
    bool CheckValid();
    // Called after each check.
    virtual void OnChecked(bool valid);

    int m_flags = 0;
    QString m_format;
    float m_maximum = 0;
    float m_minimum = 0;
    long m_limit = 0;       // decimals (numeric) or maximum length (text)
    long m_minLength = 0;
    int m_errorState = QOR_EDIT_VALID;

private:
    void Connect();
    bool m_checking = false;
};

class HOLTERWIDGETS_EXPORT CQorEdit_Regular : public CQorEdit {
    Q_OBJECT

public:
    CQorEdit_Regular(int flags, float maximum, float minimum, long decimals, QWidget* parent = nullptr);
    CQorEdit_Regular(int flags, const QString& format, long maxLength, long minLength, QWidget* parent = nullptr);
    ~CQorEdit_Regular() override;

    // The error state; with `recheck` the check runs first. With a buffer (and size above 0) the
    // message of states 1 to 3 is written into it (cut to size - 1 characters, terminated); state
    // 0 leaves the buffer as it was.
    uint32_t GetLastError(wchar_t* buffer, int size, bool recheck);
    // The message of the current error state (empty for state 0).
    QString ErrorMessage() const;

    COLORREF GetBoundColor() const;

protected:
    void OnChecked(bool valid) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetBoundColor(COLORREF colour);
    void Dress();
    QString RangeText(bool integer, bool hasMin, bool hasMax, double minimum, double maximum) const;
    COLORREF m_boundColour = 0xA88567;
};

// The balloon tool tip of the validating edits: shows the error text of a registered edit when
// the mouse rests on it (for 5 s, at most 200 pixels wide).
class HOLTERWIDGETS_EXPORT CQorToolTipCtrl : public QObject {
    Q_OBJECT

public:
    explicit CQorToolTipCtrl(QObject* parent = nullptr);
    ~CQorToolTipCtrl() override;

    // Registers an edit; its text is asked for when the tip is shown.
    void AddTool(CQorEdit_Regular* edit);
    int GetToolCount() const;
    bool HasTool(const CQorEdit_Regular* edit) const;
    void Activate(bool active);
    void SetTipBkColor(COLORREF colour);
    // The text the tip shows for `edit` now (empty: no tip).
    static QString TipText(CQorEdit_Regular* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<CQorEdit_Regular>> m_tools;
    bool m_active = false;
    COLORREF m_background = 0xFFFFFF;
};
