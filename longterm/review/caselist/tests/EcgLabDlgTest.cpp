// The stand-alone case list over a real SQLite case database filled through the case database
// access: pages, sorting, cell colours, the selection across pages, the query, columns, theme,
// language and the window's life twice in one process.
#include "CaseListSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterView/CaseListColumns.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraListWnd.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>

#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace caselisttest;

namespace {

// COLORREF keeps red in its lowest byte, so this is pure red although it would read as blue in RGB
// order.
constexpr COLORREF kRed = 0x0000FF;

// Case i is named P<i> and starts i minutes after 08:00, so start times rise in the order the
// cases are stored. Names do not sort that way as text: P10 comes before P2.
std::vector<SDiagnosisInfo> Numbered(int count)
{
    std::vector<SDiagnosisInfo> cases;
    for (int i = 1; i <= count; ++i)
        cases.push_back(RecordedCase("P" + std::to_string(i), i));
    return cases;
}

// The page indicator is a button whose caption reads current/total, counted from one, while
// PageIndex counts from zero.
QString Indicator(CVelmoraEcgLabDlg& window) { return window.Button(IDC_LAB_PAGE_INFO)->GetCaption(); }

// Turns a column kind into its position in the list, or -1 when it is not shown. Positions shift
// as columns are hidden or shown, so tests look them up again after a rebuild.
int ColumnOf(CVelmoraEcgLabDlg& window, int kind)
{
    const auto& kinds = window.ColumnKinds();
    const auto at = std::find(kinds.begin(), kinds.end(), kind);
    return at == kinds.end() ? -1 : static_cast<int>(at - kinds.begin());
}

// Rows ticked on the page now loaded, read from the list's own flags. Ticks on other pages appear
// only in the window's Selection().
std::vector<int> TickedRows(CVelmoraEcgLabDlg& window)
{
    std::vector<int> rows;
    const auto& ticks = window.List()->GetItemSelFlag();
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].check == 1)
            rows.push_back(static_cast<int>(i));
    return rows;
}

}  // namespace

TEST(EcgLabWindow, EmptyDatabaseShowsNoPagesAndPagingDoesNothing)
{
    BoxRecorder boxes;
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        EXPECT_EQ(Indicator(window), QStringLiteral("0/0"));
        // With no cases there is no current page, and -1 says so; 0 would mean the first page.
        EXPECT_EQ(window.PageIndex(), -1);
        EXPECT_EQ(window.List()->rowCount(), 0);
        EXPECT_GE(window.PageSize(), 1);
        // All four paging buttons must leave the index at -1. They must also stay silent, as the
        // box check below expects just the one text from the jump.
        window.OnBnClickedBtnNextPage();
        window.OnBnClickedBtnLastPage();
        window.OnBnClickedBtnPrePage();
        window.OnBnClickedBtnFirstPage();
        EXPECT_EQ(window.PageIndex(), -1);
        EXPECT_EQ(Indicator(window), QStringLiteral("0/0"));
        // Go with text on an empty database is refused.
        window.Edit(IDC_LAB_PAGE_ENTRY)->setText(QStringLiteral("1"));
        window.OnBnClickedBtnJumpPage();
        EXPECT_EQ(boxes.texts, QStringList{T(IDS_LAB_BAD_PAGE)});
        EXPECT_EQ(window.PageIndex(), -1);
        EXPECT_TRUE(window.ThreadPoolStarted());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Holter"));
        for (int id : {IDC_LAB_CREATE, IDC_LAB_OPEN, IDC_LAB_IMPORT, IDC_LAB_EXPORT, IDC_LAB_DELETE})
            EXPECT_TRUE(window.Button(id)->isEnabled()) << id;
        SaveArtefact(window, QStringLiteral("CaseListEmpty"));
    });
}

