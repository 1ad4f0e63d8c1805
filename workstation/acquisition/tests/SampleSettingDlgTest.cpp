// The acquisition settings dialog: it opens on 12-lead with 12 s, shows each check type's
// configured length, allows three user-chosen extra leads, refuses lengths the live view cannot
// take, and changes the record in memory only.
#include <WorkstationAcquisition/SampleSettingDlg.h>

#include "AcquisitionTestSupport.h"

#include <WorkstationConfig/SystemSet.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace workstation {
namespace {

using acqtest::BoxLog;
using acqtest::RunWith;
namespace ui = platform::ui;

// Each test gets its own record tied to an empty temporary folder, so no test sees another's
// settings and a written file would be noticed.
class SampleSettingDialog : public ::testing::Test {
protected:
    SampleSettingDialog() : settings_(std::filesystem::path(folder_.path().toStdString())) {}

    // The record was constructed on this folder, so a save to disk would leave the file here.
    bool IniWritten() const { return std::filesystem::exists(std::filesystem::path(folder_.path().toStdString()) / "SystemSet.ini"); }
    // Radio buttons carry consecutive ids, so the check type is simply the offset from the first
    // one. The extra lead boxes follow the same scheme.
    static QRadioButton* Radio(CSampleSettingDlg& d, int checkType) { return d.FindChildById<QRadioButton>(kCheckTypeRadioFirst + checkType); }
    static QCheckBox* Lead(CSampleSettingDlg& d, int lead) { return d.FindChildById<QCheckBox>(kExtraLeadBoxFirst + lead); }
    static QLineEdit* Seconds(CSampleSettingDlg& d) { return d.FindChildByName<QLineEdit>("edit_sample_time"); }
    static QComboBox* Variant(CSampleSettingDlg& d) { return d.FindChildByName<QComboBox>("cmb_15_lead"); }
    // click() acts like the user's press: it runs the handlers and has no effect on a disabled
    // button.
    static void Click(CSampleSettingDlg& d, const char* name) { d.FindChildByName<QAbstractButton>(name)->click(); }

    // The folder must stay declared before the settings, because members are built in this order
    // and the settings take their path from it.
    QTemporaryDir folder_;
    CSystemSet settings_;
};

TEST_F(SampleSettingDialog, OpensOnTwelveLeadsAndTwelveSecondsWhateverTheRecordHolds)
{
    // All three values differ from what the dialog should open with (0, 12 and 0), so a dialog
    // that read the record would fail the checks.
    settings_.DefCheckType = 5;
    settings_.DefTime_ECG12 = 30;
    settings_.ExLeadType = 2;
    CSampleSettingDlg dialog(settings_);
    const int code = RunWith(dialog, [&] {
        EXPECT_TRUE(Radio(dialog, 0)->isChecked());
        EXPECT_EQ(Seconds(dialog)->text(), "12");
        EXPECT_FALSE(dialog.FindChildByName("lead_15_window")->isEnabled());
        EXPECT_FALSE(dialog.FindChildByName("lead_15_checkbox_group")->isEnabled());
        EXPECT_EQ(dialog.FindChildByName("picture")->property("skin").toString(), "skin_sample_setting_ECG12");
        acqtest::SaveGrab(&dialog, QStringLiteral("page_sample_setting"));
        // Saving without touching anything writes what is shown, so 5 becomes 0, 30 becomes 12 and
        // 2 becomes 0 in the record.
        Click(dialog, "btn_save");
    });
    EXPECT_EQ(code, ui::IDOK);
    EXPECT_EQ(settings_.DefCheckType, 0);
    EXPECT_EQ(settings_.DefTime_ECG12, 12);
    EXPECT_EQ(settings_.ExLeadType, 0) << "the variant shown is saved whatever the check type";
    EXPECT_FALSE(IniWritten()) << "the dialog changes the record in memory only";
}

TEST_F(SampleSettingDialog, EachCheckTypeShowsItsConfiguredLength)
{
    // The two lengths are unlike each other and unlike the defaults, so a check type that read the
    // wrong field would show the wrong number.
    settings_.DefTime_ECG15 = 17;
    settings_.DefTime_VLP = 150;
    struct Case {
        int checkType;
        const char* seconds;
        const char* skin;
        bool fifteenLeadWindow;
    };
    // The order matters for the window flag: type 1 enables it, and type 6 right after must
    // disable it again.
    const Case cases[] = {
        {7, "300", "skin_sample_setting_HRV", false},  // the HRV default
        {1, "17", "skin_sample_setting_ECG15", true},
        {6, "150", "skin_sample_setting_VCG", false},
        {3, "12", "skin_sample_setting_ECG16", false},
    };
    CSampleSettingDlg dialog(settings_);
    const int code = RunWith(dialog, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.checkType);
            Radio(dialog, c.checkType)->click();
            EXPECT_EQ(Seconds(dialog)->text(), c.seconds);
            EXPECT_EQ(dialog.FindChildByName("picture")->property("skin").toString(), c.skin);
            EXPECT_EQ(dialog.FindChildByName("lead_15_window")->isEnabled(), c.fifteenLeadWindow);
        }
        // The last type clicked is 3, so a cancel that still stored the choice would leave 3 in
        // the record instead of 0.
        Click(dialog, "btn_cancel");
    });
    EXPECT_EQ(code, ui::IDCANCEL);
    EXPECT_EQ(settings_.DefCheckType, 0) << "cancel changes nothing";
}

