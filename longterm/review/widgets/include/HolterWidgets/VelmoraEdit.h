// The validating edits of the long-term review's forms: CVelmoraEditEx (patient, case, doctor
// and report forms; errors in the message box, an out-of-range number reset to a default) and
// CVelmoraEditTip (settings dialogs; keys filtered as they are typed, errors as balloon tips on
// the edit). Both draw a two-line frame that lights up under the mouse and keep one input rule:
// free text with a length limit, an integer or a decimal within a range, or text of allowed
// characters whose length limit counts bytes in the legacy code page (platform::LegacyCodePage,
// GB18030 unless QUENTA_CODEPAGE says otherwise).
//
// On losing the focus, before any check, CVelmoraEditEx posts WM_VELMORA_EDIT_LOSTFOCUS (0, 0)
// and CVelmoraEditTip sends WM_HOLTER_EDIT_KILLFOCUS (0, the edit) to the window above it that
// takes window messages (platform::ui::MessageParent).
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QLineEdit>
#include <QMargins>
#include <QString>

#include <cstdint>

inline constexpr uint32_t WM_VELMORA_EDIT_LOSTFOCUS = 1179;  // WM_USER + 155, posted by CVelmoraEditEx
inline constexpr uint32_t WM_HOLTER_EDIT_KILLFOCUS = 1219;   // WM_USER + 195, sent by CVelmoraEditTip

// Texts.
inline constexpr unsigned IDS_VELMORA_EDIT_WARNING = 12620;    // balloon title
inline constexpr unsigned IDS_VELMORA_EDIT_NOT_NUMBER = 12629;
inline constexpr unsigned IDS_VELMORA_EDIT_TOO_LONG = 12631;
inline constexpr unsigned IDS_VELMORA_EDIT_EMPTY = 12632;
inline constexpr unsigned IDS_VELMORA_EDIT_RANGE = 12633;      // "...%g-%g"
inline constexpr unsigned IDS_VELMORA_EDIT_RANGE_HEAD = 8062;  // the range follows it
inline constexpr unsigned IDS_VELMORA_EDIT_NUMBER_ERROR = 8063;

// Input rules.
enum EInputType { INPUT_TEXT = 0, INPUT_INT = 1, INPUT_DECIMAL = 2, INPUT_CHARS = 3 };

// What both edits share: the rule, the frame, the state of the last check.
class HOLTERWIDGETS_EXPORT CVelmoraEditBase : public QLineEdit {
    Q_OBJECT

public:
    ~CVelmoraEditBase() override;

    // maxLength -1: no limit (characters for types 0 to 2, legacy code page bytes for type 3).
    virtual void SetInputParameter(EInputType type, const QString& label, float min, float max, int maxLength,
                                   bool allowEmpty);
    // Widths added around the text inside the frame.
    void SetMargin(const QMargins& margins);
    void SetEdgColor(COLORREF outer, COLORREF hover, COLORREF inner);
    void SetDefaultVaue(double value);
    void SetDefaultStringValue(const QString& text);
    void SetValidChar(const QString& characters);
    // Copies the last error into `error`; returns the valid flag.
    int GetInputValid(QString& error) const;

    EInputType GetInputType() const;
    bool IsHover() const;
    QString GetDefaultText() const;

    // An integer: empty, or an optional leading "-" and digits; a text of two or more "0" is not.
    static bool IsNum(const QString& text);
    // The text's length in bytes of the legacy code page.
    static int LegacyByteLength(const QString& text);

protected:
    explicit CVelmoraEditBase(QWidget* parent);

    // The character a key stands for as the original saw it: 3 copy, 8 backspace, 22 paste,
    // 24 cut, else the typed character; -1 for keys that type nothing (arrows, Delete).
    static int KeyCharacter(const QKeyEvent* event);
    // Type 3's key rule; returns after processing or refusing the key.
    void FilterAllowedCharacters(QKeyEvent* event, int character);
    bool LimitSet() const { return m_maxLength > 0; }
    // Over the limit: characters for types 0 to 2, bytes for type 3.
    bool TooLong(const QString& text) const;
    static QString Text(unsigned id);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    QMargins m_margins;
    COLORREF m_outerColour = 0xFEF1DD;  // RGB(221, 241, 254)
    COLORREF m_hoverColour = 0xFFE485;  // RGB(133, 228, 255)
    COLORREF m_innerColour = 0xD5A554;  // RGB(84, 165, 213)
    int m_hover = 0;
    EInputType m_type = INPUT_TEXT;
    float m_min = 0;
    float m_max = 0;
    int m_maxLength = -1;
    bool m_allowEmpty = true;
    QString m_label;
    double m_defaultValue = 0;
    QString m_defaultText;
    QString m_validChars;
    int m_valid = 1;
    QString m_lastError;
};

class HOLTERWIDGETS_EXPORT CVelmoraEditEx : public CVelmoraEditBase {
    Q_OBJECT

public:
    explicit CVelmoraEditEx(QWidget* parent = nullptr);
    ~CVelmoraEditEx() override;

    // A decimal: an optional leading "-", digits and at most one point, which follows at least
    // one digit ("12.5", "-3.2", "7."); a text of two or more "0" is not.
    static bool ISDecimal(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnChange();
    void Report(const QString& message);
    void FocusBack();
};

class HOLTERWIDGETS_EXPORT CVelmoraEditTip : public CVelmoraEditBase {
    Q_OBJECT

public:
    using EInputType = ::EInputType;

    explicit CVelmoraEditTip(QWidget* parent = nullptr);
    ~CVelmoraEditTip() override;

    // Also sets the default text: the minimum as an integer (type 1) or with one decimal (type 2).
    void SetInputParameter(EInputType type, const QString& label, float min, float max, int maxLength,
                           bool allowEmpty) override;
    // A balloon on the edit (the icon is the original's TTI_ value; shown as a warning).
    void ShowBalloonTip(const QString& title, const QString& text, unsigned icon = 2);

    // An optional leading "-", then digits and points anywhere; a text of two or more "0" is not.
    static bool ISDecimal(const QString& text);

Q_SIGNALS:
    // Every balloon shown, for the page that wants to know (and for tests).
    void BalloonShown(const QString& title, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnChange();
    void FilterNumberKey(QKeyEvent* event, int character);
    QString RangeText() const;
    QString m_lastGoodText;
};
