// The case-list column settings dialog on the test's own lab ini.
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// Column numbers by position, each followed by a semicolon, the last one too.
const std::string kDefaultOrder = "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;";

// The case list's main window: counts the rebuild requests it gets.
class MainWindow : public QWidget, public platform::ui::WindowMessageTarget {
public:
    int rebuilds = 0;
    // Takes the rebuild request alone; false reports any other message as not handled.
    bool OnWindowMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) override {
        if (message != WM_HOLTER_REBUILD_COLUMNS) return false;
        ++rebuilds;
        result = 0;
        return true;
    }
};

// Runs the loading and OnInitDialog with no modal loop, so a test can work on the dialog in
// straight lines and still look at it after OK.
void CaseListOpen(CDlgCaseListSetting& dialog) {
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
}

void CaseListClick(CDlgCaseListSetting& dialog, int id) { dialog.FindChildById<CVelmoraBTN>(id)->click(); }

// Column numbers of the lines, top to bottom.
std::vector<int> LineColumns(QListWidget* list) {
    std::vector<int> columns;
    // A line's value holds the column number in the upper 16 bits and the width in the lower 16:
    // column 12 at width 550 is 12 x 65536 + 550 = 786982.
    for (int i = 0; i < list->count(); ++i) columns.push_back(int(list->item(i)->data(Qt::UserRole).toUInt() >> 16));
    return columns;
}

}  // namespace

TEST(CaseListSetting, DefaultsOfferColumnsTwoToSixteenWithTwoToNineTicked) {
    CDlgCaseListSetting dialog;
    CaseListOpen(dialog);
    EXPECT_EQ(dialog.GetTitle(), T(1709));
    QListWidget* list = dialog.CheckList();
    // Columns 0 and 1 are not offered, so 15 of the 17 remain and line i shows column i + 2.
    ASSERT_EQ(list->count(), 15);
    for (int i = 0; i < 15; ++i) {
        const int column = i + 2;
        EXPECT_EQ(list->item(i)->text(), T(CDlgCaseListSetting::CaseItemStrIndex[column])) << i;
        EXPECT_EQ(list->item(i)->checkState() == Qt::Checked, column <= 9) << i;
        // The three date-and-time columns (start, analysis and print time) are 160 wide.
        const int width = column == 12                                 ? 550
                          : (column == 5 || column == 6)               ? 110
                          : (column == 4 || column == 8 || column == 9) ? 160
                                                                        : 150;
        EXPECT_EQ(list->item(i)->data(Qt::UserRole).toUInt(), (uint32_t(column) << 16) | uint32_t(width)) << i;
    }
    EXPECT_EQ(list->currentRow(), 0);
    // The first line is selected on opening, and its column 2 is 150 wide.
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("150"));
    // The edit follows the selected line.
    list->setCurrentRow(10);  // column 12
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("550"));
    EXPECT_EQ(dialog.FindChildById<CVelmoraBTN>(IDC_CASELIST_OK)->GetCaption(), T(1408));
}

TEST(CaseListSetting, MovingStopsAtBothEndsAndCarriesTickAndValue) {
    CDlgCaseListSetting dialog;
    CaseListOpen(dialog);
    QListWidget* list = dialog.CheckList();
    const std::vector<int> before = LineColumns(list);
    // Up on the first line and Down on the last must leave the order as it was, with no wrap to
    // the other end.
    list->setCurrentRow(0);
    CaseListClick(dialog, IDC_CASELIST_UP);
    list->setCurrentRow(14);
    CaseListClick(dialog, IDC_CASELIST_DOWN);
    EXPECT_EQ(LineColumns(list), before);

    list->setCurrentRow(7);  // column 9, ticked, above column 10, not ticked
    CaseListClick(dialog, IDC_CASELIST_DOWN);
    // The selection goes along with the moved line, so repeated clicks carry the same line
    // further.
    EXPECT_EQ(list->currentRow(), 8);
    EXPECT_EQ(LineColumns(list)[7], 10);
    EXPECT_EQ(LineColumns(list)[8], 9);
    EXPECT_EQ(list->item(7)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(8)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(8)->text(), T(212));
    CaseListClick(dialog, IDC_CASELIST_UP);
    EXPECT_EQ(LineColumns(list), before);
}

TEST(CaseListSetting, TypedWidthAndOrderAreStoredOnOkAndTheMainWindowRebuildsOnce) {
    MainWindow main;
    // Locals are destroyed in reverse order, so this dialog is gone before its parent, which would
    // otherwise delete it as a child.
    QDialog settings(&main);  // the system settings dialog, owned by the main window
    CDlgCaseListSetting dialog(&settings);
    const int code = RunModal(dialog, [&] {
        QListWidget* list = dialog.CheckList();
        list->setCurrentRow(0);  // CaseName
        dialog.WidthEdit()->clear();
        QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("120"));
        // Clicking the list takes the focus from the edit, which tells the dialog.
        platform::ui::SendWindowMessage(&dialog, WM_HOLTER_EDIT_KILLFOCUS, 0, intptr_t(dialog.WidthEdit()));
        // Column 10 (not shown) moves to the top and gets ticked.
        list->setCurrentRow(8);
        for (int i = 0; i < 8; ++i) CaseListClick(dialog, IDC_CASELIST_UP);
        list->item(0)->setCheckState(Qt::Checked);
        list->setCurrentRow(0);
        QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("9"));  // "150" + "9" is refused above 800
        EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("150"));
        CaseListClick(dialog, IDC_CASELIST_OK);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    // A width, the order and a tick have changed, yet OK asks for a single rebuild.
    EXPECT_EQ(main.rebuilds, 1);
    // In the ini a ticked column has 65536 added to its width. The upper half is thus the tick
    // here, while in the list it is the column number.
    EXPECT_EQ(LabValue("DisplayConfig", "CaseName"), std::to_string(65536 + 120));
    EXPECT_EQ(LabValue("DisplayConfig", "CaseConclusion"), std::to_string(65536 + 150));
    // Columns 0 and 1 are not in the list but keep their places in front; the 15 lines follow in
    // their new order.
    EXPECT_EQ(LabValue("DisplayConfig", "CaseListOrder"), "0;1;10;2;3;4;5;6;7;8;9;11;12;13;14;15;16;");
    SCaseListCfg cfg;
    CEnvSingleton::Instance()->GetCaseListCfg(cfg);
    // Columns is indexed by column number and Order by position: column 2 is now 120 wide, and
    // position 2 holds column 10.
    EXPECT_EQ(cfg.Columns[2].Width, 120);
    EXPECT_EQ(cfg.Order[2], 10);
}

