// The network-case page on its layouts, offscreen, on the session of the login against both back
// ends: online through the consultation client library against the loopback consultation service
// (its case store), offline through the local store library on a real SQLite file. Examinations
// are registered through the session; the openers of the main window (case tab, long-term module,
// desktop opener) are the test's.
#include <WorkstationPages/NetCasePage.h>

#include <WorkstationPages/AuditDlg.h>
#include <WorkstationPages/PatientInfoDlg.h>

#include "NetCaseFakes.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>

#include <ISqliteDb.h>

#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <LoopbackConsultService.h>

#include <ArtefactPng.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using teleconsult::testing::Answer;
using teleconsult::testing::LoopbackConsultService;
using test::BoxLog;
using test::Set;
using test::Text;

// Renders the widget into an image, which works without a visible window, and creates the target
// folder if it is absent. An existing folder is no error for mkpath.
void SaveArtefact(QWidget* window, const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    artefact::SavePng(window->grab().toImage(), dir + QLatin1Char('/') + name);
}

// Sets only the text; the other members of the answer keep their defaults.
Answer TextAnswer(const std::string& text)
{
    Answer answer;
    answer.text = text;
    return answer;
}

// The page's layout in a host window that hands the page its events, as the main window does; the
// page's requests are the session's.
struct BackendPage {
    // Declared before the handler, so it is constructed first and destroyed last. The handler can
    // therefore be registered in the constructor and must be taken out in the destructor, before
    // it goes away.
    ui::HostWindow host{QStringLiteral("LAYOUT:page_net_case")};
    CNetCaseHandler handler;
    // The first query runs inside InitPage, so whatever a test wants listed has to be registered
    // before it constructs this object.
    BackendPage()
    {
        host.Create();
        host.AddEventHandler(&handler);
        host.resize(1280, 720);
        handler.InitPage(host.Root());
    }
    ~BackendPage() { host.RemoveEventHandler(&handler); }
    // The host keeps the address of this object's handler, which a copy could not take over.
    BackendPage(const BackendPage&) = delete;
    BackendPage& operator=(const BackendPage&) = delete;
    template <class T = QWidget>
    T* Find(const char* name) const
    {
        return ui::FindChildByName<T>(host.Root(), QString::fromLatin1(name));
    }
    QTableWidget* List() const { return Find<QTableWidget>("patient_record_list"); }
    // The result of Find is used unchecked, so the name must belong to a button of the layout.
    void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
    void Check(int listRow) const { List()->item(listRow, 0)->setCheckState(Qt::Checked); }
    // The examination shown in a list row.
    std::u16string IdOf(int listRow) const
    {
        // The first cell carries the index of its examination in the query result. The list can be
        // sorted while the result keeps its order, so the list row itself must not be used as that
        // index.
        const int row = List()->item(listRow, 0)->data(Qt::UserRole).toInt();
        return Text(handler.Result().CheckLists[row].ApplicationId);
    }
    std::vector<std::u16string> Ids() const
    {
        // Ids in the order shown, which lets a test compare the contents and the order of the list
        // at once.
        std::vector<std::u16string> ids;
        for (int r = 0; r < List()->rowCount(); ++r)
            ids.push_back(IdOf(r));
        return ids;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int r = 0; r < List()->rowCount(); ++r)
            names << List()->item(r, 3)->text();
        return names;
    }
    int RowOf(const std::u16string& id) const
    {
        // Searches only the rows now in the list; an examination on another page gives -1 just as
        // a deleted one does.
        for (int r = 0; r < List()->rowCount(); ++r)
            if (IdOf(r) == id)
                return r;
        return -1;
    }
};

// The parameter is true for the online session and false for the offline one. Each test runs its
// steps against both, with checks on the service's requests guarded by `online`.
class NetCaseBackend : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ClearColumnWidthStore();
        ASSERT_TRUE(folder.isValid());
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        // Set before any examination is registered, because this flag decides which back end the
        // session uses.
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            service.EnableStore();
            // The port is known only at run time, so the address is put together here from the
            // running service.
            CItServerCommunication::GetInstance().SetServerAddress(
                platform::Utf8ToUtf16("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            // The database file lies in this test's own temporary folder, so no examination of
            // another test shows up in the lists.
            ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16(folder.filePath("local.db").toStdString())), 0);
        }
        CSystemSet& settings = CSystemSet::GetInstance();
        // Settings and login user are process-wide singletons; their old values are kept here for
        // TearDown.
        savedWorkPath = settings.DefaultWorkPath;
        work = fs::path(folder.path().toStdString()) / "work";
        fs::create_directories(work);
        settings.DefaultWorkPath = work.string();
        savedUser = CLoginUser::GetInstance().m_user;
        CLoginUser::GetInstance().m_user.UserId = 7;
        // The departments and doctors answered in the audit test carry the same hospital id, 3.
        CLoginUser::GetInstance().m_user.HospitalId = 3;
    }
    void TearDown() override
    {
        CSystemSet::GetInstance().DefaultWorkPath = savedWorkPath;
        CLoginUser::GetInstance().m_user = savedUser;
        // Back to online whichever back end the test used, since the session outlives the fixture.
        session.m_online = 1;
    }

    // Registers "病人<n>", patient number "P<n>", examined on 2026-01-(1 + (n - 1) % 28).
    std::u16string Register(int n, int checkItem = 0, uint32_t state = 3, std::u16string_view name = {})
    {
        tagECGCheckList check{};
        check.CheckItem = static_cast<uint8_t>(checkItem);
        check.State = state;
        // The term added to the date touches only the lower half of the value, so the day used by
        // the date filters stays as Packed made it. Examination 29 gives 1 + 28 % 28 = 1, so it
        // shares 1 January with examination 1.
        check.CollectTime = check.AdviceTime = test::Packed(2026, 1, 1 + (n - 1) % 28) | uint32_t(8 << 16);
        const std::u16string number = QString::number(n).toStdU16String();
        Set(check.PatientNo, u"P" + number);
        tagECGPatient patient{};
        // An empty name means the numbered default; tests that need a certain name pass their own.
        Set(patient.FirstName, name.empty() ? u"病人" + number : std::u16string(name));
        const std::u16string id = session.AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu);
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string, so a failure is recorded here and the empty id still goes back to the caller.
        EXPECT_FALSE(id.empty()) << n;
        return id;
    }
    void Fill(int count)
    {
        for (int n = 1; n <= count; ++n)
            Register(n);
    }
    // Requests of an operation that reached the service.
    std::size_t Calls(const std::string& operation) const
    {
        // Works on the list of requests as it is at this moment. The operation must match exactly,
        // upper and lower case included. Offline the session does not go through the service, so
        // callers compare the counts only when online.
        const auto requests = service.Requests();
        return std::size_t(std::count_if(requests.begin(), requests.end(),
                                         [&](const auto& r) { return r.operation == operation; }));
    }

    bool online = true;
    // Removed with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir folder;
    fs::path work;
    std::string savedWorkPath;
    tagUserInfo savedUser{};
    LoopbackConsultService service;
    CItSession& session = CItSession::GetInstance();
};

