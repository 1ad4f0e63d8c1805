// The fast-case page on its layout in a stand-in main window, against the loopback consultation
// service (online) and a local database (offline): the query's state mask and the diagnosis mix,
// the automatic run, the locks taken and given back, and a stored record of real data opened with
// its measurements and waves.
#include "ListPagesTestSupport.h"

#include <WorkstationPages/FastCaseHandler.h>

#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ReviewWindows.h>
#include <WorkstationTexts/LangText.h>

#include <platform/ui/Layout.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QThread>
#include <QLabel>
#include <QLineEdit>

#include <map>

namespace workstation::pages {
namespace test {
namespace {

// The review's wave windows for the page's wave host, as start-up registers them.
class WaveWindows : public ui::RealWindowHandler {
public:
    // The factories are collected before this object becomes the handler, so a wave host that asks
    // for its window finds the map filled. The flag passed with each class is ignored.
    WaveWindows()
    {
        RegisterReviewWindows([this](const QString& name, bool, RealWindowFactory factory) { classes[name] = factory; });
        ui::SetRealWindowHandler(this);
    }
    // The handler pointer is global to the kit; resetting it keeps a later page from calling into
    // a destroyed object.
    ~WaveWindows() override { ui::SetRealWindowHandler(nullptr); }
    QWidget* CreateRealWindow(ui::RealWindowElement& element) override
    {
        // A window class the review did not register gives null, so no window is made for that
        // host.
        const auto found = classes.find(element.WindowClass());
        return found == classes.end() ? nullptr : found->second(element);
    }
    void DestroyRealWindow(ui::RealWindowElement&) override {}
    std::map<QString, RealWindowFactory> classes;
};

// The member order matters. The wave windows are registered before the constructor body loads the
// layout, and since members are destroyed in reverse, they outlive both the host and the handler.
struct FastPage {
    WaveWindows windows;
    CFastCaseHandler handler;
    PageHost host;
    FastPage()
    {
        // Forwarding is connected before the layout is loaded, so events raised during loading
        // already have a way to the handler. The lambda keeps this object's address, so a FastPage
        // must stay where it was built.
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_fast_case")));
        // One check per row keeps the automatic run short; tests that need the run to stay on a
        // row raise the number.
        handler.SetDwellChecks(1);
    }
    QWidget* Page() const { return handler.PageWindow(); }
    QTableWidget* List() const { return handler.List(); }
    bool Enabled(const char* name) const
    {
        auto* w = ui::FindChildByName<QWidget>(Page(), QLatin1String(name));
        // A name that is not found gives false, just like a disabled widget.
        return w && w->isEnabled();
    }
    QString Text(const char* name) const
    {
        QWidget* w = ui::FindChildByName<QWidget>(Page(), QLatin1String(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        // This marker separates a missing widget, or one of another kind, from a field that is
        // there but empty.
        return QStringLiteral("<none>");
    }
    // Sends the state change with matching old and new states but does not tick the box itself, so
    // the handler has to take the new state from the event.
    void IncludeDiagnosed(bool on)
    {
        auto* box = ui::FindChildByName<QCheckBox>(Page(), QStringLiteral("chk_icld_diagnose"));
        ui::KitEvent event = EventFrom(box, ui::EventId::StateChanged);
        event.oldState = on ? 0 : ui::WndState::Check;
        event.newState = on ? ui::WndState::Check : 0;
        handler.ProcessEvent(event);
    }
    // Rows count from 0, so Select(7) means the eighth row. The event goes to the handler only;
    // the table's own selection is not moved.
    void Select(int row)
    {
        ui::KitEvent event = EventFrom(List(), ui::EventId::ListSelChanged);
        event.index = row;
        handler.ProcessEvent(event);
    }
    void DoubleClick(int row)
    {
        ui::KitEvent event = EventFrom(List(), ui::EventId::ListDblClick);
        event.index = row;
        handler.ProcessEvent(event);
    }
    // Lets the run's queued steps happen until it has ended.
    bool WaitForRunEnd()
    {
        QElapsedTimer timer;
        timer.start();
        // Two things must happen: the run stops, and the button text goes back through steps
        // queued to this thread. Those steps only run if events are processed here, so a plain
        // sleep would wait in vain. After 20 seconds the loop gives up.
        while ((handler.Running() || Text("txt_btn_run") != QStringLiteral("运行")) && timer.elapsed() < 20000) {
            QApplication::processEvents();
            QThread::msleep(2);
        }
        // One more pass delivers what was queued while the last check was made.
        QApplication::processEvents();
        // After a timeout this is false if the run is still going. A button text that lags behind
        // does not change the result, so tests check the text separately.
        return !handler.Running();
    }
};

// Message texts are looked up by number in the current language, so the comparisons do not depend
// on which language is set.
QString LangText(int number)
{
    return QString::fromUtf8(CLangText::GetInstance().GetText(number));
}

class FastCasePage : public CasePagesBackend {
protected:
    // Gives an examination the stored record of PTB s0010_re with a known result.
    void AttachPtbRecord(const std::u16string& id)
    {
        // The base class method has the same name and is hidden by this one, so it must be called
        // with its class name. The values written by the callback are those the tests later expect
        // in the page's fields and in the saved result.
        CasePagesBackend::AttachPtbRecord(id, [](CItCaseRecord& record) {
            tagECGMeasurements& m = record.Result.Measurements;
            m.Rate = 75;
            m.PRInterval = 164;
            m.PDuration = 108;
            m.QRSDuration = 96;
            m.QTInterval = 380;
            m.QTcInterval = 424;
            m.QRSAxes = 42;
            m.RV5 = 1.234f;
            m.SV1 = 0.5f;
        });
    }
    // The page's date range around the registrations.
    static void SetRange(FastPage& page)
    {
        // Both pickers get the same day, so the range is that single day, from midnight to its
        // last second.
        for (const char* name : {"btn_date_begin", "btn_date_end"}) {
            auto* picker = ui::FindChildByName<ECGDatePicker>(page.Page(), QLatin1String(name));
            // A fatal assertion needs a function without a return value, and it leaves only this
            // helper; the calling test goes on.
            ASSERT_NE(picker, nullptr) << name;
            picker->Calendar()->SetDate(2024, 1, 10, false);
        }
    }
    // The operations the service received, from `from` on.
    std::vector<std::string> Operations(std::size_t from = 0) const
    {
        std::vector<std::string> names;
        const auto requests = service.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            names.push_back(requests[i].operation);
        return names;
    }
    // Whether a request of `operation` names application `id`, counted from request `from`.
    std::vector<std::string> IdsOf(const std::string& operation, std::size_t from = 0) const
    {
        std::vector<std::string> ids;
        const auto requests = service.Requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            if (requests[i].operation != operation)
                continue;
            std::smatch m;
            // Takes the first element text made of A and digits: a body with >A12< gives A12. A
            // request without such a text adds nothing, so the result can be shorter than the
            // number of matching requests.
            if (std::regex_search(requests[i].body, m, std::regex(">(A[0-9]+)<")))
                ids.push_back(m[1]);
        }
        return ids;
    }
};

TEST_P(FastCasePage, StartsEmptyAndQueriesTenOfTheRangeWithoutReportedOnes)
{
    // Twelve registrations are two more than a page holds, which gives pages of ten and two rows.
    for (int n = 1; n <= 12; ++n)
        Add(QStringLiteral("快%1").arg(n), n);
    FastPage page;
    ASSERT_NE(page.Page(), nullptr);
    // These buttons need a list to work on and stay disabled until a query has brought rows.
    for (const char* name : {"btn_init", "btn_run", "btn_fast_forward", "btn_view"})
        EXPECT_FALSE(page.Enabled(name)) << name;
    EXPECT_TRUE(page.Enabled("btn_save"));
    EXPECT_EQ(page.Text("txt_btn_run"), QStringLiteral("运行"));
    EXPECT_EQ(page.List()->rowCount(), 0);
    ASSERT_EQ(page.List()->columnCount(), 6);

    QueryLog log;
    page.handler.SetQueryFunction(log.Function());
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(log.conditions.size(), 1u);
    const tagQueryConditon& c = log.conditions[0];
    // The mask has one bit per state. 0xFFF with bit 4 cleared is 0xFEF, which leaves out state 4,
    // the reported ones; with the option on, the full 0xFFF is sent.
    EXPECT_EQ(c.State, 0xFEF);
    EXPECT_EQ(c.CheckItem, 0xFFF);
    EXPECT_EQ(c.PageSize, 10);
    EXPECT_EQ(c.PageIndex, 0);
    EXPECT_EQ(std::make_tuple(c.CheckBeginTime.Year, c.CheckBeginTime.Month, c.CheckBeginTime.Day, c.CheckBeginTime.Hour),
              std::make_tuple(2024, 1, 10, 0));
    // The end time takes in the whole last day; at midnight, examinations made during that day
    // would be missed.
    EXPECT_EQ(std::make_tuple(c.CheckEndTime.Day, c.CheckEndTime.Hour, c.CheckEndTime.Minute, c.CheckEndTime.Second),
              std::make_tuple(10, 23, 59, 59));
    ASSERT_EQ(page.List()->rowCount(), 10);
    EXPECT_EQ(Cell(page.List(), 0, 0), QStringLiteral("1"));
    if (!online)  // the loopback service sends no patient name
        EXPECT_EQ(Cell(page.List(), 0, 1), QStringLiteral("快12"));  // newest first
    EXPECT_TRUE(page.Enabled("btn_run"));
    EXPECT_TRUE(page.Enabled("btn_view"));
    EXPECT_EQ(Cell(page.List(), 9, 0), QStringLiteral("10"));
    EXPECT_EQ(page.handler.DiagnosisMix(), 0);
    EXPECT_TRUE(page.Enabled("btn_init"));
    EXPECT_FALSE(page.Enabled("btn_fast_forward"));

    // The second page numbers on from 11 and keeps the current row.
    page.Select(4);
    MoveBar(page.handler.PageBar(), 10050002, 1);
    ASSERT_EQ(page.List()->rowCount(), 2);
    EXPECT_EQ(Cell(page.List(), 0, 0), QStringLiteral("11"));
    // Row 4 is kept although this page has only rows 0 and 1, so the current row can lie beyond
    // the rows shown.
    EXPECT_EQ(page.handler.CurrentRow(), 4);
    page.host.Grab(QStringLiteral("page_fast_case"));
}

// The diagnosis mix of a list, with "包括已诊断" on: every row reported gives 2, reported and
// others 1 (init disabled), none reported 0; with it off always 0.
TEST_P(FastCasePage, DiagnosisMixFollowsTheReportedRows)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> states;
        bool include;
        int mix;
        bool init;
    };
    // The second case has eight reported rows and two others, so the mix is 1. The last one also
    // has both kinds, but with the option off the mix stays 0 and init stays enabled.
    const std::vector<Case> cases = {
        {"all reported", std::vector<uint32_t>(10, 4), true, 2, true},
        {"mixed", {4, 4, 1, 4, 3, 4, 4, 4, 4, 4}, true, 1, false},
        {"none reported", std::vector<uint32_t>(10, 1), true, 0, true},
        {"mixed, option off", {4, 1, 1, 4}, false, 0, true},
    };
    for (const Case& k : cases) {
        // Each case gets a new page, so neither the option nor the mix carries over from the case
        // before.
        FastPage page;
        page.handler.SetQueryFunction([&](const tagQueryConditon& condition, tagQueryResult& result) {
            EXPECT_EQ(condition.State, k.include ? 0xFFF : 0xFEF) << k.what;
            // Count and Total are equal, so the whole list fits on one page and the mix is judged
            // from all its rows.
            result.Count = result.Total = int(k.states.size());
            for (std::size_t i = 0; i < k.states.size(); ++i) {
                // Each entry is reset before its state is set, so the state is the only thing in
                // which the rows differ.
                result.CheckLists[i] = ECGCheckListEx{};
                result.CheckLists[i].State = k.states[i];
            }
            return 0;
        });
        // The option has to be set before the query, because the state mask is sent with it.
        if (k.include)
            page.IncludeDiagnosed(true);
        EXPECT_EQ(page.handler.IncludeDiagnosed(), k.include ? 1 : 0);
        Click(page.Page(), "btn_query");
        EXPECT_EQ(page.handler.DiagnosisMix(), k.mix) << k.what;
        EXPECT_EQ(page.Enabled("btn_init"), k.init) << k.what;
    }
}

TEST_P(FastCasePage, RunFromRowEightShowsTheLastThreeAndEnds)
{
    std::vector<std::u16string> ids;
    for (int n = 1; n <= 10; ++n)
        ids.push_back(Add(QStringLiteral("快%1").arg(n), n));
    Boxes boxes;
    FastPage page;
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 10);
    // Counted after the query, so the ids checked at the end come from the run alone.
    const std::size_t before = service.Requests().size();
    // Row index 7 of ten leaves rows 7, 8 and 9 to show, hence three missing-file messages and a
    // final current row of 9.
    page.Select(7);
    page.handler.ToggleRun();
    EXPECT_EQ(page.Text("txt_btn_run"), QStringLiteral("暂停"));
    EXPECT_TRUE(page.Enabled("btn_fast_forward"));
    ASSERT_TRUE(page.WaitForRunEnd());
    EXPECT_EQ(page.Text("txt_btn_run"), QStringLiteral("运行"));
    EXPECT_FALSE(page.Enabled("btn_fast_forward"));
    EXPECT_EQ(page.handler.CurrentRow(), 9);
    // No file: each of the three shown says so, and nothing stays open.
    int missing = 0;
    // Each comparison adds 1 or 0, so boxes with other texts do not disturb the count.
    for (const auto& box : boxes.shown)
        missing += box.text == LangText(143);
    EXPECT_EQ(missing, 3);
    EXPECT_TRUE(page.handler.OpenExamination().empty());
    if (online) {
        // Rows 8, 9, 10 list the third, second and first registration (newest first).
        const std::vector<std::string> fetched = IdsOf("GetApplication", before);
        const auto utf8 = [](const std::u16string& id) { return platform::Utf16ToUtf8(id); };
        // With ten registrations listed newest first, row r holds ids[9 - r]: row 7 gives ids[2],
        // row 8 ids[1] and row 9 ids[0].
        EXPECT_EQ(fetched, (std::vector<std::string>{utf8(ids[2]), utf8(ids[1]), utf8(ids[0])}));
    }
}

// Fast forward is tried in three situations: stopped on the last row, running on the last row, and
// running with a row still to come. Only the last of these moves the current row.
TEST_P(FastCasePage, FastForwardOnTheLastRowSaysSoAndLeavesTheRun)
{
    for (int n = 1; n <= 3; ++n)
        Add(QStringLiteral("快%1").arg(n), n);
    Boxes boxes;
    FastPage page;
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 3);

