// The case list's commands on real case folders in the test's data folder: day paths and the
// day menu, opening a day, the automatic analysis on a stored copy of MIT-BIH record 100 (the
// real algorithm library), deletion, the folder command and the export list.
#include "CaseListSupport.h"

#include <FileBytes.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterView/CaseListColumns.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterView/CaseOpening.h>
#include <HolterView/DlgNewPatient.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <LongTermRecording.h>
#include <RecorderCards.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace caselisttest;
namespace fs = std::filesystem;

namespace {

// Asks the environment for the folder on each call and creates it if needed, so callers can build
// paths below it at once.
fs::path DataFolder()
{
    std::string folder;
    CEnvSingleton::Instance()->GetFilePath(folder);
    fs::create_directories(folder);
    return folder;
}

// Creates the missing parent folders first, since opening a stream does not, and replaces whatever
// the file held before.
void Write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file)
{
    return quentatest::FileBytes(file);
}

// A version-2 result file (version word and some bytes).
std::string ResultBytes() { return std::string("\x02\x00", 2) + std::string(64, '\0'); }

// A stored case of `days` days in the data folder, its data path in the day-1 form for several
// days (as the new-patient dialog stores it); `lastDayBytes` bytes in the last day's file.
SDiagnosisInfo CaseOnDisk(const std::string& name, int days, int64_t lastDayBytes = 0)
{
    // Files left in the case's folder by an earlier run are removed first, so that checks on what
    // exists see just the files written here.
    const fs::path folder = DataFolder() / name;
    fs::remove_all(folder);
    const std::string oneDay = (folder / (name + ".DAT")).string();
    SDiagnosisInfo info = RecordedCase(name);
    info.DayCount = days;
    // HolterDayDataPath counts days from 0, so index 0 gives the day1 folder. A three-day case
    // EXP3 gets EXP3/day1/EXP3_1.DAT as its data path, while its result paths below stay in the
    // one-day form, EXP3/EXP3.DATRst.
    info.Record.DataFilePath = days > 1 ? HolterDayDataPath(oneDay, 0) : oneDay;
    info.Record.RstFilePath = oneDay + "Rst";
    info.Record.RstOrgFilePath = oneDay + "RstOrg";
    for (int d = 0; d < days; ++d) {
        const std::string file = days > 1 ? HolterDayDataPath(oneDay, d) : oneDay;
        // The requested size goes to the last day alone. The other days, and the last one when no
        // size is given, get 6 zero bytes, which is one sample of three two-byte leads: enough for
        // the file to exist.
        Write(file, std::string(static_cast<size_t>(d == days - 1 && lastDayBytes > 0 ? lastDayBytes : 6), '\0'));
    }
    return info;
}

// Records the module window's runs with the open case's data path at that moment.
struct ModuleRecorder {
    std::vector<std::string> shownPaths;
    holter_view::CaseWindows previous;
    // Replaces the list's module window and analysis dialog for the lifetime of this object and
    // keeps the earlier pair for the destructor. The stored function captures this object's
    // address, so the recorder has to stay where it was constructed.
    ModuleRecorder()
    {
        holter_view::CaseWindows windows;
        // The path is taken from the open case and not from the argument, so a test sees which
        // day's data was really opened.
        windows.moduleWindow = [this](const SDiagnosisInfo&, QWidget*) {
            shownPaths.push_back(CPatientManager::GetPatientInInstance()->GetDataFilePath());
        };
        // The analysis dialog returns at once without doing anything, so a case sent to it stays
        // unanalysed and the test does not block in a modal window.
        windows.analysisDialog = [](const SDiagnosisInfo&, QWidget*) {};
        previous = holter_view::SetCaseWindows(windows);
    }
    ~ModuleRecorder() { holter_view::SetCaseWindows(previous); }
};