TEST_F(SampleSettingDialog, AFourthUserLeadIsRefusedAndTheThreeAreSaved)
{
    BoxLog boxes;
    CSampleSettingDlg dialog(settings_);
    const int code = RunWith(dialog, [&] {
        // Check type 1 opens the variant choice only; the lead boxes stay disabled until the
        // user-choice variant is picked.
        Radio(dialog, 1)->click();
        Lead(dialog, 0)->click();  // the group is still disabled: no effect
        EXPECT_FALSE(Lead(dialog, 0)->isChecked());
        Variant(dialog)->setCurrentIndex(kExLeadTypeUserChoice);
        EXPECT_TRUE(dialog.FindChildByName("lead_15_checkbox_group")->isEnabled());
        // Three leads are within the limit and must be accepted without a message.
        for (int lead : {3, 10, 12}) Lead(dialog, lead)->click();
        EXPECT_TRUE(boxes.boxes.empty());
        // The fourth click is undone by the dialog: the box ends unchecked and one message is
        // logged.
        Lead(dialog, 5)->click();
        EXPECT_FALSE(Lead(dialog, 5)->isChecked());
        acqtest::SaveGrab(&dialog, QStringLiteral("page_sample_setting_user_leads"));
        Click(dialog, "btn_save");
    });
    EXPECT_EQ(code, ui::IDOK);
    // The count covers the whole run, so it also proves that saving showed no message of its own.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "只能选择三个");
    EXPECT_EQ(boxes.boxes[0].caption, "111");
    EXPECT_EQ(settings_.DefCheckType, 1);
    EXPECT_EQ(settings_.ExLeadType, kExLeadTypeUserChoice);
    // The stored numbers are the box offsets themselves, counted from 0.
    EXPECT_EQ(settings_.ExLead_15UserDef1, 3);
    EXPECT_EQ(settings_.ExLead_15UserDef2, 10);
    EXPECT_EQ(settings_.ExLead_15UserDef3, 12);
    EXPECT_EQ(settings_.DefTime_ECG15, 12);
}

TEST_F(SampleSettingDialog, AStandardVariantKeepsTheUserLeads)
{
    // These leads are there to be preserved: the variant at the time of saving is 1, so whatever
    // was clicked under the user choice must not reach the three fields.
    settings_.ExLead_15UserDef1 = 4;
    settings_.ExLead_15UserDef2 = 5;
    settings_.ExLead_15UserDef3 = 6;
    CSampleSettingDlg dialog(settings_);
    RunWith(dialog, [&] {
        Radio(dialog, 1)->click();
        Variant(dialog)->setCurrentIndex(kExLeadTypeUserChoice);
        Lead(dialog, 0)->click();
        Variant(dialog)->setCurrentIndex(1);  // 标准儿童
        EXPECT_EQ(dialog.FindChildByName("picture")->property("skin").toString(), "skin_sample_setting_ECG15_Child");
        Click(dialog, "btn_save");
    });
    EXPECT_EQ(settings_.ExLeadType, 1);
    EXPECT_EQ(settings_.ExLead_15UserDef1, 4);
    EXPECT_EQ(settings_.ExLead_15UserDef2, 5);
    EXPECT_EQ(settings_.ExLead_15UserDef3, 6);
}

// Lengths the live view cannot take are refused with the limit named, and the dialog stays open.
TEST_F(SampleSettingDialog, RefusesLengthsOutsideWhatTheLiveViewHolds)
{
    // The list covers both sides of the range and the parsing: 0 and -5 are too small, 601 is one
    // above the limit, "12abc" has trailing text, and 99999999999 does not fit a 32-bit integer.
    const char* refused[] = {"0", "abc", "", "-5", "601", "12abc", "99999999999"};
    BoxLog boxes;
    CSampleSettingDlg dialog(settings_);
    const int code = RunWith(dialog, [&] {
        // Type 2 differs from the stored type 0, so a refused save that had already written the
        // type would be caught in the loop.
        Radio(dialog, 2)->click();
        for (const char* text : refused) {
            SCOPED_TRACE(text);
            Seconds(dialog)->setText(QString::fromUtf8(text));
            Click(dialog, "btn_save");
            // The dialog must survive each refusal, since the next text is typed into the same
            // one.
            EXPECT_TRUE(dialog.IsRunningModal());
            EXPECT_EQ(settings_.DefCheckType, 0);
            EXPECT_EQ(settings_.DefTime_ECG12P3, 12);
        }
        // 600 is the largest length accepted, and the spaces around it are ignored.
        Seconds(dialog)->setText(QStringLiteral(" 600 "));
        Click(dialog, "btn_save");
    });
    EXPECT_EQ(code, ui::IDOK);
    // One message for each refused text and none for the accepted one.
    ASSERT_EQ(boxes.boxes.size(), std::size(refused));
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.text, SampleTimeRefusal());
        EXPECT_TRUE(box.text.contains(QString::number(kMaxSampleSeconds)));
    }
    EXPECT_EQ(settings_.DefCheckType, 2);
    EXPECT_EQ(settings_.DefTime_ECG12P3, 600);
}

}  // namespace
}  // namespace workstation