    // Not running: the last row is announced, nothing starts.
    page.Select(2);
    page.handler.FastForward();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("已经是最后一条"));
    EXPECT_EQ(boxes.shown.back().caption, QStringLiteral("提示"));
    EXPECT_FALSE(page.handler.Running());

    // Running on the last row (a long stay): announced, and the run goes on.
    page.handler.SetDwellChecks(100000);
    page.handler.ToggleRun();
    ASSERT_TRUE(page.handler.Running());
    // Starting the run can open boxes of its own, so the notice is looked for among those added
    // after this point.
    const std::size_t shown = boxes.shown.size();
    page.handler.FastForward();
    ASSERT_GT(boxes.shown.size(), shown);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("已经是最后一条"));
    EXPECT_TRUE(page.handler.Running());
    EXPECT_EQ(page.Text("txt_btn_run"), QStringLiteral("暂停"));
    page.handler.ToggleRun();  // stop: waits for the worker
    EXPECT_FALSE(page.handler.Running());
    // The worker has stopped already, but the button text is reset by a queued step that still
    // needs the event loop.
    ASSERT_TRUE(page.WaitForRunEnd());

    // Running on the first row: fast forward restarts the run on the second.
    page.handler.SetDwellChecks(1);
    page.Select(0);
    page.handler.SetDwellChecks(100000);
    page.handler.ToggleRun();
    page.handler.FastForward();
    // The row moves from 0 to 1 and the run is still on, so it has to be stopped again before the
    // page goes away.
    EXPECT_EQ(page.handler.CurrentRow(), 1);
    EXPECT_TRUE(page.handler.Running());
    page.handler.ToggleRun();
    ASSERT_TRUE(page.WaitForRunEnd());
    EXPECT_EQ(page.Text("txt_btn_run"), QStringLiteral("运行"));
}

