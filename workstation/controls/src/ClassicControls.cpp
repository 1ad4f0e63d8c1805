// The owner-drawn look-alike controls: validation, check lists, history combos, scroll codes and
// their drawing through the graphics library's painter.
#include <WorkstationControls/ClassicControls.h>

#include <WorkstationDrawing/Fonts.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationTexts/LangText.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace workstation {

namespace ui = platform::ui;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kCurrentBlue = 0xFF0000;
constexpr uint32_t kSelectedFill = 0xFFF3A7;
constexpr uint32_t kButtonText = 0x995A3D;
constexpr int kFont105 = 2;  // standard font index of 10.5 pt
constexpr int kFont115 = 3;  // 11.5 pt

// The map is built on first use and handed out by reference, so SetQorImageList, QorImage and
// QorImageWidth all work on the same lists.
std::map<int, std::vector<QPixmap>>& ImageLists()
{
    static std::map<int, std::vector<QPixmap>> lists;
    return lists;
}

// QRect::right() is left + width - 1, whereas RECT here holds the edge one past the last pixel. A
// QRect at x 10 with width 5 has right() 14 but becomes a RECT with right 15, which is why the
// edges are computed from the width and height.
RECT ToRect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

SFontSpec Font(int index)
{
    SFontSpec font{};
    GetFontDescription(font, index);
    return font;
}

// The lowest byte is red and the third byte is blue, the reverse of the usual RRGGBB reading:
// 0x995A3D gives red 0x3D, green 0x5A, blue 0x99.
QColor FromColorRef(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// One drawing pass through the graphics library's painter over a widget's painter.
struct Drawing {
    // Each member is built on the address of the one before it, so a Drawing must stay where it
    // was created. When graphics tests false, the four drawing methods do nothing, while painter
    // can still be used directly for pixmaps.
    explicit Drawing(QWidget* widget) : painter(widget), dc(&painter), graphics(&dc) {}
    void Text(const QRect& r, const QString& text, int fontIndex, uint32_t format, uint32_t colour)
    {
        if (!graphics || text.isEmpty())
            return;
        const SFontSpec font = Font(fontIndex);
        const std::u16string t = text.toStdU16String();
        graphics->DrawText(ToRect(r), t.c_str(), &font, format, colour, nullptr);
    }
    void Fill(const QRect& r, uint32_t colour)
    {
        if (graphics)
            graphics->DrawRect(ToRect(r), colour, 1.0f, 1, 255);
    }
    void Frame(const QRect& r, uint32_t colour)
    {
        if (graphics)
            graphics->DrawRect(ToRect(r), colour, 1.0f, 0, 255);
    }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour)
    {
        if (graphics)
            graphics->DrawLineI(x1, y1, x2, y2, colour, 1.0f);
    }
    // The declaration order matters: members are constructed from top to bottom and destroyed in
    // reverse, so graphics goes before the device context it draws on, and that before the
    // painter.
    QPainter painter;
    ui::DeviceContext dc;
    CGraphicsPtr graphics;
};

// Fixed item height of the owner-drawn list box.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is overridden; the width still comes from the item's content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CQorListBox::kItemHeight);
    }
};

int FormatInto(char* buffer, size_t size, const char* format, va_list args)
{
    const int n = std::vsnprintf(buffer, size, format, args);
    // vsnprintf returns the length the whole text needs without its terminator, so n equal to size
    // already means a cut text. Eight characters in an 8-byte buffer give n = 8, and the buffer is
    // emptied instead of being left with seven of them.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buffer[0] = '\0';
        return kTextDidNotFit;
    }
    return n;
}

}  // namespace

// --- messages, image lists, small routines ---

QorMessage::QorMessage(int message_, intptr_t first_, intptr_t second_)
    : QEvent(Type()), message(message_), first(first_), second(second_)
{
}