// Chooses `command` from every popup menu and keeps the menus' texts.
struct PopupChooser {
    int command = 0;
    QStringList texts;
    QString picture;  // a picture of the menu under this name, when set
    CVelmoraEcgLabDlg::PopupRunner previous;
    // Installs a runner that answers with the chosen command in place of a real menu loop, which
    // would wait for a user. Texts add up over all menus run while the object lives, so tests that
    // check one menu construct a new chooser for each.
    explicit PopupChooser(int chosen, QString pictureName = {}) : command(chosen), picture(std::move(pictureName))
    {
        previous = CVelmoraEcgLabDlg::SetPopupRunner([this](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    texts << action->text();
            if (!picture.isEmpty()) {
                // The menu is never shown, so it has to be given its size before a picture of it
                // is taken.
                menu.adjustSize();
                SaveArtefact(menu, picture);
            }
            return command;
        });
    }
    ~PopupChooser() { CVelmoraEcgLabDlg::SetPopupRunner(previous); }
};

}  // namespace

TEST(CaseListDays, DayPathAndMenuOfAThreeDayCase)
{
    std::string path = "/data/P1/P1.DAT";
    // The day index counts from 0 and the path is changed in place: index 1 gives the folder day2
    // and the suffix _2.
    CVelmoraEcgLabDlg::GetDaysDataPath(path, 1);
    EXPECT_EQ(path, "/data/P1/day2/P1_2.DAT");

    // The last day holds one hour and 64 samples (half a second) of 3 leads at 128 Hz.
    const int64_t lastDay = (3600 * 128 + 64) * 3 * 2;
    // The size works out as (460800 + 64) * 6 = 2765184 bytes. Divided by 768 bytes a second that
    // is 3600.5 seconds, which the last menu item has to show as its length.
    ASSERT_TRUE(StoreCases({CaseOnDisk("THREE", 3, lastDay)}));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        ASSERT_EQ(window.PageCases().size(), 1u);
        const std::vector<SDayMenuItem> items = window.DayMenuItems(0);
        ASSERT_EQ(items.size(), 3u);
        const int64_t begin = window.PageCases()[0].Record.BeginRecordTime;
        const int64_t day = 86400000;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(items[k].command, ID_LAB_DAY_FIRST + k);
            // Each day starts a whole 86400000 ms after the one before, counted from the start of
            // the recording. The first two files hold 6 bytes each, so their days' lengths cannot
            // come from the file sizes.
            EXPECT_EQ(items[k].from, CVelmoraDateTime::AddMilliSecond(begin, k * day));
            EXPECT_TRUE(items[k].text.startsWith(QStringLiteral("第%1天   ").arg(k + 1))) << items[k].text.toStdString();
        }
        EXPECT_EQ(items[0].to, items[1].from);
        EXPECT_EQ(items[1].to, items[2].from);
        // The last day alone ends where its data ends: 3600 * 1000 + 500 ms after its start, as
        // derived from the file size above.
        EXPECT_EQ(items[2].to, CVelmoraDateTime::AddMilliSecond(items[2].from, 3600 * 1000 + 500));
    });
}

TEST(CaseListDays, EveryListedDayOpensWithItsOwnPathsAndThePageStaysWhole)
{
    SDiagnosisInfo info = CaseOnDisk("FIVE", 5);
    // The stored path is in the day-1 form. It is brought back to the one-day form first, because
    // HolterDayDataPath builds each day's path from that.
    const std::string oneDay = HolterCaseFilePath(info.Record.DataFilePath);
    // Indexes 1 and 4 are days 2 and 5, the days opened below; they get a result file of their
    // own, so each can open with its own results.
    for (int d : {1, 4})
        Write(HolterDayDataPath(oneDay, d) + "Rst", ResultBytes());
    ASSERT_TRUE(StoreCases({info}));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        ModuleRecorder modules;
        const SDiagnosisInfo stored = window.PageCases()[0];
        // Day 2 is opened twice in a row on purpose. If the first opening left the day's path in
        // the page's row, the second would start from day 2's path and build a wrong one.
        for (int day : {2, 2, 5}) {
            // The days in this loop count from 1 and the menu commands from ID_LAB_DAY_FIRST,
            // hence the minus one: day 5 is the fifth command.
            PopupChooser chooser(ID_LAB_DAY_FIRST + day - 1, QStringLiteral("CaseListDayMenu"));
            window.OnNMDblclkListPatientlist(0);
            EXPECT_EQ(chooser.texts.size(), 5) << day;
            // Opening a day works with that day's paths, but the row on the page must keep the
            // case's own, or later menus and openings would start from the wrong file.
            const SDiagnosisInfo& page = window.PageCases()[0];
            EXPECT_EQ(page.Record.DataFilePath, stored.Record.DataFilePath) << day;
            EXPECT_EQ(page.Record.RstFilePath, stored.Record.RstFilePath) << day;
        }
        EXPECT_EQ(modules.shownPaths, (std::vector<std::string>{HolterDayDataPath(oneDay, 1), HolterDayDataPath(oneDay, 1),
                                                                HolterDayDataPath(oneDay, 4)}));
    });
}

