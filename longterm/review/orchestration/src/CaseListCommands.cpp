// The case list's commands on its cases: opening a case or one of its days (read back, analysed
// automatically or through the analysis data dialog, shown in the module window), the folder
// and lock commands, and creating, filling, importing, exporting and deleting cases.
#include <HolterView/ResourceStrings.h>
#include <HolterView/VelmoraEcgLabDlg.h>

#include <HolterView/CaseListColumns.h>

#include "CaseListText.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>
#include <HolterView/CaseOpening.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterView/DlgNewPatient.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterView/ImpAndExpDataDlg.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using caselist::FillIn;
using caselist::Text;

namespace {

// A day is a fixed 24 hours counted from the start of the recording, so days do not change at
// midnight.
constexpr int64_t kMsPerDay = 86400000;

// The four functions from here on each hold one replaceable callable, created at first use and
// shared by all dialogs of the process. An empty one means that the real menu, desktop call or
// dialog is used.
CVelmoraEcgLabDlg::PopupRunner& Popup()
{
    static CVelmoraEcgLabDlg::PopupRunner runner;
    return runner;
}

CVelmoraEcgLabDlg::FolderOpener& Opener()
{
    static CVelmoraEcgLabDlg::FolderOpener opener;
    return opener;
}

CVelmoraEcgLabDlg::NewPatientRunner& NewPatient()
{
    static CVelmoraEcgLabDlg::NewPatientRunner runner;
    return runner;
}

CVelmoraEcgLabDlg::TransferRunner& Transfer()
{
    static CVelmoraEcgLabDlg::TransferRunner runner;
    return runner;
}

int Box(const QString& text, const QString& caption, int layout, int icon, QWidget* parent)
{
    return CVelmoraMessageBox(text, caption, layout, icon, parent).DoModal();
}

bool Opens(const std::string& path)
{
    // Really opens the file, so one that exists but may not be read counts as missing.
    std::ifstream file(path, std::ios::binary);
    return !path.empty() && file.is_open();
}

bool NonEmptyFile(const std::string& path)
{
    std::error_code error;
    // file_size returns the largest possible number when it fails, which would pass the "> 0"
    // test; the check of the error code at the end is what rejects it.
    return !path.empty() && fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// The whole-case form of a data file path: a day-1 path of a case of several days (as the
// new-patient dialog stores it) becomes the one-day path its days are derived from.
std::string WholeCasePath(const SDiagnosisInfo& info)
{
    return info.DayCount >= 2 ? HolterCaseFilePath(info.Record.DataFilePath) : info.Record.DataFilePath;
}

// `path` lies inside `folder` (both made absolute and normal; links resolved where they exist).
bool Inside(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path p = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const fs::path f = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    // Compares path components, not characters, so /data2 is not inside /data. For the folder
    // /data, /data/a gives "a" and passes, /other gives "../other" and fails, and /data itself
    // gives "." and fails. An empty result means that no relative path exists.
    const fs::path relative = p.lexically_relative(f);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// The case folder of a case's data file path, or empty.
fs::path CaseFolderOf(const SDiagnosisInfo& info)
{
    fs::path folder;
    std::string name;
    // The path is tested first, and whatever HolterCaseFolder wrote before failing is dropped, so
    // callers need to test only for an empty folder.
    if (info.Record.DataFilePath.empty() || !HolterCaseFolder(WholeCasePath(info), 1, folder, name))
        return {};
    return folder;
}

}  // namespace

// ---- the case folder inside the data folder ----

fs::path CaseFolderInside(const SDiagnosisInfo& info, const fs::path& dataFolder)
{
    const fs::path folder = CaseFolderOf(info);
    std::error_code error;
    // An empty result covers all refusals alike: no data path, no data folder set, a folder
    // elsewhere, the data folder itself, or one that does not exist.
    if (folder.empty() || dataFolder.empty() || !Inside(folder, dataFolder) || !fs::is_directory(folder, error))
        return {};
    return folder;
}

bool DeleteCaseFiles(const SDiagnosisInfo& info, const fs::path& dataFolder)
{
    // Unlike CaseFolderInside, this does not ask for an existing folder. True means that the
    // folder was accepted, not that each file was removed: failures of single removals are not
    // reported.
    const fs::path folder = CaseFolderOf(info);
    if (folder.empty() || dataFolder.empty() || !Inside(folder, dataFolder))
        return false;
    std::error_code error;
    // Every file goes only when it lies in the case folder: a record that names files elsewhere
    // (an imported or edited record) deletes nothing outside it.
    const auto remove = [&](const fs::path& file) {
        if (!file.empty() && Inside(file, folder))
            fs::remove(file, error);
    };
    const SRecordInfo& r = info.Record;
    const std::string oneDay = WholeCasePath(info);
    // Stored and derived names are both tried, since a case of several days may store its day-1
    // path while files also exist under the one-day name. Names that coincide do no harm, because
    // removing a missing file does nothing.
    for (const std::string& file : {r.DataFilePath, r.RstFilePath, r.RstOrgFilePath, oneDay, oneDay + "Rst",
                                    oneDay + "RstOrg"})
        remove(file);
    if (info.DayCount >= 2) {
        // The day counts from 0 for the data path but from 1 for the day folder.
        for (int day = 0; day < info.DayCount; ++day) {
            const std::string dayFile = HolterDayDataPath(oneDay, day);
            remove(dayFile);
            remove(dayFile + "Rst");
            remove(dayFile + "RstOrg");
            // fs::remove takes a directory only when it is empty, so the files of the day have to
            // go first.
            fs::remove(HolterDayFolder(folder, day + 1), error);
        }
    }
    for (const char* extension : {".Pac", ".ZVlp", ".Evt", ".Act"})
        remove(HolterCaseSideFile(oneDay, 1, extension));
    fs::remove(folder, error);  // only when nothing else is left in it
    return true;
}

// ---- hooks ----

CVelmoraEcgLabDlg::PopupRunner CVelmoraEcgLabDlg::SetPopupRunner(PopupRunner runner)
{
    // The previous callable is handed back so that the caller can restore it later; setting an
    // empty one returns to the real menu. The three setters below work the same way.
    PopupRunner previous = std::move(Popup());
    Popup() = std::move(runner);
    return previous;
}

CVelmoraEcgLabDlg::FolderOpener CVelmoraEcgLabDlg::SetFolderOpener(FolderOpener opener)
{
    FolderOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

CVelmoraEcgLabDlg::NewPatientRunner CVelmoraEcgLabDlg::SetNewPatientRunner(NewPatientRunner runner)
{
    NewPatientRunner previous = std::move(NewPatient());
    NewPatient() = std::move(runner);
    return previous;
}

CVelmoraEcgLabDlg::TransferRunner CVelmoraEcgLabDlg::SetTransferRunner(TransferRunner runner)
{
    TransferRunner previous = std::move(Transfer());
    Transfer() = std::move(runner);
    return previous;
}

int CVelmoraEcgLabDlg::RunPopup(QMenu& menu, const QPoint& at)
{
    // A set runner replaces the menu completely and has to return the chosen command itself.
    if (Popup())
        return Popup()(menu, at);
    activateWindow();
    QAction* chosen = menu.exec(at);
    // Zero means that the menu was dismissed, so no menu entry may use 0 as its command.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

fs::path CVelmoraEcgLabDlg::DataFolder() const
{
    std::string folder;
    CEnvSingleton::Instance()->GetFilePath(folder);
    return folder;
}

// ---- opening ----

void CVelmoraEcgLabDlg::GetDaysDataPath(std::string& path, int day) { path = HolterDayDataPath(path, day); }

int CVelmoraEcgLabDlg::PageIndexOfRow(int row) const
{
    if (m_list == nullptr || row < 0 || row >= m_list->rowCount())
        return -1;
    // The first column holds the case's number in the whole result, not on the page. With 20 cases
    // per page and page index 2, number 43 gives 43 - (20 * 2 + 1) = 2. Text that is no number
    // converts to 0 and is refused.
    const int n = m_list->GetItemText(row, 0).trimmed().toInt();
    if (n < 1)
        return -1;
    const long index = n - (static_cast<long>(m_pageSize) * std::max(m_pageIndex, 0) + 1);
    // After a resize the number can point outside the page: nothing outside it is read.
    return index >= 0 && index < static_cast<long>(m_pageCases.size()) ? static_cast<int>(index) : -1;
}

// Searches only the loaded page; -1 says nothing about the other pages.
int CVelmoraEcgLabDlg::PageIndexOfCase(const std::string& caseId) const
{
    for (size_t i = 0; i < m_pageCases.size(); ++i)
        if (caselist::CaseKey(m_pageCases[i]) == caseId)
            return static_cast<int>(i);
    return -1;
}

void CVelmoraEcgLabDlg::OpenPageCase(int index)
{
    // The index is not checked here: both callers have done so. They also set m_currentIndex
    // first, because the day commands work on that member and not on this argument.
    const SDiagnosisInfo& info = m_pageCases[static_cast<size_t>(index)];
    // A case of one day opens at once; a longer one first asks for the day.
    if (info.DayCount < 2) {
        setWindowTitle(QStringLiteral("Holter - %1").arg(QString::fromStdString(info.Patient.Name)));
        ShowModules(index);
        setWindowTitle(QStringLiteral("Holter"));
        return;
    }
    std::vector<SDayMenuItem> items = DayMenuItems(index);
    QMenu menu(this);
    for (const SDayMenuItem& item : items)
        menu.addAction(item.text)->setData(item.command);
    raise();
    // The chosen day goes through OnCommand, just like a day command from elsewhere.
    if (const int command = RunPopup(menu, QCursor::pos()); command != 0)
        OnCommand(command);
}

void CVelmoraEcgLabDlg::OnNMDblclkListPatientlist(int row)
{
    const int index = PageIndexOfRow(row);
    if (index < 0)
        return;
    // Has to be set before OpenPageCase, whose day menu ends in OnCommand.
    m_currentIndex = index;
    m_currentCase = m_pageCases[static_cast<size_t>(index)];
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(m_currentCase);
    // Without a start time there is nothing to open, so the double click offers to fill the case
    // instead.
    if (m_currentCase.Record.BeginRecordTime == 0) {
        CopyDataByExistCase(index);
        return;
    }
    OpenPageCase(index);
}

void CVelmoraEcgLabDlg::OnBnClickedPopcases()
{
    // With no row selected, a ticked row stands in. The search runs from the bottom, so with ticks
    // on rows 1 and 4 row 4 is taken, and it stays the selected row afterwards.
    if (m_selectedRow < 0 && m_list != nullptr) {
        const auto& ticks = m_list->GetItemSelFlag();
        for (int row = static_cast<int>(ticks.size()) - 1; row >= 0; --row)
            if (ticks[static_cast<size_t>(row)].check == 1) {
                m_selectedRow = row;
                break;
            }
    }
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_pageCases.size())) {
        Box(Text(IDS_LAB_NO_CASE_CHOSEN), Text(IDS_LAB_EXIT_CAPTION), VELMORA_MB_OK, 0, this);
        return;
    }
    m_currentCase = m_pageCases[static_cast<size_t>(m_selectedRow)];
    if (m_currentCase.Record.BeginRecordTime == 0) {
        CopyDataByExistCase(m_selectedRow);
        return;
    }
    m_currentIndex = m_selectedRow;
    OpenPageCase(m_selectedRow);
}

void CVelmoraEcgLabDlg::OnNMRclickListPatientlist(int row, const QPoint& globalPos)
{
    if (row < 0)
        return;
    QMenu menu(this);
    menu.addAction(Text(IDC_LAB_OPEN))->setData(IDC_LAB_OPEN);
    menu.addSeparator();
    menu.addAction(Text(ID_LAB_OPEN_FOLDER))->setData(ID_LAB_OPEN_FOLDER);
    switch (RunPopup(menu, globalPos)) {
    case IDC_LAB_OPEN: OnBnClickedPopcases(); break;
    case ID_LAB_OPEN_FOLDER: OnIndirector(); break;
    default: break;
    }
}

void CVelmoraEcgLabDlg::OnIndirector()
{
    if (m_list == nullptr)
        return;
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    // The row highlighted in the table wins over the remembered one.
    const int row = !selected.isEmpty() ? selected.first()->row() : m_selectedRow;
    if (row < 0 || row >= static_cast<int>(m_pageCases.size()))
        return;
    // Only an existing folder inside the data folder is handed to the desktop, and only as a
    // folder: a stored path never reaches the shell as a file or program.
    const fs::path folder = CaseFolderInside(m_pageCases[static_cast<size_t>(row)], DataFolder());
    if (folder.empty()) {
        Box(Text(IDS_LAB_NO_FOLDER), QString(), VELMORA_MB_OK, 1, this);
        return;
    }
    if (Opener())
        Opener()(folder);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

std::vector<SDayMenuItem> CVelmoraEcgLabDlg::DayMenuItems(int index)
{
    std::vector<SDayMenuItem> items;
    if (index < 0 || index >= static_cast<int>(m_pageCases.size()))
        return items;
    // A copy, because UpdateListOneItem below may replace the page entry while the loop still
    // needs the day count, start time and path.
    const SDiagnosisInfo info = m_pageCases[static_cast<size_t>(index)];
    const int64_t begin = info.Record.BeginRecordTime;
    for (int day = 1; day <= info.DayCount; ++day) {
        SDayMenuItem item;
        // Day 1 gets ID_LAB_DAY_FIRST itself; OnCommand subtracts the same constant to get the day
        // back, counted from 0.
        item.command = ID_LAB_DAY_FIRST - 1 + day;
        // kMsPerDay is 64 bits wide, which makes the product so too; in int it would overflow from
        // day 26 on.
        item.from = CVelmoraDateTime::AddMilliSecond(begin, (day - 1) * kMsPerDay);
        // Days before the last are taken as full 24 hours. Only the last one needs its file size
        // to find its end.
        if (day < info.DayCount) {
            item.to = CVelmoraDateTime::AddMilliSecond(item.from, kMsPerDay);
        } else {
            UpdateListOneItem(index);
            std::string dayFile = WholeCasePath(info);
            GetDaysDataPath(dayFile, day - 1);
            std::error_code error;
            const auto bytes = fs::file_size(dayFile, error);
            // Lead count and rate are raised to at least 1, as both are divisors below.
            const int64_t leads = std::max<int64_t>(info.Record.LeadType, 1);
            const int64_t rate = std::max<int64_t>(info.Record.SampleRate, 1);
            // A last day file that cannot be read ends its item where it begins.
            const int64_t samples = error ? 0 : static_cast<int64_t>(bytes) / (leads * 2);
            // Whole seconds and the rest are converted separately. A file of 15360 bytes with 12
            // leads at 256 per second holds 15360 / (12 * 2) = 640 samples: 2 full seconds and 128
            // samples, so 2000 + 500 = 2500 ms.
            const int64_t ms = samples / rate * 1000 + static_cast<int64_t>(double(samples % rate) * 1000.0 / rate);
            item.to = CVelmoraDateTime::AddMilliSecond(item.from, ms);
        }
        item.text = FillIn(Text(IDS_LAB_DAY_ITEM), {QString::number(day)}) + QStringLiteral("   ") +
                    QString::fromStdString(CVelmoraDateTime::TimeToString(item.from, m_datePattern.c_str())) +
                    QStringLiteral("--") +
                    QString::fromStdString(CVelmoraDateTime::TimeToString(item.to, m_datePattern.c_str()));
        items.push_back(item);
    }
    return items;
}

bool CVelmoraEcgLabDlg::OnCommand(int command)
{
    const int d = command - ID_LAB_DAY_FIRST;
    // False tells the caller that the command was not handled here: it lies below the day range,
    // or no valid case is current.
    if (d < 0 || m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_pageCases.size()))
        return false;
    SDiagnosisInfo& page = m_pageCases[static_cast<size_t>(m_currentIndex)];
    // Every day the menu lists opens (the menu lists every day of the case).
    if (d >= std::max(page.DayCount, 1))
        return false;
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    // The manager counts days from 1, while the path function below counts from 0.
    manager->SetCurrentAnalyDay(d + 1);
    // From here until the end the page entry names the files of one day. This copy holds the
    // whole-case paths, which are put back on each way out.
    const SDiagnosisInfo saved = page;
    std::string data = WholeCasePath(saved);
    GetDaysDataPath(data, d);
    page.Record.DataFilePath = data;
    page.Record.RstFilePath = data + "Rst";
    page.Record.RstOrgFilePath = data + "RstOrg";
    // A result file with content decides the route: it is read back and shown, otherwise the day
    // has to be analysed first.
    const bool stored = NonEmptyFile(page.Record.RstFilePath);
    holter_view::OpenCaseForReview(page, stored ? holter_view::ECaseResults::Read : holter_view::ECaseResults::Leave);
    if (stored) {
        holter_view::RunModuleWindow(page, this);
        UpdateListOneItem(m_currentIndex);
    } else {
        (void)manager->SetAnalCheck(SDiagnosisInfo(page), false);
        // Makes this day the open case, the one GetDiagnosisInfo returns further down and
        // StoreOpenCase compares with.
        manager->SetDiagnosisInfo(page);
        if (!Opens(page.Record.DataFilePath)) {
            Box(Text(IDS_LAB_NO_DATA_FILE), QString(), VELMORA_MB_OK, 1, this);
            // Nothing was analysed, so the page gets its whole-case paths back without a store.
            // The command still counts as handled.
            page = saved;
            return true;
        }
        // The same steps as the dialog branch of ShowModules; the automatic analysis setting is
        // not consulted for a single day.
        CEnvSingleton::Instance()->ResetConfihInfo();
        CHolterAnalyseManager::GetInstance()->PrevQRSAnalyse();
        holter_view::RunAnalysisDialog(page, this);
        // The file is tested again because the dialog can close without results; in that case no
        // module window opens.
        if (NonEmptyFile(page.Record.RstFilePath)) {
            SDiagnosisInfo analysed;
            manager->GetDiagnosisInfo(analysed);
            holter_view::RunModuleWindow(analysed, this);
            UpdateListOneItem(m_currentIndex);
        }
    }
    // The case keeps its whole-case paths, in the database and in the page.
    StoreOpenCase(m_currentIndex, saved);
    return true;
}

void CVelmoraEcgLabDlg::StoreOpenCase(int index, const SDiagnosisInfo& whole)
{
    if (index < 0 || index >= static_cast<int>(m_pageCases.size()))
        return;
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo back;
    manager->GetDiagnosisInfo(back);
    SDiagnosisInfo& page = m_pageCases[static_cast<size_t>(index)];
    const std::string id = caselist::CaseKey(whole);
    // When the manager holds another case, or this one has no id, saving would write the wrong
    // record. The page then only returns to the state passed in.
    if (id.empty() || caselist::CaseKey(back) != id) {
        page = whole;
        return;
    }
    // The open case may still name the files of a single day; stored like that, the case would
    // lose the way to its other days.
    back.Record.DataFilePath = whole.Record.DataFilePath;
    back.Record.RstFilePath = whole.Record.RstFilePath;
    back.Record.RstOrgFilePath = whole.Record.RstOrgFilePath;
    // The lock is the list's; the module window never changes it.
    back.LockFlag = whole.LockFlag;
    // The conclusion typed on the report page and the print time live only in the open case
    // until here: this store is what keeps them for the next opening and the next start.
    (void)manager->SaveDiagnosisInfo(back);
    // Set before the refresh, so that the page holds the saved form even if reading it back from
    // the database fails.
    page = back;
    UpdateListOneItem(index);
}

void CVelmoraEcgLabDlg::ShowModules(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pageCases.size()))
        return;
    SDiagnosisInfo& page = m_pageCases[static_cast<size_t>(index)];
    // Three outcomes: a known version keeps the analysis time, an unknown one asks the user, and
    // no version at all counts as not analysed.
    const std::optional<int> version = holter_view::ResultFileVersion(ResultFilePath(page.Record));
    if (version && !holter_view::KnownResultFileVersion(*version)) {
        if (Box(QString::fromStdString(LoadResString(IDS_LAB_RESULT_VERSION)),
                QString::fromStdString(LoadResString(IDS_LAB_RESULT_CAPTION)), VELMORA_MB_OKCANCEL, 1, this) !=
            platform::ui::IDOK)
            return;
        // Zero sends the case down the analysis route below, as if it had no results. Cancelling
        // leaves the entry as it was.
        page.Record.AnalysisTime = 0;
    } else if (!version) {
        page.Record.AnalysisTime = 0;
    }
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    const bool analysed = page.Record.AnalysisTime != 0;
    holter_view::OpenCaseForReview(page, analysed ? holter_view::ECaseResults::Read : holter_view::ECaseResults::Leave);
    if (analysed) {
        // Copied before the window gets the page entry by reference, so that StoreOpenCase can
        // restore paths and lock from the state before.
        const SDiagnosisInfo opened = page;
        holter_view::RunModuleWindow(page, this);
        StoreOpenCase(index, opened);
        return;
    }
    // Only reached without usable results, when the recording itself is needed for the analysis.
    if (!Opens(page.Record.DataFilePath)) {
        Box(Text(IDS_LAB_NO_DATA_FILE), QString(), VELMORA_MB_OK, 1, this);
        return;
    }
    CHolterAnalyseManager* analysis = CHolterAnalyseManager::GetInstance();
    if (CEnvSingleton::Instance()->IsAutoAnalisis()) {
        // Initialised in full, so that rate and lead count have definite values whatever
        // GetWaveInfo writes.
        SWaveInfo wave{0, 1.0f, 256, 25.0f, 12};
        manager->GetWaveInfo(wave);
        // The length is worked out from the data file, not taken from the length stored in the
        // record.
        const int64_t seconds = holter_view::RecordingSeconds(page.Record.DataFilePath, wave.SampleRate, wave.LeadType);
        if (seconds >= kAutoAnalysisMinSeconds) {
            analysis->PrevQRSAnalyse();
            // The beats are the outcome of PrevQRSAnalyse just before; without any, the automatic
            // analysis is not started.
            CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
            if (beats == nullptr || beats->GetSize() == 0)
                Box(Text(IDS_LAB_NO_BEATS), Text(IDS_LAB_EXIT_CAPTION), VELMORA_MB_OK, 0, this);
            else
                StartAutoAnalisis(page);
        } else {
            Box(Text(IDS_LAB_TOO_SHORT), Text(IDS_LAB_EXIT_CAPTION), VELMORA_MB_OK, 0, this);
        }
    } else {
        CEnvSingleton::Instance()->ResetConfihInfo();
        analysis->PrevQRSAnalyse();
        holter_view::RunAnalysisDialog(page, this);
    }
    // Both routes report back through the open case's analysis time. While it is zero, there is
    // nothing to show or store.
    if (manager->GetAnalysisTime() != 0) {
        SDiagnosisInfo analysed;
        // Fetched from the manager because the analysis works on the open case, so the page entry
        // may be behind it.
        manager->GetDiagnosisInfo(analysed);
        holter_view::RunModuleWindow(analysed, this);
        StoreOpenCase(index, analysed);
    }
}

