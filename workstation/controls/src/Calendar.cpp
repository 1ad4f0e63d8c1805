// The calendar: selected date, three panels with their header, painting and hit tests.
#include <WorkstationControls/Calendar.h>

#include "StyleText.h"

#include <WorkstationTexts/ResourceNames.h>

#include <platform/ui/Events.h>
#include <platform/ui/Translator.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Holds the replacement clock. Being local to the function, it is constructed on first use,
// whichever caller comes first; while it is empty, Today reads the system date.
TodayClock& ClockSlot()
{
    static TodayClock clock;
    return clock;
}

// A skin of the kit's pool by name, copied (the pool may be refilled); none for an unknown name.
std::optional<ui::Skin> CalendarSkinByName(const QString& name)
{
    const ui::Skin* skin = ui::FindSkin(name);
    return skin ? std::optional<ui::Skin>(*skin) : std::nullopt;
}

// Stretches the skin's frame for the state over the whole rectangle; a null frame draws nothing.
void DrawSkin(QPainter& painter, const ui::Skin& skin, int state, const QRect& rect)
{
    const QPixmap frame = skin.State(state);
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}

// Fixed widths of the header parts in pixels; LayoutHeader gives the title what they leave.
constexpr int kTodayLeft = 5;
constexpr int kTodayWidth = 36;
constexpr int kArrowWidth = 20;

}  // namespace

void SetTodayClock(TodayClock clock) { ClockSlot() = std::move(clock); }

QDate Today()
{
    const TodayClock& clock = ClockSlot();
    return clock ? clock() : QDate::currentDate();
}

// Returns 0 for a month outside 1 to 12, so callers that need a valid range must clamp the month
// first, as SetDate does.
int DaysOfMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Century years are leap years only when 400 divides them: February has 29 days in 2000 and 28
    // in 1900.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Returns 0 for Sunday to 6 for Saturday, the order of the weekday names and of the grid columns.
// For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
int DayOfWeek(int year, int month, int day)
{
    // Sakamoto's method on the proleptic Gregorian calendar.
    static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, so that a leap day affects only the
    // dates after it.
    if (month < 3)
        year -= 1;
    const int w = (year + year / 4 - year / 100 + year / 400 + kOffsets[(month + 11) % 12] + day) % 7;
    // The remainder takes the sign of the sum, so a negative result is moved back into 0 to 6.
    return w < 0 ? w + 7 : w;
}

QString DateText(int year, int month, int day)
{
    return QString::asprintf("%d-%02d-%02d", year, month, day);
}

// One text of the header: takes the mouse, runs its click, optionally draws a skin behind its
// text and turns bold under the pointer.
struct ECGCalendar::HeaderPart : public QLabel {
    explicit HeaderPart(QWidget* parent) : QLabel(parent) {}

    void ApplyStyle(const QString& style)
    {
        // Plain label attributes are tried first; only those the helper does not take are matched
        // here, and other names are passed over.
        for (const auto& [name, value] : ParseStyleText(style)) {
            if (ApplyPlainStyleAttribute(this, name, value))
                continue;
            // Bold is only remembered here and takes effect while the pointer is over the text.
            if (IsAttribute(name, "fontHover"))
                boldOnHover = value.contains(QLatin1String("bold:1"));
            else if (IsAttribute(name, "inset"))
                setContentsMargins(ParseMarginsText(value));
        }
    }

    void enterEvent(QEnterEvent* event) override
    {
        hovered = true;
        SetBold(boldOnHover);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hovered = false;
        SetBold(false);
        QLabel::leaveEvent(event);
    }
    // Accepting the press keeps it from travelling up to the calendar's own mousePressEvent and
    // makes this label receive the release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        // A click counts only when the left button is released inside the label, so dragging off
        // it before the release cancels the click. The callback runs last, after the label has
        // finished with the event.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
    // Qt delivers the second press of a quick pair as a double click. It is kept from the calendar
    // like a press, and the release that follows still runs the click, so fast clicking on an
    // arrow moves one step per click.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void paintEvent(QPaintEvent* event) override
    {
        if (skin) {
            QPainter painter(this);
            DrawSkin(painter, *skin, hovered ? 1 : 0, rect());
        }
        // The label draws its text after the skin, so the text lies on top.
        QLabel::paintEvent(event);
    }