TEST_P(FastCasePage, OpeningAStoredRecordShowsItsMeasurementsAndWavesAndLocksIt)
{
    const std::u16string first = Add(QStringLiteral("张三"), 1);
    const std::u16string second = Add(QStringLiteral("李四"), 2);
    ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(first));
    ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(second));
    Boxes boxes;
    FastPage page;
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 2);
    // Makes sure that row 1 is the first registration, since the double clicks below choose the
    // examination by row.
    ASSERT_EQ(Text(page.handler.Result().CheckLists[1].ApplicationId, 64), first);  // newest first

    std::size_t mark = online ? service.Requests().size() : 0;
    page.DoubleClick(1);
    // The text after << is evaluated only when the check fails, and then there is at least one box
    // for front() to read.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(page.handler.OpenExamination(), first);
    if (!online)  // the loopback service sends no patient name
        EXPECT_EQ(page.Text("txt_patient_name"), QStringLiteral("张三"));
    EXPECT_EQ(page.Text("txt_patient_sex"), QStringLiteral("女"));
    // The voltages are shown with two decimals: 1.234 gives 1.23 and 0.5 gives 0.50. Their sum is
    // 1.734, shown as 1.73. The last two fields stay empty.
    const std::vector<std::pair<const char*, const char*>> shown = {
        {"edt_hr", "75"}, {"edt_PRi", "164"}, {"edt_pt", "108"}, {"edt_QRSt", "96"}, {"edt_QTi", "380"},
        {"edt_QTc", "424"}, {"edt_ea", "42"}, {"edt_Rv5", "1.23"}, {"edt_Sv1", "0.50"}, {"edt_R+S", "1.73"},
        {"edt_ar", ""}, {"edt_vr", ""}};
    for (const auto& [name, text] : shown)
        EXPECT_EQ(page.Text(name), QString::fromUtf8(text)) << name;
    ASSERT_NE(page.handler.WavePanel(), nullptr);
    auto* element = ui::FindChildByName<ui::RealWindowElement>(page.Page(), QStringLiteral("realWnd_FastCaseDrawWava"));
    ASSERT_NE(element, nullptr);
    auto* wave = dynamic_cast<CDlgAnalysisWava*>(element->RealWindow());
    ASSERT_NE(wave, nullptr);
    // The window inside the layout's wave host and the handler must share one panel; with two, the
    // handler would fill a panel that is not on screen.
    EXPECT_EQ(wave->Panel(), page.handler.WavePanel());
    page.host.Grab(QStringLiteral("page_fast_case_open"));
    if (!online)
        return;
    EXPECT_EQ(IdsOf("LockDiagnosis", mark), std::vector<std::string>{platform::Utf16ToUtf8(first)});

    // The open examination again: nothing at all.
    mark = service.Requests().size();
    page.DoubleClick(1);
    EXPECT_EQ(service.Requests().size(), mark);

    // Another one: the first is unlocked, then the second locked.
    page.DoubleClick(0);
    const auto ops = Operations(mark);
    const auto unlock = std::find(ops.begin(), ops.end(), "UnlockDiagnosis");
    const auto lock = std::find(ops.begin(), ops.end(), "LockDiagnosis");
    // Both positions are checked against the end first, because a missing unlock or lock would
    // make the order comparison below meaningless.
    ASSERT_NE(unlock, ops.end());
    ASSERT_NE(lock, ops.end());
    // The old lock is given back before the new one is taken, so the page does not hold two
    // examinations at once.
    EXPECT_LT(unlock, lock);
    EXPECT_EQ(IdsOf("UnlockDiagnosis", mark), std::vector<std::string>{platform::Utf16ToUtf8(first)});
    EXPECT_EQ(IdsOf("LockDiagnosis", mark), std::vector<std::string>{platform::Utf16ToUtf8(second)});
    EXPECT_EQ(page.handler.OpenExamination(), second);
}