void CVelmoraEcgLabDlg::StartAutoAnalisis(SDiagnosisInfo& info)
{
    CAnalysisCaseActions actions;
    // The analysis stamps and stores the case itself only when it succeeded (FinishAutoAnalisis).
    holter_view::StartAutoAnalysis(info, actions);
}

void CVelmoraEcgLabDlg::FinishAutoAnalisis(SDiagnosisInfo& info)
{
    // The time is set before MarkAnalysed, so that the record passed on already carries it.
    info.Record.AnalysisTime = CVelmoraDateTime::GetCurrentDateTime().GetDateTime();
    CAnalysisCaseActions().MarkAnalysed(info);
}

void CVelmoraEcgLabDlg::UpdateListOneItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pageCases.size()) || m_db == nullptr)
        return;
    SDiagnosisInfo& page = m_pageCases[static_cast<size_t>(index)];
    // The id is taken before the entry is overwritten, as it is needed again to recognise the open
    // case.
    const std::string id = caselist::CaseKey(page);
    std::vector<SDiagnosisInfo> read;
    // A return of 0 means success. After a failed read or for a vanished case, the entry keeps its
    // present content and the row is still redrawn.
    if (!id.empty() && m_db->GetDiagnosisInfo(read, std::set<std::string>{id}) == 0 && !read.empty()) {
        page = read.front();  // with its lock, which the case store keeps
    }
    // The open case is the newest form of the case it holds (its times after an analysis).
    SDiagnosisInfo open;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
    if (!id.empty() && caselist::CaseKey(open) == id) {
        page.Record.AnalysisTime = open.Record.AnalysisTime;
        page.Record.PrintTime = open.Record.PrintTime;
    }
    ShowPatientListRow(index);
}

