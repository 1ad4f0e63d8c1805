// The measurement list page and its wave view, reached by the page's button in the real main
// dialog on the day-long case with the shipped texts: the row-to-reading map, the edit actions,
// recomputation, the save question on leaving, the workbook export and dragging the marks.
#include "AbpReviewSupport.h"
#include "AbpTestCase.h"
#include "AbpWavePixels.h"

#include <AbpReference.h>

#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpWaveDlg.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <zip.h>

#include <sys/stat.h>

namespace abpreviewtest {
namespace {

namespace fs = std::filesystem;
using Main = CVelmoraAbpMainDlg;

// ColumnPixels compares these with the grabbed pixels channel for channel and without tolerance,
// so a mark drawn in a slightly different shade or with blended edges counts as missing. They have
// to be the very colours the wave view paints its SYS, MAP and DIA marks with.
constexpr COLORREF kSysColour = RGB(142, 89, 240);
constexpr COLORREF kMapColour = RGB(0, 108, 255);
constexpr COLORREF kDiaColour = RGB(255, 0, 255);

// Answers every kit message box with `answer` and records its texts while it lives.
class KitBoxes {
public:
    // The hook handed in keeps a pointer to this object, so the object must stay where it was
    // built and outlive every box shown through it. The tests hold it in a block around the clicks
    // it is to answer.
    explicit KitBoxes(int answer)
    {
        // Setting a hook returns the one it replaces, and the destructor puts that back. Nested
        // objects therefore have to go in the reverse order of their making, which block scopes
        // ensure; otherwise a stale hook would stay installed.
        m_previous = platform::ui::SetMessageBoxHook([this, answer](const platform::ui::MessageBoxRequest& r) {
            texts << r.text;
            return answer;
        });
    }
    ~KitBoxes() { platform::ui::SetMessageBoxHook(m_previous); }
    QStringList texts;

private:
    platform::ui::MessageBoxHook m_previous;
};

// Skinned message boxes answered with `answer` (IDOK or IDCANCEL) and recorded.
class SkinBoxes {
public:
    // Works like KitBoxes for the other kind of message box. An object made while another one
    // lives takes over the answers until it goes. The fixture relies on this: its fallback answers
    // when a test has no SkinBoxes of its own in place.
    explicit SkinBoxes(int answer)
    {
        m_previous = SetVelmoraMessageBoxHook([this, answer](const VelmoraMessageBoxRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    ~SkinBoxes() { SetVelmoraMessageBoxHook(m_previous); }
    QStringList Texts() const
    {
        // Texts come in the order the boxes were shown. A list compared with a one-element
        // QStringList therefore proves both the wording and that exactly one question was asked.
        QStringList t;
        for (const auto& b : boxes)
            t << b.text;
        return t;
    }
    // The whole requests are kept, not just their texts, because some tests also check the caption
    // and the button layout.
    std::vector<VelmoraMessageBoxRequest> boxes;

private:
    VelmoraMessageBoxHook m_previous;
};

CAbpWaveDlg* OpenList(Main& dlg)
{
    // The main dialog's page buttons have consecutive ids and the page numbers count from 1, hence
    // the -1: page 1 is IDC_ABP_BTN_PATIENTINFO itself, page 2 the id after it.
    ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndWave - 1);
    ProcessEvents();
    EXPECT_EQ(dlg.CurrentPage(), Main::eWndWave);
    // The cast gives null when another kind of page sits in that slot. ASSERT cannot be used in a
    // function that returns a value, so the failure is only recorded here and callers have to
    // check the pointer before using it.
    auto* page = dynamic_cast<CAbpWaveDlg*>(dlg.Page(Main::eWndWave));
    EXPECT_NE(page, nullptr);
    return page;
}

// The ASSERTs end this helper and not the calling test: after a failed lookup the test goes on
// with the page unchanged, and its later checks may fail as a consequence.
void ClickWaveButton(CAbpWaveDlg& page, int id)
{
    QWidget* control = platform::ui::FindChildById(&page, id);
    ASSERT_NE(control, nullptr) << id;
    // A check box is toggled through click(), because a mouse click at the centre of a wide box
    // can fall outside the part Qt accepts as the button. Being a toggle, a second call undoes the
    // first.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->click();
    } else {
        // A mouse event sent to a hidden or disabled button would have no effect, and a test
        // expecting "nothing changes" would then pass for the wrong reason. Requiring both states
        // makes such a click fail loudly.
        ASSERT_TRUE(control->isVisible() && control->isEnabled()) << id;
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    ProcessEvents();
}

// The row that shows reading `index`, -1 when it is not listed.
int RowOf(const CAbpWaveDlg& page, int index)
{
    // m_rowToReading is indexed by list row and holds reading numbers. With failed readings hidden
    // the two drift apart: if reading 5 is the first failed one, row 4 shows reading 4 but row 5
    // shows reading 6.
    for (std::size_t row = 0; row < page.m_rowToReading.size(); ++row)
        if (page.m_rowToReading[row] == static_cast<unsigned>(index))
            return static_cast<int>(row);
    return -1;
}

int SelectReading(CAbpWaveDlg& page, int index)
{
    // Takes a reading number and returns its row. The row holds until the list is filled with
    // other readings, for instance after the check box for failed readings is clicked, so tests
    // look it up again after that.
    const int row = RowOf(page, index);
    EXPECT_GE(row, 0) << "reading " << index << " is not listed";
    page.SelectRow(row);
    ProcessEvents();
    return row;
}

QString WaveCell(const CAbpWaveDlg& page, int row, int column)
{
    // A cell without an item and a cell with an empty text both come back as an empty string, so a
    // check for an empty cell does not tell the two apart.
    const QTableWidgetItem* item = page.List()->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// The first successful reading with no exclusion and the given print mark.
int PlainReading(const std::vector<SAbpBpInfo>& readings, int printMark, int skip = 0)
{
    // The decrement of skip stands last in the && chain, so it runs just for readings that pass
    // all the other tests. With matches at 4, 7 and 9 and skip 2, reading 4 lowers it to 1,
    // reading 7 to 0, and reading 9 is returned. With too few matches the result is -1, which
    // callers must not use as an index.
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (AbpReadingSuccessful(readings[i]) && readings[i].exclusion == 0 && readings[i].status == 0 &&
            (readings[i].printMark != 0) == (printMark != 0) && skip-- == 0)
            return static_cast<int>(i);
    return -1;
}

// A page left with unsaved edits asks when the dialog goes: a test that stops early answers no.
class AbpWaveListTest : public AbpReviewCase {
protected:
    void SetUp() override
    {
        AbpReviewCase::SetUp();
        // Installed after the base set-up and before any dialog exists, so a save question no test
        // expected gets a "no" instead of waiting for a user. A SkinBoxes made inside a test
        // covers this one and uncovers it again when it goes.
        m_fallback = std::make_unique<SkinBoxes>(platform::ui::IDCANCEL);
    }
    void TearDown() override
    {
        // The hook is taken out while the fixture is still whole and before the base class tears
        // down. Left to the member's destructor, it would stay installed during the base
        // tear-down.
        m_fallback.reset();
        AbpReviewCase::TearDown();
    }

private:
    // Held by pointer because its life has to run from SetUp to TearDown, and making or destroying
    // a SkinBoxes is what sets and restores the hook.
    std::unique_ptr<SkinBoxes> m_fallback;
};

// Guards against using a list row as a reading number. The reading behind the first failed one is
// chosen because there the two differ, and an action that mixed them up would change the
// neighbouring reading instead.
TEST_F(AbpWaveListTest, RowsMapToReadingsAndEveryActionHitsTheMappedReading)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(dlg.GetTitle(), T(51592) + ">" + T(51595));
        // A copy, so that the comparison keeps the readings as they were when the list was opened.
        const std::vector<SAbpBpInfo> stored = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        std::size_t successful = 0;
        for (const SAbpBpInfo& r : stored)
            successful += AbpReadingSuccessful(r) ? 1 : 0;
        // Without at least one failed reading each row number would equal its reading number and
        // the rest of the test would prove nothing.
        ASSERT_LT(successful, stored.size());
        EXPECT_EQ(page->List()->rowCount(), static_cast<int>(successful));
        EXPECT_EQ(page->SelectionMark(), 0);
        SaveArtefact(*page, QStringLiteral("measurement-list"));

        // The first row after the first failed reading shows the reading after it, not reading k.
        const int failed = day.failed.front();
        // If reading 5 is the first failed one, reading 6 is looked up and found in row 5. Should
        // the reading after the failure have failed as well, RowOf gives -1 and the next check
        // stops the test.
        const int k = RowOf(*page, failed + 1);
        ASSERT_GE(k, 0);
        ASSERT_NE(page->m_rowToReading[static_cast<std::size_t>(k)], static_cast<unsigned>(k));
        const SAbpBpInfo readingK = page->m_readings[static_cast<std::size_t>(k)];
        page->SelectRow(k);
        {
            // Deleting for good asks through the kit's message box, unlike the save question,
            // which comes as a skinned box. This is why a KitBoxes answers here and the fixture's
            // fallback would not.
            KitBoxes no(platform::ui::IDNO);
            ClickWaveButton(*page, IDC_ABP_WAVE_DELETE_FOREVER);
            EXPECT_EQ(no.texts, QStringList{T(51648)});
            EXPECT_EQ(page->m_readings[static_cast<std::size_t>(failed + 1)].exclusion, 0);
            EXPECT_EQ(page->m_modifyState, 0);
        }
        {
            KitBoxes yes(platform::ui::IDYES);
            ClickWaveButton(*page, IDC_ABP_WAVE_DELETE_FOREVER);
        }
        // A reference into the page's own readings, not the manager's: edits stay in the page's
        // copy until leaving is answered with yes.
        const SAbpBpInfo& deleted = page->m_readings[static_cast<std::size_t>(failed + 1)];
        EXPECT_EQ(deleted.exclusion, kAbpExcludeDeleted);
        EXPECT_EQ(deleted.printMark, 0);
        // The reading whose number equals the row must be untouched; it is the one that would be
        // hit if the row were taken for the reading.
        EXPECT_EQ(page->m_readings[static_cast<std::size_t>(k)].exclusion, readingK.exclusion);
        // m_modifyState is 0 without edits, 1 after edits that call for a recomputation and -1
        // when only print marks changed. The tests below rely on these three values.
        EXPECT_EQ(page->m_modifyState, 1);
        // The action itself writes three stars into the row, while a later refill of the list
        // writes a single one. The two ways of filling the row differ for a deleted reading, so
        // both texts are checked, here and after the refill below.
        for (int c : {page->m_colSys, page->m_colMap, page->m_colDia, page->m_colHr, page->m_colPulse})
            EXPECT_EQ(WaveCell(*page, k, c), QStringLiteral("***"));
        EXPECT_EQ(WaveCell(*page, k, page->m_colRemark), T(51656));
        {
            // A reading deleted for good is not deleted twice: no question.
            KitBoxes yes(platform::ui::IDYES);
            // The box is armed with "yes" so that a question, if one came, would be both recorded
            // and carried out.
            ClickWaveButton(*page, IDC_ABP_WAVE_DELETE_FOREVER);
            EXPECT_TRUE(yes.texts.isEmpty());
        }

        // With failed readings listed every reading has its row; the refill shows "*".
        ClickWaveButton(*page, IDC_ABP_WAVE_SHOW_FAILED);
        EXPECT_EQ(page->List()->rowCount(), static_cast<int>(stored.size()));
        const int row = RowOf(*page, failed + 1);
        // With failed readings listed, row and reading numbers agree again, so the same reading
        // has moved down by one row for the failed one now shown above it.
        EXPECT_EQ(row, failed + 1);
        EXPECT_EQ(WaveCell(*page, row, page->m_colSys), QStringLiteral("*"));
        // A failed reading explains itself in the remark column and leaves its pressure cell
        // blank, in contrast to the stars of a deleted reading.
        EXPECT_EQ(WaveCell(*page, failed, page->m_colRemark), T(51638));  // code 2
        EXPECT_EQ(WaveCell(*page, failed, page->m_colSys), QString());
        EXPECT_EQ(WaveCell(*page, day.manual, page->m_colRemark), T(51566));
        {
            // The edits are still unsaved, so closing asks. The answer "no" lets the dialog go
            // without storing them.
            SkinBoxes no(platform::ui::IDCANCEL);
            dlg.EndDialog(platform::ui::IDOK);
        }
    });
}

// The exclusion value is a sum of two parts, 112 for the pressures and 128 for the heart rate.
// Deleting pressures on a reading at 128 gives 240, and restoring them leads back to 128, so each
// part must come and go without disturbing the other. The table walks through these moves, the
// print mark and the refusals.
TEST_F(AbpWaveListTest, ActionsFollowTheExclusionTable)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        // This refers to the page's vector itself, so it shows the current contents even after
        // LoadCaseData has filled it again. Single readings kept across a click, such as `before`,
        // are copied instead.
        const std::vector<SAbpBpInfo>& r = page->m_readings;
        const int plain = PlainReading(r, 1);
        ASSERT_GE(plain, 0) << "a plain reading with a print mark";
        const int plainUnmarked = PlainReading(r, 0);
        const int pressures = day.excluded[0], rate = day.excluded[1], both = day.excluded[2];
        // The table's expected values start from these three exclusions, so the day's data is
        // checked first. Otherwise a change in the data would look like a fault of the buttons.
        ASSERT_EQ(r[static_cast<std::size_t>(pressures)].exclusion, 112);
        ASSERT_EQ(r[static_cast<std::size_t>(rate)].exclusion, 128);
        ASSERT_EQ(r[static_cast<std::size_t>(both)].exclusion, 240);
        // A print mark needs usable pressures: it is refused at 112 and 240 but accepted at 128,
        // and deleting the pressures clears it. Deleting just the heart rate leaves it alone.
        // Actions with nothing to do, such as restoring pressures at 0, leave the state at 0 and
        // show no message.
        const struct Case {
            const char* what;
            int reading;
            int button;
            int exclusion;   // after
            int printMark;   // after, -1 unchanged
            int state;       // m_modifyState after
            bool refused;    // message 51673
        } cases[] = {
            {"print mark on 112 refused", pressures, IDC_ABP_WAVE_PRINT, 112, -1, 0, true},
            {"print mark on 240 refused", both, IDC_ABP_WAVE_PRINT, 240, -1, 0, true},
            {"print mark on a plain reading", plainUnmarked, IDC_ABP_WAVE_PRINT, 0, 1, -1, false},
            {"print mark removed", plain, IDC_ABP_WAVE_PRINT, 0, 0, -1, false},
            {"print mark on 128", rate, IDC_ABP_WAVE_PRINT, 128, 1, -1, false},
            {"BP delete 0 -> 112 clears the mark", plain, IDC_ABP_WAVE_DEL_BP, 112, 0, 1, false},
            {"BP delete 128 -> 240", rate, IDC_ABP_WAVE_DEL_BP, 240, 0, 1, false},
            {"BP delete on 112 does nothing", pressures, IDC_ABP_WAVE_DEL_BP, 112, -1, 0, false},
            {"BP restore 112 -> 0", pressures, IDC_ABP_WAVE_RESTORE_BP, 0, -1, 1, false},
            {"BP restore 240 -> 128", both, IDC_ABP_WAVE_RESTORE_BP, 128, -1, 1, false},
            {"BP restore on 0 does nothing", plain, IDC_ABP_WAVE_RESTORE_BP, 0, -1, 0, false},
            {"HR delete 0 -> 128", plain, IDC_ABP_WAVE_DEL_HR, 128, -1, 1, false},
            {"HR delete 112 -> 240", pressures, IDC_ABP_WAVE_DEL_HR, 240, -1, 1, false},
            {"HR restore 128 -> 0", rate, IDC_ABP_WAVE_RESTORE_HR, 0, -1, 1, false},
            {"HR restore 240 -> 112", both, IDC_ABP_WAVE_RESTORE_HR, 112, -1, 1, false},
            {"change HR on 128 refused", rate, IDC_ABP_WAVE_MOD_HR, 128, -1, 0, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Puts the page back before each case: the edit state is cleared, the stored readings
            // replace the edited copy, and the list is drawn from them. Without this the cases
            // would build on one another and the table's starting exclusions would not hold.
            page->m_modifyState = 0;
            page->LoadCaseData();
            page->RefreshPage();
            const SAbpBpInfo before = r[static_cast<std::size_t>(c.reading)];
            const int row = SelectReading(*page, c.reading);
            // In place before the click and answering OK, so that a refusal does not block the
            // test and an unexpected message is caught by the comparison of the texts below.
            SkinBoxes boxes(platform::ui::IDOK);
            ClickWaveButton(*page, c.button);
            const SAbpBpInfo& after = r[static_cast<std::size_t>(c.reading)];
            EXPECT_EQ(after.exclusion, c.exclusion);
            EXPECT_EQ(after.printMark, c.printMark < 0 ? before.printMark : c.printMark);
            EXPECT_EQ(page->m_modifyState, c.state);
            EXPECT_EQ(boxes.Texts(), c.refused ? QStringList{T(51673)} : QStringList{});
            if (c.refused)
                EXPECT_EQ(boxes.boxes.front().caption, T(51595));
            // The row shows what a refill shows.
            QStringList shown;
            // An action updates the cells of its row directly, a second path beside
            // FillReadingList. Comparing columns 2 to 8 before and after a full refill catches the
            // two paths drifting apart; the row number stays valid because the set of listed
            // readings does not change.
            for (int col = 2; col <= 8; ++col)
                shown << WaveCell(*page, row, col);
            page->FillReadingList();
            QStringList refilled;
            for (int col = 2; col <= 8; ++col)
                refilled << WaveCell(*page, row, col);
            EXPECT_EQ(shown, refilled);
        }
        // A print mark toggled after a BP delete keeps the state that asks for a recomputation.
        page->m_modifyState = 0;
        // Two edits on different readings, first the one that sets the state to 1 and then the one
        // that alone would set it to -1. The second must not lower the first, or leaving would
        // store the marks without recomputing.
        page->LoadCaseData();
        page->RefreshPage();
        SelectReading(*page, plain);
        ClickWaveButton(*page, IDC_ABP_WAVE_DEL_BP);
        SelectReading(*page, rate);
        ClickWaveButton(*page, IDC_ABP_WAVE_PRINT);
        EXPECT_EQ(page->m_modifyState, 1);
        // Clearing the state by hand lets the dialog close without the save question.
        page->m_modifyState = 0;
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Follows one set of edits through both answers. After "no", the settings in memory, the page's
// copy and the manager's readings must all be as before; after "yes", the readings, coefficients,
// statistics and result file change, while the general settings file does not.
TEST_F(AbpWaveListTest, LeavingWithNoDropsEveryEditAndYesStoresAndRecomputes)
{
    const std::string settingsBefore = FileBytes(SettingsFile());
    std::vector<SAbpBpInfo> edited;
    // Declared outside the dialog's callback because they are compared once more after the dialog
    // is gone and the case has been read again.
    int sysRatio = 0, diaRatio = 0;
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        const std::vector<SAbpBpInfo> stored = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        const SAbpAnalysisArgu storedArgu = page->m_analysisArgu;
        const int plain = PlainReading(page->m_readings, 0);
        // Skips three matches so that the coefficients are derived from a reading other than
        // `plain`, whose pressures the edit has just excluded.
        const int second = PlainReading(page->m_readings, 0, 3);
        // Captures `page` by reference, so after the page has been left and opened again the same
        // steps act on the pointer OpenList returned last.
        const auto edit = [&] {
            SelectReading(*page, plain);
            ClickWaveButton(*page, IDC_ABP_WAVE_DEL_BP);
            SelectReading(*page, second);
            SkinBoxes ok(platform::ui::IDOK);
            // The coefficient button has to be visible to be clicked, which needs the wave view.
            // The box may still be checked on the second run, and clicking it then would hide the
            // view.
            if (!page->CheckBox(IDC_ABP_WAVE_SHOW_WAVE)->isChecked())
                ClickWaveButton(*page, IDC_ABP_WAVE_SHOW_WAVE);
            ClickWaveButton(*page, IDC_ABP_WAVE_CALC_RATIO);
            ASSERT_EQ(ok.boxes.size(), 1u);
            EXPECT_NE(ok.boxes[0].text, T(51659));
        };
        edit();
        EXPECT_EQ(page->m_modifyState, 1);
        sysRatio = page->m_analysisArgu.SysRatio;
        diaRatio = page->m_analysisArgu.DiaRatio;
        // At least one coefficient must really move; otherwise the later comparisons of old and
        // new values could not tell a stored edit from a dropped one.
        EXPECT_TRUE(sysRatio != storedArgu.SysRatio || diaRatio != storedArgu.DiaRatio);
        EXPECT_EQ(platform::ui::FindChildById<QLabel>(page, IDC_ABP_WAVE_SYS_RATIO)->text(), QString::number(sysRatio));
        EXPECT_EQ(platform::ui::FindChildById<QLabel>(page, IDC_ABP_WAVE_DIA_RATIO)->text(), QString::number(diaRatio));
        {
            // "No" on leaving: nothing reaches the manager, the page reloads.
            SkinBoxes no(platform::ui::IDCANCEL);
            ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndTrend - 1);
            ProcessEvents();
            EXPECT_EQ(no.Texts(), QStringList{T(51553)});
        }
        // The dropped edit is looked for in each place it could have leaked to: the settings in
        // memory, the page's coefficients, the page's readings and the manager's readings.
        SAbpAnalysisArgu memory;
        CEnvSingleton::Instance()->GetCfgABPAna(memory);
        EXPECT_EQ(memory.SysRatio, storedArgu.SysRatio);
        EXPECT_EQ(page->m_analysisArgu.SysRatio, storedArgu.SysRatio);
        EXPECT_EQ(page->m_readings[static_cast<std::size_t>(plain)].exclusion, 0);
        EXPECT_EQ(CAbpDataMgr::GetInstance()->GetAbpBpInfo()[static_cast<std::size_t>(plain)].exclusion, 0);
        EXPECT_EQ(page->m_modifyState, 0);

        // "Yes": the readings and the coefficients are the case's now, and everything is recomputed.
        page = OpenList(dlg);
        edit();
        edited = page->m_readings;
        // Taken after the edits but before leaving, so the difference found below comes from the
        // answer "yes" and not from editing.
        const std::string resultBefore = FileBytes(day.resultPath);
        {
            SkinBoxes yes(platform::ui::IDOK);
            ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndTrend - 1);
            ProcessEvents();
            EXPECT_EQ(yes.Texts(), QStringList{T(51553)});
        }
        EXPECT_NE(FileBytes(day.resultPath), resultBefore);
        CEnvSingleton::Instance()->GetCfgABPAna(memory);
        EXPECT_EQ(memory.SysRatio, sysRatio);
        EXPECT_EQ(memory.DiaRatio, diaRatio);
        // The reference statistics are worked out after the save from the case now open, so the
        // means are compared for the edited readings and not for the original ones.
        const abpref::AbpRefResult expected = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        int count = 0;
        const SAbpStatistics* stats = CAbpDataMgr::GetInstance()->GetAbpStatistics(count);
        // Twelve entries are three periods of four parameters, stored period by period. Period 2,
        // parameter 3 is found at (2 - 1) * 4 + 3 - 1 = 6, and period 3, parameter 4 at 11, the
        // last one.
        ASSERT_EQ(count, 12);
        for (int period = 1; period <= 3; ++period)
            for (int param = 1; param <= 4; ++param)
                EXPECT_EQ(stats[(period - 1) * 4 + param - 1].mean, expected.Stat(period, param).mean)
                    << period << " " << param;
        const std::vector<SAbpBpInfo>& now = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
        EXPECT_EQ(now[static_cast<std::size_t>(plain)].exclusion, 112);
        EXPECT_NE(now[static_cast<std::size_t>(plain)].exclusion, stored[static_cast<std::size_t>(plain)].exclusion);
        dlg.EndDialog(platform::ui::IDOK);
    });
    // The settings file keeps the defaults of every other case.
    EXPECT_EQ(FileBytes(SettingsFile()), settingsBefore);
    // The case's result file holds its coefficients: read again, they are the ones saved.
    CEnvSingleton::Instance()->ResetConfihInfo();
    CAbpDataMgr::GetInstance()->ReleaseData();
    MakeOpenCase();
    ASSERT_EQ(CAbpDataMgr::GetInstance()->ReadResult(), 0);
    SAbpAnalysisArgu reread;
    CEnvSingleton::Instance()->GetCfgABPAna(reread);
    EXPECT_EQ(reread.SysRatio, sysRatio);
    EXPECT_EQ(reread.DiaRatio, diaRatio);
}