QEvent::Type QorMessage::Type()
{
    // The number is registered once per run and kept. The event() overrides compare against it
    // before casting a QEvent to QorMessage, so it has to be the same on each call.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// sendEvent delivers before it returns, so the message can live on the stack and the receiver's
// answer can be read from result straight afterwards. Receivers must not keep the pointer. A null
// target answers 0.
intptr_t SendQorMessage(QObject* target, int message, intptr_t first, intptr_t second)
{
    if (!target)
        return 0;
    QorMessage m(message, first, second);
    QCoreApplication::sendEvent(target, &m);
    return m.result;
}

void SetQorImageList(int kind, std::vector<QPixmap> images)
{
    ImageLists()[kind] = std::move(images);
}

// An unknown kind or an index outside the list gives a null pixmap, so callers test isNull()
// before drawing.
QPixmap QorImage(int kind, int index)
{
    const auto it = ImageLists().find(kind);
    if (it == ImageLists().end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return {};
    return it->second[static_cast<size_t>(index)];
}

// The first image stands for the width of the whole list. A missing or empty list counts as 0, and
// the layouts that add this width then simply close up.
int QorImageWidth(int kind)
{
    const auto it = ImageLists().find(kind);
    return it == ImageLists().end() || it->second.empty() ? 0 : it->second.front().width();
}

// The buffer is taken as a reference to an array of exactly N characters, so a plain pointer or an
// array of another size does not compile and the size passed on always matches the buffer.
#define QUENTA_FORMAT_TEXT(N)                                            \
    int FormatText##N(char (&buffer)[N], const char* format, ...)        \
    {                                                                    \
        va_list args;                                                    \
        va_start(args, format);                                          \
        const int n = FormatInto(buffer, N, format, args);               \
        va_end(args);                                                    \
        return n;                                                        \
    }
QUENTA_FORMAT_TEXT(128)
QUENTA_FORMAT_TEXT(32)
QUENTA_FORMAT_TEXT(16)
QUENTA_FORMAT_TEXT(8)
#undef QUENTA_FORMAT_TEXT

void MoveWindowToRect(QWidget* window, const QRect& rect)
{
    if (!window)
        return;
    window->setGeometry(rect);
    window->update();
}

// Puts control in the place of the child that carries id, or, when there is no other such child,
// sets it up afresh at rect. Returns 1 when the control was placed and 0 when a widget is null or
// there is neither a child to replace nor a rect.
int SubclassOrCreateChild(QWidget* control, QWidget* parent, int id, const QRect* rect)
{
    if (!control || !parent)
        return 0;
    if (QWidget* child = ui::FindChildById(parent, id); child && child != control) {
        // Geometry is relative to the parent, so the control joins the child's own parent before
        // it takes over the rectangle. setParent also hides a widget, which is why visibility is
        // set explicitly further down.
        control->setParent(child->parentWidget());
        control->setGeometry(child->geometry());
        control->setObjectName(child->objectName());
        control->setEnabled(child->isEnabled());
        // The caption goes through the property system because both widgets are known only as
        // QWidget. A class without a text property yields an invalid value, and the control then
        // keeps its own text.
        const QVariant text = child->property("text");
        if (text.isValid())
            control->setProperty("text", text);
        ui::SetControlId(control, id);
        control->setVisible(child->isVisible());
        // The old child lives on until the event loop deletes it. Clearing its id now keeps a
        // lookup by id from finding it instead of the new control.
        ui::SetControlId(child, 0);
        child->hide();
        child->deleteLater();
        return 1;
    }
    if (!rect)
        return 0;
    control->setParent(parent);
    control->setGeometry(*rect);
    control->setProperty("text", QString());
    ui::SetControlId(control, id);
    control->show();
    return 1;
}

// --- CQorButton ---

CQorButton::CQorButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

void CQorButton::SetCheck(int state)
{
    check_ = state;
    update();
}

void CQorButton::mousePressEvent(QMouseEvent* event)
{
    // The state flips on the press, before the base class handles it, so slots run by the press or
    // the later click already see the new value. 1 - check_ assumes the state is 0 or 1.
    if (event->button() == Qt::LeftButton)
        SetCheck(1 - check_);
    QPushButton::mousePressEvent(event);
}

void CQorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A release inside the button drops the hover look before the base class runs the click;
        // it returns with the next enter event. A release outside only needs a repaint.
        if (rect().contains(event->position().toPoint()))
            hover_ = false;
        else
            update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void CQorButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CQorButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QPushButton::leaveEvent(event);
}

// Picks the image: 0 normal, 1 hovered, 2 pressed, 3 disabled. Disabled wins over the rest, and
// pressed needs the pointer over the button, so a button held down by the keyboard alone keeps
// image 0.
int CQorButton::ImageIndex() const
{
    if (!isEnabled())
        return 3;
    if (hover_ && isDown())
        return 2;
    return hover_ ? 1 : 0;
}

void CQorButton::paintEvent(QPaintEvent*)
{
    const QRect r = rect();
    QString label = text();
    // The button's own text takes precedence; textNumber is a fallback from the language texts,
    // and a negative number means there is none.
    if (label.isEmpty() && textNumber >= 0)
        label = QString::fromUtf8(CLangText::GetInstance().GetText(textNumber));
    const bool imageButton = imageKind >= 0 && imageKind <= 3;
    const bool checkButton = imageKind == 9 || imageKind == 10;
    // The parent is told before this pass opens its painter, so whatever it does in answer is
    // finished before the image goes on. The rectangle is passed by address and is valid only
    // during the call.
    if (imageButton || checkButton)
        SendQorMessage(parent(), kQorMsgDrawItem, ui::ControlId(this), reinterpret_cast<intptr_t>(&r));

    Drawing d(this);
    // Centres the image vertically, so 16 pixels in a height of 24 start 4 down, and returns its
    // width so that a label can begin after it. A missing image returns 0 and the label starts at
    // the left edge.
    auto drawImage = [&](int index) {
        const QPixmap image = QorImage(imageKind, index);
        if (!image.isNull())
            d.painter.drawPixmap(r.left(), r.top() + (r.height() - image.height()) / 2, image);
        return image.isNull() ? 0 : image.width();
    };
    if (imageButton) {
        drawImage(ImageIndex());
    } else if (checkButton) {
        // Check buttons use the check state itself as the image index and show no hover or pressed
        // image.
        const int width = drawImage(check_);
        d.Text(r.adjusted(width, 0, 0, 0), label, kFont105, kTextLeft | kTextVCentre | kTextNoWrap,
               isEnabled() ? kBlack : kQorDisabledText);
        if (hasFocus())
            d.Frame(r, kQorFrame);
    } else {
        // The shared face: towards grey when disabled, blue when hovered, light blue otherwise.
        DrawButtonFace(d.graphics, ToRect(r), !isEnabled() ? 2 : (hover_ ? 1 : 0));
        if (imageKind >= 0)
            drawImage(ImageIndex());
        const bool pressed = isDown();
        d.Text(pressed ? r.translated(2, 2) : r, label, kFont115, kTextCentre | kTextVCentre | kTextNoWrap,
               pressed ? kBackgroundColour : kButtonText);
    }
}

// --- CQorStatic ---

CQorStatic::CQorStatic(QWidget* parent) : QLabel(parent) {}

void CQorStatic::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    Drawing d(this);
    // Left alignment is the case without a horizontal flag; only centre and right add one.
    uint32_t format = kTextVCentre;
    if (alignment() & Qt::AlignHCenter)
        format |= kTextCentre;
    else if (alignment() & Qt::AlignRight)
        format |= kTextRight;
    if (!wordWrap())
        format |= kTextNoWrap;
    d.Text(rect(), text(), kFont105, format, isEnabled() ? textColour : kQorDisabledText);
}