// Online only: the server's audit state and its locks.
TEST_P(FastCasePage, ALockHeldElsewhereOrAnAuditRefusesAsTheServerSays)
{
    if (!online)
        GTEST_SKIP() << "the server's locks and audit state";
    const std::u16string locked = Add(QStringLiteral("王五"), 1);
    // The third argument registers this one in the state of being audited. As the newer of the two
    // it is row 0, and the locked one is row 1.
    const std::u16string audited = Add(QStringLiteral("赵六"), 2, 2);
    ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(locked));
    Boxes boxes;
    FastPage page;
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 2);

    // Held by another user: announced, shown, no lock taken and none given back.
    teleconsult::testing::Answer held;
    // From here on the service answers the lock question with yes, which stands for a lock held by
    // another user.
    held.flag = true;
    service.SetAnswer("GetLockState", held);
    std::size_t mark = service.Requests().size();
    page.DoubleClick(1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LangText(292));
    EXPECT_TRUE(page.handler.OpenLockedElsewhere());
    // A lock held elsewhere does not stop reading: the measurements are still shown, while the
    // page remembers that the lock is not its own.
    EXPECT_EQ(page.Text("edt_hr"), QStringLiteral("75"));
    EXPECT_TRUE(IdsOf("LockDiagnosis", mark).empty());

    // Being audited: text 277 and nothing asked about locks; the one that was open is left
    // (without an unlock: its lock is another user's).
    mark = service.Requests().size();
    page.DoubleClick(0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, LangText(277));
    const auto ops = Operations(mark);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetLockState"), 0);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "UnlockDiagnosis"), 0);
    // The refused examination does not become the open one, and the earlier one is closed as well,
    // so nothing is open afterwards.
    EXPECT_TRUE(page.handler.OpenExamination().empty());
}