// Leaves the page for the trend page, the save question answered with `answer`: its texts.
QStringList LeaveList(Main& dlg, int answer)
{
    // The answer has to be in place before the click, since the question comes up while the page
    // change is being handled. An empty list returned means the page was left without a question.
    SkinBoxes boxes(answer);
    ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndTrend - 1);
    ProcessEvents();
    return boxes.Texts();
}

// The page's "修改心率" with the heart-rate dialog answered as a user does: the dialog opens on the
// reading's rate, `typed` goes into its box and OK (or Cancel) is pressed. Returns the rate the
// dialog showed, -1 when no dialog came up.
int ChangeRate(CAbpWaveDlg& page, const QString& typed, bool ok)
{
    // Stays -1 until the dialog has been found, so a caller comparing the result with a heart rate
    // also notices that no dialog came up.
    int shown = -1;
    // Queued before the click, because the click does not return while the heart-rate dialog is
    // open; the timer fires inside that dialog's event loop. The locals captured by reference are
    // still alive then, as ClickWaveButton has not returned yet.
    QTimer::singleShot(0, [&] {
        auto* dialog = ShownDialog<CAbpWaveModHrDlg>();
        ASSERT_NE(dialog, nullptr) << "no heart-rate dialog";
        // The rate has to be read before the typed text replaces it.
        shown = dialog->Entry()->text().toInt();
        dialog->Entry()->setText(typed);
        ClickId(*dialog, ok ? platform::ui::IDOK : platform::ui::IDCANCEL);
    });
    ClickWaveButton(page, IDC_ABP_WAVE_MOD_HR);
    return shown;
}

