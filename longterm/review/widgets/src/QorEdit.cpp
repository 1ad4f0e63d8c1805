// The masked edits and the balloon tool tip.
#include <HolterWidgets/QorEdit.h>

#include "SkinPainter.h"

#include <HolterBase/LanguageLocale.h>
#include <platform/ui/DeviceContext.h>

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Judges the text of a line edit at each change and shows the verdict by text colour, border
// colour and tool tip. CheckValid tests length, mask, number and range in that order, stores the
// error state and hands the verdict to OnChecked, which recolours the edit. ErrorMessage later
// turns the stored state into words for GetLastError and for the tool tip's event filter. m_limit
// serves two purposes: the number of decimals for value edits and the maximum length for string
// edits.
constexpr COLORREF kBoundNormal = 0xA88567;   // RGB(103, 133, 168)
// Colour values hold blue in the high byte and red in the low one, so 0xFF901E is red 30, green
// 144, blue 255.
constexpr COLORREF kBoundFocus = 0xFF901E;    // RGB(30, 144, 255)
constexpr COLORREF kBoundInvalid = 0x0069FF;  // RGB(255, 105, 0)
constexpr COLORREF kBoundDisabled = 0xA8A8A8;
constexpr COLORREF kTextInvalid = 0x0000FF;   // red
constexpr int kTipAutoPopMs = 5000;
constexpr int kTipMaxWidth = 200;
const QString kIntegerMask = QStringLiteral("%[0-9-]");
const QString kDecimalMask = QStringLiteral("%[0-9.-]");
const QString kAlphaNumMask = QStringLiteral("%[0-9A-Za-z]");