    void SetBold(bool bold)
    {
        QFont f = font();
        // Setting a font makes the label recompute its layout, so an unchanged weight is left
        // alone.
        if (f.bold() == bold)
            return;
        f.setBold(bold);
        setFont(f);
    }

    std::function<void()> onClick;
    std::optional<ui::Skin> skin;
    bool boldOnHover = false;
    bool hovered = false;
};

// A table of equal cells used both for painting and for hit tests, so what is drawn and what
// reacts to the mouse agree. The cell size is rounded down, and the pixels left over at the right
// and bottom belong to no cell.
struct ECGCalendar::Grid {
    QRect area;
    int cols = 1;
    int rows = 1;
    int cellWidth = 0;
    int cellHeight = 0;

    // Column and row of a point, false outside the grid's cells.
    bool Cell(QPoint p, int& col, int& row) const
    {
        // Points left of or above the area must be refused before the division, which rounds
        // toward zero and would put them in column or row 0. The size test also prevents a
        // division by zero in a very small widget.
        if (p.x() < area.left() || p.y() < area.top() || cellWidth <= 0 || cellHeight <= 0)
            return false;
        col = (p.x() - area.left()) / cellWidth;
        row = (p.y() - area.top()) / cellHeight;
        // Refuses the leftover strip: at a width of 285 with 7 columns a cell is 40 wide, and x =
        // 282 gives column 7. The outputs are already written then, so callers must look at the
        // result first.
        return col < cols && row < rows;
    }
    QRect CellRect(int col, int row) const
    {
        return QRect(area.left() + col * cellWidth, area.top() + row * cellHeight, cellWidth, cellHeight);
    }
};

ECGCalendar::ECGCalendar(QWidget* parent)
    : QWidget(parent),
      weekdayNames_{ui::Translate(QStringLiteral("日")), ui::Translate(QStringLiteral("一")),
                    ui::Translate(QStringLiteral("二")), ui::Translate(QStringLiteral("三")),
                    ui::Translate(QStringLiteral("四")), ui::Translate(QStringLiteral("五")),
                    ui::Translate(QStringLiteral("六"))}
{
    setFocusPolicy(Qt::StrongFocus);
    // The header has to exist before SetDate, which writes its texts. The first date is set
    // without an event.
    BuildHeader();
    const QDate today = Today();
    SetDate(today.year(), today.month(), today.day(), false);
}

ECGCalendar::~ECGCalendar() = default;

void ECGCalendar::BuildHeader()
{
    // The calendar owns the header and the header owns its four parts through Qt's parent
    // relation; nothing deletes them by hand.
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("calendar_header"));
    const QString commonStyle = QString::fromUtf8(kCalendarButtonStyle);
    for (HeaderPart** part : {&today_, &title_, &prev_, &next_}) {
        *part = new HeaderPart(header_);
        (*part)->ApplyStyle(commonStyle);
    }
    // Comes after the common style, whose inset would otherwise replace these side margins; the
    // top and bottom margins of the style are kept.
    title_->setContentsMargins(5, title_->contentsMargins().top(), 5, title_->contentsMargins().bottom());
    today_->setAlignment(Qt::AlignCenter);
    title_->setAlignment(Qt::AlignCenter);
    prev_->setAlignment(Qt::AlignCenter);
    next_->setAlignment(Qt::AlignCenter);
    prev_->setText(ui::Translate(QStringLiteral("<")));
    next_->setText(ui::Translate(QStringLiteral(">")));
    // The callbacks may hold the calendar's pointer because the parts are its descendants and are
    // destroyed with it.
    today_->onClick = [this] { ClickToday(); };
    title_->onClick = [this] { ClickTitle(); };
    prev_->onClick = [this] { ClickPrev(); };
    next_->onClick = [this] { ClickNext(); };
    LayoutHeader();
}