TEST(CaseListAutoAnalysis, FiveMinutesWithBeatsAreAnalysedAndShown)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    const fs::path whole = DataFolder() / "mitdb100.dat";
    ASSERT_TRUE(holtertest::MakeStoredRecording("100", whole, &recording, &piece));
    const std::string samples = Read(whole);
    // One second is 128 samples of 3 leads at 2 bytes, 768 bytes. Five minutes are therefore
    // 230400 bytes, and the short case with 299 seconds has 229632.
    const size_t second = 128 * 3 * 2;
    ASSERT_GE(samples.size(), 300 * second);

    const auto caseOf = [&](const std::string& name, const std::string& bytes) {
        SDiagnosisInfo info = CaseOnDisk(name, 1);
        // Replaces the 6 placeholder bytes that CaseOnDisk wrote with the samples under test.
        Write(info.Record.DataFilePath, bytes);
        return info;
    };
    // Stored in reverse: the page shows the newest first? The order is read back from the page.
    ASSERT_TRUE(StoreCases({caseOf("SHORT", samples.substr(0, 299 * second)),
                            caseOf("FLAT", std::string(300 * second, '\0')),
                            caseOf("FULL", samples.substr(0, 300 * second))}));
    // The setting is saved for the whole process, so it is switched off again at the end; the card
    // copy test further down relies on it being off.
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    ASSERT_TRUE(CEnvSingleton::Instance()->IsAutoAnalisis());
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        ModuleRecorder modules;
        BoxRecorder boxes;
        // Finds a case by its patient name, because the page's order is not that of storing. It
        // gives -1 when the name is not on the page.
        const auto indexOf = [&](const std::string& name) {
            for (size_t i = 0; i < window.PageCases().size(); ++i)
                if (window.PageCases()[i].Patient.Name == name)
                    return static_cast<int>(i);
            return -1;
        };
        // One second less than five minutes is refused with text 357, before any analysis result
        // is shown.
        window.ShowModules(indexOf("SHORT"));
        EXPECT_EQ(boxes.texts, QStringList{T(357)});
        // This case is long enough, but its samples are all zero, so no beats are found and the
        // other message, text 358, appears.
        window.ShowModules(indexOf("FLAT"));
        EXPECT_EQ(boxes.texts, (QStringList{T(357), T(358)}));
        EXPECT_TRUE(modules.shownPaths.empty());

        const int full = indexOf("FULL");
        ASSERT_GE(full, 0);
        window.ShowModules(full);
        // The count stays at the two messages of the refused cases: a successful analysis opens
        // the module window without a message.
        EXPECT_EQ(boxes.texts.size(), 2);
        ASSERT_EQ(modules.shownPaths.size(), 1u);
        // The row is read after ShowModules has returned, so it carries the analysis time that the
        // run stored.
        const SDiagnosisInfo& analysed = window.PageCases()[static_cast<size_t>(full)];
        EXPECT_NE(analysed.Record.AnalysisTime, 0);
        EXPECT_TRUE(fs::file_size(analysed.Record.DataFilePath + "Rst") > 0);
        // A first analysis writes its result under both names, so the two files must be equal byte
        // for byte.
        EXPECT_EQ(Read(analysed.Record.DataFilePath + "Rst"), Read(analysed.Record.DataFilePath + "RstOrg"));
        // The row shows the analysis time, not the "not analysed" text.
        bool shown = false;
        // The column is found by its kind and not by a fixed position. If the list had no such
        // column, the flag would stay false and the test would fail.
        for (int column = 0; column < window.List()->columnCount(); ++column)
            if (window.ColumnKinds()[static_cast<size_t>(column)] == caselist::COL_ANALYSIS_TIME)
                shown = window.List()->GetItemText(full, column) != T(IDS_LAB_NOT_ANALYSED) &&
                        !window.List()->GetItemText(full, column).isEmpty();
        EXPECT_TRUE(shown);
        SaveArtefact(window, QStringLiteral("CaseListAnalysed"));
    });
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

