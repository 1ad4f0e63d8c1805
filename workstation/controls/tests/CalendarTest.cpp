// The calendar offscreen, with real clicks, double clicks and wheel turns: the date rules of
// SetDate, paging the months, picking days, the month and year panels, the grid's sixth row,
// and pictures of the three panels.
#include <WorkstationControls/Calendar.h>

#include "ControlsTestSupport.h"

#include <platform/ui/Events.h>
#include <platform/ui/Translator.h>
#include <platform/ui/Values.h>

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace workstation {
namespace {

namespace ui = platform::ui;

// A shown calendar of the picker's size and style, a clock at a fixed day, and the calendar's
// events as they were fired (with the day the calendar held at that moment).
class Calendar : public ::testing::Test {
protected:
    struct Fired {
        int id;
        int index;
        int oldIndex;
        QDate date;
        // Compared with the event's own date, this tells whether the calendar announced a day
        // before or after taking it.
        int dayAtFiring;
    };

    void SetUp() override
    {
        // Set before the calendar is built, because a new calendar starts on the clock's day. 2024
        // is also a leap year, which the paging tests use.
        SetTodayClock([] { return QDate(2024, 3, 7); });
        calendar = std::make_unique<ECGCalendar>();
        calendar->SetAttribute(QStringLiteral("inset"), QStringLiteral("5,0,5,0"));
        calendar->SetAttribute(QStringLiteral("colorBkgnd"), QStringLiteral("#FFFFFF"));
        calendar->resize(280, 220);
        calendar->show();
        // One subscription collects the different calendar events in a single list, so a test can
        // check their order and that nothing else was fired.
        ui::Subscribe(calendar.get(), 0, [this](const ui::KitEvent& e) {
            fired.push_back({e.id, e.index, e.oldIndex, e.date, calendar->Day()});
            return true;
        });
    }
    // The clock is shared by the whole program, so the fixed day must not stay behind for other
    // tests.
    void TearDown() override { SetTodayClock({}); }

    // Clicks the middle of a child part, in that part's own co-ordinates; ClickAt takes the
    // calendar's co-ordinates, as the cell rectangles do.
    void Click(QWidget* part) { QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center()); }
    void ClickAt(QPoint point) { QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, point); }
    // Comparing the whole list, not just its last entry, also fails a test when an extra event was
    // fired.
    std::vector<int> FiredIds() const
    {
        std::vector<int> ids;
        for (const auto& f : fired)
            ids.push_back(f.id);
        return ids;
    }

    std::unique_ptr<ECGCalendar> calendar;
    std::vector<Fired> fired;
};

// Year and month are brought into range first, then the day into the length of that month. So
// 1850-13-0 becomes December 1900 and day 1, and 70000-4-31 becomes 65535-04-30. The pair 1900 and
// 2000 checks the century rule: only 2000 has a 29 February.
TEST_F(Calendar, SetDateFitsTheDateIntoTheCalendar)
{
    struct Case {
        int year, month, day;
        const char* expected;
    };
    const Case cases[] = {
        {2023, 2, 31, "2023-02-28"}, {2024, 2, 30, "2024-02-29"}, {1850, 13, 0, "1900-12-01"},
        {1900, 2, 29, "1900-02-28"}, {2000, 2, 29, "2000-02-29"}, {2024, 0, 15, "2024-01-15"},
        {-5, -1, -3, "1900-01-01"},  {70000, 4, 31, "65535-04-30"}, {2024, 12, 31, "2024-12-31"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the single event expected below belongs to this call.
        fired.clear();
        EXPECT_EQ(calendar->SetDate(c.year, c.month, c.day, true), 1);
        EXPECT_EQ(calendar->DateText(), QString::fromLatin1(c.expected)) << c.year << "-" << c.month << "-" << c.day;
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].id, ui::EventId::CalendarSetDate);
        // The event must carry the fitted date, not the numbers that were passed in.
        EXPECT_EQ(fired[0].date, calendar->Date());
    }
    fired.clear();
    // With the last argument false the date is set silently; other tests use this to prepare a
    // date without filling the event list.
    calendar->SetDate(2024, 5, 5, false);
    EXPECT_TRUE(fired.empty());
}

