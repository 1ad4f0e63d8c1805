// The program's calendar ("ecgCalendar"): the days of a month, the months of a year or a block
// of years, under a header of four texts (today, the panel title, previous, next). Its one user
// is the date picker, which opens it in a drop-down.
#pragma once

#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QColor>
#include <QDate>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace workstation {

// Fired when a day is double-clicked in the days panel ("on_calendar_end_sel_day"; sender the
// calendar; KitEvent::index is the day, KitEvent::date the whole date). The calendar also fires
// the kit's EventId::CalendarSelDay (index the new day, oldIndex the old one, date/oldDate the
// dates; fired before the day changes) and EventId::CalendarSetDate (date the new date).
inline constexpr int EventCalendarEndSelDay = 21000;

// Where "today" comes from: the local date of the system clock unless a clock is set (tests).
using TodayClock = std::function<QDate()>;
void SetTodayClock(TodayClock clock);  // an empty clock restores the system clock
QDate Today();

// Gregorian calendar arithmetic: days of a month (0 for a month outside 1..12) and the day of
// the week (0 Sunday .. 6 Saturday).
int DaysOfMonth(int year, int month);
int DayOfWeek(int year, int month, int day);

// The date as the program shows it: "%d-%02d-%02d".
QString DateText(int year, int month, int day);

class ECGCalendar : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    enum Panel { PanelYears = 1, PanelMonths = 2, PanelDays = 4 };

    explicit ECGCalendar(QWidget* parent = nullptr);
    ~ECGCalendar() override;

    // Sets the selected date: a month above 12 becomes 12 and 0 becomes 1; a year below 1900
    // becomes 1900 (above 65535, 65535); day 0 becomes 1 and a day past the month's end the
    // month's last day. Repaints, and with `notify` fires EventId::CalendarSetDate. Returns 1.
    int SetDate(int year, int month, int day, bool notify);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    QDate Date() const { return QDate(year_, month_, day_); }
    QString DateText() const;  // "%d-%02d-%02d"

    Panel CurrentPanel() const { return panel_; }
    int ShownYear() const { return shownYear_; }  // the months panel's year
    int FirstYear() const { return firstYear_; }  // the years panel's first year
    int Hover() const { return hover_; }
    // The weekday names as painted, Sunday first.
    QString WeekdayName(int index) const { return index >= 0 && index < 7 ? weekdayNames_[index] : QString(); }

    // The four header texts (for the date picker's tests and styles).
    QWidget* TodayButton() const;
    QWidget* TitleText() const;
    QWidget* PrevButton() const;
    QWidget* NextButton() const;
    QString TitleString() const;
    QString TodayString() const;

    // Hit tests in client co-ordinates, 0 outside any cell: the day of the days grid, the
    // month (1-based cell number) of the months grid, the year of the years grid.
    int HitTestDay(QPoint point) const;
    int HitTestMonth(QPoint point) const;
    int HitTestYear(QPoint point) const;
    // The cell of day `day` of the selected month in the days grid (empty for no such day).
    QRect DayCellRect(int day) const;
    // The cell `index` (0-based) of the months or years grid.
    QRect MonthCellRect(int index) const;
    QRect YearCellRect(int index) const;

    // The header clicks, as the user makes them.
    void ClickTitle();
    void ClickToday();
    void ClickPrev();
    void ClickNext();

    // Layout attributes (names without regard to case): headerHeight, titleHeight,
    // footerHeight, monthPanelCols, monthPanelRows, yearPanelClos, yearPanelRows, title-1 ..
    // title-7 (translated), titleSkin, daySkin, monthSkin, yearSkin, prevSkin, nextSkin,
    // colorTitleBackground, colorWeekend, colorDay, colorDayBackground, colorMonth,
    // colorMonthBackground, colorYear, colorYearBackground, hotTrack, inset, colorBkgnd, and the
    // header styles nowstyle, yearmonthstyle, prevstyle, nextstyle ("key='value' ..." texts).
    bool SetAttribute(const QString& name, const QString& value) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Grid;
    struct HeaderPart;

    Grid DayGrid() const;
    Grid PanelGrid(int cols, int rows) const;
    int HitTest(QPoint point) const;  // of the panel shown
    void UpdateHeaderTexts();
    void LayoutHeader();
    void BuildHeader();
    void PaintWeekdays(class QPainter& painter) const;
    void PaintDays(QPainter& painter) const;
    void PaintCells(QPainter& painter, bool months) const;

    uint16_t year_ = 1900;
    uint16_t month_ = 1;
    uint16_t day_ = 1;
    int hover_ = 0;
    Panel panel_ = PanelDays;
    int headerHeight_ = 20;
    int titleHeight_ = 20;
    int footerHeight_ = 0;
    int monthCols_ = 4;
    int monthRows_ = 3;
    int shownYear_ = 1900;
    int yearCols_ = 5;
    int yearRows_ = 4;
    int firstYear_ = 1900;
    std::array<QString, 7> weekdayNames_;
    std::optional<platform::ui::Skin> titleSkin_, daySkin_, monthSkin_, yearSkin_, prevSkin_, nextSkin_;
    QColor titleBackground_{0xF6, 0xF7, 0xF8};
    QColor weekendColor_{0xFF, 0x00, 0x00};
    QColor dayColor_{0xFF, 0xFF, 0xFF};
    QColor dayBackground_{0xD2, 0xD2, 0xD2};
    QColor monthColor_{0xFF, 0xFF, 0xFF};
    QColor monthBackground_{0xD2, 0xD2, 0xD2};
    QColor yearColor_{0xFF, 0xFF, 0xFF};
    QColor yearBackground_{0xD2, 0xD2, 0xD2};
    QColor background_;  // colorBkgnd; invalid: nothing filled
    QMargins inset_;

    QWidget* header_ = nullptr;
    HeaderPart* today_ = nullptr;
    HeaderPart* title_ = nullptr;
    HeaderPart* prev_ = nullptr;
    HeaderPart* next_ = nullptr;
};

}  // namespace workstation