// The change is followed from the dialog into the page's copy and the list row, then with "yes"
// into the manager, and finally through the result file, for a plain reading and for one whose
// pressures are excluded.
TEST_F(AbpWaveListTest, ChangingTheHeartRateEditsTheRowAndYesStoresItInTheResultFile)
{
    // The rates have to differ from the ones already stored, or an edit that did nothing would go
    // unnoticed. The loop below asserts this for both readings.
    const int plainRate = 37, pressuresRate = 211;
    int plain = -1, pressures = -1;
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        plain = PlainReading(page->m_readings, 0);
        pressures = day.excluded[0];
        ASSERT_GE(plain, 0);
        ASSERT_EQ(page->m_readings[static_cast<std::size_t>(pressures)].exclusion, kAbpExcludePressure);
        const std::vector<SAbpBpInfo> stored = CAbpDataMgr::GetInstance()->GetAbpBpInfo();

        // Cancel changes nothing.
        int row = SelectReading(*page, plain);
        const int before = page->m_readings[static_cast<std::size_t>(plain)].heartRate;
        EXPECT_EQ(ChangeRate(*page, QStringLiteral("99"), false), before);
        EXPECT_EQ(page->m_readings[static_cast<std::size_t>(plain)].heartRate, before);
        EXPECT_EQ(WaveCell(*page, row, page->m_colHr), QString::number(before));
        EXPECT_EQ(page->m_modifyState, 0);

        // OK on a plain reading and on one whose pressures are excluded: the page's copy and the
        // row change, the case's readings not yet, and leaving will recompute.
        for (const auto& [reading, rate] : {std::pair{plain, plainRate}, std::pair{pressures, pressuresRate}}) {
            SCOPED_TRACE(reading);
            row = SelectReading(*page, reading);
            const SAbpBpInfo was = page->m_readings[static_cast<std::size_t>(reading)];
            ASSERT_NE(was.heartRate, rate);
            // Records skinned messages during the change: unlike a reading whose heart rate is
            // excluded, one with just its pressures excluded accepts the new rate without a
            // refusal.
            SkinBoxes none(platform::ui::IDOK);
            EXPECT_EQ(ChangeRate(*page, QString::number(rate), true), was.heartRate);
            EXPECT_TRUE(none.boxes.empty());
            const SAbpBpInfo& now = page->m_readings[static_cast<std::size_t>(reading)];
            EXPECT_EQ(now.heartRate, rate);
            EXPECT_EQ(now.exclusion, was.exclusion);
            EXPECT_EQ(now.sys, was.sys);
            EXPECT_EQ(WaveCell(*page, row, page->m_colHr).toStdString(), std::to_string(rate));
            EXPECT_EQ(page->List()->currentRow(), row);
            EXPECT_EQ(page->m_modifyState, 1);
            // The manager keeps the old rate until the page is left with "yes".
            EXPECT_EQ(CAbpDataMgr::GetInstance()->GetAbpBpInfo()[static_cast<std::size_t>(reading)].heartRate,
                      stored[static_cast<std::size_t>(reading)].heartRate);
        }
        EXPECT_EQ(LeaveList(dlg, platform::ui::IDOK), QStringList{T(51553)});
        EXPECT_EQ(CAbpDataMgr::GetInstance()->GetAbpBpInfo()[static_cast<std::size_t>(plain)].heartRate, plainRate);
        dlg.EndDialog(platform::ui::IDOK);
    });
    // Read again from the case's result file, the rates are the ones typed.
    CAbpDataMgr::GetInstance()->ReleaseData();
    // Releasing the data first makes sure the rates checked below were read back from the file and
    // are not those still held by the manager.
    MakeOpenCase();
    ASSERT_EQ(CAbpDataMgr::GetInstance()->ReadResult(), 0);
    // If the callback stopped early the index is still -1, and cast to an unsigned type it would
    // point far outside the vector.
    ASSERT_GE(plain, 0);
    const std::vector<SAbpBpInfo>& reread = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    EXPECT_EQ(reread[static_cast<std::size_t>(plain)].heartRate, plainRate);
    EXPECT_EQ(reread[static_cast<std::size_t>(pressures)].heartRate, pressuresRate);
    EXPECT_EQ(reread[static_cast<std::size_t>(pressures)].exclusion, kAbpExcludePressure);
}

