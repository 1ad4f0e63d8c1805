// The network-case page on its layouts, offscreen, against a recording stand-in of the session.
#include <WorkstationPages/NetCasePage.h>

#include <WorkstationPages/AuditDlg.h>

#include "NetCaseFakes.h"

#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using test::BoxLog;
using test::FakeRequests;
using test::Set;

// The page's layout in a host window that hands the page its events, as the main window does.
struct Page {
    // Members are destroyed in reverse order, so the handler, which holds a pointer to these
    // requests, goes before the host and the requests do.
    FakeRequests requests;
    ui::HostWindow host{QStringLiteral("LAYOUT:page_net_case")};
    CNetCaseHandler handler{&requests};
    // The first list query is made before this constructor returns, so the cases must be stored
    // first. A test that needs other data in that query cannot supply it after construction.
    explicit Page(int cases = 120)
    {
        requests.Fill(cases);
        host.Create();
        host.AddEventHandler(&handler);
        host.resize(1280, 720);
        handler.InitPage(host.Root());
    }
    // The host still lists the handler at this point, and the members are destroyed only after
    // this body. Unregistering here keeps the host from holding a pointer to a dead handler.
    ~Page() { host.RemoveEventHandler(&handler); }
    template <class T = QWidget>
    T* Find(const char* name) const
    {
        return ui::FindChildByName<T>(host.Root(), QString::fromLatin1(name));
    }
    QTableWidget* List() const { return Find<QTableWidget>("patient_record_list"); }
    // Going through QAbstractButton lets one helper serve push buttons, check boxes and radio
    // buttons. A click toggles a check box, and Qt ignores a click on a disabled button.
    void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
    // Rows count from 0 and the check state sits on the item of column 0. It is set rather than
    // toggled, so checking a checked row again leaves it checked.
    void Check(int listRow) const { List()->item(listRow, 0)->setCheckState(Qt::Checked); }
};

// The results of creating the folder and of saving are ignored, so a picture that cannot be
// written does not fail a test. A later picture of the same name replaces the earlier one.
void SaveArtefact(QWidget* window, const QString& name)
{
    const QString dir = QStringLiteral(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name);
}

