// The tool-menu dialogs, run modally with the test acting inside their loops: the assisted
// diagnosis's alternating cancel offer and doctor check, the follow-up doctor lists, the
// maximise and restore buttons.
#include <WorkstationReview/ToolDialogs.h>

#include <platform/ui/Animation.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace workstation;

namespace {

// Records each message box request and answers it with IDOK, so a box raised inside a dialog's
// loop can be checked afterwards instead of waiting for a user. The hook captures `this`: declare
// the object before the dialog so that it outlives it. The destructor takes the hook away again.
struct Boxes {
    std::vector<platform::ui::MessageBoxRequest> shown;
    Boxes()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            shown.push_back(r);
            return platform::ui::IDOK;
        });
        platform::ui::SetAnimationsEnabled(false);
    }
    ~Boxes() { platform::ui::SetMessageBoxHook({}); }
};

// Runs the dialog modally; `actions` run inside its loop, then the dialog ends.
void ToolRunWith(platform::ui::HostDialog& dialog, std::function<void()> actions)
{
    // Queued before RunModal because that call blocks; the timer fires once the dialog's loop is
    // running. A failed ASSERT inside `actions` returns from that lambda only, so EndDialog is
    // still reached and the test cannot hang there.
    QTimer::singleShot(0, qApp, [&dialog, actions = std::move(actions)] {
        actions();
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    dialog.RunModal(nullptr);
}

void ToolKeep(QWidget& window, const char* name)
{
    // Lets pending layout and paint events run before the window is grabbed. The picture is only
    // stored, not compared, and a failed save does not fail the test.
    QApplication::processEvents();
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    window.grab().toImage().save(QString(QUENTA_ARTEFACTS_DIR) + "/" + name);
}

void Click(platform::ui::HostBase& host, const char* name)
{
    auto* button = host.FindChildByName<QAbstractButton>(QLatin1String(name));
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(button, nullptr) << name;
    button->setEnabled(true);  // a disabled arrow is refused by the dialog itself, not by Qt
    button->click();
}

TEST(InnerAssistDiagnosis, EverySecondOpeningOffersToCancel)
{
    Boxes boxes;
    // The filler is static and so shared by all dialogs of the class. It builds one department
    // with two unchecked doctors; giving an item a check state is what makes its check box appear.
    CInnerAssistDiagnosisDlg::SetTreeFiller([](QTreeWidget* tree) {
        auto* department = new QTreeWidgetItem(tree, {QStringLiteral("心内科")});
        for (const char* name : {"王医生", "李医生"}) {
            auto* doctor = new QTreeWidgetItem(department, {QString::fromUtf8(name)});
            doctor->setCheckState(0, Qt::Unchecked);
        }
    });
    // The expectations follow the parity of the reported count, not `opening`, so they hold
    // wherever the count starts. Count 3 expects an enabled tree and 确定, count 4 a disabled tree
    // and 取消协诊.
    for (int opening = 0; opening < 3; ++opening) {
        CInnerAssistDiagnosisDlg dialog;
        // Filled while the dialog runs and checked after it has ended.
        bool enabled = true;
        QString ok;
        int count = 0;
        ToolRunWith(dialog, [&] {
            enabled = dialog.Tree()->isEnabled();
            ok = dialog.FindChildByName<QAbstractButton>(QStringLiteral("btn_ok"))->text();
            count = CInnerAssistDiagnosisDlg::OpeningCount();
            if (opening == 0) ToolKeep(dialog, "page_inner_assist_diagnosis.png");
        });
        SCOPED_TRACE(count);
        EXPECT_EQ(enabled, count % 2 != 0);
        EXPECT_EQ(ok, count % 2 != 0 ? QStringLiteral("确定") : QStringLiteral("取消协诊"));
    }
    // OK needs a checked doctor.
    CInnerAssistDiagnosisDlg dialog;
    ToolRunWith(dialog, [&] {
        Click(dialog, "btn_ok");
        // The size of 1 also shows that the three openings above raised no box, and it guards the
        // index below.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "请选择医生");
        EXPECT_TRUE(boxes.shown[0].caption.isEmpty());
        // The first department's second doctor, 李医生 in the filler's order.
        QTreeWidgetItem* doctor = dialog.Tree()->topLevelItem(0)->child(1);
        doctor->setCheckState(0, Qt::Checked);
        ASSERT_EQ(dialog.CheckedDoctors().size(), 1u);
        EXPECT_EQ(dialog.CheckedDoctors()[0]->text(0), "李医生");
        Click(dialog, "btn_ok");
        // Still one box: with a doctor checked, OK raises no further message.
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(dialog.isVisible()) << "OK keeps the dialog open";
        // Maximised the restore button shows, restored the maximise button.
        UpdateMaxRestoreButtons(dialog, true, platform::ui::SIZE_MAXIMIZED_TYPE);
        // isHidden reads the button's own hide flag, whatever the visibility of its parents.
        EXPECT_FALSE(dialog.FindChildByName(QStringLiteral("btn_restore"))->isHidden());
        EXPECT_TRUE(dialog.FindChildByName(QStringLiteral("btn_max"))->isHidden());
        // Minimising leaves the pair as the maximise call set it, so the restore button is still
        // shown.
        UpdateMaxRestoreButtons(dialog, true, platform::ui::SIZE_MINIMIZED_TYPE);
        EXPECT_FALSE(dialog.FindChildByName(QStringLiteral("btn_restore"))->isHidden());
        UpdateMaxRestoreButtons(dialog, true, platform::ui::SIZE_RESTORED_TYPE);
        EXPECT_TRUE(dialog.FindChildByName(QStringLiteral("btn_restore"))->isHidden());
        EXPECT_FALSE(dialog.FindChildByName(QStringLiteral("btn_max"))->isHidden());
        // With false as the second argument the call changes nothing: the restore button stays
        // hidden from the restored state just before.
        UpdateMaxRestoreButtons(dialog, false, platform::ui::SIZE_MAXIMIZED_TYPE);
        EXPECT_TRUE(dialog.FindChildByName(QStringLiteral("btn_restore"))->isHidden()) << "not before initialisation";
    });
    // Removes the static filler so that later tests do not inherit these doctors.
    CInnerAssistDiagnosisDlg::SetTreeFiller({});
}

TEST(FollowupMark, OneDoctorRegistersTheFollowUp)
{
    Boxes boxes;
    CFollowupMarkDlg dialog;
    ToolRunWith(dialog, [&] {
        QTableWidget* permitted = dialog.Permitted();
        QTableWidget* executing = dialog.Executing();
        ASSERT_NE(permitted, nullptr);
        ASSERT_NE(executing, nullptr);
        EXPECT_EQ(permitted->rowCount(), 25);
        // The id kept in the user role is 100 plus the starting row: row 24 holds 124, and row 2,
        // moved below, holds 102.
        EXPECT_EQ(permitted->item(24, 0)->data(Qt::UserRole).toInt(), 124);
        EXPECT_EQ(dialog.height(), CFollowupMarkDlg::kCollapsedHeight);
        // Kept because expanding may change the height only.
        const int width = dialog.width();
        Click(dialog, "btn_assign_register");
        EXPECT_EQ(dialog.height(), CFollowupMarkDlg::kExpandedHeight);
        EXPECT_EQ(dialog.width(), width);
        ToolKeep(dialog, "page_followup_mark.png");
        // OK with nobody to register: the message, the edit unchanged.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_predefined_doctor"));
        Click(dialog, "btn_ok");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "执行随访登记的医生列表为空");
        EXPECT_EQ(boxes.shown[0].caption, "随访登记");
        EXPECT_TRUE(edit->text().isEmpty());
        // One doctor moves right; a second is refused.
        permitted->setCurrentCell(2, 0);
        Click(dialog, "btn_arrow_right");
        ASSERT_EQ(executing->rowCount(), 1);
        EXPECT_EQ(permitted->rowCount(), 24);
        EXPECT_EQ(executing->item(0, 0)->data(Qt::UserRole).toInt(), 102);
        // A row is selected first, so the refusal comes from the executing list already holding
        // its one doctor and not from a missing selection.
        permitted->setCurrentCell(0, 0);
        Click(dialog, "btn_arrow_right");
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "请先左移执行随访登记列表中的医生");
        EXPECT_EQ(executing->rowCount(), 1);
        Click(dialog, "btn_ok");
        EXPECT_EQ(edit->text(), executing->item(0, 0)->text());
        // Back to the top of the permitted list, only with a selection.
        executing->setCurrentCell(-1, -1);
        // Click enables the arrow first, so the dialog's own check for a selection answers.
        Click(dialog, "btn_arrow_left");
        ASSERT_EQ(boxes.shown.size(), 3u);
        EXPECT_EQ(boxes.shown[2].text, "请选择执行随访登记列表的医生");
        executing->setCurrentCell(0, 0);
        Click(dialog, "btn_arrow_left");
        EXPECT_EQ(executing->rowCount(), 0);
        // Doctor 102 comes back at row 0, not at its old row 2.
        EXPECT_EQ(permitted->item(0, 0)->data(Qt::UserRole).toInt(), 102);
        // The same button toggles: its second click collapses the dialog again.
        Click(dialog, "btn_assign_register");
        EXPECT_EQ(dialog.height(), CFollowupMarkDlg::kCollapsedHeight);
    });
}

TEST(DiagnosisReview, ShowsItsTwoTabsAndCancelCloses)
{
    Boxes boxes;
    CDiagnosisReviewDlg dialog;
    // ToolRunWith is not used here because it ends the dialog with IDCANCEL itself, which would
    // hide whether btn_cancel does. Here RunModal returns only if that button closes the dialog.
    QTimer::singleShot(0, qApp, [&] {
        ToolKeep(dialog, "pagediagnostic_review.png");
        EXPECT_NE(dialog.FindChildByName(QStringLiteral("listctrl_report_record")), nullptr);
        Click(dialog, "btn_ok");
        EXPECT_TRUE(dialog.IsRunningModal()) << "OK does nothing";
        Click(dialog, "btn_cancel");
    });
    EXPECT_EQ(dialog.RunModal(nullptr), platform::ui::IDCANCEL);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