// The value of the leading integer of `text` as the C library reads it, held in an int
// (a value beyond the int range gives the nearest end).
int LeadingInt(const QString& text) {
    const std::string bytes = text.toStdString();
    errno = 0;
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// A result longer than 63 characters is cut to fit the buffer.
QString FormatDouble(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

}  // namespace

// --- CQorEdit ---

CQorEdit::CQorEdit(int flags, float maximum, float minimum, long decimals, QWidget* parent) : QLineEdit(parent) {
    InitEValue(flags, maximum, minimum, decimals);
    // Connected after the limits are set, so that no change of text is judged against unset ones.
    Connect();
}

CQorEdit::CQorEdit(int flags, const QString& format, long maxLength, long minLength, QWidget* parent)
    : QLineEdit(parent) {
    InitEString(flags, format, maxLength, minLength);
    Connect();
}

CQorEdit::~CQorEdit() = default;

void CQorEdit::Connect() {
    // Every change of the text is judged (the original judged at every repaint).
    connect(this, &QLineEdit::textChanged, this, [this] { CheckValid(); });
}

// A limit whose flag is absent keeps its earlier value; CheckValid tests the flag before it uses
// the limit. With both number kinds possible, the integer flag decides the mask.
void CQorEdit::InitEValue(int flags, float maximum, float minimum, long decimals) {
    m_flags = flags;
    m_format = (flags & QOR_EDIT_INTEGER) ? kIntegerMask : kDecimalMask;
    if (flags & QOR_EDIT_DECIMALS) m_limit = decimals;
    if (flags & QOR_EDIT_MINIMUM) m_minimum = minimum;
    if (flags & QOR_EDIT_MAXIMUM) m_maximum = maximum;
    // Text already in the edit is not judged here; the state stands until the next change or the
    // next call of CheckValid.
    m_errorState = QOR_EDIT_VALID;
}

void CQorEdit::InitEString(int flags, const QString& format, long maxLength, long minLength) {
    m_flags = flags;
    m_format = format;
    if (flags & QOR_EDIT_MIN_LENGTH) m_minLength = minLength;
    // Overwrites the same member that InitEValue fills with the decimals, so one edit cannot hold
    // both limits.
    if (flags & QOR_EDIT_MAX_LENGTH) m_limit = maxLength;
    m_errorState = QOR_EDIT_VALID;
}

void CQorEdit::SetWindowTextW(const QString& text) {
    // Compared before setText, because afterwards the two texts would no longer show whether a
    // change was reported.
    const bool same = text == this->text();
    setText(text);
    if (same) CheckValid();  // setText of the same text reports no change
}

int CQorEdit::GetErrorState() const { return m_errorState; }

int CQorEdit::GetFlags() const { return m_flags; }

QString CQorEdit::GetFormat() const { return m_format; }

// Tests each character against the set between the brackets. Empty text passes whatever the mask,
// while a mask that is not "%[", at least one character and "]" rejects all other text.
bool CQorEdit::MatchesMask(const QString& format, const QString& text) {
    if (text.isEmpty()) return true;
    if (!format.startsWith(QStringLiteral("%[")) || !format.endsWith(QLatin1Char(']')) || format.size() < 4)
        return false;
    // Drops the leading "%[" and the closing "]": "%[0-9-]" has 7 characters and leaves the 4 of
    // "0-9-".
    const QString set = format.mid(2, format.size() - 3);
    auto inSet = [&set](QChar c) {
        for (qsizetype i = 0; i < set.size(); ++i) {
            // "a-z" is a range; a "-" first or last stands for itself.
            if (i + 2 < set.size() && set[i + 1] == QLatin1Char('-')) {
                if (c >= set[i] && c <= set[i + 2]) return true;
                // Together with the loop's own step this passes the whole range: in "0-9-" the
                // index goes from 0 to 3, where the last "-" is compared as itself.
                i += 2;
            } else if (set[i] == c) {
                return true;
            }
        }
        return false;
    };
    return std::all_of(text.begin(), text.end(), inSet);
}

bool CQorEdit::CheckValid() {
    // Both the length and the content are judged on this shortened text.
    const QString text = this->text().left(QOR_EDIT_JUDGED_CHARS);
    const qsizetype n = text.size();
    // Stores the state before OnChecked runs and keeps the colours in step with it, so exits go
    // through here rather than setting the state alone.
    auto finish = [this](int state) {
        m_errorState = state;
        OnChecked(state == QOR_EDIT_VALID);
        return state == QOR_EDIT_VALID;
    };
    // A minimum length fails the empty text too.
    if ((m_flags & QOR_EDIT_MIN_LENGTH) && n < m_minLength) return finish(QOR_EDIT_BAD_LENGTH);
    // An empty edit counts as valid even when a minimum value is set.
    if (n == 0) return finish(QOR_EDIT_VALID);
    if ((m_flags & QOR_EDIT_MAX_LENGTH) && n > m_limit) return finish(QOR_EDIT_BAD_LENGTH);
    if (!m_format.isEmpty() && !MatchesMask(m_format, text)) return finish(QOR_EDIT_BAD_CHARACTER);

    const bool hasMin = (m_flags & QOR_EDIT_MINIMUM) != 0;
    const bool hasMax = (m_flags & QOR_EDIT_MAXIMUM) != 0;
    if (m_flags & QOR_EDIT_INTEGER) {
        QString copy = text;
        // A single "0" is kept. "007" becomes "7", while "00" becomes empty and fails the
        // comparison below.
        if (copy.size() > 1) {
            qsizetype zeros = 0;
            while (zeros < copy.size() && copy[zeros] == QLatin1Char('0')) ++zeros;
            copy.remove(0, zeros);
        }
        const int value = LeadingInt(copy);
        // The text must be exactly what the number prints as. "12-3" reads as 12 and fails, "-"
        // reads as 0 and fails, and a number beyond the int range is held at its end and no longer
        // matches.
        if (QString::number(value) != copy) return finish(QOR_EDIT_BAD_NUMBER);
        const float v = static_cast<float>(value);
        // Both bounds are inclusive: a value equal to the minimum or the maximum passes.
        if ((hasMin && m_minimum > v) || (hasMax && v > m_maximum)) return finish(QOR_EDIT_BAD_NUMBER);
        if (copy != text) {
            // Leading zeros go; the shortened text is judged again, the caret at its end.
            setText(copy);
            setCursorPosition(int(copy.size()));
            // setText has already run CheckValid through textChanged, so the state and colours are
            // those of the shortened text. That inner call does not shorten again, as no leading
            // zeros remain.
            return m_errorState == QOR_EDIT_VALID;
        }
        return finish(QOR_EDIT_VALID);
    }
    // An edit without a decimals limit ends here, judged on length and mask alone.
    if (!(m_flags & QOR_EDIT_DECIMALS)) return finish(QOR_EDIT_VALID);

    // Decimal mode: the text must read back as the value printed with as many decimals as it
    // has (at most the limit), so "1." , ".5" and extra decimals fail.
    const std::string bytes = text.toStdString();
    // Held as a float, so text with more digits than a float can carry does not read back:
    // "16777217" becomes 16777216 and fails.
    const float value = static_cast<float>(std::strtod(bytes.c_str(), nullptr));
    QString printed;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Stays 0 for "1." and ".5", which are then printed as the integers "1" and "0" and do not
    // match.
    qsizetype fraction = 0;
    if (point > 0) {
        while (point + 1 + fraction < text.size() && !text[point + 1 + fraction].isSpace()) ++fraction;
    }
    if (point > 0 && fraction > 0) {
        // With a limit of 1, "1.23" is printed as "1.2" and so fails for its extra decimal.
        const long decimals = std::min<long>(long(fraction), std::max(0L, m_limit));
        char format[32];
        // Builds the print format from the count: 2 decimals give "%.2f".
        std::snprintf(format, sizeof format, "%%.%ldf", decimals);
        printed = FormatDouble(format, value);
    } else {
        printed = QString::number(static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX)));
    }
    // Text of more than 31 characters therefore cannot match and is reported as a bad number.
    printed = printed.left(31);
    const bool same = printed.left(n) == text && printed.size() >= n;
    if (!same || (hasMin && m_minimum > value) || (hasMax && value > m_maximum)) return finish(QOR_EDIT_BAD_NUMBER);
    return finish(QOR_EDIT_VALID);
}