// A print mark changes no computed value, so it gets the state -1. The test checks that it still
// reaches the result file and that the other pages are told about it.
TEST_F(AbpWaveListTest, PrintMarksAloneAreKeptWithTheCaseAndRelayed)
{
    SpyPages spies({1, 4});
    // Set after the spies are in place, so that the list page is the real one and OpenList's cast
    // finds it, whatever the spies put in for the other pages.
    CVelmoraAbpMainDlg::SetPageFactory(Main::eWndWave, [](Main& parent) {
        return std::make_unique<CAbpWaveDlg>(&parent);
    });
    int marked = -1;
    Main dlg;
    RunModal(dlg, [&] {
        ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndTrend - 1);
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        marked = PlainReading(page->m_readings, 0);
        SelectReading(*page, marked);
        ClickWaveButton(*page, IDC_ABP_WAVE_PRINT);
        EXPECT_EQ(page->m_modifyState, -1);
        // Messages sent while the pages were opened are dropped, so the comparison below sees just
        // those caused by leaving.
        PageLog().clear();
        SkinBoxes yes(platform::ui::IDOK);
        // The return button ends the dialog here, in place of the EndDialog call other tests use,
        // so that the page is left the way a user leaves it.
        ClickId(dlg, IDC_ABP_BTN_RETURN);
    });
    // The comparison is exact: both spied pages are told, one time each and in this order.
    EXPECT_EQ(LogOf("message"), std::vector<std::string>({"message 1 3 0", "message 4 3 0"}));
    CAbpDataMgr::GetInstance()->ReleaseData();
    MakeOpenCase();
    ASSERT_EQ(CAbpDataMgr::GetInstance()->ReadResult(), 0);
    ASSERT_GE(marked, 0);
    EXPECT_EQ(CAbpDataMgr::GetInstance()->GetAbpBpInfo()[static_cast<std::size_t>(marked)].printMark, 1);
}

