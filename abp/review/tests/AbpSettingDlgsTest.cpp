// The analysis and system settings dialogs on the day-long case: the validation table, saving
// (recompute from the waves in memory, result file rewritten, relay 11, message 51647), set as
// default (the settings file only), the read-only client, and the system switches with the
// recomputation only for the case a review holds.
#include "AbpReviewSupport.h"

#include <AbpReference.h>

#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraEdit.h>

#include <platform/Ini.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <cctype>
#include <cstring>

namespace abpreviewtest {
namespace {

class AbpSettingsTest : public AbpReviewCase {};

// Copies four bytes in the machine's own byte order; memcpy avoids an unaligned read. A file too
// short for the offset gives 0, so a missing result file fails the comparison with 65 instead of
// reading past the end.
int32_t ResultInt(const std::string& bytes, std::size_t at)
{
    int32_t v = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST_F(AbpSettingsTest, ValidationTable)
{
    struct Row {
        const char* what;
        const char* day;
        const char* night;
        std::vector<std::pair<int, int>> pairs;  // (max id, max value, min = 100) rows to set
        unsigned refused;                          // 0: accepted
    };
    // The hour rows show that whole hours are compared and minutes ignored: 06:59 and 12:00 count
    // as 12 - 6 = 6 and pass, while 06:00 and 11:59 count as 5 and are refused although nearly six
    // hours lie between. The difference is taken without its sign and not around midnight, so
    // 02:00 and 23:00 are 21 hours apart, not 3. With several bad limits the first in dialog order
    // is reported, whatever order the row lists them in, and the hours come before the limits.
    const Row rows[] = {
        {"5 hours apart", "06:00", "11:00", {}, 51649},
        {"6 hours apart", "06:00", "12:00", {}, 0},
        {"hours 6 and 12", "06:59", "12:00", {}, 0},
        {"hours 6 and 11", "06:00", "11:59", {}, 51649},
        {"no wrap over midnight", "02:00", "23:00", {}, 0},
        {"night before day, 5 hours", "23:00", "18:00", {}, 51649},
        {"maxima equal to minima", "08:00", "20:00", {{52590, 100}, {52592, 100}, {52594, 100}, {52596, 100}, {52598, 100}, {52600, 100}}, 0},
        {"day systolic", "08:00", "20:00", {{52590, 99}}, 51650},
        {"day diastolic", "08:00", "20:00", {{52592, 99}}, 51651},
        {"night systolic", "08:00", "20:00", {{52594, 99}}, 51652},
        {"night diastolic", "08:00", "20:00", {{52596, 99}}, 51653},
        {"24-hour systolic", "08:00", "20:00", {{52598, 99}}, 51654},
        {"24-hour diastolic", "08:00", "20:00", {{52600, 99}}, 51655},
        {"several rows: the first", "08:00", "20:00", {{52600, 99}, {52594, 99}, {52592, 99}}, 51651},
        {"hours first", "08:00", "12:00", {{52590, 99}}, 51649},
    };
    // One dialog serves all rows. That works because each row sets both times and all twelve
    // limits again, so nothing is left over from the row before.
    CAbpAnalysisSetDlg dlg;
    RunModal(dlg, [&] {
        for (const Row& row : rows) {
            dlg.DayStart()->setTime(QTime::fromString(QString::fromLatin1(row.day), QStringLiteral("HH:mm")));
            dlg.NightStart()->setTime(QTime::fromString(QString::fromLatin1(row.night), QStringLiteral("HH:mm")));
            // Even ids hold a maximum and the following odd id its minimum. The loop visits 52590,
            // 52592 and so on up to 52600, which makes six pairs of 140 over 100, valid until the
            // row's own values are put in.
            for (int id = 52590; id <= 52601; id += 2) {
                dlg.Edit(id)->setText(QStringLiteral("140"));
                dlg.Edit(id + 1)->setText(QStringLiteral("100"));
            }
            for (const auto& [id, value] : row.pairs)
                dlg.Edit(id)->setText(QString::number(value));
            // A recorder for each row starts with an empty list, so the box count below belongs to
            // this row alone.
            MessageRecorder boxes;
            SAbpAnalysisArgu record;
            // A value the dialog does not show, so that an untouched record can be told from one
            // that was filled in.
            record.SysRatio = -7;
            const bool ok = dlg.ReadDialog(record);
            EXPECT_EQ(ok, row.refused == 0) << row.what;
            if (row.refused != 0) {
                // An ASSERT in the step leaves only the lambda. EndDialog below is then skipped,
                // and the guard of RunModal ends the dialog.
                ASSERT_EQ(boxes.boxes.size(), 1u) << row.what;
                EXPECT_EQ(boxes.boxes[0].text, T(row.refused)) << row.what;
                EXPECT_EQ(boxes.boxes[0].caption, T(51646)) << row.what;
                EXPECT_EQ(record.SysRatio, -7) << row.what << ": nothing is written on a refusal";
            } else {
                EXPECT_TRUE(boxes.boxes.empty()) << row.what;
                // The record holds times as seconds after midnight: 06:59 becomes 6 * 3600 + 59 *
                // 60 = 25140.
                EXPECT_EQ(record.DayTimeStart, QTime::fromString(QString::fromLatin1(row.day), QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 1000);
                EXPECT_EQ(record.SysRatio, 45) << row.what;
            }
        }
        dlg.EndDialog(platform::ui::IDCANCEL);
    });
    // The rows compare texts looked up by number on both sides; this pins one of those numbers to
    // its actual wording.
    EXPECT_EQ(T(51653), QStringLiteral("夜间舒张压最大值不能低于最小值，请修改！"));
}

// The expected readings are forecast first on a copy, with the shares 65 and 68, and then the same
// change is made through the dialog. Comparing the two shows that saving recomputes the readings
// from the waves.
TEST_F(AbpSettingsTest, SaveRecomputesFromTheWavesAndReloadsThePages)
{
    SpyPages spies;
    CVelmoraAbpMainDlg main;
    // These live outside the step because most checks run after the main dialog has closed.
    std::vector<SAbpBpInfo> expected;
    std::string resultBefore;
    QStringList shown;
    std::vector<std::string> log;
    bool statisticsAgree = false;
    RunModal(main, [&] {
        // Visiting pages 2 and 5 creates them, so together with the opening page 1 three pages
        // exist to receive the relay, and page 5 is the current one.
        main.SwitchPage(2);
        main.SwitchPage(5);
        CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
        resultBefore = FileBytes(day.resultPath);
        // Assigning to a vector copies the readings, so the forecast below leaves those of the
        // data manager as they are.
        expected = mgr->GetAbpBpInfo();
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i].status == 0 || expected[i].status == 16)
                mgr->AbpOscilloItemBp(expected, static_cast<int>(i), 65, 68);
        // The click on the settings button does not return until the settings dialog is closed.
        // What happens inside that dialog is therefore queued beforehand and runs in its nested
        // event loop; the captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            CAbpAnalysisSetDlg* settings = ShownDialog<CAbpAnalysisSetDlg>();
            ASSERT_NE(settings, nullptr);
            SaveArtefact(*settings, QStringLiteral("analysis-settings"));
            // This must be the same share as in the forecast above. The diastolic field is left
            // alone and is expected to hold 68.
            settings->Edit(IDC_ABP_SYS_RATIO)->setText(QStringLiteral("65"));
            // Cleared just before the save, so that the log holds what saving causes and not the
            // earlier page switches.
            PageLog().clear();
            MessageRecorder boxes;
            ClickId(*settings, IDC_ABP_SET_SAVE);
            // Both results are copied out here: the recorder ends with this lambda, and leaving
            // the dialog could add entries to the log.
            shown = boxes.Texts();
            log = PageLog();
            // Saving leaves the dialog open, so it has to be left by its own button before the
            // outer click can return.
            ClickId(*settings, IDC_ABP_SET_EXIT);
        });
        ClickId(main, IDC_ABP_BTN_ANALYSISSETTING);
        // The review's settings (the case's own) are current until it closes.
        const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        int count = 0;
        const SAbpStatistics* stats = mgr->GetAbpStatistics(count);
        statisticsAgree = true;
        // Twelve entries are three periods of four parameters each. They are compared byte for
        // byte, without any rounding allowance.
        for (int k = 0; k < 12; ++k)
            statisticsAgree = statisticsAgree && std::memcmp(&stats[k], &ref.stats[k], sizeof stats[k]) == 0;
        main.EndDialog(platform::ui::IDOK);
    });
    EXPECT_EQ(shown, QStringList{T(51647)});
    // In the log's format "message N S L" these are pages 1, 2 and 5 told by sender 11 with lParam
    // 0. Pages not yet created do not appear.
    const std::vector<std::string> relay{"message 1 11 0", "message 2 11 0", "message 5 11 0"};
    EXPECT_EQ(LogOfLines(log, "message"), relay);
    EXPECT_NE(std::find(log.begin(), log.end(), "show 5"), log.end()) << "the current page is shown again";

