// The date picker in a dialog layout, offscreen, with real clicks and keys: today's date, the
// drop-down below or above the box, picking days in it, paging months with the wheel, closing
// it, the events that pass through, drop-down mode 0, and a picture of the open picker.
#include <WorkstationControls/DatePicker.h>

#include <WorkstationControls/Calendar.h>

#include "ControlsTestSupport.h"

#include <platform/ui/Animation.h>
#include <platform/ui/Events.h>

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace workstation {
namespace {

using controlstest::RecordingHost;
using controlstest::WaitUntil;
namespace ui = platform::ui;

// Counts visible drop-downs in the whole application, not just the one the picker knows, so a
// window left behind or opened twice shows up. topLevelWidgets also lists hidden windows, hence
// the visibility test.
int OpenDropDowns()
{
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ECGDropDownWnd_DatePicker*>(w) && w->isVisible())
            ++open;
    }
    return open;
}

class DatePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is fixed before the layout loads, because a picker takes today's date when it
        // is created. The tests rely on 2024-03-07 being the selected day.
        SetTodayClock([] { return QDate(2024, 3, 7); });
        host = std::make_unique<RecordingHost>(QStringLiteral("LAYOUT:test_date_picker"));
        ASSERT_TRUE(host->LoadHostLayout());
        host->resize(300, 60);
        picker = host->FindChildByName<ECGDatePicker>(QStringLiteral("check_date"));
        ASSERT_NE(picker, nullptr);
    }
    void TearDown() override
    {
        // The order matters: the dialog goes first, then the objects waiting for deleteLater are
        // destroyed, and the real clock comes back last. Without the flush, such objects could
        // live on into the next test.
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetTodayClock({});
    }

    // Shows the dialog with the picker's bottom `fromBottom` pixels above the screen's bottom.
    void ShowAt(int fromBottom)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // QRect::bottom() is the last row inside the screen, hence the + 1. On a screen 600 pixels
        // high starting at 0, fromBottom 400 gives 599 + 1 - 400 = 200 for the picker's lower
        // edge; its offset in the dialog is taken off to get the dialog's position.
        host->move(100, screen.bottom() + 1 - fromBottom - (picker->y() + picker->height()));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    // Opens the drop-down with a real click on the button. The picker counts as open at once, but
    // the window may take a few turns of the event loop to appear, so that is waited for.
    void Open()
    {
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->ButtonRect().center());
        ASSERT_TRUE(picker->IsDropDownOpen());
        ASSERT_TRUE(WaitUntil([&] { return picker->DropDownWindow()->isVisible(); }));
    }

    ECGCalendar* Calendar() const { return picker->Calendar(); }
    // Clicks a day of the month on show. Cell rectangles are in the calendar's own coordinates, so
    // this works wherever the calendar's window stands.
    void ClickDay(int day) { QTest::mouseClick(Calendar(), Qt::LeftButton, {}, Calendar()->DayCellRect(day).center()); }
    // Waits for both signs of closing, the picker's own state and the disappearance of the window,
    // as they need not change together.
    bool Closed() { return WaitUntil([&] { return !picker->IsDropDownOpen() && OpenDropDowns() == 0; }); }
    // The host records events from every control; filtering by sender id keeps those of one
    // control, in the order they came.
    std::vector<int> HostEventIds(int senderId) const
    {
        std::vector<int> ids;
        for (const auto& e : host->events) {
            if (e.senderId == senderId)
                ids.push_back(e.id);
        }
        return ids;
    }

    std::unique_ptr<RecordingHost> host;
    // Belongs to the host's widget tree, so it is not to be used once the host is reset.
    ECGDatePicker* picker = nullptr;
};

TEST_F(DatePicker, ANewPickerShowsToday)
{
    EXPECT_EQ(picker->GetWindowText(), QStringLiteral("2024-03-07"));
    // An empty function brings back the real date, which the picker created next must show.
    SetTodayClock({});
    ECGDatePicker fresh;
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(fresh.GetWindowText()).hasMatch());
    EXPECT_EQ(fresh.GetWindowText(), today.toString(QStringLiteral("yyyy-MM-dd")));

    SetTodayClock([] { return QDate(2025, 1, 2); });
    fresh.SetToday();
    EXPECT_EQ(fresh.GetWindowText(), QStringLiteral("2025-01-02"));
    SetTodayClock([] { return QDate(); });  // no local date: the calendar's earliest
    fresh.SetToday();
    EXPECT_EQ(fresh.GetWindowText(), QStringLiteral("1900-01-01"));
}

