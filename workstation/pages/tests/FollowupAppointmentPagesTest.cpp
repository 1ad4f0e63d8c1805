// The follow-up and appointment-correlation pages, on their layouts in a stand-in main window,
// against the loopback consultation service (online) and a local database (offline).
#include "ListPagesTestSupport.h"

#include <WorkstationPages/AppointmentCorrelativeHandler.h>
#include <WorkstationPages/FollowupCaseHandler.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationControls/DatePicker.h>

#include <QLabel>
#include <QRadioButton>

namespace workstation::pages::test {
namespace {

// Owns a handler and the host that feeds it. The forward lambda holds this, so an instance must
// stay where it was built and not be copied or moved.
struct FollowupPage {
    CFollowupCaseHandler handler;
    PageHost host;
    FollowupPage()
    {
        // Set before the layout is loaded, so that an event raised during loading or InitPage
        // already has its way to the handler.
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_case_followup")));
    }
    QTableWidget* List() const { return handler.List(); }
    QWidget* Page() const { return handler.PageWindow(); }
    SListPageBar* Bar() const { return handler.PageBar(); }
};

struct AppointmentPage {
    CAppointmentCorrelativeHandler handler;
    PageHost host;
    explicit AppointmentPage(CCaseListPage::Clock clock)
    {
        // The clock goes in before InitPage, so that nothing the page works out while it is set up
        // can depend on the real date.
        handler.SetClock(std::move(clock));
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_appointment_correlative")));
    }
    QWidget* Page() const { return handler.PageWindow(); }
};

// Compares down to the second, not only the day, so a range end of 23:59:59 differs from midnight.
bool SameDay(const QuerySystemTime& t, int year, int month, int day, int hour, int minute, int second)
{
    return t.Year == year && t.Month == month && t.Day == day && t.Hour == hour && t.Minute == minute && t.Second == second;
}

using FollowupPages = ListPagesBackend;
using AppointmentPages = ListPagesBackend;

TEST_P(FollowupPages, ThirtyToAPageNumberedAcrossPagesAndThePageCountComesFromTheFirstPage)
{
    // 61 is one more than two full pages: 30 + 30 + 1 gives 3 pages, so a count that rounds down
    // would show as 2.
    RegisterMany(QStringLiteral("F"), 61, 0);
    FollowupPage page;
    QTableWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 9);
    // Opening the page must not query by itself; rows come only with the button.
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(ListQueries().empty());

    QueryLog log;
    // The log notes each condition and the rows still arrive, so the condition sent and the list
    // shown can be checked together.
    page.handler.SetQueryFunction(log.Function());
    Click(page.Page(), "btn_query");
    ASSERT_EQ(list->rowCount(), 30);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(list, 29, 0), QStringLiteral("30"));
    EXPECT_EQ(page.Bar()->totalPages, 3);
    EXPECT_EQ(page.Bar()->totalCount, 61);
    ASSERT_EQ(log.conditions.size(), 1u);
    EXPECT_EQ(log.conditions[0].PageSize, 30);
    EXPECT_EQ(log.conditions[0].CheckItem, 0xFFF);
    if (!online) {  // the local database gives the names
        page.host.Grab(QStringLiteral("page_case_followup"));
    }

    // More examinations arrive; paging on keeps the count the first page gave.
    RegisterMany(QStringLiteral("G"), 40, 0);
    // Page indexes count from 0, so 1 is the second page and its first row is number 1 * 30 + 1 =
    // 31. By now 101 examinations exist, which would make 4 pages if this step counted again.
    MoveBar(page.Bar(), EventPageNext, 1);
    ASSERT_EQ(list->rowCount(), 30);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("31"));
    EXPECT_EQ(Cell(list, 29, 0), QStringLiteral("60"));
    EXPECT_EQ(page.Bar()->totalPages, 3);
    EXPECT_EQ(page.Bar()->totalCount, 61);
    EXPECT_EQ(log.conditions.back().PageIndex, 1);

    // A new "查询" starts again from the first page and counts anew.
    Click(page.Page(), "btn_query");
    EXPECT_EQ(page.Bar()->currPage, 0);
    // 61 + 40 = 101 examinations at 30 to a page round up to 4 pages.
    EXPECT_EQ(page.Bar()->totalPages, 4);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("1"));
}