// --- CQorEdit ---

CQorEdit::CQorEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited is emitted for the user's typing but not for setText. SetText therefore validates
    // by itself, and ShowCorrected can replace the text without starting another check through
    // this signal.
    connect(this, &QLineEdit::textEdited, this, [this] { Validate(); });
}

void CQorEdit::SetText(const QString& text)
{
    setText(text);
    Validate();
}

void CQorEdit::ShowCorrected(const QString& text)
{
    // The earlier value is put back instead of false, so a nested call leaves the flag as the
    // outer one set it.
    const bool was = validating_;
    validating_ = true;
    setText(text);
    setCursorPosition(static_cast<int>(text.size()));
    validating_ = was;
}

// Checks run from cheap to specific: length, emptiness, pattern, then whole or decimal number. The
// first failure decides the result. Each way out ends in finish, which records the result and
// recolours the text.
int CQorEdit::Validate()
{
    QString text = this->text();
    int result = kValid;
    auto finish = [this](int r) {
        lastResult_ = r;
        QPalette p = palette();
        p.setColor(QPalette::Text, FromColorRef(TextColour()));
        setPalette(p);
        return r;
    };

    if ((flags & kMinLength) && text.size() < minLength)
        return finish(kTooShort);
    // With a minimum set, an empty text is not accepted here but goes on to the number checks. As
    // a whole number it reads as 0, is written back as "0", differs from "" and ends as
    // kNotANumber.
    if (text.isEmpty() && !(flags & kMinimum))
        return finish(kValid);
    // Text that is too long is cut rather than refused, then checked again from the start: with a
    // maximum of 5, "1234567" becomes "12345". Length here counts QString characters, while the
    // pattern check below counts UTF-8 bytes.
    if ((flags & kMaxLength) && text.size() > maxLengthOrDecimals) {
        const int limit = std::clamp(maxLengthOrDecimals, 0, kPatternBuffer);
        ShowCorrected(text.left(limit));
        return Validate();  // the cut text is no longer than the maximum
    }
    const QByteArray bytes = text.toUtf8();
    if (!pattern.empty()) {
        // Scanning never writes more than the text holds, and the text must fit the buffer.
        char scanned[kPatternBuffer + 1] = {};
        if (bytes.size() >= kPatternBuffer)
            return finish(kNoMatch);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The pattern must hold exactly one conversion that stores characters, because scanned is
        // the only destination passed.
        const int n = std::sscanf(bytes.constData(), pattern.c_str(), scanned);
#pragma GCC diagnostic pop
        // sscanf is content with a matching beginning, so the scanned part must equal the whole
        // text. With the pattern "%[0-9]", "12a" scans as "12" and is refused.
        if (n != 1 || bytes != QByteArray(scanned))
            return finish(kNoMatch);
    }
    // Both limits are inclusive, and each counts only when its flag is set.
    auto inRange = [this](double v) {
        return (!(flags & kMinimum) || v >= minimum) && (!(flags & kMaximum) || v <= maximum);
    };
    if (flags & kWhole) {
        QByteArray digits = bytes;
        // The last digit is kept, so "007" becomes "7" and "000" becomes "0".
        while (digits.size() > 1 && digits.startsWith('0'))
            digits.remove(0, 1);
        char* end = nullptr;
        const long value = std::strtol(digits.constData(), &end, 10);
        char written[32];
        // The value is written back and compared with the input, which catches what strtol
        // tolerates: "12a" comes back as "12", "+5" as "5" and "-" as "0". It also catches
        // overflow where long has 32 bits, since a saturated value no longer matches the typed
        // digits.
        if (value < INT32_MIN || value > INT32_MAX ||
            FormatText32(written, "%d", static_cast<int>(value)) < 0 || digits != QByteArray(written) ||
            !inRange(static_cast<double>(value)))
            return finish(kNotANumber);
        // The field is rewritten without leading zeros only once the number has passed, so refused
        // input stays as typed.
        if (digits.size() != bytes.size())
            ShowCorrected(QString::fromUtf8(digits));
        return finish(kValid);
    }
    if (flags & kDecimal) {
        const double value = std::strtod(bytes.constData(), nullptr);
        const int point = bytes.indexOf('.');
        char written[128];
        int n;
        if (point >= 0) {
            // In this branch maxLengthOrDecimals limits the decimals. With a limit of 1, "12.34"
            // is written back as "12.3", which does not start with "12.34", so it is refused;
            // "12.5" passes.
            const int decimals = std::clamp(static_cast<int>(bytes.size()) - point - 1, 0, std::max(0, maxLengthOrDecimals));
            n = FormatText128(written, "%.*f", decimals, value);
        } else {
            // The range is tested before the cast because converting a double that does not fit an
            // int is undefined. A value outside it, or NaN, takes -1 and fails below.
            n = value >= INT32_MIN && value <= INT32_MAX ? FormatText128(written, "%d", static_cast<int>(value)) : -1;
        }
        if (n < 0 || !QByteArray(written).startsWith(bytes) || !inRange(value))
            return finish(kNotANumber);
        return finish(kValid);
    }
    return finish(result);
}

