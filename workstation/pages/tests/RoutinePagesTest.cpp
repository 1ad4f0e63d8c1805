// The routine-ECG and long-term ECG pages, on their layouts in a stand-in main window, against
// the loopback consultation service (online) and a local database (offline).
#include "ListPagesTestSupport.h"

#include <WorkstationPages/GeneralEcgHandler.h>
#include <WorkstationPages/HolterHandler.h>
#include <WorkstationPages/ListHeadSettingDlg.h>
#include <WorkstationPages/ToolbarDialogs.h>

#include <WorkstationAcquisition/NewCaseDlg.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <set>

namespace workstation::pages {
namespace test {
namespace {

// The routine page in its host: events go to the handler.
struct RoutinePage {
    // Declared before the host and so destroyed after it: the host's forwarding lambda never
    // outlives the handler it calls.
    CGeneralEcgHandler handler;
    PageHost host;
    RoutinePage()
    {
        // The forwarding is set before the layout is loaded and the page initialised, so an event
        // raised during either step already has a receiver. The lambda holds the address of this
        // object, so a RoutinePage must stay where it was built.
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_general_ecg")));
    }
    QTableWidget* List() const { return handler.List(); }
    QWidget* Page() const { return handler.PageWindow(); }
};

// Wired like RoutinePage, with the same member order and for the same reasons, but on the layout
// and handler of the long-term page.
struct HolterPage {
    CHolterHandler handler;
    PageHost host;
    HolterPage()
    {
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_holter")));
    }
    QTableWidget* List() const { return handler.List(); }
    QWidget* Page() const { return handler.PageWindow(); }
};

// The texts of one column, top to bottom.
QStringList Column(QTableWidget* list, int column)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r)
        texts << Cell(list, r, column);
    return texts;
}

using ListPages = ListPagesBackend;

// Runs once per back end. The rows have to look the same from both; where the two differ, the test
// branches on `online`: patient names are checked offline, the request body online.
TEST_P(ListPages, RoutinePageListsAllKindsAfterQueryFiftyToAPageFromZero)
{
    // 52 examinations of several kinds, each with its in-patient number as its name.
    for (int n = 1; n <= 52; ++n) {
        tagECGCheckList check{};
        // Mixes the kinds 0, 1 and 9: 52 gives 0, 51 is divisible by three and gives 9, 49 gives
        // 1. The page has to list them all.
        check.CheckItem = static_cast<uint8_t>(n % 3 == 0 ? 9 : n % 2);
        // The time grows with n, so examination 52 is the newest and the expected order below is
        // simply n counting down.
        check.AdviceTime = check.CollectTime = Packed(2024, 1, 10, 8, n);
        SetField(check.HospitalizedNo, QStringLiteral("ZY%1").arg(n));
        SetField(check.PatientNo, QStringLiteral("P%1").arg(n));
        tagECGPatient patient{};
        SetField(patient.FirstName, QStringLiteral("病人%1").arg(n));
        patient.Sex = 1;
        // An empty return means the examination was not stored; stopping here keeps a failed
        // set-up from showing up later as a wrong row count.
        ASSERT_FALSE(CItSession::GetInstance().AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu).empty());
    }
    RoutinePage page;
    ASSERT_NE(page.Page(), nullptr);
    QTableWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(ListQueries().empty());  // nothing asked before "查询"
    ASSERT_EQ(list->columnCount(), 14);
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), QStringLiteral("单位"));
    EXPECT_EQ(list->horizontalHeaderItem(13)->text(), QStringLiteral("ID编码"));
    auto* remove = ui::FindChildByName<QAbstractButton>(page.Page(), QStringLiteral("btn_delete"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());

    Click(page.Page(), "btn_query");
    ASSERT_EQ(list->rowCount(), 50);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("0"));
    EXPECT_EQ(Cell(list, 49, 0), QStringLiteral("49"));
    // Newest first, every kind (9 among them), the unfilled columns empty.
    EXPECT_EQ(Cell(list, 0, 7), QStringLiteral("ZY52"));
    // Row r of the first page holds examination 52 - r: row 2 is ZY50 and row 49 is ZY3.
    EXPECT_EQ(Cell(list, 2, 7), QStringLiteral("ZY50"));
    EXPECT_EQ(Cell(list, 49, 7), QStringLiteral("ZY3"));  // kind 9
    for (int column : {3, 6, 8, 10, 11, 12, 13})
        EXPECT_TRUE(Cell(list, 0, column).isEmpty()) << column;
    EXPECT_FALSE(Cell(list, 0, 4).isEmpty());  // the examination time
    auto* bar = ui::FindChildByName<SListPageBar>(page.Page(), QStringLiteral("page_bar"));
    ASSERT_NE(bar, nullptr);
    // 52 rows at 50 to a page make one full page and one of two rows.
    EXPECT_EQ(bar->totalPages, 2);
    EXPECT_EQ(bar->totalCount, 52);
    if (!online) {
        EXPECT_EQ(Cell(list, 0, 1), QStringLiteral("病人52"));
    }

    if (online) {
        // The request the service received: all kinds and states, newest advice first, from 1900.
        const auto bodies = ListQueries();
        // One press of the button makes one request; a second body would mean that the page asks
        // twice.
        ASSERT_EQ(bodies.size(), 1u);
        // The kinds are bits: 4095 is 0xFFF, the lowest twelve bits set, which includes bit 9 for
        // kind 9. The long-term page asks for that bit alone.
        EXPECT_TRUE(CarriesMember(bodies[0], "CheckItem", "4095")) << bodies[0];
        EXPECT_TRUE(CarriesMember(bodies[0], "State", "4095"));
        EXPECT_TRUE(CarriesMember(bodies[0], "OrderField", "AdviceTime"));
        EXPECT_TRUE(CarriesMember(bodies[0], "Order", "1"));  // descending
        EXPECT_TRUE(CarriesMember(bodies[0], "PageSize", "50"));
        EXPECT_TRUE(CarriesMember(bodies[0], "CheckBeginTime", "1900-01-01 00:00:00"));
        // The end of the range is the last second of the current local day. Month and day are
        // padded to two digits, so 5 March ends in "-03-05 23:59:59".
        const QuerySystemTime today = LocalNow();
        const std::string end = QStringLiteral("%1-%2-%3 23:59:59")
                                    .arg(today.Year)
                                    .arg(today.Month, 2, 10, QLatin1Char('0'))
                                    .arg(today.Day, 2, 10, QLatin1Char('0'))
                                    .toStdString();
        EXPECT_TRUE(CarriesMember(bodies[0], "CheckEndTime", end)) << end;
    }

    // Page 2 holds the other two, again from 0.
    MoveBar(bar, EventPageNext, 1);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(Column(list, 0), (QStringList{"0", "1"}));
    EXPECT_EQ(Column(list, 7), (QStringList{"ZY2", "ZY1"}));
    // Back to the first page, so that the picture shows its 50 rows and not the two of the second
    // page.
    MoveBar(bar, EventPageFirst, 0);
    if (!online) {  // the local database gives the names
        page.host.Grab(QStringLiteral("page_general_ecg"));
    }
}