// Places the parts by hand, since no Qt layout manages them; it must run again whenever the width,
// the inset or the header height changes. For an inner width of 280 the today text takes x 5 to
// 40, the title starts at 41 with 199 pixels, and the arrows start at 240 and 260.
void ECGCalendar::LayoutHeader()
{
    const int width = std::max(0, this->width() - inset_.left() - inset_.right());
    header_->setGeometry(inset_.left(), 0, width, headerHeight_);
    const int h = headerHeight_;
    today_->setGeometry(kTodayLeft, 0, kTodayWidth, h);
    next_->setGeometry(width - kArrowWidth, 0, kArrowWidth, h);
    prev_->setGeometry(width - 2 * kArrowWidth, 0, kArrowWidth, h);
    const int titleLeft = kTodayLeft + kTodayWidth;
    title_->setGeometry(titleLeft, 0, std::max(0, width - 2 * kArrowWidth - titleLeft), h);
}

QWidget* ECGCalendar::TodayButton() const { return today_; }
QWidget* ECGCalendar::TitleText() const { return title_; }
QWidget* ECGCalendar::PrevButton() const { return prev_; }
QWidget* ECGCalendar::NextButton() const { return next_; }
QString ECGCalendar::TitleString() const { return title_->text(); }
QString ECGCalendar::TodayString() const { return today_->text(); }

// Brings any input into range instead of refusing it, stores it, and refreshes the header and the
// cells. The result is 1 in every case.
int ECGCalendar::SetDate(int year, int month, int day, bool notify)
{
    month = std::clamp(month, 1, 12);
    year = std::clamp(year, 1900, 65535);  // the field holds 16 bits; never a wrapped year
    // The day is clamped last because its limit depends on the corrected year and month: day 31
    // moved to February 2023 becomes 28. With the month already in 1 to 12 the upper limit is at
    // least 28, as std::clamp needs a limit not below 1.
    day = std::clamp(day, 1, DaysOfMonth(year, month));
    year_ = static_cast<uint16_t>(year);
    month_ = static_cast<uint16_t>(month);
    day_ = static_cast<uint16_t>(day);
    // The hover value names a cell of the old month, so it is dropped until the mouse moves again.
    hover_ = 0;
    UpdateHeaderTexts();
    update();
    // Fired after the fields are stored, so listeners that ask the calendar see the new date.
    if (notify) {
        ui::KitEvent event;
        event.id = ui::EventId::CalendarSetDate;
        event.date = Date();
        ui::FireEvent(this, event);
    }
    return 1;
}

QString ECGCalendar::DateText() const { return workstation::DateText(year_, month_, day_); }

// The texts depend on the panel shown as well as on the date, so changes to the panel, the shown
// year or the first year must be followed by a call to this.
void ECGCalendar::UpdateHeaderTexts()
{
    switch (panel_) {
    case PanelDays:
        title_->setText(platform::ui::Translate(QStringLiteral("%1年%2月")).arg(year_).arg(month_));
        today_->setText(ui::Translate(QStringLiteral("今天")));
        break;
    case PanelMonths:
        title_->setText(QString::asprintf("%4d", shownYear_));
        // The month panel has no today action, so its text is empty; ClickToday ignores clicks
        // there too.
        today_->setText(QString());
        break;
    case PanelYears:
        title_->setText(QString::asprintf("%4d - %4d", firstYear_, firstYear_ + yearCols_ * yearRows_));
        today_->setText(ui::Translate(QStringLiteral("今年")));
        break;
    }
}

// ---- header clicks ----