TEST(EcgLabWindow, FortyOneCasesMakeThreePagesAndGoRefusesBadNumbers)
{
    // The cases must be in the database before the window runs, because it loads its first page
    // during start-up.
    ASSERT_TRUE(StoreCases(Numbered(41)));
    BoxRecorder boxes;
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        // Sets the window height that fits 20 rows and reloads, so the page arithmetic does not
        // depend on the default size.
        SetPageSize(window, 20);
        ASSERT_EQ(window.PageSize(), 20);
        EXPECT_EQ(window.TotalCount(), 41);
        EXPECT_EQ(Indicator(window), QStringLiteral("1/3"));
        EXPECT_EQ(window.List()->rowCount(), 20);
        EXPECT_EQ(window.List()->GetItemText(0, 0), QStringLiteral("1"));
        window.OnBnClickedBtnLastPage();
        EXPECT_EQ(window.PageIndex(), 2);
        EXPECT_EQ(Indicator(window), QStringLiteral("3/3"));
        // Two full pages hold 40 cases, which leaves one for the third. Its sequence number goes
        // on across pages: 2 * 20 + 1 = 41.
        ASSERT_EQ(window.List()->rowCount(), 1);
        EXPECT_EQ(window.List()->GetItemText(0, 0), QStringLiteral("41"));
        window.OnBnClickedBtnNextPage();  // already the last
        EXPECT_EQ(window.PageIndex(), 2);
        window.OnBnClickedBtnPrePage();
        EXPECT_EQ(window.List()->GetItemText(0, 0), QStringLiteral("21"));
        // One below the range, one above it and one that is no number. Each is refused with a
        // message and the window stays on the second page, index 1.
        for (const char* text : {"0", "4", "x"}) {
            window.Edit(IDC_LAB_PAGE_ENTRY)->setText(QString::fromLatin1(text));
            window.OnBnClickedBtnJumpPage();
            EXPECT_EQ(window.PageIndex(), 1) << text;
        }
        EXPECT_EQ(boxes.texts, QStringList(3, T(IDS_LAB_BAD_PAGE)));
        window.Edit(IDC_LAB_PAGE_ENTRY)->setText(QStringLiteral("3"));
        window.OnBnClickedBtnJumpPage();
        EXPECT_EQ(window.PageIndex(), 2);
        window.OnBnClickedBtnFirstPage();
        EXPECT_EQ(window.PageIndex(), 0);
        // A lower window gives a smaller page from the next load on, never below one row.
        window.resize(window.width(), 100);
        // Lets the resize reach the window, so that PageSize is worked out again before it is
        // read.
        ProcessEvents();
        EXPECT_EQ(window.PageSize(), 1);
        EXPECT_EQ(window.List()->rowCount(), 20);  // the rows on show stay until the next load
        // The reload takes up the page size of one, so 41 cases now make 41 pages.
        window.OnBnClickedAll();
        EXPECT_EQ(Indicator(window), QStringLiteral("1/41"));
    });
}

TEST(EcgLabWindow, HeaderClicksSortThePageDescendingThenAscending)
{
    ASSERT_TRUE(StoreCases(Numbered(6)));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        SetPageSize(window, 10);
        // Copies the page's case keys in their present order. RecordedCase sets no CaseId, so the
        // test checks that the keys are ordered instead of comparing them with fixed values.
        const auto keys = [&] {
            std::vector<std::string> out;
            for (const auto& c : window.PageCases())
                out.push_back(caselist::CaseKey(c));
            return out;
        };
        // The first click sorts descending. The next click sorts ascending although it is on
        // another column, so the direction flips from click to click and is not kept per column.
        window.OnColumnClick(ColumnOf(window, caselist::COL_SEQUENCE));
        EXPECT_EQ(window.SortDirection(), 1);
        auto descending = keys();
        // Reverse iterators turn the ascending check into a descending one.
        EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
        // Sequence numbers belong to the row place, not to the case, so they still read 1 to 6
        // from the top after a sort.
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(window.List()->GetItemText(row, 0), QString::number(row + 1));
        // The row shows the case now at its place.
        EXPECT_EQ(window.List()->GetItemText(0, ColumnOf(window, caselist::COL_NAME)),
                  QString::fromStdString(window.PageCases()[0].Patient.Name));
        window.OnColumnClick(ColumnOf(window, caselist::COL_START_TIME));
        EXPECT_EQ(window.SortDirection(), 0);
        for (size_t i = 1; i < window.PageCases().size(); ++i)
            EXPECT_LE(window.PageCases()[i - 1].Record.BeginRecordTime, window.PageCases()[i].Record.BeginRecordTime);
        // P1 starts at 08:01, the earliest of the six, so it leads in ascending order.
        EXPECT_EQ(window.List()->GetItemText(0, ColumnOf(window, caselist::COL_NAME)), QStringLiteral("P1"));
    });
}