TEST(CaseListDeletion, SelectionOverPagesGoesWholeAndLockedCasesStay)
{
    // Cases with files: a three-day case with everything, a one-day case, a locked case; and
    // ten more without files so that the selection spans pages.
    SDiagnosisInfo three = CaseOnDisk("DEL3", 3);
    const std::string oneDay = HolterCaseFilePath(three.Record.DataFilePath);
    const fs::path folder = DataFolder() / "DEL3";
    for (int d = 0; d < 3; ++d) {
        // Every day has its own pair of result files in its day folder, so the deletion has to go
        // through all three days and not just the first.
        Write(HolterDayDataPath(oneDay, d) + "Rst", "r");
        Write(HolterDayDataPath(oneDay, d) + "RstOrg", "o");
    }
    for (const char* extension : {".Pac", ".ZVlp", ".Evt", ".Act"})
        Write(folder / (std::string("DEL3") + extension), "s");
    // This file lies beside the case folders and belongs to no case; it shows that the deletion
    // does not spread into the data folder.
    Write(DataFolder() / "neighbour.txt", "stays");
    SDiagnosisInfo one = CaseOnDisk("DEL1", 1);
    Write(one.Record.RstFilePath, "r");
    SDiagnosisInfo locked = CaseOnDisk("LOCKED", 1);
    std::vector<SDiagnosisInfo> cases{three, one, locked};
    // These cases have entries in the database but no files in the data folder. Ticking two of
    // them checks that a case is removed from the list even when there is nothing on disk to
    // delete.
    for (int i = 0; i < 10; ++i)
        cases.push_back(RecordedCase("X" + std::to_string(i)));
    ASSERT_TRUE(StoreCases(cases));

    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        // Thirteen cases at five a page make three pages, so the selection has to survive turning
        // pages.
        SetPageSize(window, 5);
        ASSERT_EQ(window.TotalCount(), 13);
        // Walks from the page on show to the last one and ticks the rows whose names are given. It
        // has to start on the first page, since it only moves forward.
        const auto tickNamed = [&](const std::set<std::string>& names) {
            for (int page = 0; page < window.PageCountValue(); ++page) {
                if (page > 0)
                    window.OnBnClickedBtnNextPage();
                for (size_t row = 0; row < window.PageCases().size(); ++row)
                    if (names.count(window.PageCases()[row].Patient.Name) != 0)
                        Tick(window, static_cast<int>(row));
            }
        };
        tickNamed({"DEL3", "DEL1", "LOCKED", "X0", "X9"});
        ASSERT_EQ(window.Selection().size(), 5u);
        // The lock icon of the locked case's row is clicked on its page.
        window.OnBnClickedBtnFirstPage();
        bool lockedOnShow = false;
        for (int page = 0; page < window.PageCountValue() && !lockedOnShow; ++page) {
            if (page > 0)
                window.OnBnClickedBtnNextPage();
            for (size_t row = 0; row < window.PageCases().size(); ++row)
                if (window.PageCases()[row].Patient.Name == "LOCKED") {
                    intptr_t result = 0;
                    // The lock is set after the case was ticked. The deletion must therefore go by
                    // the lock state at that moment and not by the one the selection was made
                    // with.
                    window.OnWindowMessage(WM_LAB_LOCK_STATE, 0, static_cast<intptr_t>(row), result);
                    EXPECT_EQ(window.PageCases()[row].LockFlag, 1);
                    lockedOnShow = true;
                }
        }
        ASSERT_TRUE(lockedOnShow);
        BoxRecorder boxes;
        window.OnBnClickedDeletecases();
        EXPECT_EQ(boxes.texts, (QStringList{T(IDS_LAB_DELETE_QUESTION), QStringLiteral("LOCKED 的病例已锁定。")}));
        // Of the 13 cases four go: DEL3, DEL1, X0 and X9. The locked one is ticked but stays,
        // which leaves 9.
        EXPECT_EQ(window.TotalCount(), 9);
        EXPECT_EQ(window.Selection().size(), 1u);  // the locked case stays ticked
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(fs::exists(DataFolder() / "DEL1"));
        EXPECT_TRUE(fs::exists(DataFolder() / "LOCKED" / "LOCKED.DAT"));
        EXPECT_EQ(Read(DataFolder() / "neighbour.txt"), "stays");
        EXPECT_TRUE(fs::is_directory(DataFolder()));
    });
}