// The boxes are caught by `boxes` instead of being shown, so each click returns at once and its
// text and caption can be compared afterwards.
TEST_P(ListPages, RoutinePageBoxesFlagsAndTree)
{
    RoutinePage page;
    Boxes boxes;
    Click(page.Page(), "check_non_checked");
    Click(page.Page(), "check_non_checked");
    Click(page.Page(), "check_diagnosed");
    Click(page.Page(), "btn_modify");       // nothing selected
    Click(page.Page(), "btn_open_report");  // nothing selected
    Click(page.Page(), "btn_clear_input");
    // Six clicks, one box each, in the order of the clicks. The count is asserted first because
    // the loop below indexes by it.
    ASSERT_EQ(boxes.shown.size(), 6u);
    const std::vector<std::pair<QString, QString>> expected = {
        {"选中 - 没有检查", "病历状态"}, {"取消 - 没有检查", "病历状态"}, {"选中 - 已诊断", "病历状态"},
        {"请先选择一个病例", "修改"},   {"请先选择一个病例", "检查"},   {"重置用户输入", "清空"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes.shown[i].text, expected[i].first) << i;
        EXPECT_EQ(boxes.shown[i].caption, expected[i].second) << i;
    }
    // Clicked twice, so the first flag is back at 0; the other was clicked once and stays at 1.
    EXPECT_EQ(page.handler.NotCheckedFlag(), 0);
    EXPECT_EQ(page.handler.DiagnosedFlag(), 1);

    // The acquisition window from both buttons, a new case without blocks.
    int samples = 0;
    std::vector<std::pair<tagECGPatient*, ECGCheckListEx*>> newCases;
    // The openers stand in for the real windows. They note their arguments and return at once, so
    // no modal loop blocks the clicks below.
    SetSampleOpener([&](const SavedAppointment* appointment) {
        EXPECT_EQ(appointment, nullptr);  // nothing highlighted: both on a new case
        ++samples;
    });
    SetNewCaseOpener([&](tagECGPatient* p, ECGCheckListEx* r) -> std::optional<SavedAppointment> {
        newCases.emplace_back(p, r);
        // No appointment comes back, as from a new-case dialog left without saving.
        return std::nullopt;
    });
    Click(page.Page(), "btn_fast_ecg");
    Click(page.Page(), "btn_checking");
    Click(page.Page(), "btn_new");
    // Both openers refer to locals of this test, so they are taken out again before those locals
    // go; a later click would otherwise call into a finished test.
    SetSampleOpener({});
    SetNewCaseOpener({});
    EXPECT_EQ(samples, 2);
    ASSERT_EQ(newCases.size(), 1u);
    // Two null pointers mean an empty new case; the modify button passes the selected row's
    // records instead.
    EXPECT_EQ(newCases[0].first, nullptr);
    EXPECT_EQ(newCases[0].second, nullptr);

    // A leaf of the organisation tree shows its text under "常规心电"; a node with children nothing.
    auto* tree = ui::FindChildByName<QTreeWidget>(page.Page(), QStringLiteral("hospital_organization"));
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem* node = tree->topLevelItem(0);
    ASSERT_GT(node->childCount(), 0);
    // Drops the six earlier boxes, so that what follows counts the tree's boxes alone.
    boxes.shown.clear();
    tree->setCurrentItem(node);
    EXPECT_TRUE(boxes.shown.empty());
    // Follows the first child at each level until a node has none, so the test does not depend on
    // how deep the tree is.
    QTreeWidgetItem* leaf = node;
    while (leaf->childCount() > 0)
        leaf = leaf->child(0);
    tree->setCurrentItem(leaf);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, leaf->text(0));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("常规心电"));
}

