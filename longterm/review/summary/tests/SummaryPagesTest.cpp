// The summary pages: the overview page's page buttons and their sub-pages, the summary tables
// (shares, save back into the engine's record field by field, clock and duration pickers, the ST
// rows, print without a printer) and the hourly statistics in their three modes.
#include <HolterSummary/StatisticDlg.h>
#include <HolterSummary/SummaryAovDlg.h>
#include <HolterSummary/SummaryMainDlg.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QPrinter>

#include <HolterReport/PrintFrame.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Drives the summary dialogs without a user: a test opens a case, writes values into the shared
// data manager's record, builds a page, then checks the texts shown by control id. Pages take
// their texts from the manager while they initialise, so the engine data must be in place before
// OnInitDialog runs. Edits travel the other way, through control texts and a kill-focus message or
// a save, back into the same record. The fixtures release the manager before and after a test,
// because it is a singleton that would otherwise carry data over. Positions in the record are
// sample counts from the start of the recording, so one second is 128.
constexpr int kRate = 128;
// 2024-03-05 10:00:00 as a long-term time value.
const int64_t kBegin = CVelmoraDateTime::StringToTime("2024-3-5 10:0:0");

// The pages run under the shipped Chinese language file, as on a new install.
void UseSummaryLanguage()
{
    // The static keeps the outcome of the first call, so the language file is loaded once per
    // process and later calls only check the stored result. ASSERT_TRUE needs a function returning
    // void, which is why this helper returns nothing.
    static const bool ok = holtertest::UseShippedLanguage();
    ASSERT_TRUE(ok);
}

// Expected texts are looked up by id in the shipped language file, so the tests hold no copies of
// translated wording.
QString T(unsigned id) { return holtertest::ShippedText(id); }

// An open case of `leads` channels at kRate, beginning at kBegin and lasting `seconds`.
void OpenCase(int leads, int seconds)
{
    // Times are mixed here: BeginRecordTime is a long-term time value, while TimeLenth is in
    // seconds, so 86400 opens a full day.
    SDiagnosisInfo info;
    info.Record.SampleRate = kRate;
    info.Record.LeadType = static_cast<int16_t>(leads);
    info.Record.BeginRecordTime = kBegin;
    info.Record.TimeLenth = seconds;
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
}

// Looks the record up through the singleton on every call. Fetch it again after ReleaseDM rather
// than keeping the reference, since it belongs to the manager that was released.
SOverViewInfo& Engine()
{
    return *CHolterDataManager::GetInstance()->GetOverViewInfo();
}

// Renders the widget into a PNG for a person to look at. The outcome of the save is not checked,
// so a picture that cannot be written does not fail a test.
void Artefact(QWidget& page, const char* name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    page.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/%1.png")).arg(QLatin1String(name)));
}

// Tests of the summary tables over a 24-hour, three-channel case. The long recording matters to
// the clock tests, which need positions as late as 23 hours after the start.
class SummaryTables : public testing::Test {
protected:
    void SetUp() override
    {
        UseSummaryLanguage();
        OpenCase(3, 86400);
        CHolterDataManager::ReleaseDM();
        // The ST rows are computed from this event map, so a test begins with it empty and adds
        // its own episodes.
        CHolterDataManager::GetInstance()->GetSTEventRst()->Clear();
    }
    void TearDown() override { CHolterDataManager::ReleaseDM(); }

    // Builds the page from whatever the engine holds at this moment. Tests fill the record first
    // and make a new page for each set of values.
    std::unique_ptr<CSummaryMainDlg> MakePage()
    {
        auto page = std::make_unique<CSummaryMainDlg>();
        page->OnInitDialog();
        return page;
    }
    // Types into an edit and lets it lose the focus the way the edit reports it.
    static void Edit(CSummaryMainDlg& page, int id, const QString& text)
    {
        // Setting the text alone stands for typing; the dependent shares are checked only after
        // the kill-focus message, which carries the edit widget's pointer as its last parameter.
        page.SetControlText(id, text);
        intptr_t result = 0;
        page.OnWindowMessage(WM_HOLTER_EDIT_KILLFOCUS, 0,
                             reinterpret_cast<intptr_t>(platform::ui::FindChildById(&page, id)), result);
    }
};

