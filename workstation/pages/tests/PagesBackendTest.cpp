// The case-list pages against both back ends: online through the consultation client library
// against the loopback consultation service (its case store), offline through the local store
// library on a real SQLite file; 120 examinations registered through the session.
#include <WorkstationPages/ConsultCasePage.h>
#include <WorkstationPages/DataCorrelativePage.h>
#include <WorkstationPages/QueryAccount.h>

#include "PagesTestSupport.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationShell/ErrorText.h>

#include <platform/Text.h>

#include <LoopbackConsultService.h>

#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
using teleconsult::testing::Behaviour;
using teleconsult::testing::RecordedRequest;
using teleconsult::testing::LoopbackConsultService;
using test::BoxLog;
using test::EventFrom;
using test::TabPage;

// Sends button and page-bar events to the case-list pages and compares rows, counters and recorded
// requests with what the back end holds. PagesBackend runs its tests once online and once offline;
// SetUp selects the mode, connects the service or opens a database, and registers the examinations
// before a page exists. The account test stands apart and needs a service with two users. Session,
// server client and system settings are single shared instances, so state set in one test can
// reach the next, and the mode is set anew at each start.
constexpr int kExaminations = 120;

class PagesBackend : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // pool, the back end and the full set of examinations.
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        CItSession& session = CItSession::GetInstance();
        // Has to be set before the first AddCheck, so that the examinations go to the back end
        // under test.
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            // The store is switched on before anything is registered, since the pages later query
            // what it kept.
            service.EnableStore();
            CItServerCommunication::GetInstance().SetServerAddress(
                platform::Utf8ToUtf16("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            // The temporary folder belongs to this one test object, so the database starts without
            // examinations from another run. OpenDatabase returns 0 on success.
            ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16(folder.filePath("local.db").toStdString())), 0);
        }
        for (int n = 1; n <= kExaminations; ++n) {
            tagECGCheckList check{};
            check.CheckItem = 0;
            // The upper 32 bits hold the date as year, month and day, the lower ones the time as
            // hour and minute in the same layout: 2024-03-05 14:07 is 0x07E80305 above 0x000E0700.
            // The date is widened before the shift, because a 32-bit value cannot be shifted by
            // 32.
            check.CollectTime = (PackedDateTime(uint32_t(2024 << 16 | 3 << 8 | 5)) << 32) | uint32_t(14 << 16 | 7 << 8);
            // Padded to three digits, P001 to P120, so the numbers are distinct and equally long.
            test::SetField(check.PatientNo, QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')));
            tagECGPatient patient{};
            test::SetField(patient.FirstName, QStringLiteral("病人%1").arg(n, 3, 10, QLatin1Char('0')));
            patient.Sex = uint8_t(n % 2 == 0 ? 2 : 1);
            const tagDeviceSet none{};
            // An empty identifier means that the registration failed; stopping here avoids
            // misleading row counts later.
            ASSERT_FALSE(session.AddCheck(check, patient, none, 0xFFFFFFFFu).empty()) << n;
        }
    }

    // The texts of one column of the list.
    static QStringList Column(QTableWidget* list, int column)
    {
        QStringList texts;
        // A cell without an item adds an empty text, so an index in the result is still the row
        // number.
        for (int r = 0; r < list->rowCount(); ++r)
            texts << (list->item(r, column) ? list->item(r, column)->text() : QString());
        return texts;
    }

    // The examination numbers of the rows of the last query.
    static QStringList Numbers(const CCaseListPage& page)
    {
        QStringList numbers;
        // Result() holds the rows of the page last queried, not the whole set of 120.
        for (int r = 0; r < page.Result().Count; ++r)
            numbers << QString::fromUtf16(page.Result().CheckLists[r].PatientNo);
        return numbers;
    }

    bool online = true;
    QTemporaryDir folder;
    LoopbackConsultService service;
};