TEST(CaseListDeletion, OnlyFilesInsideTheDataFolderAndTheCaseFolderGo)
{
    // The folder is a sibling of the data folder, so its path shares the parent but lies outside
    // the only place where files may be deleted.
    const fs::path outside = DataFolder().parent_path() / "outside-case";
    Write(outside / "outside-case.DAT", "keep");
    SDiagnosisInfo elsewhere = RecordedCase("ELSEWHERE");
    elsewhere.Record.DataFilePath = (outside / "outside-case.DAT").string();
    // A case whose data lies outside is refused as a whole: the call returns false and the file
    // keeps its content.
    EXPECT_FALSE(DeleteCaseFiles(elsewhere, DataFolder()));
    EXPECT_EQ(Read(outside / "outside-case.DAT"), "keep");

    // A case inside whose result path points out of its folder: that file stays.
    SDiagnosisInfo inside = CaseOnDisk("INSIDE", 1);
    inside.Record.RstFilePath = (outside / "outside-case.DAT").string();
    // The call still succeeds, because the case folder itself is inside the data folder; just the
    // stray result path is left alone.
    EXPECT_TRUE(DeleteCaseFiles(inside, DataFolder()));
    EXPECT_FALSE(fs::exists(DataFolder() / "INSIDE"));
    EXPECT_EQ(Read(outside / "outside-case.DAT"), "keep");

    // A data path naming the data folder itself as case folder deletes nothing.
    SDiagnosisInfo top = RecordedCase("TOP");
    // Here the parent of the data file is the data folder, so removing the "case folder" would
    // take every other case with it.
    top.Record.DataFilePath = (DataFolder() / "TOP.DAT").string();
    Write(DataFolder() / "TOP.DAT", "keep");
    EXPECT_FALSE(DeleteCaseFiles(top, DataFolder()));
    EXPECT_EQ(Read(DataFolder() / "TOP.DAT"), "keep");
    // This folder is outside the data folder, so the test removes it itself.
    fs::remove_all(outside);
}

