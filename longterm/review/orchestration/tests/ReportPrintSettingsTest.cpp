// The report's print settings dialogs and the full-disclosure page list.
#include "AnalysisDialogsSupport.h"

#include <HolterView/ReportPrintSettings.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace analysistest;
using holter_view::FullViewFragmentLabels;

namespace {

// Asks CIniReadWrite for the location, so the tests read and delete the same file that a save
// under INI_REPORT writes.
std::filesystem::path PrintSettingsReportIni()
{
    std::string path;
    CIniReadWrite::GetIniFile(path, INI_REPORT);
    return path;
}

std::string PrintKey(const std::string& key)
{
    return platform::IniGetString(PrintSettingsReportIni(), "PrintSet", key, "<none>");
}

// The file is written first and the shared record reloaded from it second; without the reload,
// GetPrintSetting could still hand out the values from before the write.
void SetPrintKey(const std::string& key, const std::string& value)
{
    CIniReadWrite::SaveString("PrintSet", key, value, INI_REPORT);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

// Seconds since midnight: Clock(8, 13) is 8 * 3600 + 13 * 60 = 29580.
constexpr int64_t Clock(int h, int m) { return h * 3600 + m * 60; }

}  // namespace

// The first page starts at the recording's begin, the later ones on whole multiples of the page
// length. From 08:13 with 15 minutes that is 08:13, then 96 quarters from 08:15 to 08:00 the next
// day, 97 in all. A begin already on a multiple gets no extra page: 08:00 with 30 minutes gives
// 48, and the end at 08:00 opens no page of its own.
TEST(FullViewFragments, PagesFromTheBeginToThePageHoldingTheEnd)
{
    struct Case {
        int64_t begin;
        int64_t length;
        int minutes;
        // 0 leaves the number of labels unchecked for that row; the second and last labels are
        // still compared.
        std::size_t count;
        const char* second;
        const char* last;
    } const cases[] = {
        {Clock(8, 13), 86400, 15, 97, "08:15", "08:00"},
        {Clock(8, 13), 86400, 60, 25, "09:00", "08:00"},
        {Clock(8, 0), 86400, 30, 48, "08:30", "07:30"},
        {Clock(8, 13), Clock(20, 40) - Clock(8, 13), 15, 0, "08:15", "20:30"},
        {Clock(8, 13), Clock(20, 40) - Clock(8, 13), 60, 0, "09:00", "20:00"},
        {Clock(23, 50), 86400, 15, 97, "00:00", "23:45"},
        {Clock(8, 13), 0, 15, 97, "08:15", "08:00"},  // an empty file lists a whole day
    };
    for (const Case& c : cases) {
        const auto labels = FullViewFragmentLabels(c.begin, c.length, c.minutes);
        // Stops here on a short list, because labels[1] is read below.
        ASSERT_GE(labels.size(), 2u);
        if (c.count != 0) EXPECT_EQ(labels.size(), c.count) << c.begin << " " << c.minutes;
        EXPECT_EQ(labels[1], c.second) << c.begin << " " << c.minutes;
        EXPECT_EQ(labels.back(), c.last) << c.begin << " " << c.minutes;
    }
    // The begin is shown as it is, not rounded down to 08:00.
    EXPECT_EQ(FullViewFragmentLabels(Clock(8, 13), 86400, 15).front(), "08:13");

    // Day files: a day before the last covers a whole day; the last day (and a one-day case) its
    // file. A folder name holding "_" does not change the day.
    const int64_t bytes = int64_t(2) * 3 * 128 * 3600;  // one hour of 3 leads at 128 Hz
    // Day 2 of 3 counts as 86400 seconds although the bytes hold only an hour.
    EXPECT_EQ(holter_view::FullViewLengthSeconds("/d/my_case/day2/rec_2.DAT", 3, bytes, 3, 128), 86400);
    // The last day is measured by its bytes: 2764800 / (2 bytes * 3 leads * 128 Hz) = 3600
    // seconds.
    EXPECT_EQ(holter_view::FullViewLengthSeconds("/d/my_case/day3/rec_3.DAT", 3, bytes, 3, 128), 3600);
    EXPECT_EQ(holter_view::FullViewLengthSeconds("/d/my_case/rec.DAT", 1, bytes, 3, 128), 3600);
    // Zero leads give no frame size to divide by, so the length is 0.
    EXPECT_EQ(holter_view::FullViewLengthSeconds("/d/my_case/rec.DAT", 1, bytes, 0, 128), 0);
}

TEST(ReportPrintSettings, SaveWritesTheNineKeysInOrderAndAGainOutsideTheListAsNone)
{
    OpenCase(DataHome() / "print" / "rec.DAT", 12, 256);
    // One past the end: the gain list has 7 entries, so its valid indices are 0 to 6. The box then
    // shows no selection, and the save stores that as -1.
    SetPrintKey("threeFrage_gainSelIndex", "7");
    SetPrintKey("threeFrage_showRR", "1");
    CReportPrintSetNewDlg dialog;
    RunModal(dialog, [&] {
        EXPECT_EQ(platform::ui::FindChildById<QComboBox>(&dialog, 46574)->currentIndex(), -1);
        EXPECT_EQ(platform::ui::FindChildById<QComboBox>(&dialog, 46574)->count(), 7);
        EXPECT_TRUE(platform::ui::FindChildById<QCheckBox>(&dialog, 46576)->isChecked());
        platform::ui::FindChildById<QComboBox>(&dialog, 46586)->setCurrentIndex(3);
        SaveArtefact(dialog, QStringLiteral("print_set_45719"));
        // The dialog has already loaded its values, so the save has to take them from the
        // controls. Removing the file also drops the seeded keys, whose old places could otherwise
        // disturb the order checked below.
        std::filesystem::remove(PrintSettingsReportIni());  // the save writes the section anew
        dialog.OnSave();
    });
    EXPECT_EQ(PrintKey("threeFrage_gainSelIndex"), "-1");
    EXPECT_EQ(PrintKey("print_curve_speed"), "3");
    EXPECT_EQ(PrintKey("threeFrage_showRR"), "1");
    const std::string file = ReadFile(PrintSettingsReportIni());
    const char* const order[] = {"print_curve_speed", "threeFrage_gainSelIndex", "threeFrage_markNormalHB",
                                 "threeFrage_showRR", "threeFrage_showHR", "threeFrage_showGrid",
                                 "12Lead_direction", "PrintFont", "PrintDayInfo"};
    // Even the first key must lie beyond offset 0, which holds because the section header stands
    // before it.
    std::size_t previous = 0;
    for (const char* key : order) {
        const std::size_t at = file.find(std::string(key) + "=");
        // Must stop the test: npos is the largest size_t and would pass the greater-than check
        // that follows.
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
    // No reload is called here after the save, so a speed index of 3 shows that OnSave refreshed
    // the record itself.
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    EXPECT_EQ(print.SpeedIndex, 3);  // the record was reloaded

    // The close button writes nothing.
    CReportPrintSetNewDlg closing;
    // Changes the speed to index 0 and leaves by the close button; the stored 3 must survive.
    RunModal(closing, [&] {
        platform::ui::FindChildById<QComboBox>(&closing, 46586)->setCurrentIndex(0);
        platform::ui::FindChildById<QAbstractButton>(&closing, 46557)->click();
    });
    EXPECT_EQ(PrintKey("print_curve_speed"), "3");
}

TEST(ReportPrintSettings, OnThreeLeadsTheLeadButtonsGiveWayToTheFullDisclosureButton)
{
    OpenCase(DataHome() / "print3" / "rec.DAT", 3, 128);
    CReportPrintSetNewDlg dialog;
    RunModal(dialog, [&] {
        // A hidden widget keeps its geometry, so the place of the hidden lead button can be
        // compared with that of the button that moves into it.
        const QRect leads = platform::ui::FindChildById<QWidget>(&dialog, 46579)->geometry();
        EXPECT_TRUE(platform::ui::FindChildById<QWidget>(&dialog, 46579)->isHidden());
        EXPECT_TRUE(platform::ui::FindChildById<QWidget>(&dialog, 46578)->isHidden());
        EXPECT_EQ(platform::ui::FindChildById<QWidget>(&dialog, 46581)->geometry(), leads);
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST(ReportPrintSettings, ThreeStripLeadsAtMostAndAMissingOneStoredAsNone)
{
    OpenCase(DataHome() / "print" / "rec.DAT", 12, 256);
    // The stored numbers are zero-based places in the twelve-lead order: 1 is Ⅱ, 6 is V1 and 10 is
    // V5.
    SetPrintKey("threeFrage_lead1", "1");
    SetPrintKey("threeFrage_lead2", "6");
    SetPrintKey("threeFrage_lead3", "10");
    CThreeFragLeadDlg dialog;
    RunModal(dialog, [&] {
        auto* chosen = platform::ui::FindChildById<QListWidget>(&dialog, 46539);
        auto* available = platform::ui::FindChildById<QListWidget>(&dialog, 46538);
        ASSERT_EQ(chosen->count(), 3);
        EXPECT_EQ(chosen->item(0)->text(), QStringLiteral("Ⅱ"));
        EXPECT_EQ(chosen->item(1)->text(), QStringLiteral("V1"));
        EXPECT_EQ(chosen->item(2)->text(), QStringLiteral("V5"));
        // The chosen leads are taken out of the available list: 12 - 3 = 9.
        EXPECT_EQ(available->count(), 9);
        available->setCurrentRow(0);
        EXPECT_FALSE(dialog.OnAdd());  // a fourth lead is refused
        EXPECT_EQ(chosen->count(), 3);
        chosen->setCurrentRow(2);
        // Removes V5 in the third row. The first two slots keep their leads and the third is
        // written as -1, so the record still has three entries.
        EXPECT_TRUE(dialog.OnRemove());
        SaveArtefact(dialog, QStringLiteral("three_strip_leads_45717"));
        dialog.OnOK();
    });
    EXPECT_EQ(PrintKey("threeFrage_lead1"), "1");
    EXPECT_EQ(PrintKey("threeFrage_lead2"), "6");
    EXPECT_EQ(PrintKey("threeFrage_lead3"), "-1");
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    ASSERT_EQ(print.ThreeLeads.size(), 3u);
    EXPECT_EQ(int(print.ThreeLeads[2]), -1);  // the record follows at once
}

TEST(ReportPrintSettings, LeadSelectionAllBoxFollowsTheTwelveLeads)
{
    OpenCase(DataHome() / "print" / "rec.DAT", 12, 256);
    SetPrintKey("threeFrage_selLead", "111111111111");
    CSelLeadDlg dialog;
    RunModal(dialog, [&] {
        auto* all = platform::ui::FindChildById<QCheckBox>(&dialog, 46551);
        // Twelve consecutive ids, one box per lead. 46545 is the seventh, which makes its
        // character in the stored text the one at index 6.
        for (int id = 46539; id <= 46550; ++id) EXPECT_TRUE(platform::ui::FindChildById<QCheckBox>(&dialog, id)->isChecked());
        EXPECT_TRUE(all->isChecked());
        auto* v1 = platform::ui::FindChildById<QCheckBox>(&dialog, 46545);
        v1->click();
        EXPECT_FALSE(all->isChecked());
        v1->click();
        EXPECT_TRUE(all->isChecked());
        // The third click leaves V1 unchecked, so the saved text has its only 0 in the seventh
        // place.
        v1->click();
        SaveArtefact(dialog, QStringLiteral("select_leads_45718"));
        dialog.OnOK();
    });
    EXPECT_EQ(PrintKey("threeFrage_selLead"), "111111011111");
}

TEST(ReportPrintSettings, FullDisclosureListsTheDayAndKeepsTheStoredPages)
{
    SDiagnosisInfo info = CaseInfo(DataHome() / "fv" / "day2" / "rec_2.DAT", 3, 128);
    // With three days, day2 is not the last one, so the list covers a full day whatever the size
    // of the file.
    info.DayCount = 3;
    OpenCase(info);
    // The time of day goes in as milliseconds: 29580 * 1000 for 08:13.
    CPatientManager::GetPatientInInstance()->SetBeginTime(
        CVelmoraDateTime(CVelmoraDateTime::MakeTime(45000, int32_t(Clock(8, 13) * 1000)), 0));
    SetPrintKey("fullview_lead", "2");
    SetPrintKey("fullview_timepage", "15");
    // One character per page row: row 0 is off, row 1 is on, and rows beyond the text are off.
    SetPrintKey("fullview_selTimeFragment", "01");
    CFullViewSetDlg dialog;
    RunModal(dialog, [&] {
        auto* list = platform::ui::FindChildById<QListWidget>(&dialog, 46562);
        ASSERT_EQ(list->count(), 97);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("08:13"));
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        // A stored lead 2 of a 3-lead recording shows the first lead.
        EXPECT_EQ(platform::ui::FindChildById<QComboBox>(&dialog, 46559)->currentIndex(), 0);
        // This check is never saved, so rebuilding the list for 60 minutes drops it.
        list->item(5)->setCheckState(Qt::Checked);
        auto* minutes = platform::ui::FindChildById<QComboBox>(&dialog, 46561);
        minutes->setCurrentIndex(2);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends
        // it by hand.
        Q_EMIT minutes->activated(2);  // 60 minutes: the list anew, with the stored checks
        ASSERT_EQ(list->count(), 25);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(5)->checkState(), Qt::Unchecked);
        list->item(3)->setCheckState(Qt::Checked);
        SaveArtefact(dialog, QStringLiteral("full_view_45728"));
        dialog.OnSave();
    });
    // The lead shown replaces the stored 2, which the recording does not have.
    EXPECT_EQ(PrintKey("fullview_lead"), "0");
    // The page length is stored in minutes, not as the row of the combo box.
    EXPECT_EQ(PrintKey("fullview_timepage"), "60");
    // One character for each of the 25 hourly rows, with rows 1 and 3 set; the record lists the
    // same rows as indices.
    EXPECT_EQ(PrintKey("fullview_selTimeFragment"), "0101" + std::string(21, '0'));
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    EXPECT_EQ(print.FullViewFragments, (std::vector<int32_t>{1, 3}));
}