void CVelmoraEcgLabDlg::OnUpdatePatientLockState(int row)
{
    if (row < 0 || row >= static_cast<int>(m_pageCases.size()))
        return;
    m_selectedRow = row;
    SDiagnosisInfo& page = m_pageCases[static_cast<size_t>(row)];
    const int16_t before = page.LockFlag;
    // Any lock value other than 0 is released to 0; only 0 becomes 1.
    page.LockFlag = before == 0 ? 1 : 0;
    // A lock the case store did not take is no lock: the row shows the stored state again.
    if (CPatientManager::GetPatientInInstance()->SaveDiagnosisInfo(page) != 0) {
        page.LockFlag = before;
        // The list widget keeps lock flags of its own beside the page entries, so both have to be
        // put back.
        if (m_list != nullptr && row < static_cast<int>(m_list->GetLockFlag().size()))
            m_list->GetLockFlag()[static_cast<size_t>(row)] = before != 0;
        ShowPatientListRow(row);
    }
}

// ---- case commands ----

void CVelmoraEcgLabDlg::OnBnClickedCreatcases()
{
    bool cardWithRecording = false;
    int result = 0;
    if (NewPatient()) {
        result = NewPatient()(this, nullptr);
        // A replaced dialog cannot be asked for a card, so it counts as having found one and the
        // new case is opened.
        cardWithRecording = true;
    } else {
        CDlgNewPatient dialog(this);
        result = dialog.DoModal();
        cardWithRecording = dialog.CardFound();
    }
    if (result != platform::ui::IDOK)
        return;
    // Reloads the list, so page indexes and references from before no longer hold.
    OnBnClickedAll();
    if (!cardWithRecording)
        return;
    // The new case is expected at the top of the reloaded first page. It is not searched for by
    // id, unlike in CopyDataByExistCase.
    m_currentIndex = 0;
    if (m_pageCases.empty())
        return;
    m_currentCase = m_pageCases.front();
    if (m_currentCase.DayCount <= 1)
        ShowModules(0);
    else
        OnCommand(ID_LAB_DAY_FIRST);
}