INSTANTIATE_TEST_SUITE_P(BothBackEnds, PagesBackend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

TEST_P(PagesBackend, ConsultationPagePagesThroughTheExaminations)
{
    ClearColumnWidthStore();
    TabPage page(QStringLiteral("layout:page_consult_case"));
    CConsultCaseHandler handler;
    handler.SetErrorTextFunction([](int code) { return GetErrorText(code); });
    handler.InitPage(page.tab.get());
    QTableWidget* list = handler.List();
    SListPageBar* bar = handler.PageBar();
    ASSERT_TRUE(list && bar);
    auto* query = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_query"));
    ASSERT_NE(query, nullptr);

    // The first "查询": 50 rows, 3 pages, 120 in all.
    BoxLog log;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(query, ui::EventId::Command)));
    ASSERT_EQ(list->rowCount(), 50);
    // 120 examinations at 50 rows a page fill two pages and leave 20 for a third.
    EXPECT_EQ(bar->totalPages, 3);
    EXPECT_EQ(bar->totalCount, kExaminations);
    const QStringList first = Numbers(handler);
    // "next" asks for page 1: rows 51 to 100, none of the first page's.
    bar->currPage = 1;
    // The bar carries the wanted page, counted from 0, and the handler reads it when the event
    // arrives. On page 1 the numbering goes on at 1 * 50 + 1 = 51.
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(bar, EventPageNext)));
    ASSERT_EQ(list->rowCount(), 50);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("51"));
    EXPECT_EQ(list->item(49, 0)->text(), QStringLiteral("100"));
    const QStringList second = Numbers(handler);
    QSet<QString> numbers(first.begin(), first.end());
    numbers.unite(QSet<QString>(second.begin(), second.end()));
    // Two pages of 50 giving 100 distinct numbers means that no examination appears on both.
    EXPECT_EQ(numbers.size(), 100);
    EXPECT_FALSE(numbers.contains(QString()));
    // The name column shows the row's patient name where the back end gives one (the loopback
    // service sends none).
    if (!online) {
        for (const QString& name : Column(list, 7))
            EXPECT_TRUE(name.startsWith(QStringLiteral("病人"))) << name.toStdString();
    }

    bar->currPage = 2;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(bar, EventPageNext)));
    // Page 2 starts after 100 rows, which leaves 120 - 100 = 20.
    EXPECT_EQ(list->rowCount(), 20);
    EXPECT_TRUE(log.boxes.empty());

    if (online) {
        // A failing request shows its error text under the page's caption and keeps the rows.
        service.Push(Behaviour{Behaviour::Kind::HttpError, "", 0, 500});
        // Called directly because the test needs the returned code: GetErrorText turns it into the
        // text expected in the box.
        const int code = handler.QueryCases();  // what "查询" runs
        EXPECT_NE(code, 0);
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].first, GetErrorText(code));
        EXPECT_EQ(log.boxes[0].second, QStringLiteral("会诊病历"));
        EXPECT_EQ(log.types[0], ui::MB_ICONERROR);
        // The 20 rows and the total of the last successful query stay in place when a query fails.
        EXPECT_EQ(list->rowCount(), 20);
        EXPECT_EQ(bar->totalCount, kExaminations);
    }
}

TEST_P(PagesBackend, DataCorrelationPageNumbersEveryPageFromZero)
{
    TabPage page(QStringLiteral("layout:page_data_correlative"));
    CDataCorrelativeHandler handler;
    handler.InitPage(page.tab.get());
    QTableWidget* list = handler.List();
    ASSERT_NE(list, nullptr);
    // InitPage alone does not query, so the list is empty until the first page event.
    EXPECT_EQ(list->rowCount(), 0);
    handler.PageBar()->currPage = 2;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(handler.PageBar(), EventPageLast)));
    ASSERT_EQ(list->rowCount(), 20);
    // Row numbers start at 0 on this page however far the bar has moved; the consultation page
    // would show 101 here.
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(list->item(19, 0)->text(), QStringLiteral("19"));
    EXPECT_EQ(handler.PageBar()->totalPages, 3);
    for (int r = 0; r < list->rowCount(); ++r) {
        if (!online)  // the loopback service sends no patient name
            EXPECT_TRUE(list->item(r, 1)->text().startsWith(QStringLiteral("病人"))) << r;
        EXPECT_FALSE(list->item(r, 7)->text().isEmpty()) << r;  // examination time
    }
}