// Checks the three wave buttons against direct calls of the data manager's search on a copy of the
// page's readings: relocating one reading, recomputing all of them, and deriving coefficients from
// one.
TEST_F(AbpWaveListTest, RecomputationGivesWhatTheOscillometricSearchGives)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        CAbpDataMgr* data = CAbpDataMgr::GetInstance();
        ClickWaveButton(*page, IDC_ABP_WAVE_SHOW_WAVE);
        // Relocate: marks moved off the search's places come back to them.
        const int plain = PlainReading(page->m_readings, 0, 2);
        // Spoils both the mark's place and its pressure, so that relocating has something to
        // correct. The copy taken next is spoiled in the same way and then corrected by a direct
        // call, which gives the expected result.
        page->m_readings[static_cast<std::size_t>(plain)].sysIndex += 40;
        page->m_readings[static_cast<std::size_t>(plain)].sys = 1;
        std::vector<SAbpBpInfo> copy = page->m_readings;
        ASSERT_EQ(data->AbpOscilloItemBp(copy, plain, page->m_analysisArgu.SysRatio, page->m_analysisArgu.DiaRatio), 0);
        const int row = SelectReading(*page, plain);
        ClickWaveButton(*page, IDC_ABP_WAVE_RELOCATE);
        const SAbpBpInfo& relocated = page->m_readings[static_cast<std::size_t>(plain)];
        EXPECT_EQ(relocated.sys, copy[static_cast<std::size_t>(plain)].sys);
        EXPECT_EQ(relocated.sysIndex, copy[static_cast<std::size_t>(plain)].sysIndex);
        // Also compared with the pressure the day's data was made with, so that the button and the
        // direct call cannot pass merely by agreeing with each other.
        EXPECT_EQ(relocated.sys, day.measures[static_cast<std::size_t>(plain)].sys);
        EXPECT_EQ(WaveCell(*page, row, page->m_colMap), QString::number(relocated.map));
        EXPECT_EQ(page->m_modifyState, 1);

        // Recompute all with other coefficients: every successful reading as the search gives it.
        page->m_analysisArgu.SysRatio = 55;
        page->m_analysisArgu.DiaRatio = 75;
        copy = page->m_readings;
        for (std::size_t i = 0; i < copy.size(); ++i)
            if (AbpReadingSuccessful(copy[i]))
                data->AbpOscilloItemBp(copy, static_cast<int>(i), 55, 75);
        ClickWaveButton(*page, IDC_ABP_WAVE_RECALC_ALL);
        int changed = 0;
        // Runs over failed readings too: the copy's failed readings were not searched, so the
        // button must have left theirs alone as well.
        for (std::size_t i = 0; i < copy.size(); ++i) {
            EXPECT_EQ(page->m_readings[i].sys, copy[i].sys) << i;
            EXPECT_EQ(page->m_readings[i].dia, copy[i].dia) << i;
            EXPECT_EQ(page->m_readings[i].diaIndex, copy[i].diaIndex) << i;
            changed += page->m_readings[i].dia != day.measures[i].dia ? 1 : 0;
        }
        // At least one diastolic value must differ from the day's own; otherwise the new
        // coefficients had no effect and the equal values above would say little.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(page->SelectionMark(), row);

        // Coefficients: the question names the derived values; "no" puts the reading back.
        page->m_analysisArgu.SysRatio = 45;
        page->m_analysisArgu.DiaRatio = 68;
        // The expected coefficients are derived on a copy, which keeps the page's reading as it is
        // until the button is clicked.
        copy = page->m_readings;
        int sys = 0, dia = 0;
        ASSERT_EQ(data->AbpOscilloItemRatio(copy, plain, sys, dia), 0);
        const SAbpBpInfo before = page->m_readings[static_cast<std::size_t>(plain)];
        // The recomputation above left the state at 1. Clearing it lets the check below show that
        // answering "no" records no edit.
        page->m_modifyState = 0;
        {
            SkinBoxes no(platform::ui::IDCANCEL);
            SelectReading(*page, plain);
            ClickWaveButton(*page, IDC_ABP_WAVE_CALC_RATIO);
            ASSERT_EQ(no.boxes.size(), 1u);
            EXPECT_EQ(no.boxes[0].text, AbpFormat(51657, sys, dia));
            // The first comparison takes the wording from the language file and this one spells it
            // out, so a swapped or altered text in the file is noticed as well.
            EXPECT_EQ(no.boxes[0].text,
                      QStringLiteral("计算后的收缩压系数为：%1，舒张压系数为：%2，是否替换当前系数？").arg(sys).arg(dia));
            EXPECT_EQ(no.boxes[0].caption, T(51595));
            EXPECT_EQ(no.boxes[0].layout, VELMORA_MB_OKCANCEL);
        }
        // Comparing the bytes covers all fields of the reading, including marks and positions that
        // are not named in this test.
        EXPECT_EQ(std::memcmp(&page->m_readings[static_cast<std::size_t>(plain)], &before, sizeof before), 0);
        EXPECT_EQ(page->m_analysisArgu.SysRatio, 45);
        EXPECT_EQ(page->m_modifyState, 0);
        page->m_modifyState = 0;
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// The entries of a workbook package.
std::string ZipEntry(const fs::path& file, const char* name)
{
    // A missing archive or entry gives an empty string, so a search for expected content in it
    // fails in the test without further error handling. Both handles are closed on the way out.
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {};
    std::string text;
    if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
        char buffer[4096];
        zip_int64_t n = 0;
        // zip_fread gives 0 at the end of the entry and a negative value on an error. Both end the
        // loop, and after an error the text read so far is returned.
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        zip_fclose(entry);
    }
    zip_close(archive);
    return text;
}

int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa". For the tag searched here this makes no difference.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(AbpWaveListTest, ExportWritesTheSuccessfulReadingsUnderAValidSheetName)
{
    QString offered;
    fs::path chosen = folder / "x.txt";
    // The chooser stands in for the save dialog: it records the name offered and returns `chosen`.
    // It holds both by reference, so changing `chosen` later directs the second export, and the
    // chooser has to be taken out before these locals end.
    const auto previous = CAbpWaveDlg::SetSaveFileChooser([&](const QString& name) {
        offered = name;
        return QString::fromStdString(chosen.string());
    });
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        // A reading deleted for good is exported with its remark.
        const int plain = PlainReading(page->m_readings, 0);
        SelectReading(*page, plain);
        {
            KitBoxes yes(platform::ui::IDYES);
            ClickWaveButton(*page, IDC_ABP_WAVE_DELETE_FOREVER);
        }
        SkinBoxes none(platform::ui::IDOK);
        ClickWaveButton(*page, IDC_ABP_WAVE_EXPORT);
        EXPECT_EQ(offered.size(), 14);
        // A chosen name without the workbook's extension gets it appended, "x.txt" becoming
        // "x.txt.xlsx", and nothing may appear under the bare name. The sheet is still called
        // "x.txt", without the added ending.
        const fs::path book = folder / "x.txt.xlsx";
        ASSERT_TRUE(fs::exists(book));
        EXPECT_FALSE(fs::exists(chosen));
        // In the workbook format the cell texts are kept in a shared table apart from the sheet.
        // Wording is therefore looked up in the shared strings, rows are counted in the sheet, and
        // the sheet's name stands in the workbook entry.
        const std::string strings = ZipEntry(book, "xl/sharedStrings.xml");
        const std::string sheet = ZipEntry(book, "xl/worksheets/sheet1.xml");
        const std::string workbook = ZipEntry(book, "xl/workbook.xml");
        // The surrounding ">" and "<" make the search match a whole cell text, so a heading
        // contained in a longer text does not count.
        for (unsigned header : {51572u, 51539u, 51541u, 51540u, 51542u, 51573u})
            EXPECT_NE(strings.find(">" + T(header).toStdString() + "<"), std::string::npos) << header;
        EXPECT_NE(workbook.find("name=\"x.txt\""), std::string::npos) << workbook;
        int successful = 0;
        for (const SAbpBpInfo& r : page->m_readings)
            successful += AbpReadingSuccessful(r) ? 1 : 0;
        // One row more than there are successful readings, for the headings. The space in the
        // search text keeps other tags that begin with "row" out of the count.
        EXPECT_EQ(Occurrences(sheet, "<row "), successful + 1);
        EXPECT_NE(strings.find(">" + T(51566).toStdString() + "<"), std::string::npos);
        EXPECT_NE(strings.find(">" + T(51656).toStdString() + "<"), std::string::npos);
        EXPECT_NE(strings.find(">...<"), std::string::npos);
        EXPECT_EQ(strings.find(T(51638).toStdString()), std::string::npos) << "a failed reading was exported";
        EXPECT_TRUE(none.boxes.empty());

        // A long name with characters a sheet name may not hold.
        chosen = folder / "[abcdefghij]klmnopqrstuvwxyz:0123456789.xlsx";
        ClickWaveButton(*page, IDC_ABP_WAVE_EXPORT);
        const std::string longBook = ZipEntry(chosen, "xl/workbook.xml");
        EXPECT_NE(longBook.find("name=\"_abcdefghij_klmnopqrstuvwxyz_01\""), std::string::npos) << longBook;
        EXPECT_TRUE(none.boxes.empty());
        page->m_modifyState = 0;
        dlg.EndDialog(platform::ui::IDOK);
    });
    // Restored after the dialog has closed. The chooser is shared by all pages and would otherwise
    // go on referring to locals of this test.
    CAbpWaveDlg::SetSaveFileChooser(previous);
}