    const std::vector<SAbpBpInfo>& got = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    ASSERT_EQ(got.size(), expected.size());
    int moved = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sys, expected[i].sys) << i;
        EXPECT_EQ(got[i].map, expected[i].map) << i;
        EXPECT_EQ(got[i].dia, expected[i].dia) << i;
        EXPECT_EQ(got[i].sysIndex, expected[i].sysIndex) << i;
        EXPECT_EQ(got[i].diaIndex, expected[i].diaIndex) << i;
        EXPECT_EQ(got[i].pulsePressure, expected[i].pulsePressure) << i;
        // Counts readings whose systolic point differs from the one written into the day. Without
        // a single move, the comparisons above would also pass if saving had recomputed nothing.
        moved += got[i].sysIndex != static_cast<int16_t>(day.measures[i].sysAt);
    }
    EXPECT_GT(moved, 0) << "a share of 65 % moves some systolic points";
    // The result file holds the new settings and the statistics of the new readings.
    const std::string result = FileBytes(day.resultPath);
    EXPECT_NE(result, resultBefore);
    // The result file starts with the systolic share as a 32-bit integer.
    EXPECT_EQ(ResultInt(result, 0), 65);
    EXPECT_TRUE(statisticsAgree) << "the statistics of the new readings are the reference's";
}