void ECGCalendar::ClickTitle()
{
    // Each click goes one level up, from days to months to years; in the year panel the title
    // changes nothing.
    if (panel_ == PanelDays) {
        // The month panel starts at the selected year, then pages through years in shownYear_
        // without touching the date.
        shownYear_ = year_;
        panel_ = PanelMonths;
    } else if (panel_ == PanelMonths) {
        // The first cell is the start of the selected year's decade: 2024 gives 2020.
        firstYear_ = year_ - year_ % 10;
        panel_ = PanelYears;
    }
    // Hover values mean days, months or years depending on the panel, so an old one must not carry
    // over.
    hover_ = 0;
    UpdateHeaderTexts();
    update();
}

void ECGCalendar::ClickToday()
{
    if (panel_ == PanelDays) {
        const QDate today = Today();
        SetDate(today.year(), today.month(), today.day(), true);
    } else if (panel_ == PanelYears) {
        // Only brings the selected year back into view after paging; the date stays and no event
        // is fired.
        firstYear_ = year_ - year_ % 10;
        UpdateHeaderTexts();
        update();
    }
}

void ECGCalendar::ClickPrev()
{
    switch (panel_) {
    case PanelDays:
        // January 1900 is the first month there is: no December before it to go to (the date
        // rules would turn 1899 into 1900 and jump eleven months ahead).
        if (month_ == 1 && year_ > 1900)
            SetDate(year_ - 1, 12, day_, true);
        else if (month_ > 1)
            SetDate(year_, month_ - 1, day_, true);
        break;
    case PanelMonths:
        // Pages the view only; the date follows when a month cell is pressed.
        --shownYear_;
        break;
    case PanelYears:
        // A page is the whole grid of years, and paging stops at year 0.
        firstYear_ = std::max(0, firstYear_ - yearCols_ * yearRows_);
        break;
    }
    UpdateHeaderTexts();
    update();
}

void ECGCalendar::ClickNext()
{
    switch (panel_) {
    case PanelDays:
        // December moves on to January of the next year. In both branches SetDate shortens the day
        // where needed, so 31 January leads to the last day of February.
        if (month_ == 12)
            SetDate(year_ + 1, 1, day_, true);
        else
            SetDate(year_, month_ + 1, day_, true);
        break;
    case PanelMonths:
        ++shownYear_;
        break;
    case PanelYears:
        firstYear_ += yearCols_ * yearRows_;
        break;
    }
    UpdateHeaderTexts();
    update();
}

// ---- geometry ----

ECGCalendar::Grid ECGCalendar::DayGrid() const
{
    const QRect c = rect();
    // The day cells lie below the header and the weekday row, and above the footer.
    const int top = c.top() + headerHeight_ + titleHeight_;
    const int bottom = c.top() + c.height() - footerHeight_;  // exclusive
    Grid g;
    g.area = QRect(c.left(), top, c.width(), std::max(0, bottom - top));
    g.cols = 7;
    // Six rows hold the longest case: a month of 31 days that starts on a Saturday fills 6 + 31 =
    // 37 cells, more than the 35 of five rows.
    g.rows = 6;
    g.cellWidth = g.area.width() / 7;
    g.cellHeight = g.area.height() / 6;
    return g;
}

// The month and year panels have no weekday row, so their cells begin directly under the header.
// Both counts must be at least 1 because they are divisors; SetAttribute refuses smaller ones.
ECGCalendar::Grid ECGCalendar::PanelGrid(int cols, int rows) const
{
    const QRect c = rect();
    const int top = c.top() + headerHeight_;
    const int bottom = c.top() + c.height() - footerHeight_;
    Grid g;
    g.area = QRect(c.left(), top, c.width(), std::max(0, bottom - top));
    g.cols = cols;
    g.rows = rows;
    g.cellWidth = g.area.width() / cols;
    g.cellHeight = g.area.height() / rows;
    return g;
}

