// The validating edits.
#include <HolterWidgets/VelmoraEdit.h>

#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Line edits that check what is typed against a type, a range and a length. The shared base holds
// the limits, draws the two-line frame and filters keys for INPUT_CHARS. One derived edit reports
// errors in a modal box and takes the focus back; the other refuses bad number keys early and
// shows a balloon. Input passes through keyPressEvent, then OnChange for each change of text, then
// focusOutEvent, where emptiness and the full range are checked. Call SetInputParameter first,
// since these steps all depend on the type it stores.
constexpr COLORREF kDisabledFrame = 0xA8A8A8;
// Room for the two one-pixel rectangles of paintEvent; the text margins include it so that text
// stays off the frame.
constexpr int kFrameWidth = 2;

// "00" is refused, but a single "0" is a number, hence the size test.
bool OnlyZeros(const QString& text) {
    return text.size() > 1 && std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

// ASCII digits only; QChar::isDigit would also accept digits of other scripts, which strtod and
// strtol cannot read.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads the longest numeric start of the text; empty text or a lone "-" gives 0.
double ReadDouble(const QString& text) { return std::strtod(text.toStdString().c_str(), nullptr); }

int ReadInt(const QString& text) {
    const long value = std::strtol(text.toStdString().c_str(), nullptr, 10);
    // strtol stops at the limits of long, which may be wider than int: where it is, 99999999999 is
    // brought down to 2147483647 here instead of being cut by the cast.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

QString Printf(const char* format, double a, double b) {
    char buffer[96];
    // A format with one place is fine, as surplus arguments are ignored. Two floats of the
    // greatest size in "%.2f-%.2f" need at most 87 characters, which fits the buffer.
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return QString::fromLatin1(buffer);
}

// The language text's "%g" places filled with the two numbers; nothing else of the text is
// taken as a format ("%%" gives "%"), so a language file cannot steer the formatting.
QString FillTwoNumbers(const QString& format, double first, double second) {
    // Example: "%g to %g, 100%%" with 1 and 10 becomes "1 to 10, 100%".
    QString out;
    int filled = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            // A third "%g" has no number left and is copied as it stands.
            if (format[i + 1] == QLatin1Char('g') && filled < 2) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%g", filled == 0 ? first : second);
                out += QString::fromLatin1(buffer);
                ++filled;
                // Steps over the "g"; the loop's own increment steps over the "%".
                ++i;
                continue;
            }
            if (format[i + 1] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// The text after a key typed over the selection.
QString TextAfterKey(const QLineEdit& edit, QChar character) {
    // Works on a copy, so a key can be judged before the edit changes. With the 2 of "125"
    // selected, the key 7 gives "175".
    QString text = edit.text();
    if (edit.hasSelectedText()) {
        text.replace(edit.selectionStart(), edit.selectedText().size(), character);
    } else {
        text.insert(edit.cursorPosition(), character);
    }
    return text;
}

}  // namespace

// --- CVelmoraEditBase ---

CVelmoraEditBase::CVelmoraEditBase(QWidget* parent) : QLineEdit(parent) {
    // The characters FilterAllowedCharacters lets through until SetValidChar replaces them.
    m_validChars = QStringLiteral("0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM");
    // Qt's own frame is off because paintEvent draws one.
    setFrame(false);
    setTextMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    setAttribute(Qt::WA_Hover, true);
}

CVelmoraEditBase::~CVelmoraEditBase() = default;

// Stores the rules without checking the text already present. Both range ends are allowed values.
void CVelmoraEditBase::SetInputParameter(EInputType type, const QString& label, float min, float max, int maxLength,
                                         bool allowEmpty) {
    m_type = type;
    m_label = label;
    m_min = min;
    m_max = max;
    m_maxLength = maxLength;
    m_allowEmpty = allowEmpty;
}

void CVelmoraEditBase::SetMargin(const QMargins& margins) {
    m_margins = margins;
    // The caller's margins count from the inside of the frame: a margin of 3 becomes 5.
    setTextMargins(margins + QMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth));
    update();
}

void CVelmoraEditBase::SetEdgColor(COLORREF outer, COLORREF hover, COLORREF inner) {
    m_outerColour = outer;
    m_hoverColour = hover;
    m_innerColour = inner;
    update();
}

void CVelmoraEditBase::SetDefaultVaue(double value) { m_defaultValue = value; }
// For CVelmoraEditTip call this after SetInputParameter, which overwrites the default text of
// number types.
void CVelmoraEditBase::SetDefaultStringValue(const QString& text) { m_defaultText = text; }
void CVelmoraEditBase::SetValidChar(const QString& characters) { m_validChars = characters; }

// Returns what the earlier checks stored; it does not check the text again.
int CVelmoraEditBase::GetInputValid(QString& error) const {
    error = m_lastError;
    return m_valid;
}

EInputType CVelmoraEditBase::GetInputType() const { return m_type; }
bool CVelmoraEditBase::IsHover() const { return m_hover != 0; }
QString CVelmoraEditBase::GetDefaultText() const { return m_defaultText; }

// Empty text passes, so a box can be cleared while typing; focusOutEvent deals with emptiness. A
// lone "-" passes as the start of a negative number.
bool CVelmoraEditBase::IsNum(const QString& text) {
    if (text.isEmpty()) return true;
    if (OnlyZeros(text)) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 && text[i] == QLatin1Char('-')) continue;
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

int CVelmoraEditBase::LegacyByteLength(const QString& text) {
    return static_cast<int>(platform::Utf8ToLegacy(text.toStdString()).size());
}

bool CVelmoraEditBase::TooLong(const QString& text) const {
    if (!LimitSet()) return false;
    // INPUT_CHARS is measured in bytes of the legacy encoding, where one character may take
    // several; other types count UTF-16 units. A length equal to the limit is still allowed.
    const int length = m_type == INPUT_CHARS ? LegacyByteLength(text) : static_cast<int>(text.size());
    return length > m_maxLength;
}

QString CVelmoraEditBase::Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

// Gives copy, paste, cut and backspace the control codes 3, 22, 24 and 8. They are tested before
// the event's text, which is not printable for them and would end as -1. Arrow keys and other keys
// without a printable character give -1.
int CVelmoraEditBase::KeyCharacter(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return 3;
    if (event->matches(QKeySequence::Paste)) return 22;
    if (event->matches(QKeySequence::Cut)) return 24;
    if (event->key() == Qt::Key_Backspace) return 8;
    const QString typed = event->text();
    if (typed.isEmpty() || !typed[0].isPrint()) return -1;
    return typed[0].unicode();
}

void CVelmoraEditBase::FilterAllowedCharacters(QKeyEvent* event, int character) {
    const bool control = character == 3 || character == 8 || character == 22 || character == 24;
    if (!LimitSet() || LegacyByteLength(text()) < m_maxLength) {
        if (!control && !m_validChars.contains(QChar(character))) {
            QApplication::beep();
            event->accept();
            return;
        }
        const QString saved = text();
        QLineEdit::keyPressEvent(event);
        // One key can add more than one byte, so the length is tested again afterwards: with a
        // limit of 10 and 9 bytes present, a two-byte character makes 11 and the saved text comes
        // back. That setText runs OnChange once more.
        if (TooLong(text())) {
            setText(saved);
            QApplication::beep();
        }
        return;
    }
    // The limit is reached: only the control keys, or a key that replaces the whole text.
    const bool wholeSelected = hasSelectedText() && selectedText() == text();
    if (control || wholeSelected) {
        QLineEdit::keyPressEvent(event);
    } else {
        QApplication::beep();
        event->accept();
    }
}

void CVelmoraEditBase::paintEvent(QPaintEvent* event) {
    // The base class draws first, so the frame lies on top of its background.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    COLORREF outer = m_outerColour;
    COLORREF inner = m_innerColour;
    if (!isEnabled()) {
        // Disabled wins over hover.
        outer = inner = kDisabledFrame;
    } else if (m_hover) {
        outer = inner = m_hoverColour;
    }
    painter.setPen(platform::ui::ColorFromColorref(outer));
    // With a one-pixel pen drawRect reaches one pixel past the given width and height. In a box
    // 100 wide this line covers x = 0 to 99 and the inner one 1 to 98.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(platform::ui::ColorFromColorref(inner));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void CVelmoraEditBase::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    m_hover = 1;
    update();
}

void CVelmoraEditBase::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    m_hover = 0;
    update();
}