TEST_F(AbpSettingsTest, SetAsDefaultWritesTheSettingsFileOnly)
{
    // The case is opened without a main dialog, so that there is a result file whose bytes can be
    // compared after the click.
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    const std::string result = FileBytes(day.resultPath);
    SAbpAnalysisArgu before;
    CEnvSingleton::Instance()->GetCfgABPAna(before);
    CAbpAnalysisSetDlg dlg;
    QStringList shown;
    RunModal(dlg, [&] {
        // Two values are changed, one limit and one share. The table below expects them as 150 and
        // 55 and the others at the values already in use, so the whole set is written and not just
        // the edits.
        dlg.Edit(52590)->setText(QStringLiteral("150"));
        dlg.Edit(IDC_ABP_SYS_RATIO)->setText(QStringLiteral("55"));
        MessageRecorder boxes;
        ClickId(dlg, IDC_ABP_SET_DEFAULT);
        shown = boxes.Texts();
        ClickId(dlg, IDC_ABP_SET_EXIT);
    });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(FileBytes(day.resultPath), result) << "the open case is not recomputed";
    SAbpAnalysisArgu now;
    CEnvSingleton::Instance()->GetCfgABPAna(now);
    // The copy taken before the dialog ran must match in every field the comparison covers, so the
    // new defaults reach the file without becoming the current settings.
    EXPECT_TRUE(now == before) << "the values in memory are restored";
    // Times are stored as seconds after midnight: 25200 is 07:00, 79200 is 22:00, 28800 is 08:00
    // and 72000 is 20:00.
    const struct {
        const char* key;
        int value;
    } keys[] = {{"SysRatio", 55}, {"DiaRatio", 68}, {"SysUpLimit", 160}, {"DiaUpLimit", 90}, {"SysDiffUpLimit", 30},
                {"DiaDiffUpLimit", 15}, {"DayTimeStart", 25200}, {"NightTimeStart", 79200}, {"DayTimeSysUpLimit", 150},
                {"DayTimeSysLowLimit", 95}, {"DayTimeDiaUpLimit", 90}, {"DayTimeDiaLowLimit", 65},
                {"NightTimeSysUpLimit", 130}, {"NightTimeSysLowLimit", 85}, {"NightTimeDiaUpLimit", 80},
                {"NightTimeDiaLowLimit", 55}, {"AllDaySysUpLimit", 140}, {"AllDaySysLowLimit", 90},
                {"AllDayDiaUpLimit", 90}, {"AllDayDiaLowLimit", 60}, {"RecordDayTimeStart", 28800},
                {"RecordNightTimeStart", 72000}};
    for (const auto& k : keys)
        EXPECT_EQ(platform::IniGetString(SettingsFile(), "ConfigABP", k.key, "missing"), std::to_string(k.value)) << k.key;
}