TEST(CaseListFolder, OpensOnlyExistingCaseFoldersInsideTheDataFolder)
{
    SDiagnosisInfo here = CaseOnDisk("HERE", 2);
    SDiagnosisInfo away = RecordedCase("AWAY");  // "/cases/AWAY/AWAY.DAT"
    ASSERT_TRUE(StoreCases({here, away}));
    std::vector<fs::path> opened;
    // The opener is replaced so that no file manager starts; it notes the folder and reports
    // success. It captures a local vector, so the previous opener is put back before the test
    // ends.
    const auto previous = CVelmoraEcgLabDlg::SetFolderOpener([&](const fs::path& folder) {
        opened.push_back(folder);
        return true;
    });
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        BoxRecorder boxes;
        for (size_t row = 0; row < window.PageCases().size(); ++row) {
            // The earlier row is deselected first, so that the command applies to the row whose
            // menu is opened.
            window.List()->clearSelection();
            window.List()->selectRow(static_cast<int>(row));
            PopupChooser chooser(ID_LAB_OPEN_FOLDER, QStringLiteral("CaseListContextMenu"));
            window.OnNMRclickListPatientlist(static_cast<int>(row), QPoint());
            // Both rows offer the same two entries, even the one whose folder does not exist. The
            // check on the folder comes when the command is chosen, and gives the single message
            // expected below.
            EXPECT_EQ(chooser.texts, (QStringList{T(IDC_LAB_OPEN), T(ID_LAB_OPEN_FOLDER)}));
        }
        EXPECT_EQ(boxes.texts, QStringList{T(IDS_LAB_NO_FOLDER)});
    });
    CVelmoraEcgLabDlg::SetFolderOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    // The two-day case stores its data path inside day1, yet the folder opened is the case's own.
    // Both sides are made canonical so that links or a different spelling of the path do not
    // matter.
    EXPECT_EQ(fs::weakly_canonical(opened[0]), fs::weakly_canonical(DataFolder() / "HERE"));
}

TEST(CaseListTransfer, ThreeDayCaseExportsOneEntryPerDay)
{
    SDiagnosisInfo three = CaseOnDisk("EXP3", 3);
    SDiagnosisInfo one = CaseOnDisk("EXP1", 1);
    // A case of several days becomes one entry a day and a one-day case stays one entry: 3 + 1 =
    // 4, in the order given.
    const std::vector<SDiagnosisInfo> days = CVelmoraEcgLabDlg::ExportDays({three, one});
    ASSERT_EQ(days.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        const fs::path data = days[k].Record.DataFilePath;
        EXPECT_EQ(data.parent_path().filename(), "day" + std::to_string(k + 1));
        EXPECT_EQ(data.filename(), "EXP3_" + std::to_string(k + 1) + ".DAT");
        // Each day's entry names the result file beside its own data file, not the one result path
        // that the stored case carries.
        EXPECT_EQ(days[k].Record.RstFilePath, data.string() + "Rst");
        EXPECT_TRUE(fs::exists(data));
    }
    // The one-day case follows the three days and keeps its path without a day folder.
    EXPECT_EQ(days[3].Record.DataFilePath, one.Record.DataFilePath);
}