// No date is set here, so the texts show the day the calendar took from the clock when it was
// built.
TEST_F(Calendar, StartsOnTodayOfItsClock)
{
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2024-03-07"));
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("2024年3月"));
    EXPECT_EQ(calendar->TodayString(), QStringLiteral("今天"));
}

// Paging keeps the day where it can and shortens it where the month is too short: 31 January 2023
// goes to 28 February, 31 March 2024 back to 29 February. December and January also carry the year
// over.
TEST_F(Calendar, PreviousAndNextPageMonthsAndFitTheDay)
{
    struct Case {
        int year, month, day;
        bool next;
        const char* expected;
    };
    const Case cases[] = {
        {2023, 1, 31, true, "2023-02-28"},  {2023, 12, 31, true, "2024-01-31"}, {2024, 1, 15, false, "2023-12-15"},
        {2024, 3, 31, false, "2024-02-29"}, {1900, 2, 10, false, "1900-01-10"},
    };
    for (const Case& c : cases) {
        calendar->SetDate(c.year, c.month, c.day, false);
        fired.clear();
        Click(c.next ? calendar->NextButton() : calendar->PrevButton());
        EXPECT_EQ(calendar->DateText(), QString::fromLatin1(c.expected));
        EXPECT_EQ(FiredIds(), std::vector<int>{ui::EventId::CalendarSetDate}) << c.expected;
    }
    // This and the check that follows rely on the last case above, which leaves the calendar in
    // January 1900, the first month it allows.
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("1900年1月"));

    // Before January 1900 there is nothing: Previous stays and announces nothing.
    fired.clear();
    Click(calendar->PrevButton());
    EXPECT_EQ(calendar->DateText(), QStringLiteral("1900-01-10"));
    EXPECT_TRUE(fired.empty());
}

TEST_F(Calendar, ClickingADayAnnouncesItBeforeTakingIt)
{
    calendar->SetDate(2024, 3, 7, false);
    // The 7th is already selected, so this click is no change.
    ClickAt(calendar->DayCellRect(7).center());
    EXPECT_TRUE(fired.empty()) << "the selected day fires nothing";

    ClickAt(calendar->DayCellRect(20).center());
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].id, ui::EventId::CalendarSelDay);
    EXPECT_EQ(fired[0].index, 20);
    EXPECT_EQ(fired[0].oldIndex, 7);
    // The event already carries the full new date, although the calendar still holds the old day
    // at that moment.
    EXPECT_EQ(fired[0].date, QDate(2024, 3, 20));
    EXPECT_EQ(fired[0].dayAtFiring, 7) << "the event comes before the day changes";
    EXPECT_EQ(calendar->Day(), 20);

    // The weekday row, the blank cells before the 1st and after the 31st take nothing.
    fired.clear();
    // The cell to the left of the 1st is therefore a blank Thursday. The 31st is a Sunday, first
    // in its row, so the point to its right is blank as well.
    const QRect first = calendar->DayCellRect(1);  // March 2024 starts on a Friday
    for (QPoint p : {QPoint(10, 30), QPoint(first.left() - 5, first.center().y()),
                     QPoint(calendar->DayCellRect(31).right() + 5, calendar->DayCellRect(31).center().y())})
        ClickAt(p);
    EXPECT_TRUE(fired.empty());
    // Besides firing nothing, the blank clicks must leave the selection where it was.
    EXPECT_EQ(calendar->Day(), 20);
}

TEST_F(Calendar, DoubleClickOnADayEndsTheChoice)
{
    calendar->SetDate(2024, 3, 7, false);
    QTest::mouseDClick(calendar.get(), Qt::LeftButton, {}, calendar->DayCellRect(12).center());
    // The clicks that make up the double click can fire events of their own, so only the last
    // event is checked. It must be the one that ends the choice, with the day that was hit.
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back().id, EventCalendarEndSelDay);
    EXPECT_EQ(fired.back().index, 12);
}