TEST_F(AbpSettingsTest, AReadOnlyClientCanOnlyLeave)
{
    // The client type is set before the dialog is made, so the dialog meets it from the start.
    MakeOpenCase(0);
    CAbpAnalysisSetDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_FALSE(dlg.DayStart()->isEnabled());
        EXPECT_FALSE(dlg.NightStart()->isEnabled());
        for (int id : {52582, 52583, 52590, 52591, 52592, 52593, 52594, 52595, 52596, 52597, 52598, 52599, 52600, 52601,
                       52604, 52605, 52606, 52607}) {
            // Stops the step at an id that has no edit, since the lines below use the pointer.
            ASSERT_NE(dlg.Edit(id), nullptr) << id;
            EXPECT_FALSE(dlg.Edit(id)->isEnabled()) << id;
            EXPECT_FALSE(dlg.Edit(id)->text().isEmpty()) << id << ": every value is shown";
        }
        EXPECT_FALSE(dlg.FindChildById(IDC_ABP_SET_SAVE)->isEnabled());
        EXPECT_FALSE(dlg.FindChildById(IDC_ABP_SET_DEFAULT)->isEnabled());
        // This button is hidden, whereas the other two are shown but disabled. The check has to
        // run while the dialog is up, as a child of a hidden window is not visible either.
        EXPECT_FALSE(dlg.FindChildById(IDC_ABP_SET_ADVANCED)->isVisible());
        EXPECT_TRUE(dlg.FindChildById(IDC_ABP_SET_EXIT)->isEnabled());
        ClickId(dlg, IDC_ABP_SET_EXIT);
    });
}

// The system dialog run with the review of the day case open (or not), one switch toggled.
struct SystemRow {
    const char* what;
    int toggled;          // check box id
    bool reviewOpen;      // a main dialog holds the case
    bool otherCaseOpen;   // CPatientManager holds another case meanwhile
    int clientType;
    // Expected for the 24-hour switch alone, and then just when a review is open on the same case
    // and the client type is 1. The rows below each take away one of these conditions.
    bool recomputed;
};

// The case's own words name it where GoogleTest prints the parameter (the test list that ctest
// registers), instead of the row's bytes, pointers included, which change from run to run.
void PrintTo(const SystemRow& row, std::ostream* os)
{
    *os << row.what;
}

class AbpSystemSetTest : public AbpReviewCase, public ::testing::WithParamInterface<SystemRow> {};