TEST(CaseListCardCopy, TheFilledCaseOpensEvenWhenNotOnTheFirstPage)
{
    std::vector<SDiagnosisInfo> cases;
    for (int i = 0; i < 8; ++i)
        cases.push_back(CaseOnDisk("C" + std::to_string(i), 1));
    // A begin time of 0 marks a case without a recording. Opening it runs the new-patient dialog
    // on the existing case before anything can be shown.
    cases[6].Record.BeginRecordTime = 0;  // no recording yet
    ASSERT_TRUE(StoreCases(cases));
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        // Eight cases at three a page fill three pages, so the case to be filled need not be on
        // the first.
        SetPageSize(window, 3);
        std::string filledId;
        // Stands in for the new-patient dialog. A null pointer would mean a new case and is
        // answered with 2; for an existing case the answer 1 tells the list that the recording was
        // stored, and the list goes on to open it.
        const auto previous = CVelmoraEcgLabDlg::SetNewPatientRunner([&](QWidget*, const SDiagnosisInfo* existing) {
            if (existing == nullptr)
                return 2;
            filledId = caselist::CaseKey(*existing);
            // The dialog stores the copied recording in the existing case.
            SDiagnosisInfo filled = *existing;
            filled.Record.BeginRecordTime = RecordedCase("x").Record.BeginRecordTime;
            // The filled case is written straight to the database, so the list has to read it
            // again to see the new begin time.
            CVelmoraDataBaseEx().ModifyDiagnosisInfo(filled);
            return 1;
        });
        ModuleRecorder modules;
        BoxRecorder boxes;
        // Find the case without recording on its page and open it.
        bool opened = false;
        for (int page = 0; page < window.PageCountValue() && !opened; ++page) {
            if (page > 0)
                window.OnBnClickedBtnNextPage();
            for (size_t row = 0; row < window.PageCases().size(); ++row)
                if (window.PageCases()[row].Record.BeginRecordTime == 0) {
                    window.OnNMDblclkListPatientlist(static_cast<int>(row));
                    opened = true;
                    // Opening the case can reload the page, so the walk over its rows ends here;
                    // the flag ends the walk over the pages.
                    break;
                }
        }
        // The runner is put back before the assertions, because a failed ASSERT leaves this lambda
        // at once and would leave behind a runner that refers to local variables.
        CVelmoraEcgLabDlg::SetNewPatientRunner(previous);
        ASSERT_TRUE(opened);
        ASSERT_FALSE(filledId.empty());
        // The case opened (not analysed, automatic analysis off: the analysis data dialog ran and
        // left it unanalysed) is the filled one.
        SDiagnosisInfo open;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
        // Had the list gone back to the first page and opened the row at the same position,
        // another case would be open; the key shows that it is the filled one.
        EXPECT_EQ(caselist::CaseKey(open), filledId);
        EXPECT_EQ(open.Patient.Name, "C6");
    });
}

TEST(CaseListEndToEnd, CardCaseIsCreatedAnalysedOpenedAndShowsItsAnalysisTime)
{
    QTemporaryDir dir;
    const fs::path card = fs::path(dir.path().toStdString()) / "card";
    fs::create_directories(card);
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    ::setenv("QUENTA_REMOVABLE", card.c_str(), 1);
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        ModuleRecorder modules;
        BoxRecorder boxes;
        bool stored = false;
        // The click on "create" below blocks in the dialog's modal loop, so the work on the dialog
        // is queued beforehand and runs inside that loop.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<CDlgNewPatient*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->CardFound());
            QTest::mouseClick(dialog->FindChildById<CVelmoraBTN>(IDC_NEWPAT_STORE_OPEN), Qt::LeftButton);
            // A failed ASSERT in this lambda leaves only the lambda. The flag carries the success
            // out, so the test stops below if the dialog was never reached.
            stored = true;
        });
        window.OnBnClickedCreatcases();
        ASSERT_TRUE(stored);
        ASSERT_EQ(window.PageCases().size(), 1u);
        ASSERT_EQ(modules.shownPaths.size(), 1u);
        const SDiagnosisInfo& info = window.PageCases()[0];
        // The module window must have been opened on the very case that was just created from the
        // card.
        EXPECT_EQ(modules.shownPaths[0], info.Record.DataFilePath);
        EXPECT_NE(info.Record.AnalysisTime, 0);
        EXPECT_GT(fs::file_size(info.Record.DataFilePath + "Rst"), 0u);
        const auto& kinds = window.ColumnKinds();
        const auto column = std::find(kinds.begin(), kinds.end(), caselist::COL_ANALYSIS_TIME);
        ASSERT_NE(column, kinds.end());
        const QString shown = window.List()->GetItemText(0, static_cast<int>(column - kinds.begin()));
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(shown, T(IDS_LAB_NOT_ANALYSED));
        // Creating, analysing and opening must run through without a message; any that did appear
        // are joined into the failure text.
        EXPECT_EQ(boxes.texts, QStringList{}) << boxes.texts.join(QStringLiteral(" | ")).toStdString();
        SaveArtefact(window, QStringLiteral("CaseListCardCaseAnalysed"));
    });
    ::unsetenv("QUENTA_REMOVABLE");
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}