TEST(NetCasePage, ShowingThePageQueriesOnceUnderTheSessionAndNumbersEveryPageFromOne)
{
    ClearColumnWidthStore();
    Page page;
    ASSERT_NE(page.List(), nullptr);
    // Building the page is enough to cause this one query. The assertion stops the test before the
    // next line would index an empty list of conditions.
    ASSERT_EQ(page.requests.Count("list"), 1u);
    const tagQueryConditon& condition = page.requests.conditions[0];
    EXPECT_EQ(condition.CheckItem, 0xFFF);
    EXPECT_EQ(condition.State, 0xFFF);
    EXPECT_EQ(condition.PageSize, 50);
    EXPECT_EQ(condition.CheckBeginTime.Year, 1900);
    EXPECT_EQ(test::Text(condition.Patient.FirstName), u"");

    QTableWidget* list = page.List();
    ASSERT_EQ(list->rowCount(), 50);
    ASSERT_EQ(list->columnCount(), 12);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("索引"));
    EXPECT_EQ(list->horizontalHeaderItem(11)->text(), QStringLiteral("ID编码"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(list->item(49, 0)->text(), QStringLiteral("50"));
    EXPECT_EQ(list->item(0, 3)->text(), QStringLiteral("病人1"));
    auto* bar = page.Find<SListPageBar>("page_bar");
    ASSERT_NE(bar, nullptr);
    // 120 cases at 50 to a page fill two whole pages and leave 20 for a third.
    EXPECT_EQ(bar->totalPages, 3);

    // Selecting the first row previews it with index 0 and its fetched texts.
    list->selectRow(0);
    EXPECT_EQ(page.Find<QLabel>("net_case_fast_preview_item_index")->text(), QStringLiteral("0"));
    EXPECT_EQ(page.Find<QLabel>("net_case_fast_preview_name")->text(), QStringLiteral("病人1"));
    EXPECT_EQ(page.Find<QPlainTextEdit>("net_case_fast_preview_diagnosis")->toPlainText(), QStringLiteral("窦性心律 APP1"));
    EXPECT_EQ(page.Find<QPlainTextEdit>("net_case_fast_preview_feature")->toPlainText(), QStringLiteral("特征"));
    page.host.show();
    SaveArtefact(&page.host, QStringLiteral("page_net_case.png"));

    // The next page shows rows 51..100, again numbered 1..50.
    bar->currPage = 1;
    ui::KitEvent next;
    next.id = EventPageNext;
    ui::FireEvent(bar, next);
    ASSERT_EQ(page.requests.Count("list"), 2u);
    EXPECT_EQ(page.requests.conditions[1].PageIndex, 1);
    EXPECT_EQ(list->item(0, 3)->text(), QStringLiteral("病人51"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
}

TEST(NetCasePage, NameNumberAndDateRangeOfTheSearchPanelNarrowTheQuery)
{
    // With 60 cases no other name contains 病人7 or 病人31, and no other number contains P12. With 70
    // or more, 病人70 would contain the first, and a partial match could return more than the one
    // expected row.
    Page page(60);
    BoxLog log;
    struct Case {
        const char* what;
        QString name, number;
        QDate from, to;
        QStringList expected;
    };
    // Case 31 gives (31 - 1) % 28 = 2 and so falls on 3 January. That puts it inside the one-day
    // range of the fourth entry and outside the 4-5 January range of the last, which therefore
    // expects no rows.
    const Case cases[] = {
        {"a name", QStringLiteral("病人7"), {}, {}, {}, {QStringLiteral("病人7")}},
        {"a patient number", {}, QStringLiteral("P12"), {}, {}, {QStringLiteral("病人12")}},
        // Case i is collected on 2026-01-(1 + (i - 1) % 28): 3-4 January holds 3, 4, 31, 32, 59, 60.
        {"a date range", {}, {}, QDate(2026, 1, 3), QDate(2026, 1, 4),
         {QStringLiteral("病人3"), QStringLiteral("病人4"), QStringLiteral("病人31"), QStringLiteral("病人32"),
          QStringLiteral("病人59"), QStringLiteral("病人60")}},
        {"a name and a date range", QStringLiteral("病人31"), {}, QDate(2026, 1, 3), QDate(2026, 1, 3),
         {QStringLiteral("病人31")}},
        {"a name outside the range", QStringLiteral("病人31"), {}, QDate(2026, 1, 4), QDate(2026, 1, 5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All entries share one page, so the inputs are cleared first. Otherwise a date range from
        // one entry would still narrow the next.
        page.Click("btn_clear_input");
        page.Find<QLineEdit>("patient_name")->setText(c.name);
        page.Find<QLineEdit>("patient_no")->setText(c.number);
        // A default QDate is invalid. Entries without dates leave both pickers as the clear button
        // left them.
        if (c.from.isValid()) {
            page.Find<ECGDatePicker>("date_from")->Calendar()->SetDate(c.from.year(), c.from.month(), c.from.day(), true);
            page.Find<ECGDatePicker>("date_to")->Calendar()->SetDate(c.to.year(), c.to.month(), c.to.day(), true);
        }
        page.Click("btn_query");
        QStringList names;
        for (int r = 0; r < page.List()->rowCount(); ++r)
            names << page.List()->item(r, 3)->text();
        EXPECT_EQ(names, c.expected);
        // The last recorded condition belongs to the query just clicked; earlier entries and the
        // page's own first query come before it.
        const tagQueryConditon& condition = page.requests.conditions.back();
        // The end of the range is carried to the close of the chosen day. With an end time of
        // midnight, examinations made during 4 January would drop out of a range ending on that
        // day.
        if (c.from.isValid()) {
            EXPECT_EQ(condition.CheckEndTime.Hour, 23);
            EXPECT_EQ(condition.CheckEndTime.Second, 59);
        }
    }
    // The clear button's notice is still the last box, which also shows that the query clicked
    // after it raised none.
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("重新初始化输入"), QStringLiteral("清空")));
}

TEST(NetCasePage, DeleteAsksAboutTheCheckedRowsDeletesExactlyThoseAndQueriesAgain)
{
    Page page(8);
    BoxLog log;
    // Nothing is checked yet, so the button must answer with a notice instead of a question.
    page.Click("btn_delete");
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("请先选择一个病例"), QStringLiteral("删除")));

    // Rows count from 0 and cases from 1, so rows 1 and 4 are APP2 and APP5.
    page.Check(1);
    page.Check(4);
    log.answer = ui::IDNO;
    page.Click("btn_delete");
    EXPECT_EQ(log.boxes.back().first, QStringLiteral("选中2个病历， 是否确认删除"));
    EXPECT_TRUE(page.requests.deleted.empty());

    log.answer = ui::IDYES;
    // The count is taken just before the confirmed deletion, so the check below sees one new query
    // for the whole batch, not one for each deleted row.
    const std::size_t queries = page.requests.Count("list");
    page.Click("btn_delete");
    EXPECT_EQ(page.requests.deleted, (std::vector<std::u16string>{u"APP2", u"APP5"}));
    EXPECT_EQ(page.requests.Count("list"), queries + 1);
    EXPECT_EQ(page.List()->rowCount(), 6);

    // After a header sort the checked rows are still the examinations they show.
    ResetSortDirection();
    page.handler.SortByColumn(3);  // 病人1, 病人3, 病人4, 病人6, 病人7, 病人8
    page.handler.SortByColumn(3);  // descending: 病人8 first
    ASSERT_EQ(page.List()->item(0, 3)->text(), QStringLiteral("病人8"));
    // Row 0 now shows 病人8. Had the deletion gone by the order before the sort, it would have taken
    // APP1. The answer is still IDYES from the step above.
    page.Check(0);
    page.Click("btn_delete");
    EXPECT_EQ(page.requests.deleted.back(), u"APP8");
    ResetSortDirection();
}

TEST(NetCasePage, AuditSubmitsEachCheckedRowToEachChosenDoctorInTreeOrder)
{
    Page page(8);
    BoxLog log;
    // The first number is the department's id, which the doctors below refer to. Department 3 gets
    // no doctor yet must appear in the tree, while the doctor of department 9, which is not
    // listed, must not.
    page.requests.departments = {{1, 7, u"心内科"}, {2, 7, u"急诊科"}, {3, 7, u"空科室"}};
    const auto doctor = [](int id, int department, const char16_t* name) {
        tagUserInfo u{};
        u.UserId = id;
        u.DepartmentId = department;
        u.RealName = name;
        return u;
    };
    page.Check(1);
    page.Check(4);

    // No doctor: nothing opens (the rows stay checked).
    page.Click("btn_audit");
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("当前没有可审核的医生"), QStringLiteral("审核")));

    page.requests.doctors = {doctor(11, 1, u"王医生"), doctor(21, 2, u"李医生"), doctor(22, 2, u"张医生"),
                             doctor(99, 9, u"外院医生")};
    struct Run {
        const char* what;
        QStringList check;  // doctor names, in the order they are checked
        const char* button;
        int result;
        std::vector<int> chosen;
    };
    // The first run checks doctor 21 before doctor 11 and still expects 11, 21, because the choice
    // is read in tree order. The second checks a doctor and cancels, which must leave the choice
    // empty.
    const Run runs[] = {
        {"second department first, then the first", {QStringLiteral("李医生"), QStringLiteral("王医生")}, "btn_ok", 1,
         {11, 21}},
        {"cancel", {QStringLiteral("张医生")}, "btn_cancel", 2, {}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        page.Check(1);  // a query after a submission shows the rows unchecked
        page.Check(4);
        page.requests.submissions.clear();
        const std::size_t queries = page.requests.Count("list");
        int result = -1;
        QStringList tree;
        // The runner is replaced in each round because it captures that round's locals by
        // reference. It stands between the page and the dialog: it runs the dialog and hands the
        // result back to the page.
        page.handler.SetAuditRunner([&](CAuditDlg& dialog) {
            // RunModal blocks until the dialog closes, so the work on the dialog has to be queued
            // before it. The zero timer fires inside the modal event loop, and the button click at
            // its end lets RunModal return.
            QTimer::singleShot(0, &dialog, [&] {
                QTreeWidget* doctors = dialog.Tree();
                for (int d = 0; d < doctors->topLevelItemCount(); ++d) {
                    tree << doctors->topLevelItem(d)->text(0);
                    for (int i = 0; i < doctors->topLevelItem(d)->childCount(); ++i)
                        tree << QStringLiteral("  ") + doctors->topLevelItem(d)->child(i)->text(0);
                }
                // Doctors are children of departments, so the search must be recursive. Each name
                // has to exist in the tree, since value(0) of an empty result is a null pointer.
                for (const QString& name : run.check)
                    doctors->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0).value(0)->setCheckState(0, Qt::Checked);
                // A department checked by itself chooses nobody.
                doctors->topLevelItem(2)->setCheckState(0, Qt::Checked);
                SaveArtefact(&dialog, QStringLiteral("dialog_audit.png"));
                ui::FindChildByName<QPushButton>(dialog.Root(), QString::fromLatin1(run.button))->click();
            });
            result = dialog.RunModal(nullptr);
            EXPECT_EQ(dialog.ChosenDoctors(), run.chosen);
            return result;
        });
        page.Click("btn_audit");
        EXPECT_EQ(result, run.result);
        EXPECT_EQ(tree, (QStringList{QStringLiteral("心内科"), QStringLiteral("  王医生"), QStringLiteral("急诊科"),
                                     QStringLiteral("  李医生"), QStringLiteral("  张医生"), QStringLiteral("空科室")}));
        std::vector<std::pair<std::u16string, int>> expected;
        // Rows form the outer loop and doctors the inner one. The first run expects APP2 to 11,
        // APP2 to 21, APP5 to 11, APP5 to 21; the cancelled run expects nothing.
        for (const char16_t* id : {u"APP2", u"APP5"})
            for (int chosen : run.chosen)
                expected.emplace_back(id, chosen);
        EXPECT_EQ(page.requests.submissions, expected);
        // Four submissions cause a single new query, and a cancelled dialog causes none.
        EXPECT_EQ(page.requests.Count("list"), queries + (run.result == 1 ? 1 : 0));
    }
}