TEST(EcgLabWindow, CasesWithoutRecordingAndWithBatteryCutOffAreRed)
{
    // No record fields are set, so this case counts as one without a recording.
    SDiagnosisInfo waiting;
    waiting.Patient.Name = "Waiting";
    SDiagnosisInfo cut = RecordedCase("Cut", 0);
    // 25600 samples stay below the signed 16-bit limit of 32767. At 128 per second they last 200
    // s, which puts the end at 08:03:20.
    cut.Record.BatteryInfo = 128 * 200;  // 3 min 20 s (the store keeps a signed 16-bit count)
    SDiagnosisInfo full = RecordedCase("Full", 0);
    ASSERT_TRUE(StoreCases({waiting, cut, full}));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        SetPageSize(window, 10);
        CListCtrlCl* list = window.List();
        // Finds a case's row by its name, so the test does not rely on the order in which the
        // database returns the cases. It gives -1 when the name is absent, which the assertions
        // below catch before it is used as a row.
        const auto rowOf = [&](const std::string& name) {
            for (size_t i = 0; i < window.PageCases().size(); ++i)
                if (window.PageCases()[i].Patient.Name == name)
                    return static_cast<int>(i);
            return -1;
        };
        const int w = rowOf("Waiting"), c = rowOf("Cut"), f = rowOf("Full");
        ASSERT_GE(w, 0);
        ASSERT_GE(c, 0);
        ASSERT_GE(f, 0);
        // Starts at the third column, leaving out the two leading ones. From there on, each cell
        // of the waiting case must be red.
        for (int column = 2; column < static_cast<int>(window.ColumnKinds().size()); ++column) {
            const int kind = window.ColumnKinds()[static_cast<size_t>(column)];
            EXPECT_EQ(list->FindTextColor(column, w), kRed) << kind;
            // Dashes are expected only from the start time on, because earlier kinds such as the
            // name can hold the case's own text.
            if (kind >= caselist::COL_START_TIME) {
                EXPECT_EQ(list->GetItemText(w, column), QStringLiteral("--")) << kind;
            }
        }
        const int length = ColumnOf(window, caselist::COL_RECORD_LENGTH);
        const int end = ColumnOf(window, caselist::COL_NO_BATTERY);
        EXPECT_EQ(list->FindTextColor(length, c), kRed);
        // The full case is the control: without a battery count its length is not red and its end
        // cell shows a single dash.
        EXPECT_NE(list->FindTextColor(length, f), kRed);
        EXPECT_EQ(list->GetItemText(c, end), QStringLiteral("2024-03-05 08:03:20"));
        EXPECT_EQ(list->GetItemText(f, end), QStringLiteral("-"));
        EXPECT_EQ(list->GetItemText(f, ColumnOf(window, caselist::COL_ANALYSIS_TIME)), T(IDS_LAB_NOT_ANALYSED));
        SaveArtefact(window, QStringLiteral("CaseList"));
    });
}

// Eight cases at five a page make pages of 5 and 3 rows. The selection belongs to the window and
// outlives a page load, while the list's tick flags describe just the loaded page and are set
// again from the selection.
TEST(EcgLabWindow, TicksSurvivePagingSelectAllAddsAndCancelClearsAll)
{
    ASSERT_TRUE(StoreCases(Numbered(8)));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        SetPageSize(window, 5);
        Tick(window, 1);
        Tick(window, 3);
        EXPECT_EQ(window.Selection().size(), 2u);
        EXPECT_EQ(window.Label(IDC_LAB_SELECTION_TEXT)->text(), QStringLiteral("已选 2 / 共 8"));
        window.OnBnClickedBtnNextPage();
        // The second page starts unticked: ticks follow cases, not row numbers, or rows 1 and 3
        // would be ticked here too.
        EXPECT_TRUE(TickedRows(window).empty());
        window.OnBnClickedCheckSelallEcgdlg();
        EXPECT_EQ(TickedRows(window), (std::vector<int>{0, 1, 2}));
        // Select all adds the three cases of this page to the two ticked earlier and does not
        // replace them.
        EXPECT_EQ(window.Selection().size(), 5u);
        EXPECT_TRUE(window.CheckBox(IDC_LAB_SELECT_ALL)->isChecked());
        window.OnBnClickedBtnPrePage();
        EXPECT_EQ(TickedRows(window), (std::vector<int>{1, 3}));
        // Back on the first page only two of five rows are ticked, so the select-all state must
        // drop again.
        EXPECT_FALSE(window.SelectAllState());
        window.OnBnClickedCheckCancelselEcg();
        EXPECT_TRUE(window.Selection().empty());
        EXPECT_TRUE(TickedRows(window).empty());
        // Cancel was pressed on the first page; turning the page shows that it also cleared the
        // cases selected on the second.
        window.OnBnClickedBtnNextPage();
        EXPECT_TRUE(TickedRows(window).empty());
        EXPECT_EQ(window.Label(IDC_LAB_SELECTION_TEXT)->text(), QStringLiteral("已选 0 / 共 8"));
    });
}