TEST_F(SummaryTables, SharesOnReadAndAfterTheTotalIsEdited)
{
    struct Case {
        // The J share is worked out from the counts, 50 of 200 giving 25.00%, while the V share is
        // shown as stored: VentricularBeats stays 0 in these cases, yet 10.5 appears. On reading,
        // a V share above 10 has one decimal and exactly 10 still has two. A total of 0 gives the
        // J share its own short form, (0%).
        int total;
        int j;
        float vShare;
        QString shownJ;
        QString shownV;
    };
    const std::vector<Case> cases = {
        {0, 0, 0.0f, "(0%)", "(0.00%)"},
        {200, 50, 10.5f, "(25.00%)", "(10.5%)"},
        {200, 1, 10.0f, "(0.50%)", "(10.00%)"},
    };
    for (const Case& c : cases) {
        Engine() = SOverViewInfo{};
        Engine().Beats = c.total;
        Engine().JBeats = c.j;
        // The V share is a 4-byte float at byte offset 208 of the record. These tests address such
        // fields by offset, so moving a field in SOverViewInfo breaks them.
        std::memcpy(reinterpret_cast<char*>(&Engine()) + 208, &c.vShare, 4);
        auto page = MakePage();
        EXPECT_EQ(page->ControlText(48690), c.shownJ) << c.total;
        EXPECT_EQ(page->ControlText(48735), c.shownV) << c.total;
    }

    // The total edited to 0: every share shows the empty look, no division takes place.
    Engine() = SOverViewInfo{};
    // The counts survive the edit to 0 below: with the total back at 40, V is 20 / 40 = 50.00% and
    // J is 3 / 40 = 7.50%.
    Engine().Beats = 100;
    Engine().JBeats = 3;
    Engine().VentricularBeats = 20;
    auto page = MakePage();
    Edit(*page, 48509, QStringLiteral("0"));
    for (int id : {48690, 48687, 48688, 48735, 48736})
        EXPECT_EQ(page->ControlText(id), QStringLiteral("(0.0%)")) << id;
    for (int id : {48699, 48705, 48711})
        EXPECT_EQ(page->ControlText(id), QStringLiteral("0.0")) << id;
    // Back to a total: the V share is written with two decimals whatever its size.
    Edit(*page, 48509, QStringLiteral("40"));
    EXPECT_EQ(page->ControlText(48735), QStringLiteral("(50.00%)"));
    EXPECT_EQ(page->ControlText(48690), QStringLiteral("(7.50%)"));
    // The V count's own edit: one decimal above 10 %.
    Edit(*page, 48696, QStringLiteral("21"));
    // 21 of 40 is 52.5%, above 10 and so with one decimal; 4 of 40 is exactly 10 and keeps two.
    // The same share can therefore look different depending on whether the total or the V count
    // was edited last.
    EXPECT_EQ(page->ControlText(48735), QStringLiteral("(52.5%)"));
    Edit(*page, 48696, QStringLiteral("4"));
    EXPECT_EQ(page->ControlText(48735), QStringLiteral("(10.00%)"));
}