TEST(NetCasePage, CheckBoxRules)
{
    Page page(3);
    BoxLog log;
    const char* const typeBoxes[] = {"check_outpatient", "check_inpatient", "check_emergency", "check_examination",
                                     "check_green_channel"};
    const char* const stateBoxes[] = {"check_primitive", "check_non_print", "check_non_audit", "check_diagnosed",
                                      "check_audited"};
    const auto box = [&](const char* name) { return page.Find<QCheckBox>(name); };
    // Writes two letters and a space for each box: x or - for checked or not, then e or d for
    // enabled or disabled. The trailing space belongs to the result, so expected strings must end
    // with one.
    const auto states = [&](std::initializer_list<const char*> names) {
        std::string s;
        for (const char* n : names)
            s += std::string(box(n)->isChecked() ? "x" : "-") + (box(n)->isEnabled() ? "e" : "d") + " ";
        return s;
    };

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
    // The rules run in order on one page, each starting from the state the one before it left.
    // Most come in pairs, where the second click undoes the first; the last leaves check_diagnosed
    // checked for the steps below.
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
    // check_diagnosed is still checked from the last rule, and this click disables it along with
    // check_non_audit. The clear must therefore uncheck a disabled box and leave it disabled.
    page.Click("check_audited");
    page.Click("check_curr_dept_only");
    EXPECT_EQ(log.boxes.back(), std::make_pair(QStringLiteral("执行查询"), QStringLiteral("部门")));
    page.Click("btn_clear_input");
    for (const char* n : typeBoxes)
        EXPECT_TRUE(!box(n)->isChecked() && !box(n)->isEnabled()) << n;
    EXPECT_EQ(states({"check_non_audit", "check_diagnosed", "check_audited"}), "-d -d -e ");
    // The department box is an exception to the clear and keeps its check mark.
    EXPECT_TRUE(box("check_curr_dept_only")->isChecked());
    EXPECT_TRUE(log.boxes.size() >= 2);
}