TEST(EcgLabWindow, QueryMatchesQuotesAndWildcardsLiterally)
{
    // Each name with a special character has a near twin that a broken query would return as well:
    // 500 for 50% and axb for a_b, if the wildcards were not escaped.
    std::vector<SDiagnosisInfo> cases;
    for (const char* name : {"O'Brien", "OBrien", "50%", "500", "a_b", "axb"})
        cases.push_back(RecordedCase(name));
    ASSERT_TRUE(StoreCases(cases));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        SetPageSize(window, 10);
        EXPECT_EQ(window.TotalCount(), 6);
        for (const char* name : {"O'Brien", "50%", "a_b"}) {
            window.Edit(IDC_LAB_QUERY_FIELD1)->setText(QString::fromUtf8(name));
            window.OnBnClickedQuery();
            // Stops here if the count is wrong, because the next line reads the first case.
            ASSERT_EQ(window.PageCases().size(), 1u) << name;
            EXPECT_EQ(window.PageCases()[0].Patient.Name, name);
            EXPECT_EQ(Indicator(window), QStringLiteral("1/1"));
        }
        // The second field narrows by the record number; Enter in a field queries.
        window.Edit(IDC_LAB_QUERY_FIELD1)->clear();
        // The first field was emptied beforehand because both fields narrow the result together;
        // a_b left there would exclude both expected cases.
        window.Edit(IDC_LAB_QUERY_FIELD2)->setText(QStringLiteral("N-5"));
        QTest::keyClick(window.Edit(IDC_LAB_QUERY_FIELD2), Qt::Key_Return);
        EXPECT_EQ(window.TotalCount(), 2);  // "N-50%" and "N-500"
        // All drops the query and brings back the six cases.
        window.OnBnClickedAll();
        EXPECT_EQ(window.TotalCount(), 6);
    });
}

TEST(EcgLabWindow, ColumnRebuildAndRetitleKeepWidthsAndPage)
{
    ASSERT_TRUE(StoreCases(Numbered(12)));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        SetPageSize(window, 5);
        // Moves off the first page, so a rebuild that jumped back to the start would be noticed.
        // With five rows a page, the second one begins at number 6.
        window.OnBnClickedBtnNextPage();
        CListCtrlCl* list = window.List();
        const int columns = list->columnCount();
        EXPECT_EQ(list->Header().Texts().value(2), T(205));
        // A width set by hand, which the language change must keep while it replaces the titles.
        list->setColumnWidth(2, 222);
        intptr_t result = 0;
        window.OnWindowMessage(WM_HOLTER_LANGUAGE_CHANGED, 0, 0, result);
        EXPECT_EQ(list->columnWidth(2), 222);
        EXPECT_EQ(list->columnCount(), columns);
        EXPECT_EQ(window.PageIndex(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("6"));

        // Hide the record number column and show the file path at 300 pixels.
        SCaseListCfg cfg;
        // Reads the whole configuration first and changes three values, so saving it does not
        // reset the other columns.
        CEnvSingleton::Instance()->GetCaseListCfg(cfg);
        cfg.Columns[caselist::COL_MRN].Shown = false;
        cfg.Columns[caselist::COL_FILE_PATH].Shown = true;
        cfg.Columns[caselist::COL_FILE_PATH].Width = 300;
        CEnvSingleton::Instance()->SaveCaseListCfg(cfg);
        // The message carries no data, so the new layout has to be saved before it is sent.
        window.OnWindowMessage(WM_LAB_REBUILD_COLUMNS, 0, 0, result);
        EXPECT_EQ(ColumnOf(window, caselist::COL_MRN), -1);
        const int path = ColumnOf(window, caselist::COL_FILE_PATH);
        ASSERT_GE(path, 0);
        // One column went and one came, so the count stays the same; the lookups above show that
        // the right ones changed.
        EXPECT_EQ(list->columnCount(), columns);
        EXPECT_EQ(list->columnWidth(path), 300);
        EXPECT_EQ(window.PageIndex(), 1);
        EXPECT_EQ(list->GetItemText(0, path), QString::fromStdString(window.PageCases()[0].Record.DataFilePath));
    });
}