void CVelmoraEditBase::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Brings the frame into or out of its disabled grey.
    if (event->type() == QEvent::EnabledChange) update();
}

// --- CVelmoraEditEx ---

CVelmoraEditEx::CVelmoraEditEx(QWidget* parent) : CVelmoraEditBase(parent) {
    // The whole box is white, grey (168) while disabled.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Base, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    colours.setColor(QPalette::Disabled, QPalette::Base, platform::ui::ColorFromColorref(kDisabledFrame));
    setPalette(colours);
    // textChanged also fires for setText, so defaults put in by the code pass through OnChange as
    // well.
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange(); });
}

CVelmoraEditEx::~CVelmoraEditEx() = default;

// A point needs a digit before it and may occur once: "1.5" and "3." pass, ".5" and "1.2.3" do
// not. Empty text and a lone "-" pass as unfinished input.
bool CVelmoraEditEx::ISDecimal(const QString& text) {
    if (OnlyZeros(text)) return false;
    bool digitSeen = false;
    bool pointSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0 && c == QLatin1Char('-')) continue;
        if (IsDigit(c)) {
            digitSeen = true;
        } else if (c == QLatin1Char('.')) {
            if (pointSeen || !digitSeen) return false;
            pointSeen = true;
        } else {
            return false;
        }
    }
    return true;
}