// Sets the text colour alone; CQorEdit_Regular calls this first and then adds its border colour.
void CQorEdit::OnChecked(bool valid) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, valid ? QColor(Qt::black) : platform::ui::ColorFromColorref(kTextInvalid));
    setPalette(colours);
}

// --- CQorEdit_Regular ---

CQorEdit_Regular::CQorEdit_Regular(int flags, float maximum, float minimum, long decimals, QWidget* parent)
    : CQorEdit(flags, maximum, minimum, decimals, parent) {
    Dress();
}

CQorEdit_Regular::CQorEdit_Regular(int flags, const QString& format, long maxLength, long minLength, QWidget* parent)
    : CQorEdit(flags, format, maxLength, minLength, parent) {
    Dress();
}

CQorEdit_Regular::~CQorEdit_Regular() = default;

void CQorEdit_Regular::Dress() {
    setFont(holterwidgets::WidgetFont(10.5, platform::ui::FW_NORMAL));
    setTextMargins(2, 1, 2, 1);
}

// A colour set from outside lasts until the next check, when OnChecked chooses the border again.
void CQorEdit_Regular::SetBoundColor(COLORREF colour) {
    m_boundColour = colour;
    update();
}

COLORREF CQorEdit_Regular::GetBoundColor() const { return m_boundColour; }

// An invalid text keeps its warning border with or without the focus; the focus colour is used for
// valid text alone.
void CQorEdit_Regular::OnChecked(bool valid) {
    CQorEdit::OnChecked(valid);
    if (!valid) {
        SetBoundColor(kBoundInvalid);
    } else {
        SetBoundColor(hasFocus() ? kBoundFocus : kBoundNormal);
    }
}

void CQorEdit_Regular::focusInEvent(QFocusEvent* event) {
    CQorEdit::focusInEvent(event);
    // The text is unchanged, but the check runs OnChecked again, which picks the border by
    // hasFocus(). The base handler goes first so that the edit has done its own focus work.
    CheckValid();
}

void CQorEdit_Regular::focusOutEvent(QFocusEvent* event) {
    CQorEdit::focusOutEvent(event);
    CheckValid();
}

void CQorEdit_Regular::changeEvent(QEvent* event) {
    CQorEdit::changeEvent(event);
    // A repaint is enough: paintEvent picks the disabled colour itself and m_boundColour is kept
    // for when the edit is enabled again.
    if (event->type() == QEvent::EnabledChange) update();
}