TEST(EcgLabWindow, ThemeOneTurnsWindowAndLabelsGreyAndKeepsButtonStyles)
{
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        EXPECT_EQ(window.BackColour(), 0xFCF6EEu);
        CVelmoraBTN* exit = window.Button(IDC_LAB_EXIT);
        // The skin loader reads the pictures of the theme's own folder; the reload keeps the
        // buttons' styles, caps and captions.
        const int style = exit->GetStyle(), left = exit->GetLeftCap();
        const QString caption = exit->GetCaption();
        // The theme is set before the message goes out, because the message itself carries only
        // zeros and cannot say which theme to load.
        CEnvSingleton::Instance()->SetSoftWareTheme(THEME_1);
        intptr_t result = 0;
        window.OnWindowMessage(WM_HOLTER_THEME_CHANGED, 0, 0, result);
        ProcessEvents();
        // 0xDE is 222 in each channel, the same grey that the label pixels below must show.
        EXPECT_EQ(window.BackColour(), 0xDEDEDEu);
        for (int id : {IDC_LAB_QUERY_LABEL1, IDC_LAB_QUERY_LABEL2}) {
            // Grabs the label as drawn and reads a pixel next to its corner, so the check covers
            // the painted background and not just a stored colour.
            const QImage label = window.QueryLabel(id)->grab().toImage();
            EXPECT_EQ(label.pixelColor(1, 1), QColor(222, 222, 222)) << id;
        }
        EXPECT_EQ(exit->GetStyle(), style);
        EXPECT_EQ(exit->GetLeftCap(), left);
        EXPECT_EQ(exit->GetCaption(), caption);
        EXPECT_EQ(caption, T(IDC_LAB_EXIT));
        SaveArtefact(window, QStringLiteral("CaseListTheme1"));
    });
}

TEST(EcgLabWindow, LanguageTwoLoadsNoLogo)
{
    // The language is set before each window is built, and a second window is used for the other
    // language, so each logo choice comes from a fresh start-up.
    CEnvSingleton::Instance()->SetLanguage(LANGUAGE_ITALIAN);
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] { EXPECT_TRUE(window.LogoFile().isEmpty()); });
    CEnvSingleton::Instance()->SetLanguage(LANGUAGE_CHINESE);
    CVelmoraEcgLabDlg chinese;
    RunWindow(chinese, [&] { EXPECT_EQ(chinese.LogoFile(), QStringLiteral("logo.bmp")); });
}

TEST(EcgLabWindow, ExitAsksFirstAndEscapeDoesNotClose)
{
    BoxRecorder boxes;
    CVelmoraEcgLabDlg window;
    int code = 0;
    // WhenShown is used directly because RunWindow would end the dialog with 2 after the step and
    // hide the result of Exit.
    WhenShown(window, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Delivered at once, so a close caused by Escape would show in the checks that follow.
        QCoreApplication::sendEvent(&window, &escape);
        ProcessEvents();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(boxes.texts.isEmpty());
        window.OnBnClickedExit();
    });
    // If Exit fails to end the loop, the timer closes the window after 30 seconds with -1, and the
    // test fails on the result instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(30000);
    code = window.DoModal();
    // The recorder answers the question with OK, so Exit goes through and DoModal returns
    // IDCANCEL.
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(boxes.texts, QStringList{T(IDS_LAB_EXIT_QUESTION)});
}

TEST(EcgLabWindow, TwoWindowsInOneProcessEachReleaseTheSingletonsInOrder)
{
    ASSERT_TRUE(StoreCases(Numbered(3)));
    std::vector<std::string> released;
    // The observer is static and outlives each window. It holds a reference to the local vector,
    // so it has to be removed before this test returns.
    CVelmoraEcgLabDlg::SetReleaseObserver([&](const std::string& name) { released.push_back(name); });
    const std::vector<std::string> order = {"ThreadPool", "GlobalParam", "DataManager", "DataGet",
                                            "RstFile",    "Update",      "AnalyseManager"};
    // The second round shows that the singletons come up again after being released and are
    // released in the same order.
    for (int run = 0; run < 2; ++run) {
        released.clear();
        {
            // Held in an inner block so that the window is destroyed before the release order is
            // compared.
            auto window = std::make_unique<CVelmoraEcgLabDlg>();
            RunWindow(*window, [&] {
                EXPECT_EQ(window->TotalCount(), 3) << run;
                EXPECT_GT(CThreadManager::GetInstance()->GetThreadPool(), 0);
                // The hub is there and usable again after the first window released it.
                ASSERT_NE(CHolterUpdate::GetInstance(), nullptr);
            });
        }
        EXPECT_EQ(released, order) << run;
        // The pool was above zero while the window ran; zero here shows that its release took
        // effect and was not merely reported.
        EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 0);
    }
    CVelmoraEcgLabDlg::SetReleaseObserver({});
}
