// The table pages of the review (patient information, summary, differential table, standard
// deviations) in the real main dialog on the day-long case, reached by their buttons, with the
// shipped texts; what they show is compared with the reference computation.
#include "AbpReviewSupport.h"

#include <AbpReference.h>

#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/SkinButtonBase.h>

#include <platform/ui/HostWindow.h>

#include <LongTermTestLanguage.h>

#include <QComboBox>
#include <QHeaderView>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <cmath>

namespace abpreviewtest {
namespace {

using Main = CVelmoraAbpMainDlg;

// The checks compare this system's Chinese texts; in the text sweep the pages are only shown.
#define ABP_TABLE_CHINESE_ONLY()                                                   \
    do {                                                                           \
        if (holtertest::TextSweepLanguage() >= 0)                                  \
            GTEST_SKIP() << "the checks compare the Chinese texts";                \
    } while (false)

// Returns a copy. A change to it reaches the case only when it is handed back with
// SetDiagnosisInfo.
SDiagnosisInfo OpenCase()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info;
}

// Spy pages in place of the given page numbers only; the table pages stay the module's own.
class SpiesBeside {
public:
    // SetPageFactory returns the factory it replaces, which is kept for the destructor. The object
    // has to exist before the main dialog creates the pages concerned, and the page numbers should
    // differ from one another. The log is emptied too, so entries of an earlier test do not count.
    explicit SpiesBeside(const std::vector<int>& pages)
    {
        PageLog().clear();
        for (int page : pages)
            m_saved.emplace_back(page, Main::SetPageFactory(page, [page](Main& parent) {
                                     return std::make_unique<SpyPage>(page, &parent);
                                 }));
    }
    // Puts the saved factories back, so that the next main dialog gets the module's own pages
    // again. Declared before the dialog, the object is destroyed after it.
    ~SpiesBeside()
    {
        for (auto& [page, factory] : m_saved)
            Main::SetPageFactory(page, std::move(factory));
    }

private:
    std::vector<std::pair<int, Main::PageFactory>> m_saved;
};

// Sends a real mouse click, so a disabled control ignores it as it would a user's. A null pointer
// ends this helper with a failure, but the calling test goes on.
void Click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    ProcessEvents();
}

// The rectangle of an item is given in the coordinates of the viewport, so the click goes there
// and not to the table, whose origin includes the headers. Column 1 stands for the row.
void ClickRow(QTableWidget& t, int row)
{
    const QRect r = t.visualRect(t.model()->index(row, 1));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ProcessEvents();
}

// Presses the page's button in the main dialog and returns the shown page.
template <class Page>
Page* Visit(Main& dlg, int page)
{
    // The page buttons have consecutive ids: page 2 is 52502, page 10 is 52510.
    ClickId(dlg, 52500 + page);
    ProcessEvents();
    // A spy page or a page that was not created gives null here. That is reported but still
    // returned, so callers that use the pointer check it first.
    auto* p = dynamic_cast<Page*>(dlg.Page(page));
    EXPECT_NE(p, nullptr) << "page " << page << " is the module's own";
    if (p != nullptr) {
        EXPECT_TRUE(p->isVisible()) << page;
    }
    return p;
}

// Another page's change as the review relays it; `page` then shows itself again by its button.
template <class Page>
Page* ChangedAndVisited(Main& dlg, int page, int sender = Main::eWndWave)
{
    // Tells the main dialog of a change as if it came from `sender`. Tests need this after
    // changing the managers directly, which by itself sends no message to the pages.
    platform::ui::SendWindowMessage(&dlg, WM_ABP_REANALYSIS, static_cast<uintptr_t>(sender), 0);
    // The page has to be left before it can be shown again. Page 1 is left for page 2, and the
    // others are left for page 1.
    ClickId(dlg, page == 1 ? 52502 : 52501);
    ProcessEvents();
    return Visit<Page>(dlg, page);
}

// A table has no item for a cell that was never filled, so such a cell reads as an empty text and
// not as a null pointer.
QString Cell(const QTableWidget& t, int row, int column)
{
    const QTableWidgetItem* item = t.item(row, column);
    return item != nullptr ? item->text() : QString();
}

int64_t RecordStart()
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    return record.BeginRecordTime;
}

// Gives the time in the unit of BeginRecordTime, so the result can be stored in a record or
// compared with one.
int64_t At(int year, int month, int day, int hour, int minute, int second = 0)
{
    return CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(year, month, day, hour, minute, second));
}

// The hour and minute of a reading count from the start of the recording and are not clock times.
// With a start at 22:00, a reading at 2 h 30 min is 150 minutes or 9,000,000 ms later and shows as
// 00:30 of the next day. The hour is widened to 64 bits before it is multiplied.
QString ReadingTime(int64_t start, const SAbpBpInfo& r)
{
    return QString::fromStdString(CVelmoraDateTime::TimeToString(
        CVelmoraDateTime::AddMilliSecond(start, (int64_t{r.hour} * 60 + r.minute) * 60000), "%Y-%m-%d %H:%M"));
}

// Computes the figures apart from the data manager, for the case as it stands at the call. A
// result taken earlier keeps the old figures, so tests call this again after a change.
abpref::AbpRefResult Reference() { return abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase()); }

// Returns a copy; a changed value takes effect only through SetCfgABPAna.
SAbpAnalysisArgu Settings()
{
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    return a;
}

// The readings in the data manager replaced and everything recomputed, as an edit of the
// measurement list leaves them.
void ReplaceReadings(int64_t start, int length, const std::vector<SAbpBpInfo>& readings)
{
    // The record comes first, because the start, length and number of readings have to fit the new
    // readings when everything is recomputed. The length is in seconds. The pages are not told;
    // callers use ChangedAndVisited for that.
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    record.BeginRecordTime = start;
    record.TimeLenth = length;
    record.MeasureCount = static_cast<int16_t>(readings.size());
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CAbpDataMgr::GetInstance()->SetAbpBpInfo(readings);
    CAbpDataMgr::GetInstance()->ReCalcAll();
}

