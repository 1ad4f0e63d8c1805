/*
 * Runs the column settings dialog modally on a vector of column id and width pairs. Each test
 * queues its actions before the modal loop starts; they find widgets by layout name and finish by
 * clicking a button, which ends the loop and yields the result code. The tests then compare that
 * code, and where the choice matters the vector, with what save, cancel or close should leave.
 */
#include <WorkstationPages/ListHeadSettingDlg.h>

#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QApplication>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;

// The zero timer fires only once an event loop runs, so the actions are queued first and execute
// inside RunModal. They have to close the dialog themselves, or this call does not return.
int RunWith(ui::HostDialog& dialog, std::function<void()> actions)
{
    QTimer::singleShot(0, qApp, std::move(actions));
    return dialog.RunModal(nullptr);
}

// A failed ASSERT leaves only this function; the caller's remaining steps still run.
void Click(CListHeadSettingDlg& dialog, const char* name)
{
    auto* button = dialog.FindChildByName<QAbstractButton>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Unchecks "性别" (shown), checks "年龄" (hidden at 0) and leaves "姓名" checked with its own width.
void ToggleRows(CListHeadSettingDlg& dialog)
{
    auto* list = dialog.FindChildByName<QTreeWidget>(QStringLiteral("list_head_setting_listctrl"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
}

TEST(ListHeadSettingDlg, ListsTheColumnsCheckedWhenShown)
{
    // A width of 0 means hidden, so 104 must appear unchecked. Rows follow the vector's order.
    ColumnVector columns{{102, 140}, {103, 50}, {104, 0}};
    CListHeadSettingDlg dialog(QStringLiteral("会诊病历"), QPoint(40, 30), &columns);
    const int code = RunWith(dialog, [&] {
        auto* list = dialog.FindChildByName<QTreeWidget>(QStringLiteral("list_head_setting_listctrl"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("列名"));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("姓名"));
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("年龄"));
        EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
        auto* caption = dialog.FindChildByName<QLabel>(QStringLiteral("head_setting_title"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("会诊病历"));
        EXPECT_EQ(dialog.pos(), QPoint(40, 30));
        const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(dir);
        artefact::SavePng(dialog.grab().toImage(), dir + QStringLiteral("/page_list_head_setting.png"));
        Click(dialog, "btn_cancel");
    });
    EXPECT_EQ(code, ui::IDCANCEL);
}

TEST(ListHeadSettingDlg, SaveAppliesTheChecksAndCancelOrCloseKeepTheColumns)
{
    struct Case {
        const char* button;
        int code;
        // Unchecking 103 turns its 50 into 0, checking 104 turns its 0 into 50, and the untouched
        // 102 keeps 140.
        ColumnVector after;
    } cases[] = {
        {"btn_save", ui::IDOK, {{102, 140}, {103, 0}, {104, 50}}},
        {"btn_cancel", ui::IDCANCEL, {{102, 140}, {103, 50}, {104, 0}}},
        {"btn_close", ui::IDCANCEL, {{102, 140}, {103, 50}, {104, 0}}},
    };
    for (const Case& c : cases) {
        // Rebuilt for each button because saving writes through the pointer handed to the dialog.
        ColumnVector columns{{102, 140}, {103, 50}, {104, 0}};
        CListHeadSettingDlg dialog(QStringLiteral("会诊病历"), QPoint(-1, -1), &columns);
        const int code = RunWith(dialog, [&] {
            ToggleRows(dialog);
            Click(dialog, c.button);
        });
        EXPECT_EQ(code, c.code) << c.button;
        EXPECT_EQ(columns, c.after) << c.button;
    }
}

}  // namespace
}  // namespace workstation::pages
