// The analysis settings dialog: the band-order refusal, the stored forms of the values, the
// channel correction of recordings without 12 leads and the time pickers.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Drives the settings dialog through modal runs and checks what reaches the screen, the in-memory
// configuration and the ini file. Each test opens a case first, puts any special values into
// CEnvSingleton, and only then constructs the dialog. RunModal calls the given function while the
// dialog is open; that function edits controls and ends the run by a successful save or by
// EndDialog. Anything that depends on the open dialog is therefore copied into locals there and
// compared after the run.
void SetText(CDlgAnalysisSetting& dialog, int id, const QString& text)
{
    auto* edit = dialog.FindChildById<QLineEdit>(id);
    // A fatal assertion returns only from this helper, which avoids the null pointer below; the
    // calling test carries on.
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

}  // namespace

TEST(AnalysisSettingDlg, BandsOutOfOrderAreRefusedAndNothingIsWritten)
{
    OpenCase(DataHome() / "a.DAT", 12, 256);
    const std::string before = ReadFile(LabIni());
    // If the text were empty, the equality check at the end would prove little.
    ASSERT_FALSE(before.empty());
    MessageRecorder boxes;
    CDlgAnalysisSetting dialog;
    bool stillOpen = false;
    const int code = RunModal(dialog, [&] {
        // VLF and LF are equal here, not reversed: the bands must rise strictly, so a tie is
        // refused too.
        SetText(dialog, IDC_SETTING_VLF, QStringLiteral("0.15"));
        SetText(dialog, IDC_SETTING_LF, QStringLiteral("0.15"));
        SetText(dialog, IDC_SETTING_HF, QStringLiteral("0.4"));
        dialog.OnBnClickedSave();
        // Has to be read before EndDialog, because afterwards the dialog is closed whether or not
        // the save was refused.
        stillOpen = dialog.IsRunningModal();
        SaveArtefact(dialog, QStringLiteral("analysis_settings_16504"));
        // The refused save leaves the dialog running, so the callback ends it; IDCANCEL in the
        // result comes from this call.
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes.Texts(), QStringList{T(IDS_SETTING_BAND_ORDER)});
    EXPECT_EQ(ReadFile(LabIni()), before);
}

TEST(AnalysisSettingDlg, SavedBandsAreStoredInHundredths)
{
    OpenCase(DataHome() / "a.DAT", 12, 256);
    MessageRecorder boxes;
    CDlgAnalysisSetting dialog;
    const int code = RunModal(dialog, [&] {
        SetText(dialog, IDC_SETTING_VLF, QStringLiteral("0.04"));
        SetText(dialog, IDC_SETTING_LF, QStringLiteral("0.15"));
        SetText(dialog, IDC_SETTING_HF, QStringLiteral("0.4"));
        // No EndDialog follows: an accepted save closes the dialog itself with IDOK.
        dialog.OnBnClickedSave();
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_TRUE(boxes.boxes.empty());
    // The ini file holds whole numbers, so 0.4 is written as 40, 0.15 as 15 and 0.04 as 4.
    EXPECT_EQ(LabValue("ConfigHRV", "HF"), "40");
    EXPECT_EQ(LabValue("ConfigHRV", "LF"), "15");
    EXPECT_EQ(LabValue("ConfigHRV", "VLF"), "4");
}

TEST(AnalysisSettingDlg, ThreeChannelCaseCorrectsChannelsInMemoryUntilSaved)
{
    OpenCase(DataHome() / "a.DAT", 3, 128);
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    // Channel 7 does not exist in a recording with channels 0 to 2, while 1 does. The first must
    // be corrected to 0 and the second left alone.
    ana.Channel1 = static_cast<EWaveType>(7);
    ana.Channel2 = static_cast<EWaveType>(1);
    CEnvSingleton::Instance()->SaveCfgAna(ana);

    CDlgAnalysisSetting dialog;
    QStringList names;
    int selected = -1;
    std::optional<std::string> iniWhileOpen;
    SCfgAna inMemory;
    const int code = RunModal(dialog, [&] {
        auto* list = dialog.FindChildById<QComboBox>(IDC_SETTING_CHANNEL1);
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            names << list->itemText(i);
        selected = list != nullptr ? list->currentIndex() : -1;
        // The file and the memory copy are both read before the save. That separates the
        // correction made on opening, which touches memory only, from the write that the save
        // performs.
        iniWhileOpen = LabValue("ConfigAnalysis", "Channel1");
        CEnvSingleton::Instance()->GetCfgAna(inMemory);
        dialog.OnBnClickedSave();
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(names, (QStringList{QStringLiteral("CH1"), QStringLiteral("CH2"), QStringLiteral("CH3")}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(inMemory.Channel1, 0);
    EXPECT_EQ(iniWhileOpen, "7");
    EXPECT_EQ(LabValue("ConfigAnalysis", "Channel1"), "0");
    EXPECT_EQ(LabValue("ConfigAnalysis", "Channel2"), "1");
}

TEST(AnalysisSettingDlg, TimePickersRoundTripToTheSecond)
{
    OpenCase(DataHome() / "a.DAT", 12, 256);
    SCfgHRV hrv;
    CEnvSingleton::Instance()->GetCfgHRV(hrv);
    hrv.BeginTime = 30615000;  // 08:30:15
    // 22:00:00, as milliseconds since midnight.
    hrv.EndTime = 79200000;
    CEnvSingleton::Instance()->SaveCfgHRV(hrv);
    CDlgAnalysisSetting dialog;
    QTime shown;
    RunModal(dialog, [&] {
        if (auto* picker = dialog.FindChildById<QTimeEdit>(IDC_SETTING_HRV_BEGIN))
            shown = picker->time();
        dialog.OnBnClickedSave();
    });
    // `shown` starts as an invalid time, so a missing picker also fails here.
    EXPECT_EQ(shown, QTime(8, 30, 15));
    EXPECT_EQ(LabValue("ConfigHRV", "BeginTime"), "30615000");
    EXPECT_EQ(LabValue("ConfigHRV", "EndTime"), "79200000");
}

TEST(AnalysisSettingDlg, DefaultsThenCancelChangeNothing)
{
    OpenCase(DataHome() / "a.DAT", 12, 256);
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    // Differs from the default of 60, so the test can tell whether the defaults really reached the
    // field.
    st.MinTime = 90;
    CEnvSingleton::Instance()->SaveCfgST(st);
    const std::string before = ReadFile(LabIni());
    CDlgAnalysisSetting dialog;
    QString minTimeShown;
    const int code = RunModal(dialog, [&] {
        // Defaults only fill the controls. Nothing is stored until a save, which is why cancelling
        // afterwards leaves the ini file byte for byte the same.
        dialog.OnBnClickedDefaults();
        if (auto* edit = dialog.FindChildById<QLineEdit>(16030))
            minTimeShown = edit->text();
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(minTimeShown, QStringLiteral("60"));
    EXPECT_EQ(ReadFile(LabIni()), before);
}

TEST(AnalysisSettingDlg, ChannelListsDisabledFromTheModulePanelStillSave)
{
    OpenCase(DataHome() / "a.DAT", 12, 256);
    CDlgAnalysisSetting dialog;
    // Must be set before the dialog runs, as the state of the lists is checked during the run.
    dialog.m_bLeadChoice = false;
    bool enabled = true;
    RunModal(dialog, [&] {
        auto* list = dialog.FindChildById<QComboBox>(IDC_SETTING_CHANNEL2);
        ASSERT_NE(list, nullptr);
        enabled = list->isEnabled();
        // A disabled combo box refuses user input but still accepts an index from code. The save
        // must read the list regardless of its enabled state, and index 4 is stored as channel 4.
        list->setCurrentIndex(4);
        dialog.OnBnClickedSave();
    });
    EXPECT_FALSE(enabled);
    EXPECT_EQ(LabValue("ConfigAnalysis", "Channel2"), "4");
}