TEST_F(Calendar, AMonthStartingOnSaturdayWithThirtyOneDaysUsesTheSixthRow)
{
    calendar->SetDate(2023, 7, 1, false);  // 1 July 2023 is a Saturday
    // Weekdays count from Sunday as 0, so the 1st fills the last column. The 31st is then cell 6 +
    // 30 = 36 counted from 0: row 5, column 1.
    ASSERT_EQ(DayOfWeek(2023, 7, 1), 6);
    const QRect first = calendar->DayCellRect(1);
    const QRect last = calendar->DayCellRect(31);
    // The 1st and the 8th share a column, so the distance between their tops is exactly one row.
    const int rowHeight = calendar->DayCellRect(8).top() - first.top();
    EXPECT_EQ(last.top() - first.top(), 5 * rowHeight);
    EXPECT_EQ(last.left(), calendar->DayCellRect(30).left() + last.width());  // 30 Sunday, 31 Monday
    // The first and last two days sit at the edges of the grid, where an error in finding the row
    // or column would show first.
    for (int day : {1, 2, 30, 31})
        EXPECT_EQ(calendar->HitTestDay(calendar->DayCellRect(day).center()), day) << day;
    // Right of the 31st in the sixth row, and the cells before the 1st, hold no day.
    EXPECT_EQ(calendar->HitTestDay(last.center() + QPoint(last.width(), 0)), 0);
    EXPECT_EQ(calendar->HitTestDay(first.center() - QPoint(first.width(), 0)), 0);
    // A real click must reach the sixth row too, not just the hit test.
    ClickAt(last.center());
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2023-07-31"));
}

// Walks the whole path: each click on the title goes one panel coarser, from days to months to
// years, and each click on a cell goes one panel finer again.
TEST_F(Calendar, TitleGoesToMonthsAndYearsAndCellsComeBack)
{
    calendar->SetDate(2024, 5, 5, false);
    Click(calendar->TitleText());
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelMonths);
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("2024"));
    // The month panel has no text for the today button.
    EXPECT_EQ(calendar->TodayString(), QString());

    Click(calendar->TitleText());
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelYears);
    // The page starts at the decade of the selected year, 2020 for 2024, not at the year itself.
    EXPECT_EQ(calendar->FirstYear(), 2020);
    // The title ends at first year plus 20, one past the last cell: cell 19 holds 2039.
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("2020 - 2040"));
    EXPECT_EQ(calendar->TodayString(), QStringLiteral("今年"));
    EXPECT_EQ(calendar->HitTestYear(calendar->YearCellRect(0).center()), 2020);
    EXPECT_EQ(calendar->HitTestYear(calendar->YearCellRect(19).center()), 2039);
    Click(calendar->TitleText());
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelYears) << "years is the coarsest panel";

    // A year opens its months; a month opens its days, fitting the day and announcing the date.
    ClickAt(calendar->YearCellRect(7).center());
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelMonths);
    // Cells count from 0, so cell 7 of a page starting at 2020 is 2027.
    EXPECT_EQ(calendar->ShownYear(), 2027);
    fired.clear();
    // The 31st is chosen so that June, with 30 days, has to shorten it. Setting it silently keeps
    // the event list empty for the check below.
    calendar->SetDate(2027, 5, 31, false);
    // Two clicks reach the year panel from either the days or the months, since the year panel
    // ignores a further click.
    Click(calendar->TitleText());
    Click(calendar->TitleText());
    ClickAt(calendar->YearCellRect(7).center());  // 2027 again: the selected year's months
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelMonths);
    // Month cells count from 0 too, so cell 5 is June.
    ClickAt(calendar->MonthCellRect(5).center());  // June
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelDays);
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2027-06-30"));
    // The way through the panels announced nothing; one event came, when the month was taken.
    EXPECT_EQ(FiredIds(), std::vector<int>{ui::EventId::CalendarSetDate});
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("2027年6月"));
}

// The month number stays 3 and only the shown year differs. A comparison by month alone would take
// the click for no change and keep 2024.
TEST_F(Calendar, TheSelectedMonthOfAnotherYearIsAnotherMonth)
{
    calendar->SetDate(2024, 3, 7, false);
    Click(calendar->TitleText());
    // In the month panel, Next pages by a year instead of a month.
    Click(calendar->NextButton());
    EXPECT_EQ(calendar->ShownYear(), 2025);
    ClickAt(calendar->MonthCellRect(2).center());  // March of 2025
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2025-03-07"));
    EXPECT_EQ(calendar->CurrentPanel(), ECGCalendar::PanelDays);
}