// --- CQorListBox ---

CQorListBox::CQorListBox(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setMouseTracking(true);
    // The view does not take ownership of a delegate; passing this as parent is what gets it
    // deleted with the list.
    setItemDelegate(new FixedHeightDelegate(this));
}

// Check marks are bits of one 32-bit word. The bound comes before the shift, and items from 32 on
// always read as unchecked.
bool CQorListBox::IsItemChecked(int item) const
{
    return item >= 0 && item < 32 && (checked >> item) & 1u;
}

int CQorListBox::CheckedCount() const
{
    return std::popcount(checked);
}

// Once maxChecked marks are set, only unchecked items are barred, so a mark can still be taken
// away to make room. With a maximum of 2 and items 0 and 3 checked, item 1 is barred and item 3 is
// not.
bool CQorListBox::IsItemBarred(int item) const
{
    return mode == kCheckList && CheckedCount() >= maxChecked && !IsItemChecked(item);
}

// Shared by HitTest and paintEvent, so the clickable area follows the drawn mark. It is the image
// width plus one indent, at the right end of the row.
QRect CQorListBox::DeleteMarkRect(const QRect& item) const
{
    const int w = QorImageWidth(kDeleteKind);
    return QRect(item.right() - w - kIndent, item.top(), w + kIndent, item.height());
}