TEST_F(DatePicker, OpensBelowOrAboveWhenTheScreenEnds)
{
    struct Case {
        int fromBottom;
        bool above;
    };
    // The drop-down is 220 pixels high: 400 pixels below the picker are enough for it, 20 are not,
    // so it has to open upwards.
    for (const Case c : {Case{400, false}, Case{20, true}}) {
        ShowAt(c.fromBottom);
        Open();
        // The drop-down is a window of its own, so the box has to be in screen coordinates before
        // the two can be compared.
        const QRect box(picker->mapToGlobal(QPoint(0, 0)), picker->size());
        const QRect drop = picker->DropDownWindow()->geometry();
        EXPECT_EQ(drop.width(), box.width());
        EXPECT_EQ(drop.height(), 220);
        EXPECT_EQ(drop.left(), box.left());
        // bottom() is the last row inside a rectangle, so the offsets of one mean that the
        // drop-down touches the box with neither a gap nor an overlap.
        if (c.above)
            EXPECT_EQ(drop.bottom(), box.top() - 1);
        else
            EXPECT_EQ(drop.top(), box.bottom() + 1);
        EXPECT_EQ(picker->ButtonState(), ECGDatePickerBase::kButtonOpen);
        EXPECT_EQ(Calendar()->window(), picker->DropDownWindow()) << "the calendar moves into the drop-down";
        // Closing also gives the calendar back to the picker, so the second round opens the same
        // picker again from a closed state.
        QTest::keyClick(Calendar(), Qt::Key_Escape);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Calendar()->parentWidget(), picker) << "and back";
        EXPECT_FALSE(Calendar()->isVisible());
    }
}

TEST_F(DatePicker, SlidesOpenIntoItsPlace)
{
    ASSERT_TRUE(picker->SetAttribute(QStringLiteral("animateTime"), QStringLiteral("120")));
    ShowAt(20);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->ButtonRect().center());
    ASSERT_TRUE(picker->IsDropDownOpen());
    const QRect box(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    // With 20 pixels below, the drop-down ends above the box: its top is the box's top less the
    // full height of 220.
    const QRect expected(box.left(), box.top() - 220, box.width(), 220);
    // The window is visible while it still slides, so the wait is for the final rectangle.
    // WaitUntil allows 3000 ms, ample for a slide of 120 ms.
    EXPECT_TRUE(WaitUntil([&] {
        return picker->DropDownWindow() && picker->DropDownWindow()->isVisible() &&
               picker->DropDownWindow()->geometry() == expected;
    }));
    ClickDay(1);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(picker->GetWindowText(), QStringLiteral("2024-03-01"));
}

TEST_F(DatePicker, TheSelectedDayKeepsItOpenAnotherClosesItAndShowsIt)
{
    ShowAt(300);
    Open();
    // Day 7 is already selected, so the click changes nothing and the drop-down stays open.
    ClickDay(7);
    EXPECT_TRUE(picker->IsDropDownOpen());
    EXPECT_EQ(OpenDropDowns(), 1);

    ClickDay(21);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(picker->GetWindowText(), QStringLiteral("2024-03-21"));
    EXPECT_EQ(picker->ButtonState(), ECGDatePickerBase::kButtonNormal);
    EXPECT_FALSE(picker->hasFocus()) << "the picker gives up the focus";
    // The day event went on to the dialog as the calendar's.
    EXPECT_EQ(HostEventIds(kDatePickerCalendarId), std::vector<int>{ui::EventId::CalendarSelDay});
}

TEST_F(DatePicker, TheWheelPagesMonthsWhileOpen)
{
    ShowAt(300);
    Open();
    const QPoint at = Calendar()->DayCellRect(10).center();
    // One wheel notch towards the user, -120 in Qt's units, moves one month on. The day is kept,
    // so 2024-03-07 becomes 2024-04-07.
    QWheelEvent wheel(at, Calendar()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Calendar(), &wheel);
    EXPECT_TRUE(picker->IsDropDownOpen());
    EXPECT_EQ(picker->GetWindowText(), QStringLiteral("2024-04-07"));
    // Paging reports CalendarSetDate and not CalendarSelDay, the event that went with closing when
    // a day was picked.
    EXPECT_EQ(HostEventIds(kDatePickerCalendarId), std::vector<int>{ui::EventId::CalendarSetDate});
}

TEST_F(DatePicker, DownArrowOpensOnceAndClosingWaysAllClose)
{
    ShowAt(300);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_TRUE(picker->IsDropDownOpen());
    // Kept for comparison: another Down key or button click must leave this same window in place
    // and not open a second one.
    ECGDropDownWnd_DatePicker* first = picker->DropDownWindow();
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->ButtonRect().center());
    EXPECT_EQ(picker->DropDownWindow(), first);
    EXPECT_EQ(OpenDropDowns(), 1);

    // A command of the calendar closes it and is swallowed; so is the kit's event 12001.
    host->events.clear();
    // This event leaves the drop-down open, while Command closes it. Neither reaches the host,
    // whose list was cleared just before.
    ui::FireEvent(Calendar(), ui::EventId::ListBoxSelChanged);
    EXPECT_TRUE(picker->IsDropDownOpen());
    ui::FireEvent(Calendar(), ui::EventId::Command);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(host->events.empty());

    // A double click on a day closes it; a click outside it too.
    Open();
    // Day 7 is the selected day, and a single click on it leaves the drop-down open, so it is the
    // double click that closes it.
    QTest::mouseDClick(Calendar(), Qt::LeftButton, {}, Calendar()->DayCellRect(7).center());
    ASSERT_TRUE(Closed());
    Open();
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Closed());
    // None of these ways of closing changes the date.
    EXPECT_EQ(picker->GetWindowText(), QStringLiteral("2024-03-07"));
}