// The hour and minute are offsets from the start of the recording. The mean pressure is the
// diastolic value plus a third of the difference, in whole numbers: 130 over 80 gives 80 + 50 / 3
// = 96. Fields not named here keep their defaults.
SAbpBpInfo Bp(int hour, int minute, int sys, int dia, int exclusion = 0)
{
    SAbpBpInfo r;
    r.hour = static_cast<int16_t>(hour);
    r.minute = static_cast<int16_t>(minute);
    r.sys = static_cast<int16_t>(sys);
    r.dia = static_cast<int16_t>(dia);
    r.map = static_cast<int16_t>(dia + (sys - dia) / 3);
    r.heartRate = 70;
    r.exclusion = static_cast<int16_t>(exclusion);
    return r;
}

// -32768 marks a figure that does not exist and shows as "###". Others are fractions shown in
// percent: 0.75 becomes "75.00%".
QString Share(float fraction)
{
    return fraction == -32768.0f ? QStringLiteral("###") : QString::asprintf("%.2f%%", fraction * 100.0);
}

// The same mark for whole numbers, as the cells for mean, maximum and minimum show it.
QString Mark(int v) { return v == -32768 ? QStringLiteral("###") : QString::number(v); }

// Population deviation of the pressure-usable readings in [from, to) seconds after the start.
std::pair<double, double> PopulationSd(const std::vector<SAbpBpInfo>& readings, int from, int to)
{
    std::vector<double> sys, dia;
    for (const SAbpBpInfo& r : readings) {
        // Readings carry hours and minutes from the start, so the range is compared in seconds: 0
        // h 25 min is 1500. The end is excluded, so a reading exactly at `to` does not count.
        const int at = (r.hour * 60 + r.minute) * 60;
        if (AbpPressureUsable(r) && at >= from && at < to) {
            sys.push_back(r.sys);
            dia.push_back(r.dia);
        }
    }
    auto sd = [](const std::vector<double>& v) {
        double mean = 0, q = 0;
        for (double x : v)
            mean += x / static_cast<double>(v.size());
        for (double x : v)
            q += (x - mean) * (x - mean);
        // Divides by the number of values and not by one less. For 120 and 130 the mean is 125,
        // the squares add up to 50 and the result is 5. An empty list would give 0 / 0, so the
        // range has to hold a usable reading.
        return std::sqrt(q / static_cast<double>(v.size()));
    };
    return {sd(sys), sd(dia)};
}

class AbpTablePagesTest : public AbpReviewCase {};