// Compares the whole record after a save with a copy patched only at the fields that were changed,
// so a stray write to any other field shows up as well.
TEST_F(SummaryTables, SaveWritesThePageIntoTheEngineRecordFieldByField)
{
    Engine() = SOverViewInfo{};
    Engine().Beats = 900;
    Engine().MeanHR = 71;
    const float vShare = 3.25f;
    std::memcpy(reinterpret_cast<char*>(&Engine()) + 208, &vShare, 4);
    Engine().Reserved1 = 77;  // a field the page does not show
    auto page = MakePage();
    // The copy is taken after the page is built and before any text changes, so the differences
    // found later come from the edits and the save.
    SOverViewInfo expected = Engine();

    // These texts are set without a kill-focus message, so the save itself has to read the
    // controls.
    page->SetControlText(48509, QStringLiteral("1001"));
    page->SetControlText(48699, QStringLiteral("50.00"));
    page->SetControlText(48628, QStringLiteral("01:02:05"));
    page->SetControlText(48550, QStringLiteral("12.34"));
    page->OnBnClickedSave();

    // The normal count is not typed in; the save derives it from total and share and drops the
    // fraction: 1001 x 50% = 500.5, stored as 500. The duration 01:02:05 becomes 3600 + 120 + 5 =
    // 3725 seconds.
    const int32_t total = 1001, normal = 500, af = 3725;
    const float share = 50.0f, hrv = 12.34f;
    std::memcpy(reinterpret_cast<char*>(&expected) + 0, &total, 4);
    std::memcpy(reinterpret_cast<char*>(&expected) + 168, &normal, 4);
    std::memcpy(reinterpret_cast<char*>(&expected) + 172, &share, 4);
    std::memcpy(reinterpret_cast<char*>(&expected) + 240, &af, 4);
    std::memcpy(reinterpret_cast<char*>(&expected) + 264, &hrv, 4);
    // The clock pickers read back the positions they showed (whole seconds at this rate).
    EXPECT_EQ(0, std::memcmp(&expected, &Engine(), sizeof(SOverViewInfo)));
    // The comparison above only tells that the records differ. This pass over the 4-byte fields
    // names the offset of each one that does.
    for (size_t i = 0; i < sizeof(SOverViewInfo); i += 4) {
        int32_t want = 0, got = 0;
        std::memcpy(&want, reinterpret_cast<const char*>(&expected) + i, 4);
        std::memcpy(&got, reinterpret_cast<const char*>(&Engine()) + i, 4);
        EXPECT_EQ(want, got) << "offset " << i;
    }
    // After a save the page's working copy and the engine record must agree byte for byte.
    EXPECT_EQ(0, std::memcmp(&page->WorkingCopy(), &Engine(), sizeof(SOverViewInfo)));
}

// Covers two kinds of time field: durations in seconds, which may exceed 24 hours, and clock
// times, which are stored as sample positions and shown relative to the begin time.
TEST_F(SummaryTables, DurationsAndClockTimes)
{
    struct Case {
        int32_t seconds;
        QString shown;
    };
    // A burden of a day or more is shown with its full hours and saved without loss.
    for (const Case& c : std::vector<Case>{{3725, "01:02:05"}, {90000, "25:00:00"}, {0, "00:00:00"}}) {
        Engine() = SOverViewInfo{};
        std::memcpy(reinterpret_cast<char*>(&Engine()) + 240, &c.seconds, 4);
        auto page = MakePage();
        EXPECT_EQ(page->ControlText(48628), c.shown);
        page->OnBnClickedSave();
        // Starts at -1 so that a value of 0 in the check below can only have come from the record.
        int32_t saved = -1;
        std::memcpy(&saved, reinterpret_cast<const char*>(&Engine()) + 240, 4);
        EXPECT_EQ(saved, c.seconds);
    }

    Engine() = SOverViewInfo{};
    // 128 x 3600 samples are one hour, which added to the 10:00:00 start shows as 11:00:00.
    Engine().SlowestHRPosition = kRate * 3600;        // 11:00:00
    // Position 0 stands for none here, so the control shows 00:00:00 and not the begin time
    // 10:00:00.
    Engine().LongestNormalRRPosition = 0;             // no position
    auto page = MakePage();
    EXPECT_EQ(page->ControlText(48540), QStringLiteral("11:00:00"));
    EXPECT_EQ(page->ControlText(48548), QStringLiteral("00:00:00"));
    // A picker time before the begin time is that time on the next day.
    page->SetControlText(48541, QStringLiteral("09:00:00"));
    page->OnBnClickedSave();
    // 09:00:00 lies before the 10:00:00 start, so it is taken as the next morning: 23 hours, or
    // 128 x 23 x 3600 = 10598400 samples.
    EXPECT_EQ(Engine().FastestHRPosition, kRate * 23 * 3600);
    EXPECT_EQ(Engine().SlowestHRPosition, kRate * 3600);
    // The empty longest-interval position stays empty.
    EXPECT_EQ(Engine().LongestNormalRRPosition, 0);
}