void CVelmoraEcgLabDlg::CopyDataByExistCase(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pageCases.size()))
        return;
    // A copy, since the reload below replaces the page entries while the id is still needed
    // afterwards.
    const SDiagnosisInfo existing = m_pageCases[static_cast<size_t>(index)];
    int result = 0;
    if (NewPatient()) {
        result = NewPatient()(this, &existing);
    } else {
        CDlgNewPatient dialog(this);
        dialog.SetAddToExistingCase(existing);
        result = dialog.DoModal();
    }
    if (result != platform::ui::IDOK)
        return;
    OnBnClickedAll();
    // The list starts again at its first page. The filled case is found by its id, on the page
    // that holds it, so that no other case opens in its place.
    const std::string id = caselist::CaseKey(existing);
    int at = PageIndexOfCase(id);
    // Starts at 1 because the reload has already shown page 0. The list stays on the page where
    // the search ends, so the opened case is visible; if it is not found, nothing opens.
    for (int page = 1; at < 0 && page < m_pageCount; ++page) {
        GoToPage(page);
        at = PageIndexOfCase(id);
    }
    if (at < 0)
        return;
    m_currentIndex = at;
    m_currentCase = m_pageCases[static_cast<size_t>(at)];
    if (m_currentCase.DayCount <= 1)
        ShowModules(at);
    else
        OnCommand(ID_LAB_DAY_FIRST);
}