TEST(AbpWaveBook, SheetNamesAndAFailedWriteLeavesTheOldFile)
{
    // A sheet name has at most 31 UTF-16 units, may not be empty and may not hold certain
    // characters or begin or end with an apostrophe. In the last row thirty letters and one emoji
    // make 32 units; cutting at 31 would split the emoji's pair, so the whole emoji is dropped and
    // 30 remain.
    const struct {
        QString file;
        QString sheet;
    } names[] = {
        {QStringLiteral("x.txt"), QStringLiteral("x.txt")},
        {QString(), QStringLiteral("Sheet1")},
        {QStringLiteral("a/b\\c?d*e:f[g]h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {QString(40, u'w'), QString(31, u'w')},
        {QStringLiteral("'quoted'"), QStringLiteral("_quoted_")},
        {QString(30, u'a') + QString::fromUcs4(U"\U0001F600"), QString(30, u'a')},
    };
    for (const auto& n : names)
        EXPECT_EQ(AbpWorkbookSheetName(n.file), n.sheet) << n.file.toStdString();

    // A folder the writer may not create files in: the book that is there stays as it was.
    const fs::path dir = abpday::NewAbpCaseFolder("book");
    // With an empty path the files below would be written relative to the working directory.
    ASSERT_FALSE(dir.empty());
    const fs::path book = dir / "kept.xlsx";
    abpday::WriteAbpFileBytes(book, "old bytes");
    SAbpBpInfo reading;
    reading.sys = 120;
    // A write that succeeds comes first, to show that the failures below are due to their targets
    // and not to the reading or the arguments.
    EXPECT_TRUE(AbpWriteMeasurementBook(dir / "new.xlsx", QStringLiteral("new"), {reading}, 0));
    const fs::path missing = dir / "no-such-folder" / "kept.xlsx";
    EXPECT_FALSE(AbpWriteMeasurementBook(missing, QStringLiteral("kept"), {reading}, 0));
    // Renaming over a folder fails: the temporary file goes, the folder stays.
    fs::create_directories(dir / "folder.xlsx" / "inside");
    EXPECT_FALSE(AbpWriteMeasurementBook(dir / "folder.xlsx", QStringLiteral("f"), {reading}, 0));
    EXPECT_EQ(abpday::AbpFileBytes(book), "old bytes");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.is_regular_file() ? 1 : 0;
    // The two regular files are kept.xlsx and new.xlsx; folder.xlsx is a directory and is not
    // counted. A third one could only be a leftover of a failed write.
    EXPECT_EQ(files, 2) << "a temporary file was left behind";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST_F(AbpWaveListTest, AReadOnlyUserSeesTheListWithoutEditExportOrCheckBoxes)
{
    // The case is opened again with the argument 0 before the dialog is built, so that the page
    // comes up with the restricted rights from the start.
    MakeOpenCase(0);
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        ASSERT_NE(page, nullptr);
        // Shows that the list itself is filled, so the disabled controls are not simply those of
        // an empty page.
        EXPECT_GT(page->List()->rowCount(), 50);
        for (int id : {IDC_ABP_WAVE_PRINT, IDC_ABP_WAVE_DEL_BP, IDC_ABP_WAVE_RESTORE_BP, IDC_ABP_WAVE_DEL_HR,
                       IDC_ABP_WAVE_RESTORE_HR, IDC_ABP_WAVE_MOD_HR, IDC_ABP_WAVE_DELETE_FOREVER, IDC_ABP_WAVE_EXPORT,
                       IDC_ABP_WAVE_SHOW_WAVE, IDC_ABP_WAVE_SHOW_FAILED})
            EXPECT_FALSE(platform::ui::FindChildById(page, id)->isEnabled()) << id;
        // Zooming changes the view and no data, so it stays available to a user who may not edit.
        EXPECT_TRUE(platform::ui::FindChildById(page, IDC_ABP_WAVE_ZOOM_IN)->isEnabled());
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// Every control of the page's template that names a text shows one that fits, in both languages.
TEST_F(AbpWaveListTest, EveryTemplateTextIsFoundAndFits)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Set before the dialog is constructed, and the dialog is built anew in each round, so its
        // controls take their texts in the language under test.
        CLanguageLocale::GetInstance()->SetLanguage(language);
        Main dlg;
        RunModal(dlg, [&] {
            CAbpWaveDlg* page = OpenList(dlg);
            ASSERT_NE(page, nullptr);
            int named = 0;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                // Controls that name no text in the template, such as inner parts of compound
                // widgets, carry no textId and are passed over.
                if (!w->property("textId").isValid())
                    continue;
                ++named;
                QString text;
                // The widget's own width is the room unless the control knows better. A control of
                // a kind not handled below keeps an empty text and fails the first check, so a new
                // kind of control cannot slip through unmeasured.
                int width = 0, room = w->width();
                if (auto* skinned = qobject_cast<CSkinButtonBase*>(w)) {
                    text = skinned->GetCaption();
                    // A skinned button draws its caption itself, so it is asked for the width
                    // needed and the room it has instead of being measured from outside.
                    const CSkinButtonBase::CaptionFit fit = skinned->MeasureCaption();
                    width = fit.width;
                    room = fit.room;
                } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
                    text = box->text();
                    // The size hint includes the box itself and its spacing, which the width of
                    // the text alone would leave out.
                    width = box->sizeHint().width();
                } else if (auto* label = qobject_cast<QLabel*>(w)) {
                    text = label->text();
                    width = label->fontMetrics().horizontalAdvance(text);
                }
                EXPECT_FALSE(text.trimmed().isEmpty()) << w->objectName().toStdString();
                EXPECT_LE(width, room) << w->objectName().toStdString() << " \"" << text.toStdString() << "\"";
            }
            // Also keeps the loop honest: if the property went missing, no control would be
            // checked and the test would otherwise pass.
            EXPECT_EQ(named, 18);  // thirteen buttons, three captions, two check boxes
            if (language == 1)
                SaveArtefact(*page, QStringLiteral("measurement-list-english"));
            dlg.EndDialog(platform::ui::IDOK);
        });
    }
    // The language is held by a singleton that outlives this test, and other tests compare Chinese
    // texts.
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

// --- the wave view ---

QImage ViewPicture(CAbpWaveDrawDlg& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of a colour in the column x over the marks' height.
int ColumnPixels(const QImage& image, int x, const RECT& mark, COLORREF colour)
{
    // COLORREF and QRgb order their channels differently, so the colour is rebuilt channel by
    // channel. Alpha is masked out in the comparison.
    const QRgb want = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int n = 0;
    // A column or row outside the picture counts as no match instead of being read, so a mark
    // beyond the edge gives 0. The bottom row is excluded, as usual for a RECT.
    for (int y = mark.top; y < mark.bottom; ++y)
        n += image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
    return n;
}

void Drag(CAbpWaveDrawDlg& view, const RECT& mark, int toX)
{
    // `mark` is usually one of the view's own rectangles and moves along during the drag. The
    // height is worked out and the press position read from it before that happens, and `toX` is a
    // value fixed before the call.
    const int y = (mark.top + mark.bottom) / 2;
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(mark.left, y));
    QTest::mouseMove(&view, QPoint(toX, y));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(toX, y));
    ProcessEvents();
}

// The page's wave view shown by its check box, null (and a failure) when it does not show.
CAbpWaveDrawDlg* ShowWaveView(CAbpWaveDlg* page)
{
    // Accepts a null page so that callers can pass OpenList's result straight in and check just
    // the view.
    if (page == nullptr)
        return nullptr;
    // The check box is toggled and not set, so this has to be called while the view is still
    // hidden.
    ClickWaveButton(*page, IDC_ABP_WAVE_SHOW_WAVE);
    CAbpWaveDrawDlg* view = page->WaveView();
    EXPECT_TRUE(view != nullptr && view->isVisible());
    return view != nullptr && view->isVisible() ? view : nullptr;
}