int ECGCalendar::HitTestDay(QPoint point) const
{
    int col = 0;
    int row = 0;
    if (!DayGrid().Cell(point, col, row))
        return 0;
    // The cells before the first of the month are blank. In March 2024, which starts on a Friday
    // (5), column 5 of row 0 gives 5 - 5 + 1 = 1, while column 4 gives 0, no day.
    const int day = row * 7 + col - DayOfWeek(year_, month_, 1) + 1;
    return day >= 1 && day <= DaysOfMonth(year_, month_) ? day : 0;
}

int ECGCalendar::HitTestMonth(QPoint point) const
{
    int col = 0;
    int row = 0;
    if (!PanelGrid(monthCols_, monthRows_).Cell(point, col, row))
        return 0;
    // Months count from 1, which leaves 0 free for no cell: with 4 columns, column 2 of row 1 is 2
    // + 4 + 1 = 7.
    return col + monthCols_ * row + 1;
}

int ECGCalendar::HitTestYear(QPoint point) const
{
    int col = 0;
    int row = 0;
    if (!PanelGrid(yearCols_, yearRows_).Cell(point, col, row))
        return 0;
    return firstYear_ + col + yearCols_ * row;
}

// Returns the value of the cell under the point in the panel shown, or 0 outside the cells. The
// painting code compares its day, month or year numbers with this same value.
int ECGCalendar::HitTest(QPoint point) const
{
    switch (panel_) {
    case PanelMonths:
        return HitTestMonth(point);
    case PanelYears:
        return HitTestYear(point);
    case PanelDays:
        break;
    }
    return HitTestDay(point);
}

// The inverse of HitTestDay; a day the month does not have gives an empty rectangle.
QRect ECGCalendar::DayCellRect(int day) const
{
    if (day < 1 || day > DaysOfMonth(year_, month_))
        return {};
    const int first = DayOfWeek(year_, month_, 1);
    // For 31 March 2024 the row is (5 + 31 - 1) / 7 = 5, the sixth row, and the column is 0, a
    // Sunday.
    return DayGrid().CellRect(DayOfWeek(year_, month_, day), (first + day - 1) / 7);
}

// Takes an index from 0, unlike HitTestMonth, whose result counts from 1.
QRect ECGCalendar::MonthCellRect(int index) const
{
    if (index < 0 || index >= monthCols_ * monthRows_)
        return {};
    return PanelGrid(monthCols_, monthRows_).CellRect(index % monthCols_, index / monthCols_);
}

QRect ECGCalendar::YearCellRect(int index) const
{
    if (index < 0 || index >= yearCols_ * yearRows_)
        return {};
    return PanelGrid(yearCols_, yearRows_).CellRect(index % yearCols_, index / yearCols_);
}

QSize ECGCalendar::sizeHint() const { return QSize(280, 220); }

// ---- painting ----

void ECGCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An invalid background colour means none is filled, and what lies behind the calendar stays
    // visible.
    if (background_.isValid())
        painter.fillRect(rect(), background_);
    // The default text colour for the cells; the paint helpers change the pen only between save
    // and restore, so one cell's colour does not reach the next.
    painter.setPen(palette().color(QPalette::WindowText));
    if (panel_ == PanelDays) {
        PaintWeekdays(painter);
        PaintDays(painter);
    } else {
        PaintCells(painter, panel_ == PanelMonths);
    }
}