// Tells apart three states of a lead: with episodes, present but without episodes, and not in the
// recording at all.
TEST_F(SummaryTables, STRowsWithoutALeadStayEmpty)
{
    // Replaces the three-channel case from SetUp with a two-channel one, so that the row of the
    // third lead has nothing to show.
    OpenCase(2, 86400);
    SSTEvent low;
    low.Begin = kRate * 60;
    // End is the last sample inside the episode, hence the -1. The two episodes last 120 and 60
    // seconds, and together give the 3 minutes expected below.
    low.End = kRate * 180 - 1;
    // Levels are held in tenths of the shown unit: -15 appears as -1.5, and 20 appears as 2
    // without a decimal.
    low.STLevel = -15;
    SSTEvent high;
    high.Begin = kRate * 600;
    high.End = kRate * 660 - 1;
    high.STLevel = 20;
    CHolterMapData<SSTEvent> lead0;
    lead0.AddKey(low.Begin, low);
    lead0.AddKey(high.Begin, high);
    // The outer key is the lead index and the inner key is the episode's begin position, so two
    // episodes of one lead need different begins.
    CHolterDataManager::GetInstance()->GetSTEventRst()->AddKey(0, lead0);
    auto page = MakePage();
    EXPECT_EQ(page->ControlText(48631), QStringLiteral("3"));
    EXPECT_EQ(page->ControlText(48634), QStringLiteral("-1.5"));
    // The time beside an extreme level is where its episode begins: 60 seconds after 10:00:00 for
    // the lowest, 600 seconds for the highest.
    EXPECT_EQ(page->ControlText(48636), QStringLiteral("10:01:00"));
    EXPECT_EQ(page->ControlText(48635), QStringLiteral("2"));
    EXPECT_EQ(page->ControlText(48637), QStringLiteral("10:10:00"));
    // Lead 1 has no episodes; there is no third lead.
    EXPECT_EQ(page->ControlText(48632), QStringLiteral("0"));
    // A lead without episodes has a duration of 0 but a dash for its level; the missing lead below
    // has empty texts instead.
    EXPECT_EQ(page->ControlText(48643), QStringLiteral("-"));
    for (int id : {48633, 48647, 48650, 48649, 48651})
        EXPECT_EQ(page->ControlText(id), QString()) << id;
    page->resize(1120, 660);
    Artefact(*page, "SummaryMainDlg");
}