// Runs through the option buttons, the dates given to a registration and the lock notice on one
// page object. The list stays unqueried until the report part, so the registrations are opened
// without any row.
TEST_P(FollowupPages, OptionsRegistrationDatesAndTheAdvisoryLock)
{
    RegisterMany(QStringLiteral("F"), 3, 0);
    FollowupPage page;
    // Both buttons of each pair are clicked, ending on value 1, so that the 1 is proved to come
    // from a click and not from the initial state.
    Click(page.Page(), "followup_rdo_followedcase");
    EXPECT_EQ(page.handler.CaseOption(), 2);
    Click(page.Page(), "followup_rdo_regdate");
    EXPECT_EQ(page.handler.DateOption(), 2);
    Click(page.Page(), "followup_rdo_setdate");
    EXPECT_EQ(page.handler.DateOption(), 1);
    Click(page.Page(), "followup_rdo_followingcase");
    EXPECT_EQ(page.handler.CaseOption(), 1);

    // Registered the next calendar day, across month and year ends and a leap day.
    struct Case {
        QuerySystemTime now;
        int year, month, day;
    };
    const Case cases[] = {
        {Moment(2024, 1, 31, 16, 45, 12), 2024, 2, 1},
        {Moment(2023, 2, 28, 9, 0, 0), 2023, 3, 1},
        {Moment(2024, 2, 28, 9, 0, 0), 2024, 2, 29},
        {Moment(2024, 12, 31, 23, 59, 59), 2025, 1, 1},
    };
    for (const Case& c : cases) {
        // The page reads the time through this function, so each case can place "now" at a
        // calendar boundary.
        page.handler.SetClock([&] { return c.now; });
        std::vector<tagFollowupEntry> opened;
        QWidget* opener = nullptr;
        // The opener stands in for the registration dialog and copies the entry it is given. It
        // refers to locals of this pass, so it is set anew for each case, and btn_register must
        // not be clicked after the loop.
        page.handler.SetRegistrationOpener([&](QWidget* w, tagFollowupEntry& entry) {
            opener = w;
            opened.push_back(entry);
        });
        Click(page.Page(), "btn_register");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opener, page.Page());
        // SetDate is the moment of the click; RegDate is one calendar day later at the same time
        // of day. For the first case, 2024-01-31 16:45:12 gives 2024-02-01 16:45:12.
        EXPECT_TRUE(SameDay(opened[0].SetDate, c.now.Year, c.now.Month, c.now.Day, c.now.Hour, c.now.Minute, c.now.Second));
        EXPECT_TRUE(SameDay(opened[0].RegDate, c.year, c.month, c.day, c.now.Hour, c.now.Minute, c.now.Second))
            << opened[0].RegDate.Year << "-" << opened[0].RegDate.Month << "-" << opened[0].RegDate.Day;
        // A leading zero character means an empty name: the entry is opened with no patient filled
        // in.
        EXPECT_EQ(opened[0].PatientName[0], 0);
    }

    // "查看报告": nothing without a row; on a row another workstation holds, the read-only notice.
    Boxes boxes;
    Click(page.Page(), "btn_view_report");
    EXPECT_TRUE(boxes.shown.empty());
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 3);
    page.List()->selectRow(1);
    EXPECT_EQ(page.handler.CurrentRow(), 1);
    Click(page.Page(), "btn_view_report");
    EXPECT_TRUE(boxes.shown.empty());  // nobody holds it
    // Only the loopback service can be told to answer that a row is held, so this part has no
    // offline counterpart.
    if (online) {
        CLoginUser::GetInstance().m_user.UserId = 7;
        teleconsult::testing::Answer held;
        held.flag = true;
        service.SetAnswer("GetLockState", held);
        Click(page.Page(), "btn_view_report");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("此病历已被其他工作站锁定，将以只读方式打开"));
        // Advice only: the page goes on as before.
        EXPECT_EQ(page.List()->rowCount(), 3);
        // Looks for the request itself, so that the notice is tied to a question put to the
        // service.
        bool asked = false;
        for (const auto& request : service.Requests())
            asked = asked || request.operation == "GetLockState";
        EXPECT_TRUE(asked);
    }
}