// Returns the row only when the point lies on its active part: the box area of a check list, the
// mark in delete mode, otherwise the whole row. It starts at the first visible row, and indexAt's
// -1 for an empty list is raised to 0.
int CQorListBox::HitTest(const QPoint& point) const
{
    for (int i = std::max(0, indexAt(QPoint(0, 0)).row()); i < count(); ++i) {
        const QRect r = visualItemRect(item(i));
        if (r.top() > viewport()->height())
            break;
        if (!r.contains(point))
            continue;
        if (mode == kCheckList && point.x() > r.left() + QorImageWidth(kCheckKind) + 2 * kIndent)
            return -1;
        if (mode == kDeleteMarks && !DeleteMarkRect(r).contains(point))
            return -1;
        return i;
    }
    return -1;
}

uint32_t CQorListBox::ItemTextColour(int item) const
{
    // In history mode the last row is the command that clears the history, so a single row means
    // there is nothing to clear and it is greyed.
    if ((mode == kHistory && count() == 1) || IsItemBarred(item))
        return kQorDisabledText;
    return item == current_ ? kCurrentBlue : kBlack;
}

int CQorListBox::WidestItem() const
{
    QFont font = GetStandardFonts()[kFont105];
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        int w = metrics.horizontalAdvance(item(i)->text());
        if (mode == kCheckList)
            w += QorImageWidth(kCheckKind) + kIndent;
        widest = std::max(widest, w + 3 * kIndent);
    }
    return widest;
}

void CQorListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int hit = HitTest(at);
    if (hit >= 0) {
        if (IsItemBarred(hit))
            return;  // the check list is full: an unchecked item cannot be checked
        // State changes before the message goes out, so the receiver reads the new check mark. A
        // hit on an active part does not reach the base class, so Qt's own selection stays as it
        // was.
        current_ = hit;
        if (mode == kCheckList && hit < 32)
            checked ^= 1u << hit;
        viewport()->update();
        SendQorMessage(owner_ ? owner_ : parent(), kQorMsgListClick, hit, mode == kCheckList ? IsItemChecked(hit) : 0);
        return;
    }
    // A click on a row outside its active part still makes it current, except in a check list,
    // where only the box area counts.
    if (mode != kCheckList) {
        const QModelIndex index = indexAt(at);
        if (index.isValid())
            current_ = index.row();
    }
    QListWidget::mousePressEvent(event);
}

void CQorListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick pair as a double click, so dropping it here toggles
    // a box once instead of twice.
    if (mode == kCheckList)
        return;
    QListWidget::mouseDoubleClickEvent(event);
}