void ECGCalendar::PaintWeekdays(QPainter& painter) const
{
    const QRect c = rect();
    const QRect row(c.left(), c.top() + headerHeight_, c.width(), titleHeight_);
    if (titleSkin_)
        DrawSkin(painter, *titleSkin_, 0, row);
    else
        painter.fillRect(row, titleBackground_);
    // The same rounding as in DayGrid, which keeps the names above their columns.
    const int cellWidth = row.width() / 7;
    for (int i = 0; i < 7; ++i) {
        painter.save();
        // Column 0 is Sunday and column 6 is Saturday.
        if (i == 0 || i == 6)
            painter.setPen(weekendColor_);
        painter.drawText(QRect(row.left() + i * cellWidth, row.top(), cellWidth, row.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, weekdayNames_[i]);
        painter.restore();
    }
}

void ECGCalendar::PaintDays(QPainter& painter) const
{
    const int days = DaysOfMonth(year_, month_);
    for (int d = 1; d <= days; ++d) {
        const QRect cell = DayCellRect(d);
        painter.save();
        // The selected day comes before hover and weekend: it shows skin state 2 or the fill
        // colour, and its own text colour even on a Sunday. Other days use state 1 under the
        // pointer and state 0 elsewhere.
        if (d == day_) {
            if (daySkin_)
                DrawSkin(painter, *daySkin_, 2, cell);
            else
                painter.fillRect(cell, dayBackground_);
            painter.setPen(dayColor_);
        } else {
            // Without a day skin nothing is drawn behind an unselected day, so hovering then
            // leaves no mark.
            if (daySkin_)
                DrawSkin(painter, *daySkin_, d == hover_ ? 1 : 0, cell);
            const int weekday = DayOfWeek(year_, month_, d);
            if (weekday == 0 || weekday == 6)
                painter.setPen(weekendColor_);
        }
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%2d", d));
        painter.restore();
    }
}

// Paints the month and the year panel with one loop; the flag picks the grid, the skin, the
// colours and the numbering.
void ECGCalendar::PaintCells(QPainter& painter, bool months) const
{
    const int count = months ? monthCols_ * monthRows_ : yearCols_ * yearRows_;
    const std::optional<ui::Skin>& skin = months ? monthSkin_ : yearSkin_;
    const QColor& background = months ? monthBackground_ : yearBackground_;
    const QColor& color = months ? monthColor_ : yearColor_;
    for (int i = 0; i < count; ++i) {
        const int value = months ? i + 1 : firstYear_ + i;
        const QRect cell = months ? MonthCellRect(i) : YearCellRect(i);
        // A month is marked only while the panel shows the year it belongs to, so paging to
        // another year leaves no month marked.
        const bool selected = months ? (value == month_ && shownYear_ == year_) : value == year_;
        painter.save();
        if (selected) {
            if (skin)
                DrawSkin(painter, *skin, 2, cell);
            else
                painter.fillRect(cell, background);
            painter.setPen(color);
        } else if (skin) {
            DrawSkin(painter, *skin, value == hover_ ? 1 : 0, cell);
        }
        const QString text = months ? ui::Translate(QStringLiteral("%1月")).arg(value, 2) : QString::asprintf("%4d", value);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter.restore();
    }
}

// ---- mouse ----

void ECGCalendar::resizeEvent(QResizeEvent* event)
{
    LayoutHeader();
    QWidget::resizeEvent(event);
}

void ECGCalendar::showEvent(QShowEvent* event)
{
    UpdateHeaderTexts();
    QWidget::showEvent(event);
}

void ECGCalendar::mouseMoveEvent(QMouseEvent* event)
{
    // The hover value follows the cells of the panel shown, so that month and year cells
    // light up under the pointer like day cells.
    const int hover = HitTest(event->position().toPoint());
    // Repaints only when the pointer enters another cell, not on each mouse move.
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ECGCalendar::leaveEvent(QEvent* event)
{
    if (hover_ != 0) {
        hover_ = 0;
        update();
    }
    QWidget::leaveEvent(event);
}

void ECGCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    // A press outside every cell (the weekday row, the footer, a blank day cell) selects nothing.
    const QPoint point = event->position().toPoint();
    switch (panel_) {
    case PanelDays: {
        const int day = HitTestDay(point);
        // Pressing the day that is already selected fires no event.
        if (day == 0 || day == day_)
            break;
        ui::KitEvent selDay;
        selDay.id = ui::EventId::CalendarSelDay;
        selDay.index = day;
        selDay.oldIndex = day_;
        selDay.date = QDate(year_, month_, day);
        selDay.oldDate = Date();
        // A listener may destroy the calendar while it handles the event; the guarded pointer
        // turns null then, and no member may be touched after that.
        QPointer<ECGCalendar> guard(this);
        ui::FireEvent(this, selDay);  // announced before the day changes
        if (!guard)
            return;
        // Month and year stay the same, so the field is set directly; going through SetDate would
        // clear the hover and could only add a second kind of event.
        day_ = static_cast<uint16_t>(day);
        break;
    }
    case PanelMonths: {
        const int month = HitTestMonth(point);
        if (month == 0)
            break;
        // Switched before SetDate so that the header text written there is already that of the day
        // panel.
        panel_ = PanelDays;
        // The selected month's cell of another year is another month; the selected month's
        // own cell goes back to its days.
        if (month != month_ || shownYear_ != year_)
            SetDate(shownYear_, month, day_, true);
        // Needed for the case without SetDate, where the title would otherwise keep the year text.
        UpdateHeaderTexts();
        break;
    }
    case PanelYears: {
        int col = 0;
        int row = 0;
        // Asks the grid itself, because the 0 of HitTestYear is ambiguous once paging has reached
        // year 0.
        if (!PanelGrid(yearCols_, yearRows_).Cell(point, col, row))
            break;
        const int year = std::clamp(firstYear_ + col + yearCols_ * row, 0, 65535);
        // The selected year's cell opens its months as well.
        year_ = static_cast<uint16_t>(year);
        // The month panel opens on the chosen year, so its pages start from there.
        shownYear_ = year;
        panel_ = PanelMonths;
        UpdateHeaderTexts();
        break;
    }
    }
    update();
}

void ECGCalendar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class passes a double click on to mousePressEvent, so a quick second click in the
    // month or year panel works as an ordinary press.
    if (event->button() != Qt::LeftButton || panel_ != PanelDays) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Qt has already delivered the first click as a press, so the day is normally selected when
    // this event tells listeners that the choice is finished.
    const int day = HitTestDay(event->position().toPoint());
    if (day == 0)
        return;
    ui::KitEvent endSelDay;
    endSelDay.id = EventCalendarEndSelDay;
    endSelDay.index = day;
    endSelDay.date = QDate(year_, month_, day);
    ui::FireEvent(this, endSelDay);
}

