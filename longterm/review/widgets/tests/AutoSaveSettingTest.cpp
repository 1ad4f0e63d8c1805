// The automatic strip saving settings dialog on the test's own lab ini.
#include <HolterWidgets/DlgAutoSaveSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/XPGroupBox.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace settingstest;

namespace {

// The keys of the 42 counts and the three switches, as the store writes them.
const char* const kCountKeys[] = {
    "nPac",    "nPairPac", "nABigeminy", "nATrigeminy", "nAT",      "nPvc",      "nPairPvc",    "nVRuns",
    "nVBigeminy", "nVTrigeminy", "nVT",  "nROnT",       "nAfib",    "nAflu",     "nSTup",       "nSTDown",
    "nTach",   "nBrad",    "nInvalidPace", "nAP",       "nVP",      "nAVP",      "nFTC",        "nFTS",
    "nFTO",    "nBlockI",  "nBlockII1",  "nBlockII2",   "nBlockIII", "nVE",      "nSE",         "nJE",
    "nJSingle", "nJCouple", "nJBigeminy", "nJTrigeminy", "nJRuns",   "nMark",    "nOverflow",   "nLowBattery",
    "nAsystole", "nCustom"};
const char* const kSwitchKeys[] = {"nLongRR", "nFastestHR", "nSlowestHR"};

// A stored set of values that differs from every default: counts 7, 8, 9, ..., switches 0, sort 1.
void StoreDistinctValues() {
    SAutoSaveSegmentCnt cfg{};
    // The stored settings are read first, so a field that is not set below goes back as it was.
    CEnvSingleton::Instance()->GetAutoSaveCfg(cfg);
    int value = 7;
    // Consecutive numbers give the 42 rows 7 to 48, so a row tied to the wrong field shows a wrong
    // number.
    for (const auto& row : CDlgAutoSaveSetting::kCountRows) cfg.*row.field = value++;
    cfg.nLongRR = cfg.nFastestHR = cfg.nSlowestHR = 0;
    cfg.SortType = 1;
    CEnvSingleton::Instance()->SaveAutoSaveCfg(cfg);
}

// Opens the dialog without a modal loop; the layout is loaded before OnInitDialog, which fills its
// controls. A failed ASSERT leaves only this helper, so the calling test runs on.
void AutoSaveOpen(CDlgAutoSaveSetting& dialog) {
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
}

CVelmoraEditTip* Edit(CDlgAutoSaveSetting& dialog, int id) { return dialog.FindChildById<CVelmoraEditTip>(id); }

}  // namespace

TEST(AutoSaveSetting, EveryRowHasItsOwnEditFieldAndLabel) {
    std::set<int> edits, labels;
    std::set<std::ptrdiff_t> fields;
    for (const auto& row : CDlgAutoSaveSetting::kCountRows) {
        edits.insert(row.editId);
        labels.insert(row.labelId);
        SAutoSaveSegmentCnt probe{};
        // Pointers to members have no order and cannot go into a set, so the field's distance from
        // the start of the struct, counted in 32-bit integers, stands for it.
        fields.insert(&(probe.*row.field) - reinterpret_cast<int32_t*>(&probe));
    }
    // A set drops duplicates, so an id or field used by two rows makes its set smaller than 42.
    EXPECT_EQ(edits.size(), 42u);
    EXPECT_EQ(labels.size(), 42u);
    EXPECT_EQ(fields.size(), 42u);

    StoreDistinctValues();
    CDlgAutoSaveSetting dialog;
    AutoSaveOpen(dialog);
    EXPECT_EQ(dialog.GetTitle(), T(1763));
    // The rows are walked in the order StoreDistinctValues used, so the same count from 7 gives
    // the expected texts.
    int value = 7;
    for (const auto& row : CDlgAutoSaveSetting::kCountRows) {
        ASSERT_NE(Edit(dialog, row.editId), nullptr) << row.editId;
        EXPECT_EQ(Edit(dialog, row.editId)->text(), QString::number(value++)) << row.editId;
        // A row with a negative event type has no event name to look up and takes its label from
        // the text table.
        const QString name = row.eventType < 0
                                 ? T(1353)
                                 : QString::fromStdString(CConvertString::ConvertEventType(EEventType(row.eventType)));
        EXPECT_EQ(dialog.FindChildById<QLabel>(row.labelId)->text(), name + QStringLiteral(":")) << row.labelId;
    }
    EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)->currentIndex(), 1);
    EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)->itemText(0), T(1515));
    EXPECT_FALSE(dialog.FindChildById<QCheckBox>(IDC_AUTOSAVE_LONGRR)->isChecked());
    // The box puts a blank on each side of its caption, hence the trimming.
    EXPECT_EQ(dialog.FindChildById<CXPGroupBox>(1606)->GetCaption().trimmed(), T(16053));
    EXPECT_EQ(dialog.FindChildById<CVelmoraBTN>(IDC_AUTOSAVE_ZERO)->GetCaption(), T(1517));
}