// Returns after the box is closed; the box takes the focus meanwhile, which is why callers follow
// it with FocusBack.
void CVelmoraEditEx::Report(const QString& message) {
    CVelmoraMessageBox box(message, QString(), VELMORA_MB_OK, 1, nullptr);
    box.DoModal();
}

void CVelmoraEditEx::FocusBack() {
    setFocus();
    selectAll();
    // A focus change under way would take the focus on; give it back once it is done.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop after the present handler. With this edit as the timer's
        // context, the call is dropped if the edit is destroyed first.
        setFocus();
        selectAll();
    });
}

void CVelmoraEditEx::OnChange() {
    const QString current = text();
    if (m_type == INPUT_TEXT && TooLong(current)) {
        m_lastError = m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_TOO_LONG);
        Report(m_lastError);
        FocusBack();
        m_valid = 0;
        return;
    }
    if ((m_type == INPUT_INT && !IsNum(current)) || (m_type == INPUT_DECIMAL && !ISDecimal(current))) {
        m_lastError = m_label + QStringLiteral("\n") + Text(IDS_VELMORA_EDIT_NOT_NUMBER);
        Report(m_lastError);
        FocusBack();
        m_valid = 0;
        return;
    }
    // For INPUT_CHARS the validity and the last error stay as they were.
    if (m_type != INPUT_CHARS) {
        m_valid = 1;
        m_lastError.clear();
    }
    // INPUT_TEXT that is too long has already returned above; this is the limit for the other
    // types.
    if (TooLong(current)) {
        Report(m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_TOO_LONG));
        FocusBack();
    }
}