// Bool() supplies false and true, and the lambda turns them into readable suffixes, so a single
// back end can be picked by a test filter ending in Online or Offline.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, NetCaseBackend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

TEST_P(NetCaseBackend, ShowingThePageQueriesOnceUnderTheSessionAndNumbersEveryPageFromOne)
{
    // 120 examinations at 50 a page make pages of 50, 50 and 20 rows, so the page bar below must
    // show 3 pages.
    Fill(120);
    BackendPage page;
    QTableWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    if (online) {
        // Exactly one: laying out the page must not trigger a second query, for example by filling
        // in the search inputs.
        EXPECT_EQ(Calls("GetApplicationList"), 1u);
    }
    ASSERT_EQ(list->rowCount(), 50);
    ASSERT_EQ(list->columnCount(), 12);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("索引"));
    EXPECT_EQ(list->horizontalHeaderItem(11)->text(), QStringLiteral("ID编码"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(list->item(49, 0)->text(), QStringLiteral("50"));
    for (const QString& name : page.Names())
        EXPECT_TRUE(name.startsWith(QStringLiteral("病人"))) << name.toStdString();
    auto* bar = page.Find<SListPageBar>("page_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->totalPages, 3);
    EXPECT_EQ(bar->totalCount, 120);

    if (online) {
        // The query the service received: every check item and state, 50 a page, from 1900 to
        // the end of today, under no patient name.
        const auto requests = service.Requests();
        const auto query = std::find_if(requests.begin(), requests.end(),
                                        [](const auto& r) { return r.operation == "GetApplicationList"; });
        ASSERT_NE(query, requests.end());
        QString body = QString::fromStdString(query->body);
        // The JSON condition travels inside a larger request body with its quotes escaped. They
        // are restored first, then the text from the first opening to the last closing brace is
        // parsed.
        body.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        const qsizetype start = body.indexOf(QLatin1Char('{'));
        const qsizetype end = body.lastIndexOf(QLatin1Char('}'));
        // The end brace is included, hence the + 1. Text that does not parse would give an empty
        // object, whose values fail the checks below.
        const QJsonObject condition = QJsonDocument::fromJson(body.mid(start, end - start + 1).toUtf8()).object();
        EXPECT_EQ(condition.value(QStringLiteral("CheckItem")).toInt(), 0xFFF);
        EXPECT_EQ(condition.value(QStringLiteral("State")).toInt(), 0xFFF);
        EXPECT_EQ(condition.value(QStringLiteral("PageSize")).toInt(), 50);
        EXPECT_EQ(condition.value(QStringLiteral("PageIndex")).toInt(), 0);
        EXPECT_EQ(condition.value(QStringLiteral("FirstName")).toString(), QString());
        EXPECT_EQ(condition.value(QStringLiteral("CheckBeginTime")).toString(), QStringLiteral("1900-01-01 00:00:00"));
        EXPECT_EQ(condition.value(QStringLiteral("CheckEndTime")).toString(),
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"));
    }

    // Selecting the first row previews it with index 0 and the diagnosis stored for it.
    std::u16string diagnosis = u"窦性心律";
    std::u16string feature = u"特征";
    tagECGResult result{};
    // The result only points at the local strings, so they have to live until SaveResult returns;
    // the lengths are passed separately.
    result.Diagnosis = diagnosis.data();
    result.DiagnosisLength = int32_t(diagnosis.size());
    result.Feature = feature.data();
    result.FeatureLength = int32_t(feature.size());
    // Stored after the page has run its query, so the preview can show this text only by asking
    // for the result when the row is selected.
    ASSERT_EQ(session.SaveResult(page.IdOf(0), 0, u"王医生", result, 1), 0);
    list->selectRow(0);
    // The preview counts from 0 while the first column of the list counts from 1.
    EXPECT_EQ(page.Find<QLabel>("net_case_fast_preview_item_index")->text(), QStringLiteral("0"));
    EXPECT_EQ(page.Find<QLabel>("net_case_fast_preview_name")->text(), list->item(0, 3)->text());
    EXPECT_EQ(page.Find<QPlainTextEdit>("net_case_fast_preview_diagnosis")->toPlainText(), QStringLiteral("窦性心律"));
    EXPECT_EQ(page.Find<QPlainTextEdit>("net_case_fast_preview_feature")->toPlainText(), QStringLiteral("特征"));
    page.host.show();
    if (online)
        SaveArtefact(&page.host, QStringLiteral("page_net_case.png"));

    // The next page shows rows 51..100 of the examinations, again numbered 1..50.
    const std::vector<std::u16string> first = page.Ids();
    // The event is fired by hand, so the bar's page has to be set by hand as well. The number
    // counts from zero: 1 is the second page.
    bar->currPage = 1;
    ui::KitEvent next;
    next.id = EventPageNext;
    ui::FireEvent(bar, next);
    if (online) {
        // Turning the page costs exactly one more query.
        EXPECT_EQ(Calls("GetApplicationList"), 2u);
    }
    ASSERT_EQ(list->rowCount(), 50);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
    std::vector<std::u16string> both = page.Ids();
    // Joins the ids of both pages and sorts them, so that equal ids become neighbours; std::unique
    // then returns the end only if all 100 differ.
    both.insert(both.end(), first.begin(), first.end());
    std::sort(both.begin(), both.end());
    EXPECT_EQ(std::unique(both.begin(), both.end()), both.end()) << "no examination on both pages";
}

TEST_P(NetCaseBackend, NameNumberAndDateRangeOfTheSearchPanelNarrowTheQuery)
{
    // Spread over 28 days, 60 examinations put three on each of the first four days and two on
    // each of the others, so a date range has to return several patients.
    Fill(60);
    BackendPage page;
    BoxLog log;
    struct Case {
        const char* what;
        QString name, number;
        QDate from, to;
        QStringList expected;
    };
    // The last two cases use the same name with different ranges. 病人31 is collected on 3 January,
    // so a range of that day finds it and 4 to 5 January must give an empty list, which shows that
    // the filters are combined.
    const Case cases[] = {
        {"a name", QStringLiteral("病人7"), {}, {}, {}, {QStringLiteral("病人7")}},
        {"a patient number", {}, QStringLiteral("P12"), {}, {}, {QStringLiteral("病人12")}},
        // Examination n is collected on 2026-01-(1 + (n - 1) % 28): 3-4 January holds 3, 4, 31, 32, 59, 60.
        {"a date range", {}, {}, QDate(2026, 1, 3), QDate(2026, 1, 4),
         {QStringLiteral("病人3"), QStringLiteral("病人31"), QStringLiteral("病人32"), QStringLiteral("病人4"),
          QStringLiteral("病人59"), QStringLiteral("病人60")}},
        {"a name and a date range", QStringLiteral("病人31"), {}, QDate(2026, 1, 3), QDate(2026, 1, 3),
         {QStringLiteral("病人31")}},
        {"a name outside the range", QStringLiteral("病人31"), {}, QDate(2026, 1, 4), QDate(2026, 1, 5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from cleared inputs, because the dates below are set only when the
        // case has them.
        page.Click("btn_clear_input");
        page.Find<QLineEdit>("patient_name")->setText(c.name);
        page.Find<QLineEdit>("patient_no")->setText(c.number);
        if (c.from.isValid()) {
            page.Find<ECGDatePicker>("date_from")->Calendar()->SetDate(c.from.year(), c.from.month(), c.from.day(), true);
            page.Find<ECGDatePicker>("date_to")->Calendar()->SetDate(c.to.year(), c.to.month(), c.to.day(), true);
        }
        page.Click("btn_query");
        QStringList names = page.Names();
        // The order of the rows is not under test here. The expected names are in string order,
        // where 病人32 comes before 病人4.
        names.sort();
        EXPECT_EQ(names, c.expected);
    }
    // The last box is still the one from clearing the inputs, so the final query, which found
    // nothing, raised no notice of its own.
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("重新初始化输入"), QStringLiteral("清空")));
}

TEST_P(NetCaseBackend, DeleteAsksAboutTheCheckedRowsDeletesExactlyThoseAndQueriesAgain)
{
    Fill(8);
    BackendPage page;
    BoxLog log;
    // Nothing is checked yet, so the page must show a notice instead of a question.
    page.Click("btn_delete");
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("请先选择一个病例"), QStringLiteral("删除")));

    const std::vector<std::u16string> before = page.Ids();
    ASSERT_EQ(before.size(), 8u);
    page.Check(1);
    page.Check(4);
    // Answering no must leave the rows and their check marks alone; the next click on the button
    // relies on the same two rows still being checked.
    log.answer = ui::IDNO;
    page.Click("btn_delete");
    EXPECT_EQ(log.boxes.back().first, QStringLiteral("选中2个病历， 是否确认删除"));
    if (online) {
        // The operation name is written the way the service records it, with its unusual capitals,
        // because Calls compares it exactly.
        EXPECT_EQ(Calls("DeleteCHeck"), 0u);
    }

    log.answer = ui::IDYES;
    const std::size_t queries = Calls("GetApplicationList");
    page.Click("btn_delete");
    if (online) {
        EXPECT_EQ(Calls("DeleteCHeck"), 2u);
        // One query after both deletions, not one per deleted row.
        EXPECT_EQ(Calls("GetApplicationList"), queries + 1);
        EXPECT_EQ(service.StoredExaminations(), 6u);
    }
    std::vector<std::u16string> expected = before;
    // Removed by id, so erasing the first does not shift the second. The other six must remain in
    // their former order.
    std::erase(expected, before[1]);
    std::erase(expected, before[4]);
    EXPECT_EQ(page.Ids(), expected) << "the query after the deletion shows the others";

    // After a header sort the checked rows are still the examinations they show.
    ResetSortDirection();
    // The first call sorts ascending and the second turns the direction round. The direction is
    // kept outside the page, which is why it is reset before these calls. With single digits the
    // string order of the names equals their numeric order.
    page.handler.SortByColumn(3);
    page.handler.SortByColumn(3);  // descending: 病人8 first
    ASSERT_EQ(page.List()->item(0, 3)->text(), QStringLiteral("病人8"));
    // The id is taken before the deletion, since afterwards the row shows another examination or
    // none.
    const std::u16string eighth = page.IdOf(0);
    page.Check(0);
    page.Click("btn_delete");
    // Puts the shared sort direction back so that the next test starts from the same state.
    ResetSortDirection();
    // Six were left after the first deletion, so five remain.
    EXPECT_EQ(page.List()->rowCount(), 5);
    EXPECT_EQ(page.RowOf(eighth), -1);
    EXPECT_FALSE(page.Names().contains(QStringLiteral("病人8")));
}

// Audit doctors come from the consultation server only: offline the page finds none and submits
// nothing.
TEST_P(NetCaseBackend, AuditSubmitsEachCheckedRowToEachChosenDoctorInTreeOrder)
{
    Fill(8);
    BackendPage page;
    BoxLog log;
    if (online) {
        // Three departments, the last of which gets no doctor in this test; it is used below to
        // check a department without anybody under it.
        service.SetAnswer("GetDepartments", TextAnswer(R"([{"DepartmentId":1,"HospitalId":3,"DepartmentName":"心内科"},)"
                                                       R"({"DepartmentId":2,"HospitalId":3,"DepartmentName":"急诊科"},)"
                                                       R"({"DepartmentId":3,"HospitalId":3,"DepartmentName":"空科室"}])"));
        // An empty list is a successful answer, so what follows is the page's handling of no
        // doctors and not of a failed request.
        service.SetAnswer("GetAuditDoctors", TextAnswer("[]"));
    }
    page.Check(1);
    page.Check(4);
    // Kept as ids because every submission queries the page again and may rebuild the rows.
    const std::u16string second = page.IdOf(1);
    const std::u16string fifth = page.IdOf(4);

    // No doctor: nothing opens.
    bool opened = false;
    // Only notes that it was called. The dialog is not shown, so the test cannot hang here even if
    // the page hands one over.
    page.handler.SetAuditRunner([&](CAuditDlg&) {
        opened = true;
        return int(ui::IDCANCEL);
    });
    page.Click("btn_audit");
    EXPECT_FALSE(opened);
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("当前没有可审核的医生"), QStringLiteral("审核")));
    if (!online)
        return;

    // The fourth doctor belongs to department 9, which is not among the answered departments, and
    // so must be absent from the tree checked below.
    service.SetAnswer("GetAuditDoctors",
                      TextAnswer(R"([{"UserId":11,"HospitalId":3,"DepartmentId":1,"RealName":"王医生"},)"
                                 R"({"UserId":21,"HospitalId":3,"DepartmentId":2,"RealName":"李医生"},)"
                                 R"({"UserId":22,"HospitalId":3,"DepartmentId":2,"RealName":"张医生"},)"
                                 R"({"UserId":99,"HospitalId":3,"DepartmentId":9,"RealName":"外院医生"}])"));
    struct Run {
        const char* what;
        QStringList check;  // doctor names, in the order they are checked
        const char* button;
        int result;
        std::vector<int> chosen;
    };
    // The first run checks 李医生 (21) before 王医生 (11) and still expects 11, 21: the choice follows
    // the tree, not the order of the clicks. The second run checks a doctor and cancels, which
    // must choose nobody.
    const Run runs[] = {
        {"second department first, then the first", {QStringLiteral("李医生"), QStringLiteral("王医生")}, "btn_ok", 1,
         {11, 21}},
        {"cancel", {QStringLiteral("张医生")}, "btn_cancel", 2, {}},
    };
    // Submissions seen so far. The service keeps those of earlier runs, so each run compares only
    // what was added after this count.
    std::size_t submitted = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        page.Check(page.RowOf(second));  // a query after a submission shows the rows unchecked
        page.Check(page.RowOf(fifth));
        const std::size_t queries = Calls("GetApplicationList");
        // Stays -1 if the page never opens the dialog, which matches neither expected result.
        int result = -1;
        QStringList tree;
        page.handler.SetAuditRunner([&](CAuditDlg& dialog) {
            // RunModal blocks until the dialog closes, so the steps are queued first and run once
            // its event loop starts. The captured locals are still alive then, because RunModal
            // returns before they go out of scope.
            QTimer::singleShot(0, &dialog, [&] {
                QTreeWidget* doctors = dialog.Tree();
                for (int d = 0; d < doctors->topLevelItemCount(); ++d) {
                    tree << doctors->topLevelItem(d)->text(0);
                    // Doctors are noted with two leading blanks, which lets one flat list show the
                    // nesting of the tree as well as its order.
                    for (int i = 0; i < doctors->topLevelItem(d)->childCount(); ++i)
                        tree << QStringLiteral("  ") + doctors->topLevelItem(d)->child(i)->text(0);
                }
                // Doctors are children of the departments, so the search has to be recursive to
                // reach them.
                for (const QString& name : run.check)
                    doctors->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0).value(0)->setCheckState(0, Qt::Checked);
                // A department checked by itself chooses nobody.
                doctors->topLevelItem(2)->setCheckState(0, Qt::Checked);
                // Taken before the click, while the dialog is still open with its boxes checked.
                SaveArtefact(&dialog, QStringLiteral("dialog_audit.png"));
                ui::FindChildByName<QPushButton>(dialog.Root(), QString::fromLatin1(run.button))->click();
            });
            result = dialog.RunModal(nullptr);
            // Read after the dialog has closed, as the page does with the result of the runner.
            EXPECT_EQ(dialog.ChosenDoctors(), run.chosen);
            return result;
        });
        page.Click("btn_audit");
        EXPECT_EQ(result, run.result);
        EXPECT_EQ(tree, (QStringList{QStringLiteral("心内科"), QStringLiteral("  王医生"), QStringLiteral("急诊科"),
                                     QStringLiteral("  李医生"), QStringLiteral("  张医生"), QStringLiteral("空科室")}));
        // Grouped by examination, then by doctor. The first run expects the second row with 11 and
        // 21, followed by the fifth row with 11 and 21; the cancelled run expects nothing.
        std::vector<std::pair<std::string, int>> expected;
        for (const std::u16string& id : {second, fifth})
            for (int chosen : run.chosen)
                expected.emplace_back(platform::Utf16ToUtf8(id), chosen);
        const auto submissions = service.Submissions();
        // Guards the iterator arithmetic below, which would run past the end if the service held
        // fewer submissions than before.
        ASSERT_GE(submissions.size(), submitted);
        EXPECT_EQ(std::vector(submissions.begin() + std::ptrdiff_t(submitted), submissions.end()), expected);
        submitted = submissions.size();
        // Only a confirmed dialog leads to a new query; after a cancel the count stays the same.
        EXPECT_EQ(Calls("GetApplicationList"), queries + (run.result == 1 ? 1 : 0));
    }
}