void CVelmoraEcgLabDlg::OnBnClickedImportcases()
{
    // The second argument is the direction: 1 for import, which brings no cases, and 0 for export.
    if (Transfer()) {
        Transfer()(this, 1, {});
        return;
    }
    CImpAndExpDataDlg dialog(this);
    dialog.SetTitleText(Text(187));
    dialog.SetFolderLabel(Text(191));
    dialog.SetActionText(Text(193));
    dialog.SetGroupText(Text(190));
    dialog.SetMode(1);
    dialog.DoModal();
}

std::vector<SDiagnosisInfo> CVelmoraEcgLabDlg::ExportDays(const std::vector<SDiagnosisInfo>& cases)
{
    std::vector<SDiagnosisInfo> days;
    // Produces one entry per data file: a case of three days becomes three entries that differ
    // only in their paths, while a case of one day passes unchanged.
    for (const SDiagnosisInfo& info : cases) {
        if (info.DayCount < 2) {
            days.push_back(info);
            continue;
        }
        const std::string oneDay = WholeCasePath(info);
        for (int k = 0; k < info.DayCount; ++k) {
            SDiagnosisInfo day = info;
            day.Record.DataFilePath = HolterDayDataPath(oneDay, k);
            day.Record.RstFilePath = day.Record.DataFilePath + "Rst";
            day.Record.RstOrgFilePath = day.Record.DataFilePath + "RstOrg";
            days.push_back(std::move(day));
        }
    }
    return days;
}