// Paging back takes off one full page of years and stops at 0: 955 - 945 = 10, and 10 - 945 would
// be negative. The 5 × 4 grid starts at 2000 and gives 1980, then 1960.
TEST_F(Calendar, PreviousInTheYearPanelStopsAtYearZero)
{
    struct Case {
        const char* cols;
        const char* rows;
        std::vector<int> firstYears;  // after each Previous
    };
    // 945 cells page 1900 → 955 → 10 → 0 → 0; the default 20 cells page by 20.
    const Case cases[] = {{"45", "21", {955, 10, 0, 0}}, {"5", "4", {1980, 1960}}};
    for (const Case& c : cases) {
        calendar->SetAttribute(QStringLiteral("yearPanelClos"), QString::fromLatin1(c.cols));
        calendar->SetAttribute(QStringLiteral("yearPanelRows"), QString::fromLatin1(c.rows));
        // 1900 is both the earliest year and the start of its decade, so the first page begins
        // exactly there.
        calendar->SetDate(1900, 1, 1, false);
        // Making a std::string compares the characters; two char pointers would compare addresses.
        if (c.cols == std::string("5"))
            calendar->SetDate(2000, 1, 1, false);
        // Loops until the panel is reached, so the test does not depend on the panel it starts
        // from.
        while (calendar->CurrentPanel() != ECGCalendar::PanelYears)
            Click(calendar->TitleText());
        for (int expected : c.firstYears) {
            Click(calendar->PrevButton());
            EXPECT_EQ(calendar->FirstYear(), expected) << c.cols << "x" << c.rows;
        }
        // Back to days for the next case.
        ClickAt(calendar->YearCellRect(0).center());
        // Taking a month leads back to the day panel, from which the next case climbs again.
        ClickAt(calendar->MonthCellRect(0).center());
    }
}

// The button depends on the panel. Among the days it takes the clock's day as the new date; among
// the years it only pages back to the decade of the selected date.
TEST_F(Calendar, TodayButtonTakesTheClocksDayOrTheSelectedDecade)
{
    calendar->SetDate(2010, 8, 8, false);
    fired.clear();
    Click(calendar->TodayButton());
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2024-03-07"));
    // The jump to today counts as setting a date and is announced once.
    EXPECT_EQ(FiredIds(), std::vector<int>{ui::EventId::CalendarSetDate});

    calendar->SetDate(2013, 8, 8, false);
    Click(calendar->TitleText());
    Click(calendar->TitleText());
    Click(calendar->NextButton());
    // 2013 opens the page at 2010, and one page of 20 years further is 2030.
    EXPECT_EQ(calendar->FirstYear(), 2030);
    Click(calendar->TodayButton());
    // The page returns to the selected 2013, not to the clock's 2024, which would start at 2020.
    // The date itself stays as it was.
    EXPECT_EQ(calendar->FirstYear(), 2010);
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2013-08-08"));
}