TEST(AutoSaveSetting, ZeroThenClosingStoresZerosAndKeepsTheSortType) {
    StoreDistinctValues();
    CDlgAutoSaveSetting dialog;
    const int code = RunModal(dialog, [&] {
        // The switches are stored as 0, so one is ticked first; otherwise their zeros at the end
        // would not show that the button clears them.
        dialog.FindChildById<QCheckBox>(IDC_AUTOSAVE_FASTEST)->setChecked(true);
        dialog.FindChildById<CVelmoraBTN>(IDC_AUTOSAVE_ZERO)->click();
        // Only the screen changed so far.
        EXPECT_EQ(LabValue("AutoSaveConfig", "nPac"), "7");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Escape reports a cancel, yet the checks below find the screen's values stored: closing this
    // dialog saves, whichever result it gives.
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    for (const char* key : kCountKeys) EXPECT_EQ(LabValue("AutoSaveConfig", key), "0") << key;
    for (const char* key : kSwitchKeys) EXPECT_EQ(LabValue("AutoSaveConfig", key), "0") << key;
    // The default button sets the sort type to 0, so a 1 here shows that the zero button does not
    // touch it.
    EXPECT_EQ(LabValue("AutoSaveConfig", "SortType"), "1");
}

TEST(AutoSaveSetting, DefaultStoresOnesAtOnceAndTheExitButtonStoresTheScreen) {
    StoreDistinctValues();
    CDlgAutoSaveSetting dialog;
    RunModal(dialog, [&] {
        dialog.FindChildById<CVelmoraBTN>(IDC_AUTOSAVE_DEFAULT)->click();
        // Checked while the dialog is still open, because this button writes at once and does not
        // wait for the closing.
        for (const char* key : kCountKeys) EXPECT_EQ(LabValue("AutoSaveConfig", key), "1") << key;
        for (const char* key : kSwitchKeys) EXPECT_EQ(LabValue("AutoSaveConfig", key), "1") << key;
        EXPECT_EQ(LabValue("AutoSaveConfig", "SortType"), "0");
        EXPECT_EQ(Edit(dialog, 1545)->text(), QStringLiteral("1"));
        EXPECT_TRUE(dialog.FindChildById<QCheckBox>(IDC_AUTOSAVE_SLOWEST)->isChecked());
        // Changed after the defaults were written, so 250 and sort type 1 can reach the ini only
        // through the exit button.
        Edit(dialog, 1555)->setText(QStringLiteral("250"));  // user-defined events
        dialog.FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)->setCurrentIndex(1);
        dialog.ExitButton()->click();
    });
    EXPECT_EQ(LabValue("AutoSaveConfig", "nCustom"), "250");
    EXPECT_EQ(LabValue("AutoSaveConfig", "SortType"), "1");
    EXPECT_EQ(LabValue("AutoSaveConfig", "nPac"), "1");
    SAutoSaveSegmentCnt cfg{};
    // Reads the value through the settings object as well, so the ini and what the program sees
    // are both covered.
    CEnvSingleton::Instance()->GetAutoSaveCfg(cfg);
    EXPECT_EQ(cfg.nCustom, 250);
}

TEST(AutoSaveSetting, ACountOfSixDigitsIsRefusedAtTheSixthDigit) {
    CDlgAutoSaveSetting dialog;
    RunModal(dialog, [&] {
        CVelmoraEditTip* edit = Edit(dialog, 1540);  // nPvc
        edit->clear();
        // Five digits are accepted: the last 0 of 100000 is dropped and 10000 stays. A letter is
        // dropped in the same way.
        QTest::keyClicks(edit, QStringLiteral("100000"));
        EXPECT_EQ(edit->text(), QStringLiteral("10000"));
        QTest::keyClicks(edit, QStringLiteral("x"));
        EXPECT_EQ(edit->text(), QStringLiteral("10000"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Escape stores the screen, so the text left after the refused keys is what the ini holds.
    EXPECT_EQ(LabValue("AutoSaveConfig", "nPvc"), "10000");
}