// "保存" reports success only for a result the server took; with nothing open it says it failed.
TEST_P(FastCasePage, SaveReportsSuccessOnlyForAStoredResult)
{
    const std::u16string first = Add(QStringLiteral("一"), 1);
    const std::u16string second = Add(QStringLiteral("二"), 2);
    ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(first));
    ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(second));
    Boxes boxes;
    FastPage page;
    SetRange(page);
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 2);

    Click(page.Page(), "btn_save");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The wording of the failure is left open; what matters is that exactly one box appears and
    // that it does not report success.
    EXPECT_NE(boxes.shown[0].text, QStringLiteral("保存成功"));

    // The view button opens the current row, so the row has to be selected first. Row 0 is the
    // second registration, the newest.
    page.Select(0);
    Click(page.Page(), "btn_view");
    ASSERT_EQ(page.handler.OpenExamination(), second);
    boxes.shown.clear();
    Click(page.Page(), "btn_save");
    // Saving also opens the next row, which may add boxes, so only the first box is checked and
    // not their number.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("保存成功"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("快速病历"));
    // The next row is opened.
    EXPECT_EQ(page.handler.CurrentRow(), 1);
    EXPECT_EQ(page.handler.OpenExamination(), first);
    tagECGResult stored{};
    // The result is read back through the session and not from the page, which has moved on to
    // another examination. The structure starts zeroed, so a rate of 75 can only come from the
    // stored result.
    EXPECT_EQ(CItSession::GetInstance().GetResult(second, stored), 0);
    EXPECT_EQ(stored.Measurements.Rate, 75);
}

// Every TEST_P above runs twice, with false for the local database and true for the loopback
// service. The name function puts Offline or Online in the test names in place of an index.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, FastCasePage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace test
}  // namespace workstation::pages