TEST_P(ListPages, ModifyOpensTheNewCaseDialogOnTheThirdRowAndEditsStayInThePage)
{
    RegisterMany(QStringLiteral("R"), 5, 0);
    RoutinePage page;
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 5);
    page.List()->selectRow(2);
    // A reference to the handler's own result, not a copy, so the edits made in the dialog can be
    // seen through it later.
    const tagQueryResult& result = page.handler.Result();
    // Newest first, the five rows are R5, R4, R3, R2, R1, so row 2 is R3. The number is copied
    // here to show later that the edit left it alone.
    const std::u16string before = Text(result.CheckLists[2].PatientNo, 32);
    EXPECT_EQ(before, u"R3");

    bool ran = false;
    // Queued before the click because the modify button does not return until the dialog closes;
    // the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CNewCaseDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        // The addresses are compared, not the contents: the dialog works directly on the page's
        // records for row 2, which is why the edits need no copying back.
        EXPECT_EQ(dialog->m_patient, &result.Patients[2]);
        EXPECT_EQ(dialog->m_checkList, &result.CheckLists[2]);
        auto* first = dialog->FindChildByName<QLineEdit>(QStringLiteral("patient_first_name"));
        ASSERT_NE(first, nullptr);
        first->setText(QStringLiteral("王五"));
        auto* ward = dialog->FindChildByName<QLineEdit>(QStringLiteral("ward"));
        ASSERT_NE(ward, nullptr);
        ward->setText(QStringLiteral("三病区"));
        // Saving also has to close the dialog, or the click that opened it would never return.
        Click(dialog, "btn_save_new_case");
    });
    Click(page.Page(), "btn_modify");
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag shows whether the
    // dialog was found at all.
    ASSERT_TRUE(ran);
    EXPECT_EQ(Text(result.Patients[2].FirstName, 64), u"王五");
    EXPECT_EQ(Text(result.CheckLists[2].Ward, 32), u"三病区");
    EXPECT_EQ(Text(result.CheckLists[2].PatientNo, 32), before);
    // The neighbouring row keeps its name, so the edit reached the selected record only.
    EXPECT_NE(Text(result.Patients[1].FirstName, 64), u"王五");
}