void CVelmoraEditEx::keyPressEvent(QKeyEvent* event) {
    const int character = KeyCharacter(event);
    // Only INPUT_CHARS is filtered before the key takes effect; the other types are judged
    // afterwards in OnChange.
    if (m_type == INPUT_CHARS && character >= 0) {
        FilterAllowedCharacters(event, character);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CVelmoraEditEx::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Posted, so the parent handles it later, when the checks below may already have replaced the
    // text.
    platform::ui::PostWindowMessage(platform::ui::MessageParent(this), WM_VELMORA_EDIT_LOSTFOCUS, 0, 0);
    const QString current = text();
    if (!m_allowEmpty && current.isEmpty()) {
        Report(m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_EMPTY));
        // Without a default the box stays empty, and the focus still comes back.
        if (!m_defaultText.isEmpty()) setText(m_defaultText);
        FocusBack();
        return;
    }
    if (m_type == INPUT_INT || m_type == INPUT_DECIMAL) {
        // Narrowed to float to match the limits, which are given as float: a typed 0.1 as a double
        // is slightly less than 0.1f and would fail a minimum of 0.1.
        const auto value = static_cast<float>(ReadDouble(current));
        if (value < m_min || value > m_max) {
            Report(m_label + QStringLiteral("\r\n") + FillTwoNumbers(Text(IDS_VELMORA_EDIT_RANGE), m_min, m_max));
            char buffer[32];
            // "%g" drops trailing zeros: a default of 2.50 is shown as "2.5".
            std::snprintf(buffer, sizeof buffer, "%g", m_defaultValue);
            setText(QString::fromLatin1(buffer));
            FocusBack();
            return;
        }
    }
    if ((m_type == INPUT_TEXT || m_type == INPUT_CHARS) && TooLong(current)) {
        Report(m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_TOO_LONG));
        FocusBack();
    }
}

// --- CVelmoraEditTip ---

CVelmoraEditTip::CVelmoraEditTip(QWidget* parent) : CVelmoraEditBase(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange(); });
}

CVelmoraEditTip::~CVelmoraEditTip() = default;

void CVelmoraEditTip::SetInputParameter(EInputType type, const QString& label, float min, float max, int maxLength,
                                        bool allowEmpty) {
    // The base stores the limits first; then number types take their default text from the
    // minimum, 1.5 becoming "1.5" for INPUT_DECIMAL and "1" for INPUT_INT. Other types keep
    // theirs.
    CVelmoraEditBase::SetInputParameter(type, label, min, max, maxLength, allowEmpty);
    if (type == INPUT_INT) {
        m_defaultText = QString::number(static_cast<int>(min));
    } else if (type == INPUT_DECIMAL) {
        m_defaultText = Printf("%.1f", min, 0);
    }
}

// Asks for no digit before the point, so ".5" passes here, unlike in CVelmoraEditEx.
bool CVelmoraEditTip::ISDecimal(const QString& text) {
    if (OnlyZeros(text)) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 && text[i] == QLatin1Char('-')) continue;
        if (!IsDigit(text[i]) && text[i] != QLatin1Char('.')) return false;
    }
    return true;
}

void CVelmoraEditTip::ShowBalloonTip(const QString& title, const QString& text, unsigned) {
    // Escaped because the tip is rich text, where a "<" would start a tag. The two-argument arg
    // fills both places at once, so a "%2" inside the title is not replaced.
    const QString html = QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), html, this);
    // The signal carries the plain texts, not the HTML.
    Q_EMIT BalloonShown(title, text);
}

QString CVelmoraEditTip::RangeText() const {
    if (m_type == INPUT_INT) return QStringLiteral("%1-%2").arg(static_cast<int>(m_min)).arg(static_cast<int>(m_max));
    return Printf("%.2f-%.2f", m_min, m_max);
}