TEST(NetCasePage, StateRadioButtonsAndTheTreeShowNotices)
{
    Page page(3);
    BoxLog log;
    // Moving from one radio button to another changes two buttons but must give one notice, for
    // the button that becomes checked. Four clicks thus make three notices.
    page.Click("state_checked");
    page.Click("state_reported");
    page.Click("state_reported");  // already checked: no change, no notice
    page.Click("state_any");
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("已检查、未诊断"), QStringLiteral("病历状态")},
        {QStringLiteral("已诊断"), QStringLiteral("病历状态")},
        {QStringLiteral("所有"), QStringLiteral("病历状态")}};
    EXPECT_EQ(log.boxes, expected);
}

// ---- opening ----

struct OpenLog {
    std::vector<std::string> events;
};

// Owns a new folder for the length of a scope and deletes it with everything in it at the end.
struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp writes the generated name over the six X characters, so it needs this writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "netcase-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        path = pattern;
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(NetCasePage, OpeningByKindStateAndLock)
{
    TempDir folder;
    const fs::path record = folder.path / "APP1.ECG";
    // The unnamed stream closes at the end of the statement, so the content is on disk before a
    // page tries to open the file.
    std::ofstream(record) << "record";
    const fs::path custom = folder.path / "report.sh";
    std::ofstream(custom) << "#!/bin/sh\n";
    // The mode becomes 0711, with all three execute bits set. Without them the check at the end of
    // the test would pass even if opening left the file's mode alone.
    fs::permissions(custom, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);

    struct Case {
        const char* what;
        int checkItem;
        uint32_t state;
        bool online;
        int locked;
        int customFile;
        fs::path downloaded;
        std::vector<std::string> events;
        QString box;
    };
    // An empty box text means that no message may appear, and an empty event list that no opener
    // may run. State 2 appears twice to show that the refusal depends on being online. The file
    // gone.ECG is never created.
    const Case cases[] = {
        {"a resting ECG opens a case tab titled with the first name", 0, 3, true, 0, 0, record,
         {"record:" + record.string(), "tab:张三|" + record.string()}, {}},
        {"a case in auditing is refused online", 0, 2, true, 0, 0, record, {}, QStringLiteral("正在审核中的检查，不能从网络病历中打开")},
        {"and opens offline", 0, 2, false, 0, 0, record, {"record:" + record.string(), "tab:张三|" + record.string()}, {}},
        {"a locked case is refused", 0, 3, true, 1, 0, record, {}, QStringLiteral("不能打开锁定的病历")},
        {"ABP does nothing", 10, 3, true, 0, 0, {}, {}, {}},
        {"a long-term ECG goes to the long-term opening", 9, 3, true, 0, 0, {}, {"longterm:APP1"}, {}},
        {"a missing record file", 0, 3, true, 0, 0, folder.path / "gone.ECG", {}, QStringLiteral("文件不存在")},
        {"a custom file goes to the desktop's opener", 0, 3, true, 0, 1, custom, {"document:" + custom.string()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(3);
        BoxLog log;
        // The page has already made its list query, so these changes come after it. The expected
        // results hold only if opening sees the values as they are now.
        test::StoredCase& stored = page.requests.cases[0];
        stored.row.CheckItem = static_cast<uint8_t>(c.checkItem);
        stored.row.State = c.state;
        Set(stored.patient.FirstName, u"张三");
        page.requests.online = c.online;
        page.requests.lockedFlag = c.locked;
        std::vector<std::string> events;
        // Stands in for the download by handing out the prepared path. It returns 1 for a record
        // and 0 for a custom file, which it also marks through customFile.
        page.handler.SetDownloadFunction([&](const tagECGCheckList&, std::u16string& path, int& customFile) {
            path = platform::Utf8ToUtf16(c.downloaded.string());
            customFile = c.customFile;
            return c.customFile ? 0 : 1;
        });
        // This opener and the three below write to one list, each with its own prefix. Comparing
        // that list shows which of them ran, with what argument and in what order: a resting ECG
        // must give the record first and then the tab.
        page.handler.SetLongTermFunction([&](ECGCheckListEx& row, tagECGPatient&, tagDeviceSet&) {
            events.push_back("longterm:" + platform::Utf16ToUtf8(test::Text(row.ApplicationId)));
        });
        page.handler.SetDocumentOpener([&](const fs::path& path) {
            events.push_back("document:" + path.string());
            return true;
        });
        page.handler.SetRecordOpener([&](const fs::path& path, const ECGCheckListEx&, const tagECGPatient&) {
            events.push_back("record:" + path.string());
            return 1;
        });
        page.handler.SetCaseTabOpener([&](const QString& title, const QString& path) {
            events.push_back("tab:" + (title + QLatin1Char('|') + path).toStdString());
        });
        // A double click on the first row.
        ui::KitEvent click;
        // The event goes straight to the list's handlers without mouse input, and its index is the
        // row counted from 0.
        click.id = ui::EventId::ListDblClick;
        click.index = 0;
        ui::FireEvent(page.List(), click);
        EXPECT_EQ(events, c.events);
        if (c.box.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, which means there is
            // a box, so front() is not called on an empty list.
            EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().first.toStdString();
        } else {
            ASSERT_EQ(log.boxes.size(), 1u);
            EXPECT_EQ(log.boxes[0], std::make_pair(c.box, QStringLiteral("网络病历")));
        }
        if (c.customFile) {
            struct stat info {};
            // The mode is read back from disk after the opening. The file began as 0711, and 0711
            // & 0111 is 0111, so a result of 0 requires that the opening removed the execute bits
            // for owner, group and others.
            ASSERT_EQ(::stat(custom.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0111, 0u) << "opened as a document, never run";
        }
    }
}

}  // namespace
}  // namespace workstation::pages