TEST_P(NetCaseBackend, CheckBoxRules)
{
    Fill(3);
    BackendPage page;
    BoxLog log;
    const char* const typeBoxes[] = {"check_outpatient", "check_inpatient", "check_emergency", "check_examination",
                                     "check_green_channel"};
    const char* const stateBoxes[] = {"check_primitive", "check_non_print", "check_non_audit", "check_diagnosed",
                                      "check_audited"};
    const auto box = [&](const char* name) { return page.Find<QCheckBox>(name); };
    // Writes two characters and a blank for each box: x or - for checked, e or d for enabled or
    // disabled. A checked and disabled box reads "xd ". The trailing blank is part of the text and
    // so also of the expected strings.
    const auto states = [&](std::initializer_list<const char*> names) {
        std::string s;
        for (const char* n : names)
            s += std::string(box(n)->isChecked() ? "x" : "-") + (box(n)->isEnabled() ? "e" : "d") + " ";
        return s;
    };

    // The box for all types checks the single ones and locks them; the second click must undo
    // both.
    page.Click("check_all_patient_type");
    for (const char* n : typeBoxes)
        EXPECT_TRUE(box(n)->isChecked() && !box(n)->isEnabled()) << n;
    page.Click("check_all_patient_type");
    for (const char* n : typeBoxes)
        EXPECT_TRUE(!box(n)->isChecked() && box(n)->isEnabled()) << n;

    page.Click("check_all_state");
    for (const char* n : stateBoxes)
        EXPECT_TRUE(box(n)->isChecked() && !box(n)->isEnabled()) << n;
    page.Click("check_all_state");

    struct Rule {
        const char* click;
        std::string after;  // 所有, 原始, 末打印, 末审核, 已诊断, 已审核
    };
    // The rules run one after another on the same page. Each box but the last is clicked twice, so
    // the second click has to restore the blank state the next rule starts from. The last rule
    // leaves check_diagnosed checked for the steps that follow.
    const Rule rules[] = {
        {"check_non_print", "-e -e xe -e -e -e "},   // changes no other box
        {"check_non_print", "-e -e -e -e -e -e "},
        {"check_non_audit", "-e -e -e xe -e -d "},   // 已审核 disabled
        {"check_non_audit", "-e -e -e -e -e -e "},
        {"check_audited", "-e -e -e -d -d xe "},     // 末审核 and 已诊断 disabled
        {"check_audited", "-e -e -e -e -e -e "},
        {"check_primitive", "-d xe -d -d -d -d "},   // 所有 and the other four disabled
        {"check_primitive", "-e -e -e -e -e -e "},
        {"check_diagnosed", "-e -e -e -e xe -e "},
    };
    for (const Rule& rule : rules) {
        page.Click(rule.click);
        EXPECT_EQ(states({"check_all_state", "check_primitive", "check_non_print", "check_non_audit", "check_diagnosed",
                          "check_audited"}),
                  rule.after)
            << rule.click;
    }

    // "清空" unchecks every box but enables none that is disabled.
    page.Click("check_all_patient_type");
    // check_diagnosed is still checked from the last rule, so this click disables a box that is
    // checked, and the clearing then has to uncheck it while it is disabled.
    page.Click("check_audited");
    page.Click("check_curr_dept_only");
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("执行查询"), QStringLiteral("部门")));
    page.Click("btn_clear_input");
    for (const char* n : typeBoxes)
        EXPECT_TRUE(!box(n)->isChecked() && !box(n)->isEnabled()) << n;
    // Only check_audited is enabled: it was the box that locked the other two, and clearing it
    // does not unlock them.
    EXPECT_EQ(states({"check_non_audit", "check_diagnosed", "check_audited"}), "-d -d -e ");
    // The department box is the exception, being checked after the clearing.
    EXPECT_TRUE(box("check_curr_dept_only")->isChecked());
    // At least the notice of the department box and the one of the clearing.
    EXPECT_TRUE(log.boxes.size() >= 2);
}