void ECGCalendar::wheelEvent(QWheelEvent* event)
{
    // Accepted so that a scrolling parent does not move as well.
    event->accept();
    // The wheel acts like the arrows on the panel shown: a month, a year or a page of years per
    // event. Turning it away from the user goes back.
    if (event->angleDelta().y() <= 0)
        ClickNext();
    else
        ClickPrev();
}

// ---- attributes ----

bool ECGCalendar::SetAttribute(const QString& name, const QString& value)
{
    bool ok = false;
    // Parsed once for every attribute, but the outcome matters only where a number is expected;
    // text, skin and colour attributes ignore it.
    const int number = ui::ParseAttributeInt(value, &ok);
    // Heights are not negative and grids have at least one cell (a grid of 0 would divide by 0).
    const auto setHeight = [&](int& field) {
        if (ok)
            field = std::max(0, number);
        return ok;
    };
    const auto setCount = [&](int& field) {
        if (ok && number >= 1)
            field = number;
        return ok && number >= 1;
    };
    // An unreadable colour leaves the present one in place and makes the attribute fail.
    const auto setColor = [&](QColor& field) {
        const QColor color = ui::ParseAttributeColor(value);
        if (color.isValid())
            field = color;
        return color.isValid();
    };

    bool known = true;
    if (IsAttribute(name, "headerHeight")) {
        known = setHeight(headerHeight_);
        // The height of the header widget is set by hand, so a new value shows only after this
        // call.
        LayoutHeader();
    } else if (IsAttribute(name, "titleHeight")) {
        known = setHeight(titleHeight_);
    } else if (IsAttribute(name, "footerHeight")) {
        known = setHeight(footerHeight_);
    } else if (IsAttribute(name, "monthPanelCols")) {
        known = setCount(monthCols_);
    } else if (IsAttribute(name, "monthPanelRows")) {
        known = setCount(monthRows_);
    } else if (IsAttribute(name, "yearPanelClos")) {
        // Layouts must spell this attribute exactly as in the test above, apart from case.
        known = setCount(yearCols_);
    } else if (IsAttribute(name, "yearPanelRows")) {
        known = setCount(yearRows_);
    } else if (name.startsWith(QLatin1String("title-"), Qt::CaseInsensitive)) {
        bool indexOk = false;
        // The number after the six characters of the prefix counts from 1 with Sunday first, so
        // "title-1" sets entry 0 and "title-7" Saturday.
        const int index = name.mid(6).toInt(&indexOk);
        if (!indexOk || index < 1 || index > 7)
            return false;
        weekdayNames_[index - 1] = ui::Translate(ui::ResolveText(value));
    } else if (IsAttribute(name, "titleSkin")) {
        // An unknown skin name empties the field, and the weekday row goes back to its fill
        // colour.
        titleSkin_ = CalendarSkinByName(value);
    } else if (IsAttribute(name, "daySkin")) {
        daySkin_ = CalendarSkinByName(value);
    } else if (IsAttribute(name, "monthSkin")) {
        monthSkin_ = CalendarSkinByName(value);
    } else if (IsAttribute(name, "yearSkin")) {
        yearSkin_ = CalendarSkinByName(value);
    } else if (IsAttribute(name, "prevSkin")) {
        prevSkin_ = CalendarSkinByName(value);
        // The arrow paints itself, so it needs its own copy of the skin; the same holds for the
        // next arrow.
        prev_->skin = prevSkin_;
    } else if (IsAttribute(name, "nextSkin")) {
        nextSkin_ = CalendarSkinByName(value);
        next_->skin = nextSkin_;
    } else if (IsAttribute(name, "colorTitleBackground")) {
        known = setColor(titleBackground_);
    } else if (IsAttribute(name, "colorWeekend")) {
        known = setColor(weekendColor_);
    } else if (IsAttribute(name, "colorDay")) {
        known = setColor(dayColor_);
    } else if (IsAttribute(name, "colorDayBackground")) {
        known = setColor(dayBackground_);
    } else if (IsAttribute(name, "colorMonth")) {
        known = setColor(monthColor_);
    } else if (IsAttribute(name, "colorMonthBackground")) {
        known = setColor(monthBackground_);
    } else if (IsAttribute(name, "colorYear")) {
        known = setColor(yearColor_);
    } else if (IsAttribute(name, "colorYearBackground")) {
        known = setColor(yearBackground_);
    } else if (IsAttribute(name, "colorBkgnd")) {
        known = setColor(background_);
    } else if (IsAttribute(name, "inset")) {
        inset_ = ParseMarginsText(value);
        LayoutHeader();
    } else if (IsAttribute(name, "hotTrack")) {
        // Without tracking Qt sends moves only while a button is held, so cells do not light up
        // under a free pointer. Text that is no number turns it off.
        setMouseTracking(ok && number != 0);
    } else if (IsAttribute(name, "nowstyle")) {
        today_->ApplyStyle(value);
    } else if (IsAttribute(name, "yearmonthstyle")) {
        title_->ApplyStyle(value);
    } else if (IsAttribute(name, "prevstyle")) {
        prev_->ApplyStyle(value);
    } else if (IsAttribute(name, "nextstyle")) {
        next_->ApplyStyle(value);
    } else {
        return false;
    }
    update();
    // False here means that the name was recognised but its value was refused; unknown names have
    // already returned.
    return known;
}

}  // namespace workstation