void CQorEdit_Regular::paintEvent(QPaintEvent* event) {
    // The base class paints first, otherwise its background and frame would cover the border.
    CQorEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(platform::ui::ColorFromColorref(isEnabled() ? m_boundColour : kBoundDisabled));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // adjustment the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Bounds 1 and 10 give "1 ~ 10" as integers and "1.0~ 10.0" as decimals; with neither bound the
// result is empty.
QString CQorEdit_Regular::RangeText(bool integer, bool hasMin, bool hasMax, double minimum, double maximum) const {
    char buffer[32] = {};
    if (integer) {
        const int lo = static_cast<int>(minimum);
        const int hi = static_cast<int>(maximum);
        if (hasMin && hasMax) std::snprintf(buffer, sizeof buffer, "%d ~ %d", lo, hi);
        else if (hasMin) std::snprintf(buffer, sizeof buffer, " > %d", lo);
        else if (hasMax) std::snprintf(buffer, sizeof buffer, " < %d", hi);
    } else {
        if (hasMin && hasMax) std::snprintf(buffer, sizeof buffer, "%.1f~ %.1f", minimum, maximum);
        else if (hasMin) std::snprintf(buffer, sizeof buffer, " > %.1f", minimum);
        else if (hasMax) std::snprintf(buffer, sizeof buffer, " < %.1f", maximum);
    }
    return QString::fromLatin1(buffer);
}

QString CQorEdit_Regular::ErrorMessage() const {
    const QString head = QString::fromStdString(CLoadStringFromRc::LoadRcString(0xFFFFFFFFu));
    const bool integer = (m_flags & QOR_EDIT_INTEGER) != 0;
    switch (m_errorState) {
    case QOR_EDIT_BAD_NUMBER:
        // A decimals limit appends an empty range.
        if (m_flags & QOR_EDIT_DECIMALS) return head;
        return head + RangeText(integer, m_flags & QOR_EDIT_MINIMUM, m_flags & QOR_EDIT_MAXIMUM, m_minimum, m_maximum);
    // Lengths are shown as whole numbers whatever the kind of edit, and m_limit is the maximum
    // length here.
    case QOR_EDIT_BAD_LENGTH:
        return RangeText(true, m_flags & QOR_EDIT_MIN_LENGTH, m_flags & QOR_EDIT_MAX_LENGTH, double(m_minLength),
                         double(m_limit));
    case QOR_EDIT_BAD_CHARACTER:
        // These combinations give no message although the state is an error, so the tool tip stays
        // hidden.
        if ((m_flags & QOR_EDIT_DECIMALS) ||
            (!integer && (m_format == kIntegerMask || m_format == kAlphaNumMask)))
            return {};
        return head;
    default:
        return {};
    }
}

// The state is returned in every case, but the buffer is written only for an error; for valid text
// it keeps its old content, so callers should look at the result first.
uint32_t CQorEdit_Regular::GetLastError(wchar_t* buffer, int size, bool recheck) {
    if (recheck) CheckValid();
    const auto state = static_cast<uint32_t>(m_errorState);
    if (!buffer || size < 1 || m_errorState == QOR_EDIT_VALID) return state;
    const std::wstring message = ErrorMessage().toStdWString();
    // size counts the closing zero: a buffer of 10 takes at most 9 characters of the message, and
    // a longer one is cut.
    const std::size_t count = std::min<std::size_t>(message.size(), std::size_t(size - 1));
    std::copy_n(message.begin(), count, buffer);
    buffer[count] = L'\0';
    return state;
}

// --- CQorToolTipCtrl ---

CQorToolTipCtrl::CQorToolTipCtrl(QObject* parent) : QObject(parent) {}

CQorToolTipCtrl::~CQorToolTipCtrl() = default;

void CQorToolTipCtrl::AddTool(CQorEdit_Regular* edit) {
    // Adding an edit twice has no effect, so it is listed and counted once.
    if (!edit || HasTool(edit)) return;
    m_tools.append(edit);
    edit->installEventFilter(this);
}

int CQorToolTipCtrl::GetToolCount() const {
    // Entries that no longer hold an edit stay in the list and are left out of the count.
    return int(std::count_if(m_tools.begin(), m_tools.end(), [](const auto& tool) { return !tool.isNull(); }));
}

bool CQorToolTipCtrl::HasTool(const CQorEdit_Regular* edit) const {
    // A null argument would match an entry that has become null, which is why the callers here
    // test the pointer first.
    return std::any_of(m_tools.begin(), m_tools.end(), [edit](const auto& tool) { return tool.data() == edit; });
}

void CQorToolTipCtrl::Activate(bool active) { m_active = active; }

void CQorToolTipCtrl::SetTipBkColor(COLORREF colour) { m_background = colour; }

QString CQorToolTipCtrl::TipText(CQorEdit_Regular* edit) { return edit ? edit->ErrorMessage() : QString(); }

bool CQorToolTipCtrl::eventFilter(QObject* watched, QEvent* event) {
    // Other events, and tool tips while inactive, take the normal path, so the edit keeps its
    // usual behaviour.
    if (event->type() != QEvent::ToolTip || !m_active) return QObject::eventFilter(watched, event);
    auto* edit = qobject_cast<CQorEdit_Regular*>(watched);
    if (!edit || !HasTool(edit)) return QObject::eventFilter(watched, event);
    const QString text = TipText(edit);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (text.isEmpty()) {
        // Takes away a tip still on screen from an earlier error once there is nothing to report.
        QToolTip::hideText();
    } else {
        // Rich text wraps at the tip's width.
        const QString html = QStringLiteral("<div style=\"background:%1; width:%2px\">%3</div>")
                                 .arg(platform::ui::ColorFromColorref(m_background).name())
                                 .arg(kTipMaxWidth)
                                 .arg(text.toHtmlEscaped());
        // The message is escaped above because a range such as " < 5" holds a "<" that rich text
        // would read as markup.
        QToolTip::showText(help->globalPos(), html, edit, QRect(), kTipAutoPopMs);
    }
    // Stops the event here, so the edit does not go on to show a tool tip of its own.
    return true;
}