TEST_P(NetCaseBackend, StateRadioButtonsShowNotices)
{
    Fill(3);
    BackendPage page;
    BoxLog log;
    page.Click("state_checked");
    page.Click("state_reported");
    page.Click("state_reported");  // already checked: no change, no notice
    page.Click("state_any");
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("已检查、未诊断"), QStringLiteral("病历状态")},
        {QStringLiteral("已诊断"), QStringLiteral("病历状态")},
        {QStringLiteral("所有"), QStringLiteral("病历状态")}};
    // Compares the whole log, so four clicks must give exactly three notices in click order. The
    // button that loses the selection must not add one of its own.
    EXPECT_EQ(log.boxes, expected);
}

// ---- opening ----

// Opening an examination by its kind, state and lock. The examination's details, lock state and
// files come from the back end: a custom file is stored with the examination and downloaded by
// the page. A resting record, whose download parses and re-saves a whole record (checked with the
// request kinds), reaches the page from a stand-in download that names a record file.
TEST_P(NetCaseBackend, OpeningByKindStateAndLock)
{
    const fs::path source = fs::path(folder.path().toStdString()) / "source";
    fs::create_directories(source);
    const fs::path record = source / "resting.ECG";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything reads it. The content does not matter, as the record opener is replaced below.
    std::ofstream(record) << "record";
    const fs::path custom = source / "report.sh";
    std::ofstream(custom) << "#!/bin/sh\n";
    // The source is made executable on purpose: the check of the mode bits at the end would prove
    // little if the file had never carried them.
    fs::permissions(custom, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);

    // Which back end a case applies to. A case in state 2 is refused online but opens offline, so
    // it needs one entry for each.
    enum class On { Both, Online, Offline };
    struct Case {
        const char* what;
        On on;
        int checkItem;
        uint32_t state;
        bool locked;
        bool customFile;     // the examination carries report.sh as its custom file
        bool restingRecord;  // the stand-in download names the resting record
        std::vector<std::string> events;
        QString box;
    };
    // One string for two callbacks: the record opener adds the first part and the tab opener
    // appends the rest, so the text also fixes their order.
    const std::string tab = "record:" + record.string() + "|tab:张三|" + record.string();
    // Each case expects either events or a message box, with an empty box text meaning that no box
    // may appear.
    const Case cases[] = {
        {"a resting ECG opens a case tab titled with the first name", On::Both, 0, 3, false, false, true, {tab}, {}},
        {"a case in auditing is refused online", On::Online, 0, 2, false, false, true, {},
         QStringLiteral("正在审核中的检查，不能从网络病历中打开")},
        {"and opens offline", On::Offline, 0, 2, false, false, true, {tab}, {}},
        {"a locked case is refused", On::Online, 0, 3, true, false, true, {}, QStringLiteral("不能打开锁定的病历")},
        {"ABP says its module is not available", On::Both, 10, 3, false, false, false, {},
         QStringLiteral("动态血压模块不可用")},
        {"a long-term ECG goes to the long-term opening", On::Both, 9, 3, false, false, false, {"longterm:张三"}, {}},
        {"no record file", On::Both, 0, 3, false, false, false, {}, QStringLiteral("文件不存在")},
        {"a custom file goes to the desktop's opener", On::Both, 0, 3, false, true, false, {"document:report.sh"}, {}},
    };
    // Counts only the cases that run, as skipped ones leave the loop before Register.
    int n = 0;
    for (const Case& c : cases) {
        if ((c.on == On::Online && !online) || (c.on == On::Offline && online))
            continue;
        SCOPED_TRACE(c.what);
        // Examinations of earlier cases stay in the store, so the list grows with each case and
        // the row has to be looked up by id further down.
        const std::u16string id = Register(++n, c.checkItem, c.state, u"张三");
        if (c.customFile) {
            // The file has to be stored before the double-click, since the page then downloads it
            // through its own download function.
            ASSERT_EQ(session.SaveFile(id, kCustomFileType, platform::Utf8ToUtf16(custom.string())), 0);
        }
        if (online) {
            Answer lock;
            // Set in every online case, also to false; otherwise the locked answer of an earlier
            // case would still apply.
            lock.flag = c.locked;
            service.SetAnswer("GetLockState", lock);
        }
        // A new page for each case, built after the registration so that its first query already
        // lists the examination.
        BackendPage page;
        BoxLog log;
        std::vector<std::string> events;
        // Only these cases replace the download. In the others the page's own download runs,
        // including the one that must find no record file.
        if (c.restingRecord) {
            page.handler.SetDownloadFunction([&](const tagECGCheckList&, std::u16string& path, int& customFile) {
                path = platform::Utf8ToUtf16(record.string());
                // Zero marks the file as a record; the page then goes to the record opener and not
                // to the document opener.
                customFile = 0;
                return 1;
            });
        }
        fs::path opened;
        page.handler.SetLongTermFunction([&](ECGCheckListEx&, tagECGPatient& patient, tagDeviceSet&) {
            events.push_back("longterm:" + platform::Utf16ToUtf8(Text(patient.FirstName)));
        });
        page.handler.SetDocumentOpener([&](const fs::path& path) {
            opened = path;
            events.push_back("document:" + path.filename().string());
            return true;
        });
        page.handler.SetRecordOpener([&](const fs::path& path, const ECGCheckListEx&, const tagECGPatient&) {
            events.push_back("record:" + path.string());
            return 1;
        });
        page.handler.SetCaseTabOpener([&](const QString& title, const QString& path) {
            // If the tab opened without the record opener having run, the text would start with
            // "|tab:" and fail the comparison instead of touching an empty vector.
            if (events.empty())
                events.emplace_back();
            events.back() += "|tab:" + (title + QLatin1Char('|') + path).toStdString();
        });
        const int row = page.RowOf(id);
        ASSERT_GE(row, 0);
        ui::KitEvent click;
        // Fired directly at the list with the row as its index, in place of a real double-click.
        click.id = ui::EventId::ListDblClick;
        click.index = row;
        ui::FireEvent(page.List(), click);
        EXPECT_EQ(events, c.events);
        if (c.box.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, that is when there
            // is a first box to read.
            EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().first.toStdString();
        } else {
            // Stops here if there is no box, as the next line reads the first one.
            ASSERT_EQ(log.boxes.size(), 1u);
            EXPECT_EQ(log.boxes[0], std::make_pair(c.box, QStringLiteral("网络病历")));
        }
        if (c.customFile) {
            // The download lands under the work folder with its plain name and is opened as a
            // document, never run.
            ASSERT_TRUE(opened.is_absolute()) << opened;
            std::ifstream in(opened, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "#!/bin/sh\n");
            // The keyword is needed because a function of the same name hides the type.
            struct stat info {};
            ASSERT_EQ(::stat(opened.c_str(), &info), 0);
            // 0111 covers the execute bits of owner, group and others, so none of the three may be
            // set.
            EXPECT_EQ(info.st_mode & 0111, 0u);
            if (online) {
                // The exact folder is checked for the online download only.
                EXPECT_EQ(opened.parent_path(), work / "Custom File");
            }
        }
        // Details, then the lock state: the page opens nothing the server has not described.
        if (online) {
            // Counts all requests of the service so far, so from the second case on this includes
            // those of earlier cases.
            EXPECT_GE(Calls("GetApplication"), 1u);
        }
    }
}