TEST_P(AbpSystemSetTest, SwitchesAreStoredAndRecomputeOnlyTheReviewedCase)
{
    const SystemRow& row = GetParam();
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);  // the data manager holds the case, as after a review
    // Comes after the day was opened, so that the patient manager holds this case with the row's
    // client type while the data manager keeps its readings.
    MakeOpenCase(row.clientType);
    const std::string result = FileBytes(day.resultPath);
    int count = 0;
    // Entry 0 is the all-day systolic figure, the same one the reference gives as Stat(1, 1).
    const float loadBefore = CAbpDataMgr::GetInstance()->GetAbpStatistics(count)[0].load;
    float loadAfter = 0, referenceLoad = 0;
    auto runSystem = [&](QWidget* parent) {
        // The other case is put in place before the dialog is made. The data manager still holds
        // the day, so the two no longer name the same case.
        if (row.otherCaseOpen) {
            SDiagnosisInfo other;
            other.Record.DataFilePath = (folder / "other.abp").string();
            CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(other);
        }
        CAbpSystemSetDlg dlg(parent);
        RunModal(dlg, [&] {
            SaveArtefact(dlg, QStringLiteral("system-settings"));
            ClickId(dlg, row.toggled);
            ClickId(dlg, IDC_ABP_SYSTEM_OK);
        });
        // While the review is open: the all-day SYS load now judges every reading by its own
        // day or night limits, as the reference does.
        const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        // Read before the main dialog closes, while the settings used for the recomputation still
        // apply.
        loadAfter = CAbpDataMgr::GetInstance()->GetAbpStatistics(count)[0].load;
        referenceLoad = ref.Stat(1, 1).load;
    };
    // The main dialog stands for the open review and is the parent of the system dialog; without a
    // review there is no parent.
    if (row.reviewOpen) {
        CVelmoraAbpMainDlg main;
        RunModal(main, [&] {
            runSystem(&main);
            main.EndDialog(platform::ui::IDOK);
        });
    } else {
        runSystem(nullptr);
    }
    SAbpSystemSetting s;
    CEnvSingleton::Instance()->GetCfgABPSys(s);
    const SAbpSystemSetting fresh;
    // The comparison in brackets is 1 for the toggled switch and 0 for the other, so the XOR flips
    // just the toggled one. With a default of 1, for instance, 1 ^ 1 = 0 and 1 ^ 0 = 1.
    EXPECT_EQ(s.AllDayThreshold, fresh.AllDayThreshold ^ (row.toggled == IDC_ABP_ALLDAY_THRESHOLD)) << row.what;
    EXPECT_EQ(s.PrintWithoutInvalidRecord, fresh.PrintWithoutInvalidRecord ^ (row.toggled == IDC_ABP_PRINT_WITHOUT_INVALID))
        << row.what;
    const char* key = row.toggled == IDC_ABP_ALLDAY_THRESHOLD ? "AllDayThreshold" : "PrintWithoutInvalidRecord";
    const int stored = row.toggled == IDC_ABP_ALLDAY_THRESHOLD ? s.AllDayThreshold : s.PrintWithoutInvalidRecord;
    // The fallback is an empty string, which no number equals, so a switch that was not stored
    // fails.
    EXPECT_EQ(platform::IniGetString(SettingsFile(), "ConfigABP", key, ""), std::to_string(stored)) << row.what;
    // The result file counts as rewritten when its bytes differ, and it must differ exactly when a
    // recomputation is expected.
    EXPECT_EQ(FileBytes(day.resultPath) != result, row.recomputed) << row.what;
    if (row.recomputed) {
        EXPECT_EQ(loadAfter, referenceLoad) << row.what;
        // The case has to be one where the switch matters; otherwise equality with the reference
        // would hold without any recomputation.
        EXPECT_NE(loadAfter, loadBefore) << row.what;
    } else {
        EXPECT_EQ(loadAfter, loadBefore) << row.what;
    }
}

// The first row shows that the print switch leaves the results alone; the second is the one that
// recomputes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbpSystemSetTest,
    ::testing::Values(SystemRow{"print switch alone", IDC_ABP_PRINT_WITHOUT_INVALID, true, false, 1, false},
                      SystemRow{"24-hour limits, review open", IDC_ABP_ALLDAY_THRESHOLD, true, false, 1, true},
                      SystemRow{"24-hour limits, no review", IDC_ABP_ALLDAY_THRESHOLD, false, false, 1, false},
                      SystemRow{"24-hour limits, another case open", IDC_ABP_ALLDAY_THRESHOLD, true, true, 1, false},
                      SystemRow{"24-hour limits, read-only client", IDC_ABP_ALLDAY_THRESHOLD, true, false, 0, false}),
    [](const ::testing::TestParamInfo<SystemRow>& info) {
        // GoogleTest does not accept spaces or punctuation in these names, so they are dropped:
        // "24-hour limits, review open" becomes "24hourlimitsreviewopen". The texts must still
        // differ after that, because names have to be unique.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

}  // namespace
}  // namespace abpreviewtest