// Drags are checked at their limits. SYS may lie between MAP and the start of the wave, DIA
// between MAP and its end; a drag beyond either limit leaves the mark where it was, and a drag
// within them changes the reading, its pressure and the list row together.
TEST_F(AbpWaveListTest, WaveViewGainsMarksAndDrags)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        CAbpWaveDrawDlg* view = ShowWaveView(page);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(platform::ui::FindChildById(page, IDC_ABP_WAVE_RECALC_ALL)->isVisible());
        // The view opens on the row already selected in the list, without a further click.
        EXPECT_EQ(view->m_row, page->SelectionMark());

        // Gain steps and their labels.
        const struct {
            int button;
            int gain;
            const char* label;
        } gains[] = {{IDC_ABP_WAVE_ZOOM_IN, 16, "4"}, {IDC_ABP_WAVE_ZOOM_IN, 32, "6"}, {IDC_ABP_WAVE_ZOOM_IN, 64, "8"},
                     {IDC_ABP_WAVE_ZOOM_IN, 64, "8"}, {IDC_ABP_WAVE_ZOOM_OUT, 32, "6"}, {IDC_ABP_WAVE_ZOOM_OUT, 16, "4"},
                     {IDC_ABP_WAVE_ZOOM_OUT, 8, "2"}, {IDC_ABP_WAVE_ZOOM_OUT, 4, "1"}, {IDC_ABP_WAVE_ZOOM_OUT, 2, "2/4"},
                     {IDC_ABP_WAVE_ZOOM_OUT, 1, "1/4"}, {IDC_ABP_WAVE_ZOOM_OUT, 1, "1/4"}};
        for (const auto& g : gains) {
            ClickWaveButton(*page, g.button);
            EXPECT_EQ(view->m_gain, g.gain);
            EXPECT_EQ(CAbpWaveDrawDlg::GainLabel(view->m_gain), QString::fromLatin1(g.label));
        }
        // The table ends at gain 1; three steps, 2, 4 and 8, bring back the gain the view started
        // with before the marks are looked at.
        for (int i = 0; i < 3; ++i)
            ClickWaveButton(*page, IDC_ABP_WAVE_ZOOM_IN);

        // A plain reading: its three marks where its positions are, in their colours.
        const int plain = PlainReading(page->m_readings, 0, 1);
        const int row = SelectReading(*page, plain);
        EXPECT_EQ(view->m_reading, plain);
        // A reference on purpose: the drags write into the page's readings, and the checks below
        // follow these changes through it.
        const SAbpBpInfo& r = page->m_readings[static_cast<std::size_t>(plain)];
        ASSERT_GT(view->m_sampleCount, 1);
        QImage shown = ViewPicture(*view);
        SaveArtefact(*page, QStringLiteral("measurement-list-wave"));
        // Divided by 32 this is the distance in pixels between two samples. With 2 pixels per
        // sample, 320 samples, an axis starting at 50 and a mark at sample 19, the x is (320 - 19
        // - 1) * 2 + 50 = 650. The cast cuts off the fraction.
        const float pps = static_cast<float>(view->m_pixelsPerSecond) / 32.0f;
        EXPECT_EQ(view->m_rcSys.left, static_cast<int>((view->m_sampleCount - r.sysIndex - 1) * pps + view->m_axisLeft));
        EXPECT_GT(ColumnPixels(shown, view->m_rcSys.left, view->m_rcSys, kSysColour), 100);
        EXPECT_GT(ColumnPixels(shown, view->m_rcMap.left, view->m_rcMap, kMapColour), 100);
        EXPECT_GT(ColumnPixels(shown, view->m_rcDia.left, view->m_rcDia, kDiaColour), 100);
        // The wave is drawn last sample first: DIA (the low pressures) left, SYS right.
        ASSERT_LT(view->m_rcDia.left, view->m_rcMap.left);
        ASSERT_LT(view->m_rcMap.left, view->m_rcSys.left);
        // One sample step to the right of sample 0, which is drawn at (count - 1) steps. A drag to
        // this x is still accepted and is taken as sample 0.
        const int waveEnd = view->m_axisLeft + view->m_sampleCount * view->m_pixelsPerSecond / 32;

        // SYS stops at MAP; the list row follows, and the page asks on leaving.
        const int mapLeft = view->m_rcMap.left;
        const int sysBefore = view->m_rcSys.left;
        // The target lies 40 pixels past MAP, so the drag is refused as a whole: the mark returns
        // to its old place instead of stopping at MAP, and no edit is recorded.
        Drag(*view, view->m_rcSys, mapLeft - 40);
        EXPECT_EQ(view->m_rcSys.left, sysBefore);
        EXPECT_EQ(page->m_modifyState, 0);
        Drag(*view, view->m_rcSys, mapLeft + 3);
        EXPECT_EQ(view->m_rcSys.left, mapLeft + 3);
        EXPECT_EQ(r.sysIndex, view->PositionAt(mapLeft + 3));
        // The samples are stored as bytes above a base pressure, so a base of 60 and a byte of 75
        // give 135. The pulse pressure has to be worked out again whenever SYS or DIA moves.
        EXPECT_EQ(r.sys, r.pressureBase + view->m_pressure[static_cast<std::size_t>(r.sysIndex)]);
        EXPECT_EQ(r.pulsePressure, r.sys - r.dia);
        EXPECT_EQ(WaveCell(*page, row, page->m_colSys), page->PressureText(r, 1));
        EXPECT_EQ(WaveCell(*page, row, page->m_colPulse), QString::number(r.pulsePressure));
        EXPECT_EQ(page->m_modifyState, 1);
        // To the wave's start on the far right: the position before the first byte is the first.
        Drag(*view, view->m_rcSys, waveEnd + 5);
        EXPECT_EQ(view->m_rcSys.left, mapLeft + 3);
        Drag(*view, view->m_rcSys, waveEnd);
        EXPECT_EQ(view->m_rcSys.left, waveEnd);
        EXPECT_EQ(r.sysIndex, 0);
        EXPECT_EQ(r.sys, r.pressureBase + view->m_pressure.front());

        // DIA stops at MAP on one side and at the wave's end on the other.
        const int diaBefore = view->m_rcDia.left;
        Drag(*view, view->m_rcDia, view->m_rcMap.left + 10);
        EXPECT_EQ(view->m_rcDia.left, diaBefore);
        Drag(*view, view->m_rcDia, view->m_axisLeft - 5);
        EXPECT_EQ(view->m_rcDia.left, diaBefore);
        // The axis' left end belongs to the last sample, since the wave runs from right to left,
        // so DIA takes the last byte of the pressure curve.
        Drag(*view, view->m_rcDia, view->m_axisLeft);
        EXPECT_EQ(view->m_rcDia.left, view->m_axisLeft);
        EXPECT_EQ(static_cast<std::size_t>(r.diaIndex), view->m_pressure.size() - 1);
        EXPECT_EQ(r.dia, r.pressureBase + view->m_pressure.back());
        EXPECT_EQ(WaveCell(*page, row, page->m_colDia), page->PressureText(r, 2));
        // MAP follows the drag between DIA and SYS.
        const int mapTo = (view->m_rcSys.left + view->m_rcDia.left) / 2;
        Drag(*view, view->m_rcMap, mapTo);
        EXPECT_EQ(r.mapIndex, view->PositionAt(mapTo));
        EXPECT_EQ(WaveCell(*page, row, page->m_colMap), QString::number(r.map));
        SaveArtefact(*page, QStringLiteral("measurement-list-wave-dragged"));

        // Heart rate excluded: no marks drawn, yet the marks move.
        const int rate = day.excluded[1];
        SelectReading(*page, rate);
        const SAbpBpInfo& rr = page->m_readings[static_cast<std::size_t>(rate)];
        // Grabbed again after the selection, because the earlier picture shows another reading.
        shown = ViewPicture(*view);
        EXPECT_EQ(ColumnPixels(shown, view->m_rcSys.left, view->m_rcSys, kSysColour), 0);
        EXPECT_EQ(ColumnPixels(shown, view->m_rcDia.left, view->m_rcDia, kDiaColour), 0);
        const int16_t rateSys = rr.sysIndex;
        // Halfway between SYS and MAP is within the allowed range, so if the mark did not move,
        // the exclusion would be the cause and not a limit.
        Drag(*view, view->m_rcSys, (view->m_rcSys.left + view->m_rcMap.left) / 2);
        EXPECT_NE(rr.sysIndex, rateSys);

        // Pressures excluded: the marks do not move.
        const int pressures = day.excluded[0];
        SelectReading(*page, pressures);
        const SAbpBpInfo& rp = page->m_readings[static_cast<std::size_t>(pressures)];
        // A copy beside the reference: both drags aim at places that would be allowed for a plain
        // reading, and not one byte of the reading may change.
        const SAbpBpInfo pBefore = rp;
        Drag(*view, view->m_rcSys, (view->m_rcSys.left + view->m_rcMap.left) / 2);
        Drag(*view, view->m_rcDia, (view->m_rcDia.left + view->m_rcMap.left) / 2);
        EXPECT_EQ(std::memcmp(&rp, &pBefore, sizeof pBefore), 0);
        SaveArtefact(*view, QStringLiteral("wave-view-pressures-excluded"));

        {
            // The earlier drags count as edits, so leaving asks; "no" drops them and lets the
            // dialog close below without a second question.
            SkinBoxes no(platform::ui::IDCANCEL);
            ClickId(dlg, IDC_ABP_BTN_PATIENTINFO + Main::eWndTrend - 1);
            ProcessEvents();
            EXPECT_EQ(no.Texts(), QStringList{T(51553)});
        }
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// At the view's own gain every reading's wave fills the middle half of the view above its time
// axis, and the SYS, MAP and DIA marks run across it, as the picture on the screen shows them.
TEST_F(AbpWaveListTest, WaveViewFillsTheMiddleHalfWithTheMarksAcross)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        CAbpWaveDrawDlg* view = ShowWaveView(page);
        ASSERT_NE(view, nullptr);
        // The proportions checked below hold for this gain, so a different starting gain should be
        // reported here and not as a badly drawn wave.
        ASSERT_EQ(view->m_gain, 8);
        int shown = 0;
        for (std::size_t i = 0; i < page->m_readings.size(); ++i) {
            const SAbpBpInfo& r = page->m_readings[i];
            // Excluded readings are left out because the marks the check looks for are not drawn
            // for them, and failed ones are not in the list.
            if (!AbpReadingSuccessful(r) || r.exclusion != 0)
                continue;
            SCOPED_TRACE(i);
            SelectReading(*page, static_cast<int>(i));
            const QImage picture = ViewPicture(*view);
            const AbpWavePicture pixels(picture);
            ExpectAWaveFillingTheMiddleHalf(AbpReadWaveChart(pixels, pixels.Rect(), false));
            ++shown;
        }
        // Makes sure the loop really looked at the day's readings; with all of them skipped it
        // would pass without checking a single picture.
        EXPECT_EQ(shown, 70) << "the successful readings without exclusions";
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// The wave view reads a reading's samples from the case data file once while it shows it: a
// resize redraws from the kept samples, another reading is read afresh.
TEST_F(AbpWaveListTest, WaveViewReadsTheCaseFileOncePerReadingShown)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        CAbpWaveDrawDlg* view = ShowWaveView(page);
        ASSERT_NE(view, nullptr);
        // Two different plain readings, the second and third match, so that selecting the other
        // one really means a change of reading.
        const int plain = PlainReading(page->m_readings, 0, 1);
        const int other = PlainReading(page->m_readings, 0, 2);
        ASSERT_GE(other, 0);
        SelectReading(*page, plain);
        const int samples = view->m_sampleCount;
        // Copied, since the view's own buffer is emptied and filled again further down.
        const std::vector<unsigned char> pressure = view->m_pressure;
        ASSERT_GT(samples, 1);
        ASSERT_FALSE(pressure.empty());

        // The data file gone, a resize still draws the reading shown, with its marks.
        const fs::path data = page->m_recordInfo.DataFilePath;
        const fs::path away = data.string() + ".away";
        // With the file moved away, a second read would fail and empty the view, so unchanged
        // samples after the resize show that the kept ones were used.
        fs::rename(data, away);
        const int sysBefore = view->m_rcSys.left;
        view->resize(view->width() + 60, view->height());
        ProcessEvents();
        EXPECT_EQ(view->m_sampleCount, samples);
        EXPECT_EQ(view->m_pressure, pressure);
        EXPECT_GT(view->m_rcSys.left, sysBefore) << "the marks follow the wider axis";
        EXPECT_GT(ColumnPixels(ViewPicture(*view), view->m_rcSys.left, view->m_rcSys, kSysColour), 100);

        // Another reading is read from the file: without it, nothing is shown.
        SelectReading(*page, other);
        // The samples of the previous reading must not stay on screen under the new one when its
        // data cannot be read.
        EXPECT_EQ(view->m_sampleCount, 0);
        EXPECT_TRUE(view->m_pressure.empty());
        // Put back before the first reading is chosen again, which then has to be read from the
        // file anew and must give the same samples as at the start.
        fs::rename(away, data);
        SelectReading(*page, plain);
        EXPECT_EQ(view->m_sampleCount, samples);
        EXPECT_EQ(view->m_pressure, pressure);
        dlg.EndDialog(platform::ui::IDOK);
    });
}