TEST_P(ListPages, HolterPageListsKindNineAloneFromZeroOnEveryPage)
{
    // The first letter of the number marks the kind: H is 9, R is 0, V is 5. Of the 60
    // examinations only the 53 with H may appear.
    RegisterMany(QStringLiteral("H"), 53, 9);
    RegisterMany(QStringLiteral("R"), 4, 0);
    RegisterMany(QStringLiteral("V"), 3, 5);
    HolterPage page;
    QTableWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 0);
    ASSERT_EQ(list->columnCount(), 11);
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("锁定病历"));
    EXPECT_EQ(list->horizontalHeaderItem(4)->text(), QStringLiteral("病历号"));

    QueryLog log;
    // The log notes the condition of each query, and the rows still come from the back end, so
    // contents and conditions are checked in one run.
    page.handler.SetQueryFunction(log.Function());
    Click(page.Page(), "btn_query");
    ASSERT_EQ(list->rowCount(), 50);
    for (int r = 0; r < 50; ++r) {
        EXPECT_EQ(Cell(list, r, 0), QString::number(r));
        EXPECT_TRUE(Cell(list, r, 4).startsWith(QLatin1Char('H'))) << Cell(list, r, 4).toStdString();
    }
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("H53"));
    EXPECT_FALSE(Cell(list, 0, 1).isEmpty());  // the state name
    for (int column : {2, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(Cell(list, 0, column).isEmpty()) << column;
    auto* bar = ui::FindChildByName<SListPageBar>(page.Page(), QStringLiteral("page_bar"));
    EXPECT_EQ(bar->totalPages, 2);
    EXPECT_EQ(bar->totalCount, 53);
    MoveBar(bar, EventPageLast, 1);
    // 53 - 50 leaves three rows, the oldest ones, numbered from 0 again.
    EXPECT_EQ(Column(list, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(Column(list, 4), (QStringList{"H3", "H2", "H1"}));
    // One condition from the query button and one from the move to the last page; moving the bar
    // repeats the same filter with another page index.
    ASSERT_EQ(log.conditions.size(), 2u);
    for (const tagQueryConditon& c : log.conditions) {
        // 0x200 is bit 9 alone, so kind 9 and nothing else; the request body below carries it in
        // decimal as 512.
        EXPECT_EQ(c.CheckItem, 0x200);
        EXPECT_EQ(c.State, 0xFFF);
        EXPECT_EQ(c.PageSize, 50);
    }
    // Page indexes count from zero, so the second page is 1.
    EXPECT_EQ(log.conditions[1].PageIndex, 1);
    if (online) {
        const auto bodies = ListQueries();
        ASSERT_FALSE(bodies.empty());
        EXPECT_TRUE(CarriesMember(bodies.back(), "CheckItem", "512"));
    }
    MoveBar(bar, EventPageFirst, 0);
    if (!online) {  // the local database gives the names
        page.host.Grab(QStringLiteral("page_holter"));
    }
}

TEST_P(ListPages, HolterToolbarNamesItselfWithoutCaptionAndColumnSettingsSayRoutineEcg)
{
    HolterPage page;
    Boxes boxes;
    const std::vector<std::pair<const char*, QString>> buttons = {
        {"btn_load_box", "挂盒"},   {"btn_unload_box", "取盒"}, {"btn_connection_guide", "心电导联图"},
        {"btn_import", "导入病历"}, {"btn_export", "导出病历"}, {"btn_open", "调出病历"},
    };
    for (const auto& [name, text] : buttons) {
        // Cleared for each button, so the count of one below belongs to this button.
        boxes.shown.clear();
        Click(page.Page(), name);
        ASSERT_EQ(boxes.shown.size(), 1u) << name;
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_TRUE(boxes.shown[0].caption.isEmpty());
    }
    // None of the six buttons makes the page query its list.
    EXPECT_TRUE(ListQueries().empty());

    // The header's right button: the settings dialog under "常规心电"; unchecking a column and
    // saving hides it on this page.
    QHeaderView* header = page.List()->horizontalHeader();
    QString caption;
    // The header event below runs the dialog modally, so the steps inside it are queued first. The
    // title is copied out because the dialog can no longer be asked once it has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CListHeadSettingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* title = dialog->FindChildByName<QLabel>(QStringLiteral("head_setting_title")))
            caption = title->text();
        auto* rows = dialog->FindChildByName<QTreeWidget>(QStringLiteral("list_head_setting_listctrl"));
        ASSERT_NE(rows, nullptr);
        // One row for each of the page's 11 columns, in column order: unchecking row 3 is expected
        // to hide column 3.
        ASSERT_EQ(rows->topLevelItemCount(), 11);
        rows->topLevelItem(3)->setCheckState(0, Qt::Unchecked);  // 姓名
        Click(dialog, "btn_save");
    });
    ui::KitEvent event;
    event.id = ui::EventId::HeaderRClick;
    event.index = 3;
    event.screenPoint = QPoint(-1, -1);
    // Returns only after the dialog has been saved and closed, so the results can be checked
    // straight away.
    ui::FireEvent(header, event);
    EXPECT_EQ(caption, QStringLiteral("常规心电"));
    EXPECT_TRUE(page.List()->isColumnHidden(3));
    EXPECT_EQ(page.handler.Columns()[3].second, 0);
}

TEST_P(ListPages, HolterDeletionRemovesExactlyTheConfirmedRows)
{
    std::vector<std::u16string> ids;
    for (int n = 1; n <= 8; ++n)
        ids.push_back(Register(QStringLiteral("H%1").arg(n), 9, Packed(2024, 1, 10, 8, n)));
    HolterPage page;
    Click(page.Page(), "btn_query");
    QTableWidget* list = page.List();
    ASSERT_EQ(list->rowCount(), 8);
    ASSERT_EQ(Column(list, 4), (QStringList{"H8", "H7", "H6", "H5", "H4", "H3", "H2", "H1"}));

    Boxes boxes;
    Click(page.Page(), "btn_delete");  // none checked
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("请先选择一个病例"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("删除"));

    // Declined: nothing goes.
    CheckRow(list, 2);
    CheckRow(list, 5);
    boxes.shown.clear();
    // The confirmation is answered with No: the box still counts the two checked rows, but the
    // list keeps all eight.
    boxes.answer = ui::IDNO;
    Click(page.Page(), "btn_delete");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("选中2个病历， 是否确认删除"));
    EXPECT_EQ(list->rowCount(), 8);

    // Confirmed: rows 2 and 5 (H6 and H3) go, and the list shows what is left.
    boxes.shown.clear();
    // The rows are not checked again: both marks outlive the refusal, so the second press asks
    // about the same two rows.
    boxes.answer = ui::IDYES;
    Click(page.Page(), "btn_delete");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The rows are renumbered without gaps after the deletion, as the next check shows.
    EXPECT_EQ(Column(list, 4), (QStringList{"H8", "H7", "H5", "H4", "H2", "H1"}));
    EXPECT_EQ(Column(list, 0), (QStringList{"0", "1", "2", "3", "4", "5"}));
    if (online) {
        // 8 - 2: the examinations are gone from the service too, not just from the list.
        EXPECT_EQ(service.StoredExaminations(), 6u);
    }
}