TEST_F(SummaryTables, PrintWithoutAPrinterReportsItAndChangesNothing)
{
    Engine() = SOverViewInfo{};
    Engine().Beats = 1234;
    // Values the page shows rounded: a clock off the whole second, shares and HRV values with
    // more than two decimals, a normal-beat count that is not total x share. An unchanged page
    // writes none of them back.
    Engine().SlowestHRPosition = kRate * 7200 + kRate / 3;
    const float precise[] = {97.1234f, 123.4567f, 0.005f};
    std::memcpy(reinterpret_cast<char*>(&Engine()) + 172, &precise[0], 4);
    std::memcpy(reinterpret_cast<char*>(&Engine()) + 264, &precise[1], 4);
    std::memcpy(reinterpret_cast<char*>(&Engine()) + 320, &precise[2], 4);
    // 1234 x 97.1234% is about 1198, so deriving the count again would overwrite this 1100 and be
    // noticed.
    const int32_t normalBeats = 1100;
    std::memcpy(reinterpret_cast<char*>(&Engine()) + 168, &normalBeats, 4);
    auto page = MakePage();
    // Taken after the page is built, so the comparison covers what the print click does to the
    // record.
    const SOverViewInfo before = Engine();
    std::vector<QString> told;
    // The hook answers the box in place of a user and collects its text. It refers to the local
    // vector, so the previous hook has to be back before this test ends.
    auto previous = platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return platform::ui::IDOK;
    });
    auto* print = platform::ui::FindChildById<QAbstractButton>(page.get(), IDC_SUMMARY_PRINT);
    ASSERT_NE(print, nullptr);
    print->click();
    platform::ui::SetMessageBoxHook(previous);
    EXPECT_EQ(told, std::vector<QString>{T(49502)});
    EXPECT_EQ(0, std::memcmp(&before, &Engine(), sizeof(SOverViewInfo)));
    // One value changed: that one is written, the others stay as they were.
    page->SetControlText(48550, QStringLiteral("50.5"));
    page->OnBnClickedSave();
    SOverViewInfo expected = before;
    const float changed = 50.5f;
    std::memcpy(reinterpret_cast<char*>(&expected) + 264, &changed, 4);
    EXPECT_EQ(0, std::memcmp(&expected, &Engine(), sizeof(SOverViewInfo)));
    intptr_t result = 0;
    // The return value tells that the page handled the message; the answer itself comes back
    // through result.
    EXPECT_TRUE(page->OnWindowMessage(2026, 0, 0, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(page->OnWindowMessage(2027, 0, 0, result));
    EXPECT_EQ(result, 1);
}

// Follows a print click through to the preview window and looks at the drawn page rather than only
// at the page count.
TEST_F(SummaryTables, PrintWithAPrinterPreviewsTheOneSummaryPage)
{
    // A PDF printer of its own, whether or not the machine has a default printer.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("summary.pdf"));
    // Kept so that the variable can be put back at the end, as it belongs to the whole process and
    // later tests would see the change.
    const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    // The lambda copies the path, so the source does not depend on the local string.
    const platform::ui::PrinterSource previousSource =
        platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
    Engine() = SOverViewInfo{};
    Engine().Beats = 1234;
    auto page = MakePage();
    auto* print = platform::ui::FindChildById<QAbstractButton>(page.get(), IDC_SUMMARY_PRINT);
    ASSERT_NE(print, nullptr);
    print->click();
    CPreviewPrint* preview = nullptr;
    // The click returns while the preview is open, and the page gives no handle to it, so it is
    // searched for among the visible top-level windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(widget); shown != nullptr && shown->isVisible())
            preview = shown;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1u);
    EXPECT_EQ(preview->CurrentPage(), 1u);
    // The drawn summary page: not a blank sheet.
    const QImage image = preview->PageImage();
    ASSERT_FALSE(image.isNull());
    bool inked = false;
    // Looks at every fourth pixel in both directions and stops at the first one darker than
    // mid-grey, which is enough to tell a drawn page from an empty one.
    for (int y = 0; y < image.height() && !inked; y += 4)
        for (int x = 0; x < image.width() && !inked; x += 4)
            inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/SummaryPrintPreview.png")));
    preview->OnPreviewClose();
    // No event loop runs in the test, so deletions posted by the close have to be delivered here,
    // before the printer source is put back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::SetPrinterSource(previousSource);
    // A null array means the variable was not set, and then it is removed instead of being set to
    // an empty text.
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_PDF");
    else
        qputenv("QUENTA_PRINTER_PDF", saved);
}

// Uses a recording of an hour and a half, so its second hour is cut short by the end of the
// recording.
class StatisticPage : public testing::Test {
protected:
    void SetUp() override
    {
        UseSummaryLanguage();
        OpenCase(3, 5400);  // 10:00:00 to 11:30:00
        CHolterDataManager::ReleaseDM();
    }
    void TearDown() override { CHolterDataManager::ReleaseDM(); }
};