// Both lists live on one page and share its events, so the test gives them different expected
// numbering, ranges and query counts. A bar or button wired to the wrong list then shows up in one
// of them.
TEST_P(AppointmentPages, TwoListsEachWithItsOwnPagingNumbersAndRange)
{
    // 45 examinations, the last two outside the data list's 30 days.
    for (int n = 1; n <= 43; ++n)
        Register(QStringLiteral("A%1").arg(n), 0, Packed(2024, 2, 4 + n / 24, n % 24, 0), n % 2 ? 1 : 2);
    // The 43 before this run hourly from 2024-02-04 01:00 to 2024-02-05 19:00 (n = 43: day 4 + 43
    // / 24 = 5, hour 43 % 24 = 19). OLD1 lies one second before the range begins, so it catches a
    // begin that is even slightly too early.
    Register(QStringLiteral("OLD1"), 0, Packed(2024, 2, 3, 23, 59, 59));
    Register(QStringLiteral("OLD2"), 0, Packed(2024, 1, 20, 8, 0, 0));
    // Thirty days back from 2024-03-05 is 2024-02-04, across the leap day: 5 days to 29 February,
    // then 25 more.
    AppointmentPage page([] { return Moment(2024, 3, 5, 14, 30, 0); });
    auto* list1 = ui::FindChildByName<QTableWidget>(page.Page(), QStringLiteral("appointment_correlative_listctrl1"));
    auto* list2 = ui::FindChildByName<QTableWidget>(page.Page(), QStringLiteral("appointment_correlative_listctrl2"));
    auto* bar1 = ui::FindChildByName<SListPageBar>(page.Page(), QStringLiteral("page_bar_1"));
    auto* bar2 = ui::FindChildByName<SListPageBar>(page.Page(), QStringLiteral("page_bar_2"));
    ASSERT_TRUE(list1 && list2 && bar1 && bar2);
    EXPECT_EQ(page.handler.List(), list1);
    EXPECT_EQ(page.handler.Data().List(), list2);
    ASSERT_EQ(list2->columnCount(), 5);
    EXPECT_EQ(list2->horizontalHeaderItem(1)->text(), QStringLiteral("条形码"));
    EXPECT_EQ(list1->rowCount() + list2->rowCount(), 0);

    QueryLog log1, log2;
    // One log for each list, so that a query sent by the wrong one changes a count that is
    // checked.
    page.handler.SetQueryFunction(log1.Function());
    page.handler.Data().SetQueryFunction(log2.Function());
    Click(page.Page(), "btn_query_1");
    Click(page.Page(), "btn_query_2");
    ASSERT_EQ(list1->rowCount(), 20);
    ASSERT_EQ(list2->rowCount(), 20);
    // The first list numbers from 1 and goes on across pages; the data list numbers from 0.
    EXPECT_EQ(Cell(list1, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(list2, 0, 0), QStringLiteral("0"));
    EXPECT_EQ(bar1->totalCount, 45);
    // 45 examinations at 20 to a page round up to 3 pages; the first list also counts the two old
    // ones.
    EXPECT_EQ(bar1->totalPages, 3);
    ASSERT_EQ(log2.conditions.size(), 1u);
    const tagQueryConditon& data = log2.conditions[0];
    // The range covers whole days: the clock says 14:30, yet it begins at midnight and ends at the
    // last second of the current day.
    EXPECT_TRUE(SameDay(data.CheckBeginTime, 2024, 2, 4, 0, 0, 0));
    EXPECT_TRUE(SameDay(data.CheckEndTime, 2024, 3, 5, 23, 59, 59));
    EXPECT_EQ(data.PageSize, 20);
    // The first list starts from 1900, so in practice it has no lower limit.
    EXPECT_TRUE(SameDay(log1.conditions[0].CheckBeginTime, 1900, 1, 1, 0, 0, 0));
    if (online) {
        const auto bodies = ListQueries();
        // The bodies stand in the order of the clicks, so bodies[1] belongs to the data list.
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_TRUE(CarriesMember(bodies[1], "CheckBeginTime", "2024-02-04 00:00:00")) << bodies[1];
        EXPECT_TRUE(CarriesMember(bodies[1], "CheckEndTime", "2024-03-05 23:59:59"));
    } else {
        // The local database applies the range: the two older examinations stay out.
        EXPECT_EQ(bar2->totalCount, 43);
    }

    // Each bar queries its own list only; the data list counts from 0 on every page.
    MoveBar(bar1, EventPageNext, 1);
    EXPECT_EQ(log1.conditions.size(), 2u);
    EXPECT_EQ(log2.conditions.size(), 1u);
    // Second page of 20: 1 * 20 + 1 = 21. The data list has not moved and still starts at 0.
    EXPECT_EQ(Cell(list1, 0, 0), QStringLiteral("21"));
    EXPECT_EQ(Cell(list2, 0, 0), QStringLiteral("0"));
    MoveBar(bar2, EventPageNext, 1);
    EXPECT_EQ(log1.conditions.size(), 2u);
    EXPECT_EQ(log2.conditions.size(), 2u);
    EXPECT_EQ(log2.conditions[1].PageIndex, 1);
    EXPECT_EQ(Cell(list2, 0, 0), QStringLiteral("0"));
    EXPECT_EQ(Cell(list1, 0, 0), QStringLiteral("21"));

    // Check-all of one bar checks that list only.
    ui::KitEvent all;
    // Code 1 checks the rows. The event is fired from the second bar, and the page has to tell by
    // the sender which list is meant; row 3 stands for the rest.
    all.id = EventPageCheckAll;
    all.code = 1;
    ui::FireEvent(bar2, all);
    EXPECT_EQ(list2->item(3, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list1->item(3, 0)->checkState(), Qt::Unchecked);

    // Both lists go back to their first page before the picture is taken.
    MoveBar(bar1, EventPageFirst, 0);
    MoveBar(bar2, EventPageFirst, 0);
    if (!online) {  // the local database gives the names
        page.host.Grab(QStringLiteral("page_appointment_correlative"));
    }
}

// Follows the two steps of the page: a selected data row fills one label and enables the preview
// to navigate, a selected appointment fills the other. The expected texts are built from the
// handlers' own results, so they hold for both back ends.
TEST_P(AppointmentPages, StepTextsAndPreview)
{
    // W1 is an hour later than M1 and the newest comes first, so W1 is row 0 in both lists.
    Register(QStringLiteral("W1"), 0, Packed(2024, 3, 1, 9, 0, 0), 2);
    Register(QStringLiteral("M1"), 0, Packed(2024, 3, 1, 8, 0, 0), 1);
    // With this clock, 1 March falls inside the data list's 30 days; a later date could leave that
    // list empty offline.
    AppointmentPage page([] { return Moment(2024, 3, 5); });
    auto* list1 = page.handler.List();
    auto* list2 = page.handler.Data().List();
    Click(page.Page(), "btn_query_1");
    Click(page.Page(), "btn_query_2");
    ASSERT_EQ(list1->rowCount(), 2);
    ASSERT_EQ(list2->rowCount(), 2);

    // "预览" without a data row does nothing; with one it asks for the diagnosis page.
    Click(page.Page(), "btn_preview");
    EXPECT_TRUE(page.host.navigation.empty());
    auto* info = ui::FindChildByName<QLabel>(page.Page(), QStringLiteral("txt_ecg_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("选择心电数据"));
    // Selecting the row is enough to change the label; no button is clicked.
    list2->selectRow(0);
    const ECGCheckListEx& row = page.handler.Data().Result().CheckLists[0];
    EXPECT_EQ(info->text(), QStringLiteral("预约时间：%1  检查时间：%2 ")
                                .arg(QString::fromStdU16String(Text(row.AppointmentTimeText, 32)),
                                     QString::fromStdU16String(Text(row.CollectTimeText, 32))));
    Click(page.Page(), "btn_preview");
    ASSERT_EQ(page.host.navigation.size(), 1u);
    EXPECT_EQ(page.host.navigation[0], QStringLiteral("诊断分析"));

    // Step 1: name, age text and sex name of the appointment picked (the newest: a woman).
    list1->selectRow(0);
    auto* step1 = ui::FindChildByName<QLabel>(page.Page(), QStringLiteral("txt_appointment_info"));
    ASSERT_NE(step1, nullptr);
    const ECGCheckListEx& first = page.handler.Result().CheckLists[0];
    // Makes sure row 0 is the woman before the label is compared with the name for sex 2.
    EXPECT_EQ(first.Sex, 2);
    EXPECT_EQ(step1->text(), QStringLiteral("%1  %2 %3")
                                 .arg(QString::fromStdU16String(Text(first.PatientName, 64)),
                                      QString::fromStdU16String(Text(first.AgeText, 32)),
                                      QString::fromStdString(GetSexName(2))));
    if (!online) {
        // The comparison above would also pass with an empty name on both sides, so the registered
        // name is checked literally where the back end supplies it.
        EXPECT_TRUE(step1->text().startsWith(QStringLiteral("W1  ")));
    }

    // The silent buttons stay silent, "btn_message_box" would say "打印".
    Boxes boxes;
    for (const char* name : {"btn_clear_1", "btn_clear_2", "btn_relate", "btn_green_channel"})
        Click(page.Page(), name);
    EXPECT_TRUE(boxes.shown.empty());
    // Still the one navigation from the preview: none of these buttons changes the page either.
    EXPECT_EQ(page.host.navigation.size(), 1u);
}

// Both suites are names for the same fixture, but the tests are registered by suite name, so each
// needs its own instantiation. Bool() runs every test twice, with false as Offline and true as
// Online.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, FollowupPages, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });
INSTANTIATE_TEST_SUITE_P(BothBackEnds, AppointmentPages, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace workstation::pages::test