TEST_P(ListPages, AFailedDeletionIsReportedAndTheOthersStillGo)
{
    if (!online)
        GTEST_SKIP() << "the failure comes from the service";
    for (int n = 1; n <= 4; ++n)
        Register(QStringLiteral("H%1").arg(n), 9, Packed(2024, 1, 10, 8, n));
    HolterPage page;
    // Gives each code a text with a known start, so the test need not know which code the refused
    // request leads to.
    page.handler.SetErrorTextFunction([](int code) { return QStringLiteral("错误%1").arg(code); });
    Click(page.Page(), "btn_query");
    QTableWidget* list = page.List();
    ASSERT_EQ(list->rowCount(), 4);
    CheckRow(list, 0);
    CheckRow(list, 3);
    teleconsult::testing::Behaviour refuse;
    refuse.kind = teleconsult::testing::Behaviour::Kind::HttpError;
    refuse.operation = "DeleteCHeck";
    // Applies to the first deletion request only: row 0 (H4) is refused, and row 3 (H1) then goes
    // through.
    service.Push(refuse);
    Boxes boxes;
    Click(page.Page(), "btn_delete");
    // The first box is the confirmation and the second reports the one failure; the successful
    // deletion shows none.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("错误"))) << boxes.shown[1].text.toStdString();
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("会诊病历"));
    // The mask keeps the icon bits of the box type, so the button bits do not matter here.
    EXPECT_EQ(boxes.shown[1].type & 0xF0, ui::MB_ICONERROR);
    // The first refused, the last deleted; the list was queried again.
    EXPECT_EQ(Column(list, 4), (QStringList{"H4", "H3", "H2"}));
}

// Bool() runs each test with false and true; the suffix of the test name tells which back end was
// used.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ListPages, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace test
}  // namespace workstation::pages