TEST_F(AbpTablePagesTest, EveryTemplateTextOfTheTablePagesIsFoundAndFitsInBothLanguages)
{
    // The language is set before the dialog is made, so that the dialog and its pages are built
    // with it.
    for (int language : {0, 1}) {
        CLanguageLocale::GetInstance()->SetLanguage(language);
        Main dlg;
        RunModal(dlg, [&] {
            // The review opens on page 1, so page 1 comes last here and its button is pressed from
            // another page.
            for (int page : {2, 7, 8, 1}) {
                ClickId(dlg, 52500 + page);
                ProcessEvents();
                QWidget* shown = dlg.Page(page);
                ASSERT_NE(dynamic_cast<CAbpTablePage*>(shown), nullptr) << page;
                int named = 0;
                for (QWidget* w : shown->findChildren<QWidget*>()) {
                    const QVariant id = w->property("textId");
                    if (!id.isValid())
                        continue;
                    ++named;
                    const std::string what = std::to_string(language) + " " + w->objectName().toStdString();
                    // The number must lead to a text in the table, whatever the control itself
                    // shows.
                    EXPECT_FALSE(T(id.toUInt()).isEmpty()) << what;
                    if (auto* skinned = qobject_cast<CSkinButtonBase*>(w)) {
                        const CSkinButtonBase::CaptionFit fit = skinned->MeasureCaption();
                        EXPECT_LE(fit.width, fit.room) << what;
                    } else if (auto* label = qobject_cast<QLabel*>(w)) {
                        EXPECT_FALSE(label->text().isEmpty()) << what;
                        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << what;
                    }
                }
                // A floor for the number of named controls, so that a page that came up nearly
                // empty does not pass.
                EXPECT_GT(named, 5) << page;
            }
            dlg.EndDialog(platform::ui::IDOK);
        });
    }
    // Reached even after a failed ASSERT in the step, which leaves just the lambda, so later tests
    // find the Chinese texts again.
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

// ---- patient information ----

TEST_F(AbpTablePagesTest, PatientPageShowsTheCaseWithTheRecorderWindowsFromTheStart)
{
    // The skip returns from the enclosing function, so the macro stands directly in the test body,
    // before a dialog is made.
    ABP_TABLE_CHINESE_ONLY();
    struct Row {
        int hour, minute;
        // Seconds from the start of the recording, not from midnight, so they can be negative.
        int recordDay, recordNight;  // RecordDayTimeStart, RecordNightTimeStart
        int dayIndex, nightIndex;
        int length;
        int sex, heightUnit, weightUnit;
        const char *day, *night, *lengthText, *sexText, *heightText, *weightText;
    };
    // In the first row the start is 09:15, so -4500 s is 1 h 15 min earlier, 08:00, and 45900 s is
    // 12 h 45 min later, 22:00. In the second, 23:30 plus 3600 s wraps to 00:30. In the third,
    // 86399 s after midnight is 23:59:59 and shows as 23:59. The length 90061 s is 25:01:01, so
    // hours run past 24. Interval values are list positions, such as 3 for 30 minutes and 5 for an
    // hour.
    const Row rows[] = {
        {9, 15, -4500, 45900, 3, 5, 90061, 2, 1, 1, "30min(08:00-22:00)", "1h(22:00-08:00)", "25:01:01", "未知", "in",
         "lb"},
        // Windows past midnight wrap; an interval the recorder wrote outside the list shows its
        // stored minutes.
        {23, 30, 3600, 43200, 9, 20, 59, 0, 0, 0, "4h(00:30-11:30)", "20min(11:30-00:30)", "00:00:59", "女", "厘米",
         "千克"},
        {0, 0, 0, 86399, 0, 6, 0, 1, 0, 1, "5min(00:00-23:59)", "1.5h(23:59-00:00)", "00:00:00", "男", "厘米", "lb"},
    };
    Main dlg;
    RunModal(dlg, [&] {
        // No button is pressed, because page 1 exists as soon as the dialog is up.
        auto* page = dynamic_cast<CAbpPatientInfoDlg*>(dlg.Page(1));
        ASSERT_NE(page, nullptr) << "the review opens on the module's patient page";
        EXPECT_EQ(page->ControlText(52518), QStringLiteral("Brask-B"));
        EXPECT_EQ(page->ControlText(IDC_ABP_PI_LENGTH), QStringLiteral("24:00:00"));
        EXPECT_EQ(page->ControlText(IDC_ABP_PI_READINGS), QString::number(OpenCase().Record.MeasureCount));
        EXPECT_EQ(page->StartDate()->date(), QDate(2026, 5, 12));
        EXPECT_EQ(page->StartTime()->time(), QTime(9, 35, 0));
        EXPECT_EQ(page->StartDate()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        EXPECT_EQ(page->StartTime()->displayFormat(), QStringLiteral("HH:mm:ss"));
        EXPECT_TRUE(page->StartTime()->isEnabled());
        EXPECT_FALSE(page->Control(IDC_ABP_PI_DOCTOR_MGR)->isVisible()) << "the doctor button is never shown";
        SaveArtefact(dlg, QStringLiteral("patient-page"));
        for (const Row& row : rows) {
            // The whole record is read, changed and written back, so the fields a row does not
            // mention keep their values.
            SDiagnosisInfo info = OpenCase();
            info.Record.BeginRecordTime = At(2026, 5, 12, row.hour, row.minute);
            info.Record.DayTimeInterval = static_cast<int16_t>(row.dayIndex);
            info.Record.NightTimeInterval = static_cast<int16_t>(row.nightIndex);
            info.Record.TimeLenth = row.length;
            info.Patient.Sex = static_cast<int16_t>(row.sex);
            info.Patient.HeightUnit = static_cast<int16_t>(row.heightUnit);
            info.Patient.WeightUnit = static_cast<int16_t>(row.weightUnit);
            CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
            // The recorder's windows are part of the analysis settings and not of the case, so
            // they are stored separately.
            SAbpAnalysisArgu a = Settings();
            a.RecordDayTimeStart = row.recordDay;
            a.RecordNightTimeStart = row.recordNight;
            CEnvSingleton::Instance()->SetCfgABPAna(a);
            auto* shown = ChangedAndVisited<CAbpPatientInfoDlg>(dlg, 1);
            // The page object is kept between visits, so the pointer taken at the start stays good
            // for the checks below.
            ASSERT_EQ(shown, page) << "a second visit shows the same page";
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_DAY_INTERVAL), QString::fromUtf8(row.day)) << row.day;
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_NIGHT_INTERVAL), QString::fromUtf8(row.night)) << row.night;
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_LENGTH), QString::fromUtf8(row.lengthText)) << row.lengthText;
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_SEX), QString::fromUtf8(row.sexText)) << row.day;
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_HEIGHT_UNIT), QString::fromUtf8(row.heightText)) << row.day;
            EXPECT_EQ(page->ControlText(IDC_ABP_PI_WEIGHT_UNIT), QString::fromUtf8(row.weightText)) << row.day;
            EXPECT_EQ(page->StartTime()->time(), QTime(row.hour, row.minute, 0)) << row.day;
        }
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpTablePagesTest, SaveChangesMovesTheStartRecomputesAndTellsTheOtherPages)
{
    // Pages 1, 2, 7 and 8 stay the module's own, so both ways of being told can be watched: spies
    // log the message, and table pages report a pending reload.
    SpiesBeside spies({3, 4, 5, 6, 9, 10});
    Main dlg;
    RunModal(dlg, [&] {
        // Pages 2, 3, 7 and 9 exist before the change.
        Visit<CAbpSummaryDlg>(dlg, 2);
        // Page 3 is a spy here. Visit expects one of the module's own pages, so the button is
        // clicked directly.
        ClickId(dlg, 52503);
        Visit<CAbpDiffChartDlg>(dlg, 7);
        ClickId(dlg, 52509);
        auto* page = Visit<CAbpPatientInfoDlg>(dlg, 1);
        ASSERT_NE(page, nullptr);
        // The start, the file bytes and the reference figures are taken before the first click;
        // the checks below compare with them.
        const int64_t start = RecordStart();
        const std::string result = FileBytes(day.resultPath);
        const abpref::AbpRefResult before = Reference();

        // Unchanged: nothing written, nothing sent.
        PageLog().clear();
        Click(page->Control(IDC_ABP_PI_SAVE));
        EXPECT_TRUE(LogOf("message").empty());
        EXPECT_EQ(RecordStart(), start);
        EXPECT_EQ(FileBytes(day.resultPath), result);
        // The module's own pages do not write to the log, so for them the pending flag shows
        // whether a change was announced.
        EXPECT_FALSE(dynamic_cast<CAbpTablePage*>(dlg.Page(2))->ReloadPending());

        // One hour later.
        page->StartTime()->setTime(QTime(10, 35, 0));
        Click(page->Control(IDC_ABP_PI_SAVE));
        EXPECT_EQ(RecordStart(), At(2026, 5, 12, 10, 35));
        EXPECT_NE(FileBytes(day.resultPath), result) << "the results are recomputed and written";
        // Sender 1 is the patient page. Only the spies 3 and 9 appear, because pages 4, 5, 6 and
        // 10 had not been created when the message was relayed.
        EXPECT_EQ(LogOf("message"), (std::vector<std::string>{"message 3 1 0", "message 9 1 0"}));
        // The hidden table pages have just been marked; they load the new figures when they are
        // shown next, as the summary does below.
        EXPECT_TRUE(dynamic_cast<CAbpTablePage*>(dlg.Page(2))->ReloadPending());
        EXPECT_TRUE(dynamic_cast<CAbpTablePage*>(dlg.Page(7))->ReloadPending());
        // The page that made the change shows the new start already and needs no reload.
        EXPECT_FALSE(page->ReloadPending());
        EXPECT_EQ(page->StartTime()->time(), QTime(10, 35, 0));

        // The summary shows the day and night of the new start.
        const abpref::AbpRefResult after = Reference();
        // One changed mean is enough. The means are whole numbers, so some can stay equal although
        // readings have moved between day and night.
        EXPECT_TRUE(after.Stat(2, 1).mean != before.Stat(2, 1).mean || after.Stat(3, 1).mean != before.Stat(3, 1).mean ||
                    after.Stat(2, 2).mean != before.Stat(2, 2).mean || after.Stat(3, 2).mean != before.Stat(3, 2).mean)
            << "the case's day and night split moves with the start";
        auto* summary = Visit<CAbpSummaryDlg>(dlg, 2);
        ASSERT_NE(summary, nullptr);
        // Showing the page has done the pending reload.
        EXPECT_FALSE(summary->ReloadPending());
        EXPECT_EQ(summary->ControlText(IDC_ABP_SU_START), QStringLiteral("2026-05-12 10:35:00"));
        CAbpListCtrl& list = *summary->List();
        for (int param = 1; param <= 2; ++param) {
            // The table has blocks of five rows, a label row followed by four parameters. Day
            // starts at row 5 and night at row 10, so the day's systolic row is 6 and the night's
            // is 11; column 2 holds the mean.
            EXPECT_EQ(list.GetItemText(5 + param, 2), Mark(after.Stat(2, param).mean)) << param;
            EXPECT_EQ(list.GetItemText(10 + param, 2), Mark(after.Stat(3, param).mean)) << param;
        }
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpTablePagesTest, ClientTypeZeroShowsEverythingAndChangesNothing)
{
    // The type is set before the main dialog is made, so its pages are created under it.
    MakeOpenCase(0);
    Main dlg;
    RunModal(dlg, [&] {
        auto* page = dynamic_cast<CAbpPatientInfoDlg*>(dlg.Page(1));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->StartDate()->isEnabled());
        EXPECT_FALSE(page->StartTime()->isEnabled());
        const int64_t start = RecordStart();
        const std::string result = FileBytes(day.resultPath);
        // Setting a time from code works on a disabled picker as well, and the handler is called
        // directly. This tests that the handler itself refuses the change and does not rely on the
        // disabled controls.
        page->StartTime()->setTime(QTime(11, 0, 0));
        page->OnBnClickedSaveChanges();
        EXPECT_EQ(RecordStart(), start);
        EXPECT_EQ(FileBytes(day.resultPath), result);

        auto* sd = Visit<CAbpStdDevDlg>(dlg, 8);
        ASSERT_NE(sd, nullptr);
        // The controls for a new range are disabled, while the three standard rows are still
        // listed.
        for (int id : {IDC_ABP_SD_START_DATE, IDC_ABP_SD_START_TIME, IDC_ABP_SD_END_DATE, IDC_ABP_SD_END_TIME, IDC_ABP_SD_ADD})
            EXPECT_FALSE(sd->Control(id)->isEnabled()) << id;
        EXPECT_EQ(sd->List()->rowCount(), 3);
        ClickRow(*sd->List(), 2);
        EXPECT_EQ(sd->List()->currentRow(), 2) << "rows can still be selected";
        // A standard row is selected here, and the delete button stays hidden.
        EXPECT_FALSE(sd->Control(IDC_ABP_SD_DELETE)->isVisible());
        auto* summary = Visit<CAbpSummaryDlg>(dlg, 2);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->List()->rowCount(), 15) << "everything is shown";
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// ---- summary ----

TEST_F(AbpTablePagesTest, SummaryShowsTheDataManagersFiguresAsTheReferenceGivesThem)
{
    // Must run before the dialog is made, as the skip leaves the test at once.
    ABP_TABLE_CHINESE_ONLY();
    Main dlg;
    RunModal(dlg, [&] {
        auto* page = Visit<CAbpSummaryDlg>(dlg, 2);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(dlg.GetTitle(), QStringLiteral("调出病历>概况"));
        // Taken from the case as opened; the table, the fields and the reading times below are all
        // compared with this one result.
        const abpref::AbpRefResult ref = Reference();
        const int64_t start = RecordStart();
        CAbpListCtrl& list = *page->List();
        ASSERT_EQ(list.rowCount(), 15);
        ASSERT_EQ(list.columnCount(), 10);
        EXPECT_TRUE(list.horizontalHeader()->isHidden());
        const char* blocks[] = {"全天", "白天", "夜间"};
        const char* params[] = {"收缩压", "舒张压", "平均压", "心率"};
        // The statistics give the place of a reading in the list, not its time. -32768 means there
        // is no such reading and shows as "###".
        auto timeOf = [&](int index) {
            return index == -32768 ? QStringLiteral("###")
                                   : ReadingTime(start, ref.readings[static_cast<std::size_t>(index)]);
        };
        for (int period = 1; period <= 3; ++period) {
            // Label rows are 0, 5 and 10, and the four parameters follow each of them.
            const int label = (period - 1) * 5;
            // Column 0 holds a fixed text that is not seen, because the column has no width, as
            // checked further down.
            EXPECT_EQ(list.GetItemText(label, 0), QStringLiteral("NULL"));
            EXPECT_EQ(list.GetItemText(label, 1), QString::fromUtf8(blocks[period - 1]));
            EXPECT_EQ(list.GetItemText(label, 2), QStringLiteral("平均值"));
            EXPECT_EQ(list.GetItemText(label, 4), QStringLiteral("发生时刻"));
            EXPECT_EQ(list.GetItemText(label, 9), QStringLiteral("血压变异性"));
            for (int param = 1; param <= 4; ++param) {
                const SAbpStatistics& s = ref.Stat(period, param);
                const int row = label + param;
                const std::string at = std::to_string(period) + "/" + std::to_string(param);
                EXPECT_EQ(list.GetItemText(row, 1), QString::fromUtf8(params[param - 1])) << at;
                EXPECT_EQ(list.GetItemText(row, 2), Mark(s.mean)) << at;
                EXPECT_EQ(list.GetItemText(row, 3), Mark(s.max)) << at;
                EXPECT_EQ(list.GetItemText(row, 4), timeOf(s.maxIndex)) << at;
                EXPECT_EQ(list.GetItemText(row, 5), Mark(s.min)) << at;
                EXPECT_EQ(list.GetItemText(row, 6), timeOf(s.minIndex)) << at;
                // A missing range, load or variability leaves its cell empty, whereas a missing
                // mean, maximum or minimum shows "###".
                EXPECT_EQ(list.GetItemText(row, 7), s.range == -32768 ? QString() : QString::number(s.range)) << at;
                EXPECT_EQ(list.GetItemText(row, 8), s.load == -32768.0f ? QString() : QString::asprintf("%.2f%%", s.load * 100.0))
                    << at;
                EXPECT_EQ(list.GetItemText(row, 9), s.cv == -32768.0f ? QString() : QString::asprintf("%.2f", s.cv)) << at;
            }
        }
        // HR has no range, MAP and HR no load or variability: empty cells.
        EXPECT_TRUE(list.GetItemText(4, 7).isEmpty());
        EXPECT_TRUE(list.GetItemText(3, 8).isEmpty());
        // The two times must differ, or the checks above would also pass if both columns showed
        // the same reading.
        EXPECT_NE(list.GetItemText(1, 4), list.GetItemText(1, 6)) << "the minimum's time is its own reading's";

        const SAbpSummaryResult& s = ref.summary;
        // These fields lie outside the table. The day and night starts are seconds after midnight
        // shown as hours and minutes: 25200 gives 25200 / 3600 = 7 and no minutes, so "07:00".
        const std::pair<int, QString> fields[] = {
            {52563, Share(s.sysRangeRatio)}, {52564, Share(s.diaRangeRatio)}, {52566, Share(s.mapRangeRatio)},
            {52568, Share(s.sysNightFall)},  {52570, Share(s.diaNightFall)},  {52572, Share(s.mapNightFall)},
            {52574, QStringLiteral("%1 mmHg").arg(s.pulsePressureAllDay)},
            {52576, QStringLiteral("%1 mmHg").arg(s.pulsePressureDay)},
            {52578, QStringLiteral("%1 mmHg").arg(s.pulsePressureNight)},
            {IDC_ABP_SU_START, QStringLiteral("2026-05-12 09:35:00")},
            {52646, QStringLiteral("24:00:00")}, {52651, QStringLiteral("Brask-B")},
            {52655, QString::asprintf("%02d:%02d", Settings().DayTimeStart / 3600, Settings().DayTimeStart % 3600 / 60)},
            {52657, QString::asprintf("%02d:%02d", Settings().NightTimeStart / 3600, Settings().NightTimeStart % 3600 / 60)},
        };
        for (const auto& [id, text] : fields)
            EXPECT_EQ(page->ControlText(id), text) << id;

        // The label rows on their own background, in the picture the list shows.
        ProcessEvents();
        const QImage picture = list.viewport()->grab().toImage();
        // The picture is in device pixels while item rectangles are in logical ones. At a scale of
        // 2 the point 10 is found at 20, so the coordinates are multiplied before a pixel is read.
        const qreal scale = picture.devicePixelRatio();
        auto pixel = [&](int row) {
            const QRect r = list.visualRect(list.model()->index(row, 2));
            // The point lies three pixels inside the corner of the cell, clear of its border.
            return picture.pixelColor(QPoint(static_cast<int>((r.left() + 3) * scale), static_cast<int>((r.top() + 3) * scale)));
        };
        // The three label rows have the special colour; the parameter rows sampled after them must
        // not have it.
        for (int row : {0, 5, 10})
            EXPECT_EQ(pixel(row), QColor(225, 232, 242)) << row;
        for (int row : {1, 6, 14})
            EXPECT_NE(pixel(row), QColor(225, 232, 242)) << row;
        SaveArtefact(*page, QStringLiteral("summary-page"));

        // Resizes lay the table out again with ten columns of twentieths of its width.
        for (int step = 1; step <= 3; ++step) {
            // Each pass makes the page smaller again, so a layout that added columns or rows
            // instead of replacing them would show in the counts below.
            page->resize(page->width() - 40, page->height() - 20);
            ProcessEvents();
            ASSERT_EQ(list.columnCount(), 10) << step;
            // The division drops the remainder: a client width of 1010 gives 50, so column 4 is
            // 150 wide and column 9 is 100.
            const int a = AbpSummaryClientWidth(list) / 20;
            EXPECT_EQ(list.columnWidth(0), 0);
            EXPECT_EQ(list.columnWidth(4), 3 * a) << step;
            EXPECT_EQ(list.columnWidth(9), 2 * a) << step;
            EXPECT_EQ(list.rowCount(), 15) << step;
        }
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpTablePagesTest, SummaryFormatsRangesTimesAndMissingValues)
{
    Main dlg;
    RunModal(dlg, [&] {
        // The page is created with the day case first, so the visits below test a reload and not
        // the first filling.
        ASSERT_NE(Visit<CAbpSummaryDlg>(dlg, 2), nullptr);
        // From 2024-03-01 22:00: night ranges 30 (155 at 00:30, 125 at 02:00), day range 40.
        ReplaceReadings(At(2024, 3, 1, 22, 0), 14 * 3600,
                        {Bp(0, 0, 130, 80), Bp(2, 30, 155, 85), Bp(4, 0, 125, 75), Bp(11, 0, 120, 70), Bp(12, 0, 160, 95)});
        auto* page = ChangedAndVisited<CAbpSummaryDlg>(dlg, 2);
        ASSERT_NE(page, nullptr);
        CAbpListCtrl& list = *page->List();
        // The night runs from 125 to 155 and the day from 120 to 160, so the ratio is 30 / 40 =
        // 0.75.
        EXPECT_EQ(page->ControlText(52563), QStringLiteral("75.00%"));
        // Row 11 is the systolic row of the night block. Columns 3 and 4 hold the maximum and its
        // time, column 6 the time of the minimum.
        EXPECT_EQ(list.GetItemText(11, 3), QStringLiteral("155"));
        EXPECT_EQ(list.GetItemText(11, 4), QStringLiteral("2024-03-02 00:30"));
        EXPECT_EQ(list.GetItemText(11, 6), QStringLiteral("2024-03-02 02:00"));
        EXPECT_EQ(list.GetItemText(1, 4), QStringLiteral("2024-03-02 10:00")) << "the whole recording's maximum";
        EXPECT_EQ(page->ControlText(IDC_ABP_SU_START), QStringLiteral("2024-03-01 22:00:00"));

        // Day readings only: the night figures do not exist, and the fields say so.
        ReplaceReadings(At(2024, 3, 1, 9, 0), 3 * 3600, {Bp(0, 0, 130, 80), Bp(1, 0, 140, 85), Bp(2, 0, 125, 75)});
        const SAbpSummaryResult& s = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
        // Makes sure the data really has the gap that the page is to show; otherwise the checks
        // below would test nothing.
        ASSERT_EQ(s.sysRangeRatio, -32768.0f) << "the case has no night range";
        page = ChangedAndVisited<CAbpSummaryDlg>(dlg, 2);
        EXPECT_EQ(page->ControlText(52563), QStringLiteral("###"));
        EXPECT_EQ(page->ControlText(52568), Share(s.sysNightFall));
        // The mean and the time of the maximum show the mark, while the range in column 7 is left
        // empty.
        EXPECT_EQ(page->List()->GetItemText(11, 2), QStringLiteral("###"));
        EXPECT_EQ(page->List()->GetItemText(11, 4), QStringLiteral("###"));
        EXPECT_TRUE(page->List()->GetItemText(11, 7).isEmpty());

        // No readings: the table keeps its rows, the recording fields follow the case.
        const QString before = page->List()->GetItemText(6, 2);
        ReplaceReadings(At(2024, 3, 5, 8, 0), 3600, {});
        page = ChangedAndVisited<CAbpSummaryDlg>(dlg, 2);
        EXPECT_EQ(page->List()->rowCount(), 15);
        // Row 6 is the day's systolic row. Its mean still comes from the three readings before, as
        // nothing replaced it.
        EXPECT_EQ(page->List()->GetItemText(6, 2), before);
        EXPECT_EQ(page->ControlText(IDC_ABP_SU_START), QStringLiteral("2024-03-05 08:00:00"));
        // The length is that of the new record, 3600 s, although there are no readings.
        EXPECT_EQ(page->ControlText(52646), QStringLiteral("01:00:00"));
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// ---- differential table ----

TEST_F(AbpTablePagesTest, DifferentialListsThePressureUsableReadingsWithTheirMarksAndCounts)
{
    // The skip comes first because the headers and count lines below are compared in Chinese.
    ABP_TABLE_CHINESE_ONLY();
    Main dlg;
    RunModal(dlg, [&] {
        // SysUpLimit set to the SYS of a usable reading, as the analysis settings save it.
        std::vector<SAbpBpInfo> usable;
        for (const SAbpBpInfo& r : CAbpDataMgr::GetInstance()->GetAbpBpInfo())
            if (AbpPressureUsable(r))
                usable.push_back(r);
        // Index 5 is used next, so the list must be long enough.
        ASSERT_GT(usable.size(), 10u);
        SAbpAnalysisArgu a = Settings();
        // Taking the limit from a reading guarantees at least one value exactly equal to it, which
        // tells "at or above" from "above".
        a.SysUpLimit = usable[5].sys;
        CEnvSingleton::Instance()->SetCfgABPAna(a);
        // The counts below the table depend on the limits, so they are computed again after the
        // settings change.
        CAbpDataMgr::GetInstance()->ReCalcAll();
        ASSERT_NE(Visit<CAbpDiffChartDlg>(dlg, 7), nullptr);
        ClickId(dlg, 52501);
        // The page was created and left again just before, so this visit has to bring in the
        // announced change of the analysis settings.
        auto* page = ChangedAndVisited<CAbpDiffChartDlg>(dlg, 7, Main::eWndAnalysisSetting);
        ASSERT_NE(page, nullptr);
        const abpref::AbpRefResult ref = Reference();
        const int64_t start = RecordStart();
        QTableWidget& t = *page->Table();
        EXPECT_EQ(t.columnCount(), 8);
        EXPECT_EQ(t.horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
        EXPECT_EQ(t.horizontalHeaderItem(4)->text(), QStringLiteral("|dSYS|"));
        EXPECT_EQ(t.columnWidth(1), 150);
        int n = 0, marked = 0;
        for (const SAbpBpInfo& r : ref.readings) {
            if (!AbpPressureUsable(r))
                continue;
            // Excluded readings take no row, so rows are counted apart from the readings. The row
            // starts at 0, and after the increment n is the number shown in column 0: the first
            // row shows 1.
            const int row = n++;
            ASSERT_LT(row, t.rowCount());
            const QString up = QStringLiteral(" ↑");
            EXPECT_EQ(Cell(t, row, 0), QString::number(n));
            EXPECT_EQ(Cell(t, row, 1), ReadingTime(start, r)) << row;
            EXPECT_EQ(Cell(t, row, 2), QString::number(r.sys) + (r.sys >= a.SysUpLimit ? up : QString())) << row;
            EXPECT_EQ(Cell(t, row, 3), QString::number(r.dia) + (r.dia >= a.DiaUpLimit ? up : QString())) << row;
            // The first listed reading has none before it to compare with, so its change and
            // interval cells are empty.
            if (row == 0) {
                for (int c = 4; c <= 6; ++c)
                    EXPECT_TRUE(Cell(t, row, c).isEmpty()) << c;
            } else {
                // The arrow follows the value from its limit upwards, here with the limits for
                // changes between readings, which differ from those for the pressures themselves.
                EXPECT_EQ(Cell(t, row, 4), QString::number(r.sysChange) + (r.sysChange >= a.SysDiffUpLimit ? up : QString()))
                    << row;
                EXPECT_EQ(Cell(t, row, 5), QString::number(r.diaChange) + (r.diaChange >= a.DiaDiffUpLimit ? up : QString()))
                    << row;
                EXPECT_EQ(Cell(t, row, 6), QString::number(r.minutesSincePrevious)) << row;
            }
            EXPECT_TRUE(Cell(t, row, 7).isEmpty());
            // Counts rows whose value equals the limit and carries the arrow; && binds before ?:,
            // so both must hold.
            marked += r.sys == a.SysUpLimit && Cell(t, row, 2).endsWith(up) ? 1 : 0;
        }
        // The loop has checked each usable reading; equal counts show that the table has no rows
        // beyond them.
        EXPECT_EQ(t.rowCount(), n);
        EXPECT_GT(marked, 0) << "a SYS equal to the limit is marked";
        // The heart-rate exclusion keeps its row, the pressure exclusion has none.
        QStringList times;
        for (int row = 0; row < t.rowCount(); ++row)
            times << Cell(t, row, 1);
        const auto& readings = ref.readings;
        ASSERT_GE(day.excluded.size(), 2u);
        const SAbpBpInfo& pressures = readings[static_cast<std::size_t>(day.excluded[0])];
        const SAbpBpInfo& rate = readings[static_cast<std::size_t>(day.excluded[1])];
        // 112 excludes the pressures and 128 the heart rate. Both are confirmed before the row
        // lists are judged by them.
        ASSERT_EQ(pressures.exclusion, 112);
        ASSERT_EQ(rate.exclusion, 128);
        EXPECT_FALSE(times.contains(ReadingTime(start, pressures)));
        EXPECT_TRUE(times.contains(ReadingTime(start, rate)));

        const SAbpSummaryResult& s = ref.summary;
        // Builds the line as the page should show it. A count below 1 becomes 0 and a negative
        // share becomes 0.00, so the mark for a missing figure does not reach the text.
        auto count = [](const char* head, int limit, int c, float f) {
            return QString::fromUtf8(head) + QStringLiteral(" >= %1 mmHg的次数为 %2,占 %3%")
                                                 .arg(limit)
                                                 .arg(c < 1 ? 0 : c)
                                                 .arg(QString::asprintf("%.2f", f < 0 ? 0.0 : f * 100.0));
        };
        EXPECT_EQ(page->ControlText(IDC_ABP_DF_SYS_COUNT), count("SYS", a.SysUpLimit, s.sysOverLimitCount, s.sysOverLimitRatio));
        EXPECT_EQ(page->ControlText(IDC_ABP_DF_DIA_COUNT), count("DIA", a.DiaUpLimit, s.diaOverLimitCount, s.diaOverLimitRatio));
        EXPECT_EQ(page->ControlText(IDC_ABP_DF_DSYS_COUNT),
                  count("|dSYS|", a.SysDiffUpLimit, s.sysChangeOverLimitCount, s.sysChangeOverLimitRatio));
        EXPECT_EQ(page->ControlText(IDC_ABP_DF_DDIA_COUNT),
                  count("|dDIA|", a.DiaDiffUpLimit, s.diaChangeOverLimitCount, s.diaChangeOverLimitRatio));
        // At least one reading is over the limit, so the comparison above is not one of zeros.
        EXPECT_GT(s.sysOverLimitCount, 0);
        SaveArtefact(*page, QStringLiteral("differential-page"));

        // No usable reading: an empty table and counts of 0.
        std::vector<SAbpBpInfo> none = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        for (SAbpBpInfo& r : none)
            r.exclusion = 112;
        // The start is kept and every reading now has its pressures excluded, so the readings
        // exist but none gets a row.
        ReplaceReadings(RecordStart(), 86400, none);
        page = ChangedAndVisited<CAbpDiffChartDlg>(dlg, 7);
        EXPECT_EQ(page->Table()->rowCount(), 0);
        for (int id : {IDC_ABP_DF_SYS_COUNT, IDC_ABP_DF_DIA_COUNT, IDC_ABP_DF_DSYS_COUNT, IDC_ABP_DF_DDIA_COUNT})
            EXPECT_TRUE(page->ControlText(id).endsWith(QStringLiteral("的次数为 0,占 0.00%"))) << page->ControlText(id).toStdString();
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// ---- standard deviations ----

void SetRange(CAbpStdDevDlg& page, const QDateTime& from, const QDateTime& to, const QString& remark)
{
    // A range end is split over two pickers, so both halves are set each time. The remark is
    // overwritten as well, which clears the text of the attempt before.
    page.Control<QDateEdit>(IDC_ABP_SD_START_DATE)->setDate(from.date());
    page.Control<QTimeEdit>(IDC_ABP_SD_START_TIME)->setTime(from.time());
    page.Control<QDateEdit>(IDC_ABP_SD_END_DATE)->setDate(to.date());
    page.Control<QTimeEdit>(IDC_ABP_SD_END_TIME)->setTime(to.time());
    page.Control<QLineEdit>(IDC_ABP_SD_REMARK)->setText(remark);
}

TEST_F(AbpTablePagesTest, DeviationsListTheStandardPeriodsAndTheUsersRanges)
{
    // The skip leaves the test before the Chinese row names and messages are compared.
    ABP_TABLE_CHINESE_ONLY();
    Main dlg;
    RunModal(dlg, [&] {
        auto* page = Visit<CAbpStdDevDlg>(dlg, 8);
        ASSERT_NE(page, nullptr);
        QTableWidget& t = *page->List();
        const abpref::AbpRefResult ref = Reference();
        ASSERT_EQ(t.rowCount(), 3);
        // Day, night and whole recording, in the order of the reference's deviations. The summary
        // table begins with the whole recording instead.
        const char* names[] = {"白天", "夜间", "全天"};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Cell(t, row, 0), QString::number(row + 1));
            EXPECT_EQ(Cell(t, row, 1), QString::fromUtf8(names[row]));
            EXPECT_EQ(Cell(t, row, 4), QString::asprintf("%.2f", ref.deviations[row].sysSd)) << row;
            EXPECT_EQ(Cell(t, row, 5), QString::asprintf("%.2f", ref.deviations[row].diaSd)) << row;
        }
        const SAbpAnalysisArgu a = Settings();
        const QString dayFrom = QString::asprintf("%02d:%02d", a.DayTimeStart / 3600, a.DayTimeStart % 3600 / 60);
        const QString nightFrom = QString::asprintf("%02d:%02d", a.NightTimeStart / 3600, a.NightTimeStart % 3600 / 60);
        EXPECT_EQ(Cell(t, 0, 2), dayFrom);
        EXPECT_EQ(Cell(t, 0, 3), nightFrom);
        // The night ends where the day begins, so its two cells are those of the day swapped.
        // These two rows show clock times, while the whole recording shows dates.
        EXPECT_EQ(Cell(t, 1, 2), nightFrom);
        EXPECT_EQ(Cell(t, 1, 3), dayFrom);
        EXPECT_EQ(Cell(t, 2, 2), QStringLiteral("2026-05-12 09:35"));
        EXPECT_EQ(Cell(t, 2, 3), QStringLiteral("2026-05-13 09:35"));
        EXPECT_EQ(page->ControlText(IDC_ABP_SD_CAPTION), QStringLiteral("有效时间：2026-05-12 09:35--2026-05-13 09:35"));
        EXPECT_FALSE(page->Control(IDC_ABP_SD_DELETE)->isVisible());

        // The recording's start; the attempts below are given as seconds from it.
        const QDateTime rs(QDate(2026, 5, 12), QTime(9, 35));
        struct Try {
            const char* what;
            bool untouched;
            QDateTime from, to;
            QString remark;
            QString message;  // empty: accepted
        };
        const QString refused = QStringLiteral("选择的区间不在正常范围内，请重新选择！");
        // From 09:35, 1500 s is 10:00, 8700 s is 12:00 and 86400 s is the end of the recording.
        // Both bounds are allowed, but one minute outside either is refused. The remark in the
        // sixth attempt has 21 characters, one more than allowed. The untouched attempt must come
        // first, while the pickers still hold what the page gave them.
        const Try tries[] = {
            {"the pickers as they start (now)", true, {}, {}, {}, refused},
            {"an empty range", false, rs.addSecs(1500), rs.addSecs(1500), {}, refused},
            {"a reversed range", false, rs.addSecs(8700), rs.addSecs(1500), {}, refused},
            {"a minute before the start", false, rs.addSecs(-60), rs.addSecs(3600), {}, refused},
            {"a minute past the end", false, rs.addSecs(3600), rs.addSecs(86460), {}, refused},
            {"a remark longer than 20 characters", false, rs.addSecs(1500), rs.addSecs(8700),
             QStringLiteral("一二三四五六七八九十一二三四五六七八九十一"), QStringLiteral("\r\n输入过长,请检查！")},
            {"the recording's own bounds", false, rs, rs.addSecs(86400), QStringLiteral("全程"), {}},
            {"10:00 to 12:00", false, rs.addSecs(1500), rs.addSecs(8700), QStringLiteral("上午"), {}},
        };
        int rows = 3;
        for (const Try& tr : tries) {
            // A new recorder for each attempt, so that its boxes are not mixed with those of the
            // one before.
            MessageRecorder boxes;
            if (!tr.untouched)
                SetRange(*page, tr.from, tr.to, tr.remark);
            Click(page->Control(IDC_ABP_SD_ADD));
            if (tr.message.isEmpty()) {
                EXPECT_TRUE(boxes.boxes.empty()) << tr.what;
                ++rows;
            } else {
                // The remark edit warns on its own as well (when its text changes and when it
                // loses the focus); every box says the same.
                ASSERT_FALSE(boxes.boxes.empty()) << tr.what;
                if (tr.message == refused) {
                    EXPECT_EQ(boxes.boxes.size(), 1u) << tr.what;
                    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("标准差")) << tr.what;
                }
                for (const VelmoraMessageBoxRequest& box : boxes.boxes)
                    EXPECT_EQ(box.text, tr.message) << tr.what;
            }
            // The table and the data manager's list grow together, and a refused attempt adds to
            // neither.
            EXPECT_EQ(t.rowCount(), rows) << tr.what;
            EXPECT_EQ(static_cast<int>(CAbpDataMgr::GetInstance()->GetAbpStdDeviation().size()), rows) << tr.what;
        }
        const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        // The same spans as the two accepted attempts, in seconds from the start: the whole
        // recording and 10:00 to 12:00.
        const auto whole = PopulationSd(readings, 0, 86400);
        const auto morning = PopulationSd(readings, 1500, 8700);
        EXPECT_EQ(Cell(t, 3, 1), QStringLiteral("用户自定义"));
        EXPECT_EQ(Cell(t, 3, 4), QString::asprintf("%.2f", whole.first));
        // The numbering goes on after the three standard rows, so the second user range is number
        // 5.
        EXPECT_EQ(Cell(t, 4, 0), QStringLiteral("5"));
        EXPECT_EQ(Cell(t, 4, 1), QStringLiteral("用户自定义"));
        EXPECT_EQ(Cell(t, 4, 2), QStringLiteral("2026-05-12 10:00"));
        EXPECT_EQ(Cell(t, 4, 3), QStringLiteral("2026-05-12 12:00"));
        EXPECT_EQ(Cell(t, 4, 4), QString::asprintf("%.2f", morning.first));
        EXPECT_EQ(Cell(t, 4, 5), QString::asprintf("%.2f", morning.second));
        EXPECT_EQ(Cell(t, 4, 6), QStringLiteral("上午"));

        // Delete shows for user ranges only, and removes the selected one.
        ClickRow(t, 2);
        // Row 2 is the whole recording, a standard period, so selecting it does not bring up the
        // delete button.
        EXPECT_FALSE(page->Control(IDC_ABP_SD_DELETE)->isVisible());
        ClickRow(t, 3);
        EXPECT_TRUE(page->Control(IDC_ABP_SD_DELETE)->isVisible());
        SaveArtefact(*page, QStringLiteral("stddev-page"));
        Click(page->Control(IDC_ABP_SD_DELETE));
        // After the removal no user range is selected, so the button is hidden again.
        EXPECT_FALSE(page->Control(IDC_ABP_SD_DELETE)->isVisible());
        ASSERT_EQ(t.rowCount(), 4);
        // The morning range moved up from row 4 to row 3, which shows that the selected row was
        // removed and not the last one.
        EXPECT_EQ(Cell(t, 3, 6), QStringLiteral("上午"));

        // The start moved an hour later on the patient page: the user range stays, recomputed.
        auto* patient = Visit<CAbpPatientInfoDlg>(dlg, 1);
        ASSERT_NE(patient, nullptr);
        patient->StartTime()->setTime(QTime(10, 35, 0));
        Click(patient->Control(IDC_ABP_PI_SAVE));
        page = Visit<CAbpStdDevDlg>(dlg, 8);
        // Taken after the save, since the standard periods have to match the figures for the new
        // start.
        const abpref::AbpRefResult moved = Reference();
        // The offsets are the same as before the move. The range keeps its distance from the
        // start, so with the start at 10:35 it begins at 10:35 + 25 min = 11:00, as the next
        // checks expect.
        const auto recomputed = PopulationSd(CAbpDataMgr::GetInstance()->GetAbpBpInfo(), 1500, 8700);
        ASSERT_EQ(page->List()->rowCount(), 4);
        EXPECT_EQ(Cell(*page->List(), 3, 1), QStringLiteral("用户自定义"));
        EXPECT_EQ(Cell(*page->List(), 3, 2), QStringLiteral("2026-05-12 11:00"));
        EXPECT_EQ(Cell(*page->List(), 3, 4), QString::asprintf("%.2f", recomputed.first));
        EXPECT_EQ(Cell(*page->List(), 3, 6), QStringLiteral("上午"));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(Cell(*page->List(), row, 4), QString::asprintf("%.2f", moved.deviations[row].sysSd)) << row;
        dlg.EndDialog(platform::ui::IDOK);
    });
}

}  // namespace
}  // namespace abpreviewtest