void CQorListBox::paintEvent(QPaintEvent*)
{
    // An item view paints on its viewport, not on the widget itself, and visualItemRect uses the
    // viewport's coordinates.
    Drawing d(viewport());
    d.Fill(viewport()->rect(), kBackgroundColour);
    for (int i = 0; i < count(); ++i) {
        QRect r = visualItemRect(item(i));
        if (r.bottom() < 0 || r.top() > viewport()->height())
            continue;
        r.adjust(1, 1, -1, -1);
        d.Fill(r, item(i)->isSelected() || i == current_ ? kSelectedFill : kBackgroundColour);
        int x = r.left() + kIndent;
        if (mode == kCheckList) {
            const QPixmap box = QorImage(kCheckKind, IsItemChecked(i) ? 1 : 0);
            if (!box.isNull())
                d.painter.drawPixmap(x, r.top() + (r.height() - box.height()) / 2, box);
            x += QorImageWidth(kCheckKind) + kIndent;
        }
        // A line above the last row sets the clear command apart from the history entries.
        if (mode == kHistory && count() >= 2 && i == count() - 1)
            d.Line(r.left(), r.top(), r.right(), r.top(), kQorDisabledText);
        QRect textRect(x, r.top(), r.right() - x, r.height());
        if (mode == kDeleteMarks) {
            const QPixmap mark = QorImage(kDeleteKind, i == current_ ? 1 : 0);
            const QRect m = DeleteMarkRect(r);
            if (!mark.isNull())
                d.painter.drawPixmap(m.left(), m.top() + (m.height() - mark.height()) / 2, mark);
            textRect.setRight(m.left());
        }
        d.Text(textRect, item(i)->text(), kFont105, kTextLeft | kTextVCentre | kTextNoWrap, ItemTextColour(i));
    }
    // The frame comes last so that the row fills cannot cover it.
    d.Frame(viewport()->rect(), kQorListFrame);
}

// --- CQorComboBox ---

CQorComboBox::CQorComboBox(QWidget* parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_Hover);
    // activated is emitted only for a choice by the user, so setCurrentIndex from code does not
    // run OnSelEndOk.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelEndOk(); });
}

// strings_ mirrors Qt's own items index for index, so entries must be added and removed through
// these methods. It is filled first because Qt can make a newly added item current at once, and
// GetLBText must already know it.
int CQorComboBox::AddString(const QString& text)
{
    strings_.push_back(text);
    addItem(text);
    return static_cast<int>(strings_.size()) - 1;
}

int CQorComboBox::InsertString(int index, const QString& text)
{
    // A bad index means append: 9 in a list of three strings becomes 3.
    if (index < 0 || index > static_cast<int>(strings_.size()))
        index = static_cast<int>(strings_.size());
    strings_.insert(strings_.begin() + index, text);
    insertItem(index, text);
    return index;
}

// Returns the number of strings left, or -1 when the index does not exist.
int CQorComboBox::DeleteString(int index)
{
    if (index < 0 || index >= static_cast<int>(strings_.size()))
        return -1;
    strings_.erase(strings_.begin() + index);
    removeItem(index);
    return static_cast<int>(strings_.size());
}

int CQorComboBox::SelectString(const QString& text)
{
    const auto it = std::find(strings_.begin(), strings_.end(), text);
    const int index = it == strings_.end() ? -1 : static_cast<int>(it - strings_.begin());
    setCurrentIndex(index);
    return index;
}

QString CQorComboBox::GetLBText(int index) const
{
    return index >= 0 && index < static_cast<int>(strings_.size()) ? strings_[static_cast<size_t>(index)] : QString();
}

// -1 marks a bad index, which keeps it apart from an empty string of length 0.
int CQorComboBox::GetLBTextLen(int index) const
{
    return index >= 0 && index < static_cast<int>(strings_.size())
               ? static_cast<int>(strings_[static_cast<size_t>(index)].size())
               : -1;
}

void CQorComboBox::OnSelEndOk()
{
    if (!isEditable())
        return;
    const int selected = currentIndex();
    if (mode == kHistory && selected >= 0 && selected == count() - 1) {
        // The last entry is the command that clears the history.
        if (count() > 1) {
            // Both copies are emptied together, the command entry included. When the command is
            // the only entry, the lists stay and just the edit text is cleared.
            strings_.clear();
            clear();
        }
        setCurrentIndex(-1);
        setEditText(QString());
        return;
    }
    if (selected >= 0)
        setEditText(GetLBText(selected));
}

void CQorComboBox::showPopup()
{
    QFont font = GetStandardFonts()[kFont105];
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& s : strings_)
        widest = std::max(widest, metrics.horizontalAdvance(s) + 3 * CQorListBox::kIndent);
    // The list is widened for its longest text but to no more than twice the combo's width: for a
    // combo of 100, a text needing 260 gets 200. This has to precede showPopup, which lays out the
    // list.
    view()->setMinimumWidth(std::min(widest, 2 * width()));
    QComboBox::showPopup();
}