// Mode 1 gives eleven columns: the time range, three more, then seven event counts.
TEST_F(StatisticPage, ColumnsRowsAndTheCellEditor)
{
    SHourHRInfo hour;
    hour.Position = 0;
    hour.Beats = 4321;
    // Seven different values make a count in the wrong column visible.
    for (int i = 0; i < 7; ++i)
        hour.VentricularEvents[i] = 10 + i;  // the count of type 10 + i
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);

    CSummaryAovDlg owner;
    owner.OnInitDialog();
    CStatisticDlg page(&owner);
    page.SetMode(1);
    page.OnInitDialog();
    QTableWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << list->horizontalHeaderItem(c)->text();
    // The counts are in the columns of texts 47512, 47513, 47514, 47515, 47516, 47517 and 47518.
    EXPECT_EQ(headers, (QStringList{T(47504), T(47505), T(47508), T(47509), T(47512), T(47513), T(47514), T(47515),
                                    T(47516), T(47517), T(47518)}));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("10:00:00 - 11:30:00"));
    QStringList counts;
    for (int c = 4; c < list->columnCount(); ++c)
        counts << list->item(0, c)->text();
    // The columns do not follow the array: after indexes 0, 1 and 2 come 5, 3, 4 and 6, so the
    // fourth count shown is 15.
    EXPECT_EQ(counts, (QStringList{"10", "11", "12", "15", "13", "14", "16"}));
    EXPECT_EQ(platform::ui::FindChildById<QLabel>(&page, IDC_STATISTIC_TITLE)->text(), T(48503));

    // A double click below the last row takes the first row.
    auto* cell = platform::ui::FindChildById<QLineEdit>(&page, IDC_STATISTIC_CELL);
    // Gives the list free space below its only row, which the next double click needs.
    page.resize(1100, 640);
    page.OnDblclkList(QPoint(list->columnViewportPosition(1) + 5, list->viewport()->height() - 2), 1);
    // The cell position is shown one-based, so row 0 and column 1 read (1,2).
    EXPECT_EQ(platform::ui::FindChildById<QLabel>(&page, IDC_STATISTIC_CELLPOS)->text(), QStringLiteral("(1,2)"));
    EXPECT_TRUE(cell->isEnabled());
    EXPECT_EQ(cell->text(), QStringLiteral("4321"));

    std::vector<QString> told;
    auto previous = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& request) {
        told.push_back(request.text);
        return 1;
    });
    cell->setText(QStringLiteral("-4321"));
    SetVelmoraMessageBoxHook(previous);
    // Exactly one message is expected, so clearing the refused text must not raise a second one.
    EXPECT_EQ(told, std::vector<QString>{T(47520)});
    EXPECT_EQ(cell->text(), QString());

    // A double click in the first column, the time range, disables the editor.
    page.OnDblclkList(QPoint(5, 5), 0);
    EXPECT_FALSE(cell->isEnabled());
    Artefact(page, "StatisticDlg");
}

// A row's range ends where the next hour begins, and the last row's range ends with the recording,
// here at 11:30:00.
TEST_F(StatisticPage, HoursEndAtTheNextHourAndNoRecordsGiveNoRows)
{
    CStatisticDlg empty;
    empty.SetMode(2);
    empty.OnInitDialog();
    // The column count depends on the mode: nine in mode 2, and eight below where no mode is set.
    // The columns exist even without records.
    EXPECT_EQ(empty.List()->columnCount(), 9);
    EXPECT_EQ(empty.List()->rowCount(), 0);

    SHourHRInfo first;
    first.Position = 0;
    SHourHRInfo second;
    second.Position = kRate * 3600;
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(first);
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(second);
    CStatisticDlg page;
    page.OnInitDialog();
    ASSERT_EQ(page.List()->rowCount(), 2);
    EXPECT_EQ(page.List()->columnCount(), 8);
    EXPECT_EQ(page.List()->item(0, 0)->text(), QStringLiteral("10:00:00 - 11:00:00"));
    EXPECT_EQ(page.List()->item(1, 0)->text(), QStringLiteral("11:00:00 - 11:30:00"));
}