// ---- the patient-information dialog of the page ----

// "基本信息" on the selected row: the dialog shows the examination's record, saves through the
// session (an emptied name keeps the stored one) and queries the page again; "获取" asks the
// hospital system through the consultation server (online only).
TEST_P(NetCaseBackend, PatientDialogShowsSavesAndFetchesThroughTheSession)
{
    tagECGCheckList check{};
    check.CollectTime = check.AdviceTime = test::Packed(2026, 5, 20);
    Set(check.PatientNo, u"P77");
    Set(check.Ward, u"三病区");
    tagECGPatient patient{};
    Set(patient.FirstName, u"李四");
    Set(patient.LastName, u"Li Si");
    patient.Sex = 2;
    // 30 years of 365 days. The dialog must show the number with the unit of days and not convert
    // it.
    patient.Age = 10950;
    const std::u16string id = session.AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu);
    ASSERT_FALSE(id.empty());
    BackendPage page;
    BoxLog log;
    // The button for the basic information works on the selected row, so the row has to be
    // selected before each group of dialog runs.
    page.List()->selectRow(0);
    ASSERT_EQ(page.IdOf(0), id);

    // Opens the dialog through the page's button and runs the given steps inside it. The steps are
    // queued before RunModal, which blocks until the dialog ends. The result stays -1 if the page
    // opened no dialog.
    const auto run = [&](const std::function<void(CPatientInfoDlg&)>& steps) {
        int result = -1;
        page.handler.SetPatientDialogRunner([&](CPatientInfoDlg& dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                steps(dialog);
                // A successful save has already closed the dialog. Any other run is ended here,
                // because RunModal would otherwise never return.
                if (dialog.isVisible())
                    dialog.EndDialog(ui::IDCANCEL);
            });
            // Hands the result to the page and keeps it for the test at the same time.
            return result = dialog.RunModal(nullptr);
        });
        page.Click("btn_base_info");
        return result;
    };
    const auto find = [](CPatientInfoDlg& dialog, const char* name) {
        return ui::FindChildByName<QWidget>(dialog.Root(), QString::fromLatin1(name));
    };
    const auto edit = [&](CPatientInfoDlg& dialog, const char* name) {
        // The cast gives null for a widget of another class, so the name must be that of a line
        // edit.
        return qobject_cast<QLineEdit*>(find(dialog, name));
    };

    // Shown as stored: the age in days.
    run([&](CPatientInfoDlg& dialog) {
        EXPECT_EQ(edit(dialog, "patient_age")->text(), QStringLiteral("10950"));
        EXPECT_EQ(qobject_cast<QComboBox*>(find(dialog, "patient_age_type"))->currentText(), QStringLiteral("天"));
        EXPECT_EQ(edit(dialog, "patient_first_name")->text(), QStringLiteral("李四"));
        EXPECT_EQ(edit(dialog, "ward")->text(), QStringLiteral("三病区"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("李四 Li Si"));
        if (online)
            SaveArtefact(&dialog, QStringLiteral("dialog_patient_info.png"));
    });

    // A failing save shows the error and leaves the dialog open.
    if (online) {
        teleconsult::testing::Behaviour failing;
        failing.kind = teleconsult::testing::Behaviour::Kind::HttpError;
        failing.operation = "ModifyCheck";
        failing.httpStatus = 500;
        // Applies to the next ModifyCheck only: the save further down uses the same operation and
        // succeeds.
        service.Push(failing);
        bool open = false;
        run([&](CPatientInfoDlg& dialog) {
            qobject_cast<QPushButton*>(find(dialog, "btn_save_patient_info"))->click();
            // Has to be read inside the steps, since the run closes the dialog right after them.
            open = dialog.isVisible();
        });
        EXPECT_TRUE(open);
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].second, QStringLiteral("网络病历"));
        // Emptied so that the check after the next save sees only the boxes of that save.
        log.boxes.clear();
    }

    // An emptied name keeps the stored one; the other fields are saved; the page queries again.
    const std::size_t queries = Calls("GetApplicationList");
    const int result = run([&](CPatientInfoDlg& dialog) {
        // Clears the name on purpose, while the bed number and the age are really changed; this
        // separates the field that falls back to its stored value from those that are saved.
        edit(dialog, "patient_first_name")->clear();
        edit(dialog, "bed_no")->setText(QStringLiteral("12床"));
        edit(dialog, "patient_age")->setText(QStringLiteral("200"));
        qobject_cast<QComboBox*>(find(dialog, "patient_age_type"))->setCurrentIndex(1);  // days
        qobject_cast<QPushButton*>(find(dialog, "btn_save_patient_info"))->click();
    });
    EXPECT_EQ(result, ui::IDCANCEL);  // closed by the save
    EXPECT_TRUE(log.boxes.empty());
    if (online) {
        // Two in all: the refused request and the one that went through.
        EXPECT_EQ(Calls("ModifyCheck"), 2u);
        EXPECT_EQ(Calls("GetApplicationList"), queries + 1);
    }
    auto stored = std::make_unique<ECGCheckListEx>();
    tagECGPatient storedPatient{};
    tagDeviceSet deviceSet{};
    // Read back through the session and not from the list, so these checks cover what the back end
    // has stored.
    ASSERT_EQ(session.GetDetailsAppInfo(id, *stored, storedPatient, deviceSet), 0);
    EXPECT_EQ(Text(storedPatient.FirstName), u"李四");
    EXPECT_EQ(Text(stored->BedNo), u"12床");
    // Entered as 200 with the unit of days, and stored as the same number, just as the 10950 days
    // were shown unchanged.
    EXPECT_EQ(storedPatient.Age, 200u);
    ASSERT_EQ(page.RowOf(id), 0);
    // The local database names a row with both names.
    EXPECT_TRUE(page.List()->item(0, 3)->text().startsWith(QStringLiteral("李四")));
    if (!online)
        return;

    // "获取": without a card number nothing is sent and the field takes the focus; with one the
    // hospital system's record fills the dialog.
    service.SetAnswer("GetExternalPatientInfo",
                      TextAnswer(R"({"ApplyId":"Z1","PatientName":"赵六","MedicalType":1,"FCode":"MZC100"})"));
    // The save made the page query again, so the row is selected afresh before the dialog is
    // opened.
    page.List()->selectRow(0);
    // Counts requests of every operation and is taken before the dialog opens, so the comparison
    // inside the steps also covers the opening itself.
    const std::size_t before = service.Requests().size();
    run([&](CPatientInfoDlg& dialog) {
        qobject_cast<QPushButton*>(find(dialog, "btn_get_info_from_his"))->click();
        EXPECT_EQ(service.Requests().size(), before) << "nothing is sent without a card number";
        EXPECT_EQ(dialog.focusWidget(), find(dialog, "his_card_no"));
        edit(dialog, "his_card_no")->setText(QStringLiteral("C100"));
        qobject_cast<QPushButton*>(find(dialog, "btn_get_info_from_his"))->click();
        // PatientName fills the first name and, with the answered MedicalType of 1, FCode fills
        // the outpatient number.
        EXPECT_EQ(edit(dialog, "patient_first_name")->text(), QStringLiteral("赵六"));
        EXPECT_EQ(edit(dialog, "outpatient_no")->text(), QStringLiteral("MZC100"));
    });
    // One request for two clicks, as the click without a card number ended in the notice.
    EXPECT_EQ(Calls("GetExternalPatientInfo"), 1u);
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("请输入第三方（HIS）系统卡号"), QStringLiteral("病人信息")},
        {QStringLiteral("从第三方（HIS）系统获取病人信息成功"), QStringLiteral("病人信息")}};
    // The notice about the missing card number comes first and the success after it, with no other
    // box in between.
    EXPECT_EQ(log.boxes, expected);
}

}  // namespace
}  // namespace workstation::pages