bool CQorComboBox::event(QEvent* event)
{
    if (event->type() == QorMessage::Type()) {
        auto* m = static_cast<QorMessage*>(event);
        if (m->message == kQorMsgListClick) {
            // The parent gets one value with the item in the low 16 bits and the check state above
            // it: item 3, checked, gives 0x10003. The combo's id replaces the list's as sender,
            // and the parent's answer travels back in result.
            const intptr_t packed = (m->first & 0xFFFF) | ((m->second & 0xFFFF) << 16);
            m->result = SendQorMessage(parent(), kQorMsgListClick, ui::ControlId(this), packed);
            return true;
        }
    }
    return QComboBox::event(event);
}

void CQorComboBox::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QComboBox::enterEvent(event);
}

void CQorComboBox::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QComboBox::leaveEvent(event);
}

void CQorComboBox::focusInEvent(QFocusEvent* event)
{
    focus_ = true;
    update();
    QComboBox::focusInEvent(event);
}

void CQorComboBox::focusOutEvent(QFocusEvent* event)
{
    focus_ = false;
    update();
    QComboBox::focusOutEvent(event);
}

void CQorComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        // The base class has finished its own painting before Drawing opens a second painter on
        // the same widget. The frame and the divider are then laid over it for editable combos
        // too.
        QComboBox::paintEvent(event);  // the edit part draws itself
    }
    Drawing d(this);
    const QRect r = rect();
    const int button = std::min(r.height(), 20);
    const QRect area(r.left(), r.top(), r.width() - button, r.height());
    if (!isEditable()) {
        d.Fill(r, kBackgroundColour);
        QString text = currentIndex() >= 0 ? GetLBText(currentIndex()) : QString();
        // In this mode the selection is not shown; an empty fixedText falls back to a language
        // text.
        if (mode == kFixedText)
            text = fixedText.isEmpty() ? QString::fromUtf8(CLangText::GetInstance().GetText(392)) : fixedText;
        d.Text(area.adjusted(CQorListBox::kIndent, 0, 0, 0), text, kFont105, kTextLeft | kTextVCentre | kTextNoWrap,
               isEnabled() ? kBlack : kQorDisabledText);
        // The drop button: a small arrow.
        const QPoint c(r.right() - button / 2, r.center().y());
        d.Line(c.x() - 4, c.y() - 2, c.x(), c.y() + 2, kQorListFrame);
        d.Line(c.x(), c.y() + 2, c.x() + 4, c.y() - 2, kQorListFrame);
    }
    const uint32_t frame = focus_ ? kQorFrame : kQorListFrame;
    d.Frame(r, frame);
    d.Line(area.right(), r.top(), area.right(), r.bottom(), frame);
}

// --- CQorScrollBar ---

CQorScrollBar::CQorScrollBar(QWidget* parent) : QScrollBar(parent) {}

CQorScrollBar::CQorScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

// Codes 0 and 1 move by one, 2 and 3 by a page, 4 and 5 go to the given position, 6 and 7 to the
// ends. At value 95 with page 10 and maximum 100, code 3 stops at 100. An unknown code changes
// nothing.
void CQorScrollBar::Scroll(int code, int position)
{
    // Qt's maximum is already the top position (range end less the page).
    const int top = maximum();
    int pos = value();
    switch (code) {
    case 0: pos = std::max(minimum(), pos - 1); break;
    case 1: pos = std::min(top, pos + 1); break;
    case 2: pos = std::max(minimum(), pos - pageStep()); break;
    case 3: pos = std::min(top, pos + pageStep()); break;
    case 4:
    case 5: pos = position; break;
    case 6: pos = 0; break;
    case 7: pos = top; break;
    default: return;
    }
    // setValue clamps to the scroll range, which covers a position from outside and the plain 0 of
    // code 6.
    setValue(pos);
    update();
}

bool CQorScrollBar::event(QEvent* event)
{
    if (event->type() == QorMessage::Type()) {
        auto* m = static_cast<QorMessage*>(event);
        if (m->message == kQorMsgScroll) {
            Scroll(static_cast<int>(m->first), static_cast<int>(m->second));
            return true;
        }
    }
    return QScrollBar::event(event);
}

}  // namespace workstation