// Opens a one-hour case with an empty manager; these tests look at sub-page creation and layout,
// not at figures.
class OverviewPage : public testing::Test {
protected:
    void SetUp() override
    {
        UseSummaryLanguage();
        OpenCase(3, 3600);
        CHolterDataManager::ReleaseDM();
    }
    void TearDown() override { CHolterDataManager::ReleaseDM(); }
};

TEST_F(OverviewPage, SubPagesAreMadeOnceAndShownByTheirButtons)
{
    auto owned = std::make_unique<CSummaryAovDlg>();
    CSummaryAovDlg& page = *owned;
    page.resize(1120, 720);
    page.OnInitDialog();
    page.show();
    // -1 means that no sub-page has been chosen; showing the overview does not pick one.
    EXPECT_EQ(page.CurrentPage(), -1);
    page.PageButton(2)->click();
    QWidget* hourly = page.SubPage(2);
    ASSERT_NE(hourly, nullptr);
    EXPECT_TRUE(hourly->isVisible());
    // Choosing the current page again must return the same widget, not build another.
    page.OnBnClickedPage(2);
    EXPECT_EQ(page.SubPage(2), hourly);

    page.PageButton(3)->click();
    auto* ventricular = qobject_cast<CStatisticDlg*>(page.SubPage(3));
    ASSERT_NE(ventricular, nullptr);
    // Pages 2 and 3 are separate widgets, so switching hides one and shows the other, and each is
    // found again on return.
    EXPECT_NE(static_cast<QWidget*>(ventricular), hourly);
    EXPECT_EQ(ventricular->GetMode(), 1);
    EXPECT_FALSE(hourly->isVisible());
    page.PageButton(2)->click();
    EXPECT_EQ(page.SubPage(2), hourly);
    EXPECT_TRUE(hourly->isVisible());
    EXPECT_FALSE(ventricular->isVisible());

    page.OnBnClickedPage(1);
    ASSERT_NE(page.SubPage(1), nullptr);
    EXPECT_TRUE(page.SubPage(1)->isVisible());
    // The sub-page lies below the button row.
    EXPECT_GE(page.SubPage(1)->geometry().top(), page.PageButton(1)->geometry().bottom());
    Artefact(page, "SummaryAovDlg");
    // The unique_ptr gives up the page first, so that it is not deleted a second time once
    // DestroyWindow disposes of it. The next line delivers the deferred deletion without an event
    // loop.
    owned.release()->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Guards against a layout that works from the previous geometry, where small rounding errors would
// add up with each resize.
TEST_F(OverviewPage, RepeatedResizesLeaveTheButtonRowWhereOneResizePutsIt)
{
    CSummaryAovDlg page;
    page.resize(1120, 720);
    page.OnInitDialog();
    page.show();
    page.resize(1400, 900);
    const QRect once = page.PageButton(1)->geometry();
    EXPECT_EQ(once.size(), QSize(110, 36));
    // Alternates between 1000 x 700 and 1400 x 900. The last pass has i = 19, which is odd, so the
    // page ends at the size at which the reference was taken.
    for (int i = 0; i < 20; ++i) {
        page.resize(1000 + (i % 2) * 400, 700 + (i % 2) * 200);
    }
    EXPECT_EQ(page.PageButton(1)->geometry(), once);
    // QRect::right() is left + width - 1, so the + 1 gives the true edge and 20 is the gap: the
    // second button starts 110 + 20 = 130 pixels after the first.
    EXPECT_EQ(page.PageButton(2)->geometry().left(), once.right() + 1 + 20);
}

}  // namespace