void CVelmoraEcgLabDlg::OnBnClickedExpotrcases()
{
    if (m_selection.empty()) {
        Box(Text(IDS_LAB_NOTHING_TO_EXPORT), Text(IDS_LAB_SELECTION_CAPTION), VELMORA_MB_OK, 0, this);
        return;
    }
    std::vector<SDiagnosisInfo> cases;
    // Selected ids may belong to pages that are not loaded, so the records come from the database
    // and not from the page.
    if (m_db != nullptr)
        (void)m_db->GetDiagnosisInfo(cases, m_selection);
    const std::vector<SDiagnosisInfo> days = ExportDays(cases);
    if (Transfer()) {
        Transfer()(this, 0, days);
        return;
    }
    CImpAndExpDataDlg dialog(this);
    dialog.SetTitleText(Text(186));
    dialog.SetFolderLabel(Text(188));
    dialog.SetActionText(Text(189));
    dialog.SetGroupText(Text(190));
    dialog.SetMode(0);
    dialog.SetExportCases(days);
    dialog.DoModal();
}

void CVelmoraEcgLabDlg::OnBnClickedDeletecases() { DeleteCases(m_selection, 0); }

void CVelmoraEcgLabDlg::OnExportDeleteCase() { DeleteCases(m_selection, 1); }