// The configured query account runs the consultation page's query on a client of its own: the
// user's own requests after it go out under the user's session, whether the account's login was
// refused or accepted.
TEST(QueryAccountOnline, TheAccountNeverTakesOverTheUsersSession)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
    LoopbackConsultService service;
    service.EnableStore();
    // The two logins differ in user number and token, so a recorded request shows which session it
    // was sent under.
    service.AddUser("doc", "secret", R"({"UserId":7,"HospitalId":3,"UserName":"doc","RealName":"李明"})", "T-USER");
    service.AddUser("query", "right", R"({"UserId":90,"HospitalId":5,"UserName":"query","RealName":"查询"})",
                    "T-QUERY");
    const std::string server = "127.0.0.1:" + std::to_string(service.Port());
    CItSession& session = CItSession::GetInstance();
    session.m_online = 1;
    // Logs the user in before the page exists; from here on the session must remain that of user 7
    // with token T-USER.
    ASSERT_EQ(session.Login(platform::Utf8ToUtf16(server), u"doc", u"secret"), kRequestOk);
    tagECGCheckList check{};
    check.CollectTime = (PackedDateTime(uint32_t(2024 << 16 | 3 << 8 | 5)) << 32) | uint32_t(14 << 16 | 7 << 8);
    test::SetField(check.PatientNo, QStringLiteral("P001"));
    tagECGPatient patient{};
    test::SetField(patient.FirstName, QStringLiteral("王芳"));
    const std::u16string appId = session.AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu);
    ASSERT_FALSE(appId.empty());

    TabPage page(QStringLiteral("layout:page_consult_case"));
    CConsultCaseHandler handler;
    handler.SetErrorTextFunction([](int code) { return GetErrorText(code); });
    handler.InitPage(page.tab.get());
    auto* query = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_query"));
    ASSERT_NE(query, nullptr);
    // Finds the newest request of the given operation at or after index `from`. Callers take that
    // index just before acting, so requests of earlier rounds do not count; without a match the
    // result is empty.
    const auto last = [&](const std::string& operation, std::size_t from) {
        const std::vector<RecordedRequest> requests = service.Requests();
        std::optional<RecordedRequest> found;
        for (std::size_t i = from; i < requests.size(); ++i) {
            if (requests[i].operation == operation)
                found = requests[i];
        }
        return found;
    };

    struct Case {
        const char* password;
        const char* queryToken;  // what the list query carried
    };
    // The wrong password comes again after the right one to show that the token of the accepted
    // login is not kept: the third query must go out with no token, like the first.
    for (const Case& c : {Case{"wrong", ""}, Case{"right", "T-QUERY"}, Case{"wrong", ""}}) {
        SCOPED_TRACE(c.password);
        ASSERT_EQ(SaveQueryAccount(CSystemSet::GetInstance(), {server, "query", c.password}), 0);
        const std::size_t before = service.Requests().size();
        BoxLog log;  // a refused account's query may show its error
        EXPECT_TRUE(handler.ProcessEvent(EventFrom(query, ui::EventId::Command)));
        const auto login = last("ValidateUser", before);
        ASSERT_TRUE(login.has_value()) << "the account logs in before its query";
        const auto listed = last("GetApplicationList", before);
        // The list query is sent even when the login was refused, in that case with an empty
        // token.
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(listed->token, c.queryToken);
        // The count is checked for the accepted login alone: it finds the one examination
        // registered above.
        if (*c.queryToken != 0)
            EXPECT_EQ(handler.Result().Count, 1);

        // The user is still the user, and the user's next save goes out under the user's session.
        EXPECT_EQ(CLoginUser::GetInstance().m_user.UserId, 7);
        tagECGResult result{};
        // A new starting index, so the save is looked up without the account's login and query
        // before it.
        const std::size_t beforeSave = service.Requests().size();
        EXPECT_EQ(session.SaveResult(appId, 0, u"李明", result, 1), kRequestOk);
        const auto saved = last("SaveResult", beforeSave);
        ASSERT_TRUE(saved.has_value());
        // The save follows the account's query directly and must still carry the user's token. The
        // next check rules out that the user was quietly logged in again to get there.
        EXPECT_EQ(saved->token, "T-USER");
        EXPECT_FALSE(last("ValidateUser", beforeSave).has_value()) << "no login in between";
    }
    // The settings are a shared instance, so the account is cleared, or a later query in this
    // process could run under it.
    ASSERT_EQ(SaveQueryAccount(CSystemSet::GetInstance(), {}), 0);
}

}  // namespace
}  // namespace workstation::pages