TEST(CaseListSetting, AWidthTypedJustBeforeOkIsStoredThoughTheEditKeptTheFocus) {
    CDlgCaseListSetting dialog;
    CaseListOpen(dialog);
    dialog.CheckList()->setCurrentRow(14);  // CaseDepartment
    dialog.WidthEdit()->clear();
    QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("333"));
    // No focus message is sent in this test, so OK itself has to take the text from the edit.
    CaseListClick(dialog, IDC_CASELIST_OK);
    EXPECT_EQ(LabValue("DisplayConfig", "CaseDepartment"), "333");
}

TEST(CaseListSetting, WidthReachesTheLineWhenTheEditLosesTheFocusAndAnEmptyEditGivesZero) {
    CDlgCaseListSetting dialog;
    CaseListOpen(dialog);
    QListWidget* list = dialog.CheckList();
    list->setCurrentRow(1);  // CaseMRN
    dialog.WidthEdit()->setText(QStringLiteral("77"));
    platform::ui::SendWindowMessage(&dialog, WM_HOLTER_EDIT_KILLFOCUS, 0, 0);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toUInt(), (3u << 16) | 77u);
    list->setCurrentRow(2);
    dialog.WidthEdit()->clear();
    platform::ui::SendWindowMessage(&dialog, WM_HOLTER_EDIT_KILLFOCUS, 0, 0);
    // An empty edit counts as width 0, and the column number in the upper half stays.
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toUInt(), 4u << 16);
}

TEST(CaseListSetting, CancelAndEscapeStoreNothing) {
    // The whole file is kept for comparison, so a change to any other key would show as well.
    const std::string before = ReadFile(LabIni());
    // Both ways out run on fresh windows, so the second round starts with the count of rebuilds at
    // 0.
    for (const bool escape : {false, true}) {
        MainWindow main;
        QDialog settings(&main);
        CDlgCaseListSetting dialog(&settings);
        const int code = RunModal(dialog, [&] {
            dialog.CheckList()->setCurrentRow(3);
            CaseListClick(dialog, IDC_CASELIST_UP);
            CaseListClick(dialog, IDC_CASELIST_UP);
            dialog.CheckList()->item(0)->setCheckState(Qt::Unchecked);
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                CaseListClick(dialog, IDC_CASELIST_CANCEL);
        });
        EXPECT_EQ(code, platform::ui::IDCANCEL);
        EXPECT_EQ(main.rebuilds, 0);
        EXPECT_EQ(LabValue("DisplayConfig", "CaseListOrder"), kDefaultOrder);
        EXPECT_EQ(ReadFile(LabIni()), before);
    }
}

TEST(CaseListSetting, AnOrderOfferingColumnOneMakesTheDialogReadTheIniAgain) {
    // In memory column 1 stands at position 2; the file holds another order.
    SCaseListCfg cfg;
    CEnvSingleton::Instance()->GetCaseListCfg(cfg);
    // Column 1 now stands behind column 2, at a position the dialog would offer. Saving puts this
    // order into memory and into the ini; the edit of the file below then makes the two differ.
    std::swap(cfg.Order[1], cfg.Order[2]);
    CEnvSingleton::Instance()->SaveCaseListCfg(cfg);
    std::string text = ReadFile(LabIni());
    const std::string bad = "CaseListOrder=0;2;1;";
    const auto at = text.find(bad);
    // Stops the test when the text is not found, as the replacement needs a valid position.
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, bad.size(), "CaseListOrder=0;1;16;2;");
    // Column 16 was put in near the front, so its entry at the end is taken out and no column
    // appears twice. The search starts at the order's own line.
    const auto tail = text.find(";15;16;", at);
    ASSERT_NE(tail, std::string::npos);
    text.replace(tail, 7, ";15;");
    WriteFile(LabIni(), text);

    CDlgCaseListSetting dialog;
    CaseListOpen(dialog);
    // The order in the file without columns 0 and 1: had the dialog used the one in memory, the
    // list would start with 1.
    const std::vector<int> expected = {16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(LineColumns(dialog.CheckList()), expected);
    CEnvSingleton::Instance()->GetCaseListCfg(cfg);
    // Memory held column 2 at position 1 before the dialog opened; the 1 shows that the settings
    // object was read again too, not the list alone.
    EXPECT_EQ(cfg.Order[1], 1);
    EXPECT_EQ(cfg.Order[2], 16);
}