// Works in a fixed order: read the records, ask, delete files and record case by case, then reload
// from the first page. Nothing is changed before the user agrees.
void CVelmoraEcgLabDlg::DeleteCases(const std::set<std::string>& caseIds, int)
{
    if (caseIds.empty()) {
        Box(Text(IDS_LAB_NOTHING_TO_DELETE), Text(IDS_LAB_SELECTION_CAPTION), VELMORA_MB_OK, 0, this);
        return;
    }
    // Read one by one: an id no longer in the database does not keep the others from going.
    std::vector<SDiagnosisInfo> cases;
    if (m_db != nullptr) {
        for (const std::string& id : caseIds) {
            std::vector<SDiagnosisInfo> one;
            if (m_db->GetDiagnosisInfo(one, std::set<std::string>{id}) == 0)
                cases.insert(cases.end(), one.begin(), one.end());
        }
    }
    if (Box(Text(IDS_LAB_DELETE_QUESTION), Text(IDS_LAB_DELETE_CAPTION), VELMORA_MB_OKCANCEL, 1, this) !=
        platform::ui::IDOK)
        return;
    // The locks are the case store's: a case ticked on any page is checked as read just now.
    const fs::path dataFolder = DataFolder();
    for (const SDiagnosisInfo& info : cases) {
        // A locked case is named to the user and skipped; the others are still deleted.
        if (info.LockFlag != 0) {
            Box(FillIn(Text(IDS_LAB_CASE_LOCKED), {QString::fromStdString(info.Patient.Name)}), QString(),
                VELMORA_MB_OK, 1, this);
            continue;
        }
        // Files go first, since their paths come from the record. The record is removed whatever
        // this returns, so that a case without a recording can be deleted too.
        DeleteCaseFiles(info, dataFolder);
        if (m_db != nullptr)
            (void)m_db->DeleteDiagnosisInfo(info);
        // caseIds can be m_selection itself. Erasing is possible here because the loop walks the
        // records read earlier, not the set.
        m_selection.erase(caselist::CaseKey(info));
    }
    SetAllTicks(0);
    // The deleted cases may have emptied later pages, so the list returns to its first page, and
    // the page count is worked out after the load.
    if (LoadPage(0) != 0)
        Box(Text(IDS_LAB_QUERY_FAILED), QString(), VELMORA_MB_OK, 1, this);
    CalcPage();
    UpdatePatientList();
    if (m_selectAllBox != nullptr && m_selectAllBox->isChecked())
        m_selectAllBox->setChecked(false);
    // Cleared after the check box, so it ends up false whatever a handler of the box does.
    m_selectAll = false;
    SetSelectionText();
}