void CVelmoraEditTip::FilterNumberKey(QKeyEvent* event, int character) {
    // Copy, backspace and cut pass. Paste, 22, is not among them and is turned down below like a
    // character that is no digit.
    if (character == 3 || character == 8 || character == 24) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c(character);
    const bool accepted = IsDigit(c) || c == QLatin1Char('-') || (m_type == INPUT_DECIMAL && c == QLatin1Char('.'));
    // Accepted before the tests, so a refused key does not travel on to the parent.
    event->accept();
    if (!accepted) {
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_NOT_NUMBER));
        return;
    }
    const QString current = text();
    bool lengthTest = LimitSet();
    // For decimals the length counts only when typing at the end with nothing selected.
    if (m_type == INPUT_DECIMAL) lengthTest = lengthTest && !hasSelectedText() && cursorPosition() == current.size();
    // The selection is replaced by the key: three characters with one selected stay 3 - 1 + 1 = 3.
    const qsizetype after = current.size() - selectedText().size() + 1;
    if (lengthTest && after > m_maxLength) {
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_TOO_LONG));
        return;
    }
    const QString next = TextAfterKey(*this, c);
    // Only the maximum is tested while typing: with a minimum of 10, the first key of "15" would
    // be too small, so that end waits for focusOutEvent. A negative maximum is skipped for
    // decimals, as the opening "-" reads as 0 and would exceed it.
    const bool overMax = m_type == INPUT_INT ? ReadInt(next) > m_max : (m_max >= 0 && ReadDouble(next) > m_max);
    if (overMax) {
        m_lastError = Text(IDS_VELMORA_EDIT_RANGE_HEAD) + RangeText();
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), m_lastError);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CVelmoraEditTip::keyPressEvent(QKeyEvent* event) {
    const int character = KeyCharacter(event);
    // Taken before the key acts, so OnChange has a text to go back to.
    m_lastGoodText = text();
    // Keys without a character, such as the arrows, reach the base even in a read-only edit.
    if (character < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isReadOnly()) {
        event->accept();
        return;
    }
    switch (m_type) {
    case INPUT_CHARS: FilterAllowedCharacters(event, character); break;
    case INPUT_INT:
    case INPUT_DECIMAL: FilterNumberKey(event, character); break;
    default: QLineEdit::keyPressEvent(event); break;
    }
}

void CVelmoraEditTip::OnChange() {
    const QString current = text();
    if (m_type == INPUT_TEXT && TooLong(current)) {
        m_lastError = m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_TOO_LONG);
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_TOO_LONG));
        setFocus();
        selectAll();
        m_valid = 0;
        return;
    }
    if ((m_type == INPUT_INT && !IsNum(current)) || (m_type == INPUT_DECIMAL && !ISDecimal(current))) {
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_NUMBER_ERROR));
        // This setText enters OnChange again with the restored text. The comparison skips it when
        // the text is already that one, so the restoring does not repeat.
        if (current != m_lastGoodText) setText(m_lastGoodText);
        setCursorPosition(int(text().size()));
        m_valid = 0;
        return;
    }
    m_valid = 1;
    m_lastError.clear();
    if (TooLong(current)) {
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_TOO_LONG));
        selectAll();
    }
}

void CVelmoraEditTip::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Sent, not posted: the parent's handler runs before the checks below, which then read the
    // text afresh. The pointer travels as a QWidget*, so the receiver has to cast it back to that
    // type first.
    platform::ui::SendWindowMessage(platform::ui::MessageParent(this), WM_HOLTER_EDIT_KILLFOCUS, 0,
                                    reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
    if (!m_allowEmpty && text().isEmpty()) {
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_EMPTY));
        if (!m_defaultText.isEmpty()) setText(m_defaultText);
        selectAll();
        return;
    }
    // Writes the number in plain form: "007" becomes "7", and a lone "-" or an allowed empty text
    // becomes "0".
    if (m_type == INPUT_INT) setText(QString::number(ReadInt(text())));
    if (m_type == INPUT_INT || m_type == INPUT_DECIMAL) {
        const double value = ReadDouble(text());
        if (value < m_min || value > m_max) {
            m_lastError = Text(IDS_VELMORA_EDIT_RANGE_HEAD) + RangeText();
            ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), m_lastError);
            // Unless SetDefaultStringValue changed it, this is the minimum as SetInputParameter
            // wrote it.
            if (!m_defaultText.isEmpty()) setText(m_defaultText);
            selectAll();
            return;
        }
    }
    if ((m_type == INPUT_TEXT || m_type == INPUT_CHARS) && TooLong(text())) {
        m_lastError = m_label + QStringLiteral("\r\n") + Text(IDS_VELMORA_EDIT_TOO_LONG);
        ShowBalloonTip(Text(IDS_VELMORA_EDIT_WARNING), Text(IDS_VELMORA_EDIT_TOO_LONG));
        setFocus();
        selectAll();
    }
}