// The wave view's text column as painted: the lines from "序号" on, right of the gain label.
QStringList TextColumn(CAbpWaveDrawDlg& view)
{
    // Painting into a recording device gives the texts themselves, so they can be compared without
    // reading pixels.
    RecordingPaintDevice device(view.width(), view.height(), 96);
    view.render(&device);
    QStringList column;
    for (const RecordedOp& op : DrawnTexts(device))
        if (op.at.x() >= view.width() - 150 - 1)
            column << op.text;
    return column;
}

// The text column hides each excluded value on its own: "..." stands for the heart rate at 128,
// for the three pressures at 112 and for all four at 240. A reading whose rate is excluded can
// still have its pressures corrected by dragging.
TEST_F(AbpWaveListTest, WaveViewTextsFollowTheExclusionAndAnExcludedRateStillDrags)
{
    Main dlg;
    RunModal(dlg, [&] {
        CAbpWaveDlg* page = OpenList(dlg);
        CAbpWaveDrawDlg* view = ShowWaveView(page);
        ASSERT_NE(view, nullptr);
        const QString none = QStringLiteral("...");
        const struct {
            const char* what;
            int reading;
            bool rate;       // "HR:%d"
            bool pressures;  // "SYS:%d", "MAP:%d", "DIA:%d"
        } cases[] = {
            {"plain", PlainReading(page->m_readings, 0, 1), true, true},
            {"pressures excluded (112)", day.excluded[0], true, false},
            {"rate excluded (128)", day.excluded[1], false, true},
            {"both excluded (240)", day.excluded[2], false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_GE(c.reading, 0);
            const int row = SelectReading(*page, c.reading);
            const SAbpBpInfo& r = page->m_readings[static_cast<std::size_t>(c.reading)];
            // The first line carries the row in the list counted from 1, not the number of the
            // reading, so it changes with what is listed.
            const QStringList expected{
                T(51571) + T(51613) + QString::number(row + 1),
                QStringLiteral("HR:") + (c.rate ? QString::number(r.heartRate) : none),
                QStringLiteral("SYS:") + (c.pressures ? QString::number(r.sys) : none),
                QStringLiteral("MAP:") + (c.pressures ? QString::number(r.map) : none),
                QStringLiteral("DIA:") + (c.pressures ? QString::number(r.dia) : none),
            };
            // Joined into one string, so that a failure prints both columns in full.
            EXPECT_EQ(TextColumn(*view).join(QStringLiteral(" | ")).toStdString(),
                      expected.join(QStringLiteral(" | ")).toStdString());
        }

        // Heart rate excluded: no mark lines, yet SYS drags, and the column and the row show it.
        const int rate = day.excluded[1];
        const int row = SelectReading(*page, rate);
        const SAbpBpInfo& r = page->m_readings[static_cast<std::size_t>(rate)];
        const QImage shown = ViewPicture(*view);
        // No mark lines are painted, yet the rectangles are still kept up to date; the drag below
        // takes hold of one of them.
        for (const auto& [mark, colour] : {std::pair{view->m_rcSys, kSysColour}, std::pair{view->m_rcMap, kMapColour},
                                           std::pair{view->m_rcDia, kDiaColour}})
            EXPECT_EQ(ColumnPixels(shown, mark.left, mark, colour), 0);
        // Taken as values, because `r` follows the reading while it is being dragged.
        const int16_t sysBefore = r.sys, indexBefore = r.sysIndex;
        const int to = (view->m_rcSys.left + view->m_rcMap.left) / 2;
        Drag(*view, view->m_rcSys, to);
        EXPECT_EQ(view->m_rcSys.left, to);
        EXPECT_NE(r.sysIndex, indexBefore);
        EXPECT_EQ(r.sys, r.pressureBase + view->m_pressure[static_cast<std::size_t>(r.sysIndex)]);
        EXPECT_NE(r.sys, sysBefore) << "a drag across the wave's rise changes the pressure";
        // Moving the mark must not bring the excluded heart rate back in.
        EXPECT_EQ(r.exclusion, kAbpExcludeRate);
        EXPECT_EQ(WaveCell(*page, row, page->m_colSys), page->PressureText(r, 1));
        EXPECT_EQ(page->m_modifyState, 1);
        const QStringList column = TextColumn(*view);
        // The lines are picked by position below, so their number is settled first.
        ASSERT_EQ(column.size(), 5);
        EXPECT_EQ(column[1].toStdString(), "HR:...");
        EXPECT_EQ(column[2].toStdString(), "SYS:" + std::to_string(r.sys));
        SaveArtefact(*view, QStringLiteral("wave-view-rate-excluded-dragged"));
        // The drag left an unsaved edit, so the question comes once; after "no" the edits are gone
        // and the dialog closes without asking again.
        EXPECT_EQ(LeaveList(dlg, platform::ui::IDCANCEL), QStringList{T(51553)});
        dlg.EndDialog(platform::ui::IDOK);
    });
}

}  // namespace
}  // namespace abpreviewtest