TEST_F(DatePicker, TheButtonFollowsThePointer)
{
    ShowAt(300);
    QTest::mouseMove(picker, QPoint(10, picker->height() / 2));
    EXPECT_EQ(picker->ButtonState(), ECGDatePickerBase::kButtonNormal);
    QTest::mouseMove(picker, picker->ButtonRect().center());
    // The hover state may follow the pointer a little later, so both changes are waited for and
    // not read at once.
    ASSERT_TRUE(WaitUntil([&] { return picker->ButtonState() == ECGDatePickerBase::kButtonHover; }));
    QTest::mouseMove(picker, QPoint(10, picker->height() / 2));
    ASSERT_TRUE(WaitUntil([&] { return picker->ButtonState() == ECGDatePickerBase::kButtonNormal; }));
}

TEST_F(DatePicker, DestroyedWhileOpen)
{
    ShowAt(300);
    Open();
    // QPointer turns null when its object is destroyed, so it can be tested safely after the
    // picker is gone.
    QPointer<ECGDropDownWnd_DatePicker> dropDown = picker->DropDownWindow();
    delete picker;
    // Runs pending deleteLater calls, so a drop-down that is destroyed late is gone before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropDown.isNull());
    EXPECT_EQ(OpenDropDowns(), 0);
}

TEST_F(DatePicker, ModeZeroEditShowsThePickedDay)
{
    ECGDatePicker* withEdit = new ECGDatePicker(host.get());
    // Mode 0 gives the picker an edit child that shows the date.
    ASSERT_TRUE(withEdit->SetAttribute(QStringLiteral("dropDown"), QStringLiteral("0")));
    withEdit->SetAttribute(QStringLiteral("animateTime"), QStringLiteral("0"));
    withEdit->setGeometry(80, 0, 200, 20);
    // ShowAt places the dialog by the fixture's own picker, but 300 pixels also leave room for
    // this one's drop-down.
    ShowAt(300);
    ASSERT_NE(withEdit->Edit(), nullptr);
    EXPECT_EQ(ui::ControlId(withEdit->Edit()), kDatePickerEditId);
    EXPECT_EQ(withEdit->Edit()->text(), QStringLiteral("2024-03-07"));
    QTest::mouseClick(withEdit, Qt::LeftButton, {}, withEdit->ButtonRect().center());
    ASSERT_TRUE(withEdit->IsDropDownOpen());
    // The fixture's Calendar() and ClickDay() belong to `picker`, so this picker's calendar is
    // fetched and clicked directly.
    ECGCalendar* calendar = withEdit->Calendar();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayCellRect(9).center());
    ASSERT_TRUE(WaitUntil([&] { return !withEdit->IsDropDownOpen(); }));
    EXPECT_EQ(withEdit->Edit()->text(), QStringLiteral("2024-03-09")) << "the date of the day event, not the old one";
    // The edit's changes are the picker's.
    host->events.clear();
    withEdit->Edit()->setText(QStringLiteral("2024-03-10"));
    ASSERT_FALSE(host->events.empty());
    // The host sees the edit's change with the picker as sender, so a dialog need not know about
    // the inner edit.
    EXPECT_EQ(host->events.back().id, ui::EventId::EditNotify);
    EXPECT_EQ(host->events.back().sender, withEdit);
}

TEST_F(DatePicker, PictureOfTheOpenPicker)
{
    ShowAt(300);
    Open();
    QTest::mouseMove(Calendar(), Calendar()->DayCellRect(14).center());
    const QRect hostArea(host->mapToGlobal(QPoint(0, 0)), host->size());
    const QRect dropArea = picker->DropDownWindow()->geometry();
    // Dialog and drop-down are separate windows, so each is grabbed by itself and drawn at its
    // offset within the rectangle around both.
    const QRect all = hostArea.united(dropArea);
    QImage picture(all.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the two windows need not cover all of it.
    picture.fill(Qt::lightGray);
    QPainter painter(&picture);
    painter.drawPixmap(hostArea.topLeft() - all.topLeft(), host->grab());
    painter.drawPixmap(dropArea.topLeft() - all.topLeft(), picker->DropDownWindow()->grab());
    // Painting has to be finished before the image is saved.
    painter.end();
    EXPECT_TRUE(controlstest::SaveArtefact(picture, QStringLiteral("datepicker_open.png")));
}

}  // namespace
}  // namespace workstation