TEST_F(Calendar, WheelTowardsTheUserIsNext)
{
    calendar->SetDate(2024, 1, 31, false);
    const QPoint at = calendar->DayCellRect(15).center();
    auto turn = [&](int delta) {
        // The event is built by hand: 120 is one notch of an ordinary wheel, and a negative value
        // means turning towards the user.
        QWheelEvent wheel(at, calendar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the date can be checked straight after each
        // turn.
        QCoreApplication::sendEvent(calendar.get(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2024-02-29"));
    turn(120);
    turn(120);
    // The day shortened to 29 in February is kept on the way back; the original 31 is not
    // restored, although January and December have room for it.
    EXPECT_EQ(calendar->DateText(), QStringLiteral("2023-12-29"));
}

TEST_F(Calendar, GridAttributesBelowOneCellAreRefused)
{
    // Zero or fewer cells would leave a panel with nothing to show or click, so both values must
    // be refused for each of the four settings.
    for (const char* name : {"monthPanelCols", "monthPanelRows", "yearPanelClos", "yearPanelRows"}) {
        EXPECT_FALSE(calendar->SetAttribute(QString::fromLatin1(name), QStringLiteral("0"))) << name;
        EXPECT_FALSE(calendar->SetAttribute(QString::fromLatin1(name), QStringLiteral("-3"))) << name;
    }
    // An empty text is no colour, and the call has to say so.
    EXPECT_FALSE(calendar->SetAttribute(QStringLiteral("colorDay"), QString()));
    // Broken style texts and insets are taken as far as they go, never past their end.
    const char* styles[] = {"margin-x='3", "=''", "a=b", "margin-y=", "cursor='hand' fontHover='bold:1", "'", "", "x = 'y'"};
    // Every broken text is tried on all four styled parts. The attribute reports true even when
    // little or nothing in the text could be used.
    for (const char* style : styles) {
        for (const char* part : {"nowstyle", "yearmonthstyle", "prevstyle", "nextstyle"})
            EXPECT_TRUE(calendar->SetAttribute(QString::fromLatin1(part), QString::fromLatin1(style))) << style;
    }
    for (const char* inset : {"1,2,3", "x", "", ",,,", "5,0,5,0,9", "-3"})
        EXPECT_TRUE(calendar->SetAttribute(QStringLiteral("inset"), QString::fromLatin1(inset))) << inset;
    // Painting once makes the calendar use the styles and insets just set, so a value that breaks
    // the drawing shows up here and not only when it is read.
    calendar->grab();
    // Attribute names are matched without regard to case.
    EXPECT_TRUE(calendar->SetAttribute(QStringLiteral("TITLE-1"), QStringLiteral("Su")));
    Click(calendar->TitleText());
    Click(calendar->TitleText());
    // A title spanning 20 years shows that the refused grid values were not stored; the page still
    // has its default 20 cells.
    EXPECT_EQ(calendar->TitleString(), QStringLiteral("2020 - 2040"));
    ClickAt(calendar->YearCellRect(19).center());
    EXPECT_EQ(calendar->ShownYear(), 2039);
}

TEST_F(Calendar, WeekdayNamesAreLookedUpAndTranslated)
{
    // WeekdayName counts from 0 for Sunday, while the attributes run from title-1 to title-7:
    // title-1 sets name 0 and title-7 sets name 6.
    EXPECT_EQ(calendar->WeekdayName(0), QStringLiteral("日"));
    EXPECT_EQ(calendar->WeekdayName(6), QStringLiteral("六"));
    // A named string of the kit, then the installed translator (English: "心率" is "Heart rate").
    ui::SetNamedString(QStringLiteral("test_weekday"), QStringLiteral("心率"));
    // The rest of the test depends on the translator, so it stops here if the language cannot be
    // installed.
    ASSERT_TRUE(ui::InstallLanguageTranslator(1));
    EXPECT_TRUE(calendar->SetAttribute(QStringLiteral("title-2"), QStringLiteral("@string/test_weekday")));
    EXPECT_TRUE(calendar->SetAttribute(QStringLiteral("title-7"), QStringLiteral("心率")));
    EXPECT_TRUE(calendar->SetAttribute(QStringLiteral("title-1"), QStringLiteral("Su")));
    // Removed before the names are read, which shows that they were translated when set and are
    // stored that way. It also keeps English out of the tests that follow.
    ui::RemoveTranslator();
    // Two steps led here: the @string name was replaced by its text, and that text was then
    // translated.
    EXPECT_EQ(calendar->WeekdayName(1), QStringLiteral("Heart rate"));
    EXPECT_EQ(calendar->WeekdayName(6), QStringLiteral("Heart rate"));
    // A text without a translation stays as given.
    EXPECT_EQ(calendar->WeekdayName(0), QStringLiteral("Su"));
    // A week has seven names, so the numbers just outside 1 to 7 are refused.
    EXPECT_FALSE(calendar->SetAttribute(QStringLiteral("title-8"), QStringLiteral("x")));
    EXPECT_FALSE(calendar->SetAttribute(QStringLiteral("title-0"), QStringLiteral("x")));
}

// Saves one picture of each panel for a person to look at. The test checks only that saving
// succeeds; the pictures are not compared with anything.
TEST_F(Calendar, PicturesOfTheThreePanels)
{
    calendar->SetDate(2024, 3, 7, false);
    // Puts the mouse over a day other than the selected 7th, so the picture can show the hovered
    // and the selected cell side by side.
    QTest::mouseMove(calendar.get(), calendar->DayCellRect(14).center());
    EXPECT_TRUE(controlstest::SaveArtefact(calendar->grab().toImage(), QStringLiteral("calendar_days.png")));
    Click(calendar->TitleText());
    EXPECT_TRUE(controlstest::SaveArtefact(calendar->grab().toImage(), QStringLiteral("calendar_months.png")));
    Click(calendar->TitleText());
    EXPECT_TRUE(controlstest::SaveArtefact(calendar->grab().toImage(), QStringLiteral("calendar_years.png")));
}

}  // namespace
}  // namespace workstation
