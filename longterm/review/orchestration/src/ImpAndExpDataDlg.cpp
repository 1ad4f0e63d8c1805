// The import, export and backup dialog of the stand-alone case list.
#include <HolterView/ImpAndExpDataDlg.h>

#include "CaseTransfer.h"
#include "EntryQueries.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/Folders.h>
#include <platform/ui/Events.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;
using holter_ui::Text;
using namespace holter_view;

namespace {

// All three settings of the dialog, the backup folder and the two delete options, are kept under
// this one section of the lab ini.
const char* const kSection = "GlobeParam";
const char* const kBackupKey = "DataBackupPath";
const char* const kDeleteImportKey = "DeleteImportFile";
const char* const kDeleteExportKey = "DeleteExportFile";

// Called as an argument of the base-class constructor, so the group box class is registered before
// the base is handed the template id.
unsigned ImpAndExpRegisteredTemplate()
{
    // The check keeps a second opening of the dialog from registering the same class again.
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_IMP_AND_EXP_DATA;
}

// Blocks until the user answers and returns the button's id, which Import compares with IDOK and
// IDCANCEL to decide whether to go on.
int ImpAndExpShowBox(const QString& text, const QString& caption, int layout, int icon)
{
    CVelmoraMessageBox box(text, caption, layout, icon);
    return box.DoModal();
}

bool IsFolder(const fs::path& path)
{
    // With the error-code overload a path that cannot be examined counts as "not a folder" instead
    // of throwing.
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// Reads an int option of the lab ini; a key that cannot be read is written back as 0.
int LoadOption(const char* key)
{
    int value = 0;
    if (CIniReadWrite::LoadInt(kSection, key, value, INI_LAB) != 0) {
        value = 0;
        CIniReadWrite::SaveInt(kSection, key, 0, INI_LAB);
    }
    return value;
}

QTableWidgetItem* Cell(const QString& text, bool centred)
{
    // The flags leave out ItemIsUserCheckable, so Qt does not toggle a check box on its own. Ticks
    // change through SetTick, which keeps them in step with the "tick all" box.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

// Hours are not wrapped at a day: 3725 seconds give "01:02:05" and 90000 seconds give "25:00:00".
QString LengthText(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return QString::fromLatin1(text);
}

}  // namespace

// The clock, the duplicate check, the case store and the folder opener are held as function
// objects, so Import and OnBnClickedOpenFolder do not name the database or the desktop. The owner
// is kept as the target of the messages Post sends.
CImpAndExpDataDlg::CImpAndExpDataDlg(QWidget* owner)
    : CVelmoraModalBaseDlg(ImpAndExpRegisteredTemplate(), nullptr),
      m_owner(owner),
      m_clock([] { return COleDateTime::GetCurrentTime(); }),
      m_caseExists([](const SDiagnosisInfo& info) {
          // A case counts as present when name, patient number and recording start all match; a
          // result other than 1 is taken as "not there".
          CVelmoraDataBaseEx database;
          return database.CheckExist(info.Patient.Name, info.PatientNo, info.Record.BeginRecordTime) == 1;
      }),
      m_storeCase([](SDiagnosisInfo& info) {
          // The record is passed by non-const reference, so the store may change it; Import hands
          // over a copy of its own.
          CVelmoraDataBaseEx database;
          return database.InsertImportCase(info) == CASE_OK;
      }),
      m_openFolder([](const fs::path& folder) {
          return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
      })
{
    // The default backup folder lies in the program's data folder.
    m_defaultFolder = (platform::DataFolder() / "VelmoraECGLab" / "Backup").string();
}

CImpAndExpDataDlg::~CImpAndExpDataDlg() = default;

void CImpAndExpDataDlg::SetClock(std::function<COleDateTime()> clock) { m_clock = std::move(clock); }

// Controls are looked up first, because SetUpBackupFolder and FillList write into them. A control
// the template lacks stays null, and each use tests for that, so the rest of the dialog still
// works.
void CImpAndExpDataDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(m_strTitle);
    if (auto* label = FindChildById<QLabel>(IDC_IMPEXP_LABEL))
        label->setText(m_strLabel);
    m_folderEdit = FindChildById<QLineEdit>(IDC_IMPEXP_FOLDER);
    if (m_folderEdit) {
        // The folder is chosen with the browser only: the edit takes neither focus nor menu.
        m_folderEdit->setFocusPolicy(Qt::NoFocus);
        m_folderEdit->setContextMenuPolicy(Qt::NoContextMenu);
    }
    m_list = FindChildById<QTableWidget>(IDC_IMPEXP_LIST);
    if (m_list) {
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Mode 1 is the import mode: its rows carry check boxes and the list shows a grid. The
        // other modes export, and there the list merely shows what the folder holds.
        m_list->setShowGrid(m_nMode == 1);
        m_list->verticalHeader()->hide();
        m_list->setColumnCount(7);
        // Seven columns match the seven cells FillList writes per row. The last one holds the
        // package path, hence its width and left alignment; the headings are texts 104 to 110.
        const int widths[7] = {110, 150, 110, 150, 110, 110, 600};
        for (int c = 0; c < 7; ++c) {
            auto* heading = new QTableWidgetItem(Text(104 + static_cast<unsigned>(c)));
            heading->setTextAlignment(c < 6 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
            m_list->setHorizontalHeaderItem(c, heading);
            m_list->setColumnWidth(c, widths[c]);
        }
        // A table receives its mouse events at the viewport, so the filter must sit there and not
        // on the table itself.
        m_list->viewport()->installEventFilter(this);
    }
    m_tickAll = FindChildById<QCheckBox>(IDC_IMPEXP_TICK_ALL);
    m_deleteImport = FindChildById<QCheckBox>(IDC_IMPEXP_DELETE_IMPORT);
    m_deleteExport = FindChildById<QCheckBox>(IDC_IMPEXP_DELETE_EXPORT);
    if (m_tickAll)
        m_tickAll->setChecked(false);
    m_group = FindChildById<CXPGroupBox>(IDC_IMPEXP_GROUP);
    if (m_group)
        m_group->SetText(m_strGroup);

    // The order fixes the indexes other methods use: m_buttons[2] is the default-folder button,
    // m_buttons[3] opens the folder and m_buttons[4] is the action button. Reordering the ids
    // means changing those uses too.
    const int ids[5] = {platform::ui::IDCANCEL, IDC_IMPEXP_BROWSE, IDC_IMPEXP_DEFAULT, IDC_IMPEXP_OPEN_FOLDER,
                        IDC_IMPEXP_ACTION};
    const unsigned captions[4] = {1421, 1261, 1264, 1741};
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = FindChildById<CVelmoraBTN>(ids[i]);
        if (m_buttons[i] == nullptr)
            continue;
        CDlgCaseListSetting::SetButtonStyle(*m_buttons[i]);
        // The first four buttons have fixed captions; the fifth takes m_strAction. The test also
        // keeps i = 4 from reading past the four captions.
        m_buttons[i]->SetText(i < 4 ? Text(captions[i]) : m_strAction);
    }
    if (m_buttons[3])
        m_buttons[3]->show();

    // Must run before FillList, which lists m_currentFolder, and after the edit and the buttons
    // were found, since it fills the one and shows or hides the other.
    SetUpBackupFolder();
    FillList();

    // Both delete options are loaded in either mode, but just the one that fits the mode is shown.
    if (m_deleteImport) {
        m_deleteImport->setChecked(LoadOption(kDeleteImportKey) != 0);
        m_deleteImport->setText(Text(IDC_IMPEXP_DELETE_IMPORT));
        m_deleteImport->setVisible(m_nMode == 1);
    }
    if (m_deleteExport) {
        m_deleteExport->setChecked(LoadOption(kDeleteExportKey) != 0);
        m_deleteExport->setText(Text(IDC_IMPEXP_DELETE_EXPORT));
        m_deleteExport->setVisible(m_nMode != 1);
    }
    if (m_tickAll) {
        m_tickAll->setText(Text(IDC_IMPEXP_TICK_ALL));
        m_tickAll->setVisible(m_nMode == 1);
    }
}

// Settles the folder the dialog starts with: the saved one if it can be read and is not empty,
// otherwise the default, which is then also saved.
void CImpAndExpDataDlg::SetUpBackupFolder()
{
    std::string value;
    if (CIniReadWrite::LoadStringW(kSection, kBackupKey, value, INI_LAB) != 0) {
        value.clear();
        CIniReadWrite::SaveString(kSection, kBackupKey, m_defaultFolder, INI_LAB);
    }
    // Trailing separators are dropped because ShowDefaultButton compares the folders as text:
    // "/data/Backup//" becomes "/data/Backup". The last remaining character is kept, so the root
    // "/" survives.
    while (value.size() > 1 && (value.back() == '/' || value.back() == '\\'))
        value.pop_back();
    // Catches a key that exists but is empty as well as one that could not be read, whose value
    // was cleared above.
    if (value.empty()) {
        value = m_defaultFolder;
        CIniReadWrite::SaveString(kSection, kBackupKey, m_defaultFolder, INI_LAB);
    }
    m_currentFolder = value;
    platform::EnsureFolder(m_currentFolder);
    if (m_folderEdit)
        m_folderEdit->setText(QString::fromStdString(m_currentFolder));
    ShowDefaultButton();
}

// The button is offered just while the current folder differs from the default. The comparison is
// by text, so another spelling of the same folder counts as different.
void CImpAndExpDataDlg::ShowDefaultButton()
{
    if (m_buttons[2])
        m_buttons[2]->setVisible(m_currentFolder != m_defaultFolder);
}

void CImpAndExpDataDlg::ChooseFolder(const std::string& folder)
{
    // The folder browser returns an empty string when it is cancelled; folder, list and ticks then
    // stay as they are.
    if (folder.empty())
        return;
    m_currentFolder = folder;
    if (m_folderEdit)
        m_folderEdit->setText(QString::fromStdString(folder));
    if (m_currentFolder != m_defaultFolder) {
        ShowDefaultButton();
        CIniReadWrite::SaveString(kSection, kBackupKey, m_currentFolder, INI_LAB);
    }
    FillList();
}

// Returns the folder and both delete options to their defaults, in the ini as well as on screen,
// so the next opening of the dialog starts from the same state.
void CImpAndExpDataDlg::OnBnClickedDefaultFolder()
{
    m_currentFolder = m_defaultFolder;
    if (m_folderEdit)
        m_folderEdit->setText(QString::fromStdString(m_defaultFolder));
    CIniReadWrite::SaveString(kSection, kBackupKey, m_defaultFolder, INI_LAB);
    ShowDefaultButton();
    CIniReadWrite::SaveInt(kSection, kDeleteImportKey, 0, INI_LAB);
    CIniReadWrite::SaveInt(kSection, kDeleteExportKey, 0, INI_LAB);
    if (m_deleteImport)
        m_deleteImport->setChecked(false);
    if (m_deleteExport)
        m_deleteExport->setChecked(false);
    FillList();
}

// Rebuilds the table together with m_listed, m_listedSizes and m_listedPaths. Entry n of each list
// belongs to table row n, and Import relies on that, so the four must be cleared and filled
// together. Ticks are lost on each call.
void CImpAndExpDataDlg::FillList()
{
    m_listed.clear();
    m_listedSizes.clear();
    m_listedPaths.clear();
    m_firstRow = true;
    if (m_tickAll)
        m_tickAll->setChecked(false);
    if (m_list)
        m_list->setRowCount(0);

    // The folder's package files, in name order, so that the days of a case come together.
    std::vector<std::string> paths;
    std::error_code error;
    // The error code ends the loop quietly: a folder that cannot be opened gives an empty list,
    // and a failure part way keeps the paths found so far.
    for (fs::directory_iterator it(m_currentFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (path.find("BBKP") != std::string::npos)
            paths.push_back(path);
    }
    // A directory iterator promises no order, so the sort is what makes the order of the paths
    // dependable.
    std::sort(paths.begin(), paths.end());
    for (ListedPackage& package : ListCasePackages(paths)) {
        const int row = static_cast<int>(m_listed.size());
        // This refers into the package whose parts are moved into the lists below, so the cells
        // must be built before those moves.
        const SDiagnosisInfo& info = package.info;
        if (m_list) {
            m_list->insertRow(row);
            // A start of 0 stands for no known start and is shown as "-" instead of being
            // formatted as a time.
            const std::string start = info.Record.BeginRecordTime == 0
                                          ? std::string("-")
                                          : CVelmoraDateTime::TimeToString(info.Record.BeginRecordTime,
                                                                           "%Y-%m-%d %H:%M:%S");
            const QString cells[7] = {QString::number(row + 1),
                                      QString::fromStdString(info.Patient.Name),
                                      QString::fromStdString(info.PatientNo),
                                      QString::fromStdString(start),
                                      QString::number(info.Record.LeadType),
                                      LengthText(info.Record.TimeLenth),
                                      QString::fromStdString(package.path)};
            for (int c = 0; c < 7; ++c)
                m_list->setItem(row, c, Cell(cells[c], c < 6));
            // Setting a check state is what makes Qt draw a box in the cell. Rows of the other
            // modes get none, and IsRowTicked reads the absent value as unticked.
            if (m_nMode == 1)
                m_list->item(row, 0)->setData(Qt::CheckStateRole, Qt::Unchecked);
        }
        m_listed.push_back(std::move(package.info));
        m_listedSizes.push_back(package.size);
        m_listedPaths.push_back(std::move(package.path));
        m_firstRow = false;
    }
}

// A row outside the table or without a first cell counts as unticked, so callers need no range
// check of their own.
bool CImpAndExpDataDlg::IsRowTicked(int row) const
{
    if (!m_list || row < 0 || row >= m_list->rowCount() || m_list->item(row, 0) == nullptr)
        return false;
    return m_list->item(row, 0)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CImpAndExpDataDlg::SetTick(int row, bool ticked)
{
    if (m_list && row >= 0 && row < m_list->rowCount() && m_list->item(row, 0) != nullptr)
        m_list->item(row, 0)->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
}

// Copies the state of the "tick all" box to each row, so clearing the box clears the rows as well.
void CImpAndExpDataDlg::OnTickAll()
{
    if (!m_list || !m_tickAll)
        return;
    for (int row = 0; row < m_list->rowCount(); ++row)
        SetTick(row, m_tickAll->isChecked());
}

// Toggles the clicked row, then works out the "tick all" box afresh from the rows. With three rows
// of which two are ticked, a click on the third ticks the box; the next click on any row clears
// it.
void CImpAndExpDataDlg::OnListClick(int row, bool onCheckBox)
{
    if (m_nMode != 1 || !m_list || row < 0 || row >= m_list->rowCount())
        return;
    const bool wasTicked = IsRowTicked(row);
    SetTick(row, !wasTicked);
    bool allTicked = true;
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (!IsRowTicked(r))
            allTicked = false;
    // A check-box click and a click elsewhere on the row end alike: the box is ticked exactly
    // when every row is.
    (void)onCheckBox;
    if (m_tickAll)
        m_tickAll->setChecked(allTicked);
}

void CImpAndExpDataDlg::OnBnClickedOpenFolder()
{
    // Opens the folder the user sees in the edit; if the edit is missing or empty, message 153 is
    // shown and nothing is opened.
    const QString text = m_folderEdit ? m_folderEdit->text() : QString();
    if (text.isEmpty()) {
        ImpAndExpShowBox(Text(153), QString(), VELMORA_MB_OK, 1);
        return;
    }
    // Only an existing folder is handed to the desktop: a value naming a file or a program is
    // never opened.
    const fs::path folder(text.toStdString());
    if (IsFolder(folder) && m_openFolder)
        m_openFolder(folder);
}

void CImpAndExpDataDlg::OnBnClickedAction()
{
    // Every mode other than 1 goes to Export, so a new mode would export unless it is handled
    // here.
    if (m_nMode == 1)
        Import();
    else
        Export();
}

// Tells the owner what happened to the cases; the message carries no data. Without an owner the
// call does nothing.
void CImpAndExpDataDlg::Post(uint32_t message)
{
    if (m_owner != nullptr)
        platform::ui::PostWindowMessage(m_owner, message, 0, 0);
}

// Takes the ticked rows one after another: asks about a case already present, imports its files,
// stores the record, then deletes the packages if wished. Each step depends on the one before, so
// a package is not deleted until its case is on disk and in the database.
void CImpAndExpDataDlg::Import()
{
    const int rows = m_list ? m_list->rowCount() : 0;
    std::vector<int> ticked;
    // Bounded by the table and by m_listed, so each collected row is a valid index into the lists
    // filled along with m_listed.
    for (int row = 0; row < rows && row < static_cast<int>(m_listed.size()); ++row)
        if (IsRowTicked(row))
            ticked.push_back(row);
    // Read once before the loop, so all cases of one run are treated alike.
    const bool deletePackages = m_deleteImport && m_deleteImport->isChecked();
    if (ticked.empty()) {
        ImpAndExpShowBox(Text(192), Text(152), VELMORA_MB_OK, 0);
        return;
    }
    std::string dataFolder;
    CEnvSingleton::Instance()->GetFilePath(dataFolder);
    // Checked before the first case, so that nothing is begun without a data folder to import
    // into.
    if (!IsFolder(dataFolder)) {
        ImpAndExpShowBox(Text(325), Text(301), VELMORA_MB_OK, 1);
        return;
    }
    // Number of cases still expected to be imported. A case the user declines lowers it: with
    // three ticked and the first declined, the closing question comes after the second success.
    int toDo = static_cast<int>(ticked.size());
    int done = 0;
    for (const int row : ticked) {
        // Refers into m_listed, which FillList clears, so the list must not be refilled inside
        // this loop.
        const SDiagnosisInfo& record = m_listed[static_cast<size_t>(row)];
        if (m_caseExists && m_caseExists(record)) {
            const QString text = QStringLiteral("%1:").arg(QString::fromStdString(record.Patient.Name)) + Text(321);
            // A case already present is not refused: OK imports it again, any other answer skips
            // this case and goes on with the next.
            if (ImpAndExpShowBox(text, Text(114), VELMORA_MB_OKCANCEL, 1) != platform::ui::IDOK) {
                --toDo;
                continue;
            }
        }
        ImportRequest request;
        request.record = record;
        request.package = m_listedPaths[static_cast<size_t>(row)];
        request.base = dataFolder;
        // The name is a 14-digit stamp, year down to second, taken from the clock at the moment
        // this case is handled.
        request.name = m_clock().Format("%Y%m%d%H%M%S");
        request.packageSize = m_listedSizes[static_cast<size_t>(row)];
        const ImportOutcome outcome = ImportCaseDays(request);
        // A full drive ends the whole run rather than this one case. Cases imported earlier in the
        // loop stay, and the list is still refreshed below.
        if (outcome.result == TransferResult::NoSpace) {
            ImpAndExpShowBox(FormatWithText(Text(326), QString::fromStdString(outcome.driveRoot.string())), QString(),
                    VELMORA_MB_OK, 1);
            break;
        }
        // A case that was not imported whole leaves its packages and the data folder as they were.
        if (outcome.result != TransferResult::Done)
            continue;
        // The imported case joins the case database; one that cannot be stored leaves no files.
        SDiagnosisInfo imported = outcome.imported;
        if (!m_storeCase || !m_storeCase(imported)) {
            std::error_code error;
            fs::remove_all(outcome.caseFolder, error);
            continue;
        }
        if (deletePackages) {
            // Deletes the packages named by the import outcome, not just the path shown in the
            // row. A file that cannot be removed is left without a message, since the case itself
            // is already stored.
            for (const std::string& package : outcome.packages) {
                std::error_code error;
                fs::remove(package, error);
            }
        }
        // Posted once for each stored case, so the owner hears of every success even if a later
        // case fails.
        Post(WM_IMPEXP_SHOW_LIST);
        ++done;
        if (done == toDo) {
            // OK leaves the dialog open for more imports and falls through to the refresh; Cancel
            // closes it, and the list need not be rebuilt.
            if (ImpAndExpShowBox(Text(199) + Text(43555), Text(152), VELMORA_MB_OKCANCEL, 0) == platform::ui::IDCANCEL) {
                EndDialog(platform::ui::IDCANCEL);
                return;
            }
        }
    }
    // Removes deleted packages from the list and clears the ticks, so that the same cases are not
    // imported again by a second click.
    FillList();
}

// Writes m_exportCases as packages into the current folder and reports the end to the owner. The
// dialog deletes no case itself: it posts a message and leaves that to the receiver.
void CImpAndExpDataDlg::Export()
{
    // Tested again here because the folder may have disappeared since it was chosen.
    if (!IsFolder(m_currentFolder)) {
        ImpAndExpShowBox(Text(250), QString(), VELMORA_MB_OK, 1);
        return;
    }
    const TransferOutcome outcome = ExportCaseDays(m_exportCases, m_currentFolder);
    FillList();
    // Too little space returns early and leaves the dialog open with its button enabled, so
    // another folder can be chosen and the export repeated. No message goes to the owner, so its
    // selection is not cleared from here.
    if (outcome.result == TransferResult::NoSpace) {
        ImpAndExpShowBox(FormatWithText(Text(8050), QString::fromStdString(outcome.driveRoot.string())), QString(),
                VELMORA_MB_OK, 1);
        return;
    }
    // The case list deletes the exported cases only when every package was written whole and
    // holds the case files; otherwise it only clears its selection and everything is kept.
    if (outcome.result == TransferResult::Done) {
        ImpAndExpShowBox(Text(196), Text(152), VELMORA_MB_OK, 0);
        Post(m_deleteExport && m_deleteExport->isChecked() ? WM_IMPEXP_DELETE_CASES : WM_IMPEXP_CLEAR_SELECTION);
    } else {
        Post(WM_IMPEXP_CLEAR_SELECTION);
    }
    if (m_buttons[4])
        m_buttons[4]->setEnabled(false);
    FillList();
    // Apart from a missing folder or a full drive, the dialog closes after the export, whether or
    // not it succeeded.
    OnCancel();
}

// Routes commands by the id of the sending control; other events and unknown ids go to the base
// class. True means the command was dealt with here.
bool CImpAndExpDataDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command)
        return CVelmoraModalBaseDlg::OnEvent(event);
    switch (event.senderId) {
    case IDC_IMPEXP_BROWSE: {
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), QString::fromStdString(m_currentFolder));
        ChooseFolder(chosen.toStdString());
        return true;
    }
    case IDC_IMPEXP_DEFAULT: OnBnClickedDefaultFolder(); return true;
    case IDC_IMPEXP_ACTION: OnBnClickedAction(); return true;
    // The option is saved at the click, not on closing, so it is kept even if the dialog is then
    // cancelled.
    case IDC_IMPEXP_DELETE_IMPORT:
        if (m_deleteImport)
            CIniReadWrite::SaveInt(kSection, kDeleteImportKey, m_deleteImport->isChecked() ? 1 : 0, INI_LAB);
        return true;
    case IDC_IMPEXP_DELETE_EXPORT:
        if (m_deleteExport)
            CIniReadWrite::SaveInt(kSection, kDeleteExportKey, m_deleteExport->isChecked() ? 1 : 0, INI_LAB);
        return true;
    case IDC_IMPEXP_TICK_ALL: OnTickAll(); return true;
    // The button and the entry of the list's context menu share one handler.
    case IDC_IMPEXP_OPEN_FOLDER:
    case ID_IMPEXP_MENU_OPEN: OnBnClickedOpenFolder(); return true;
    case platform::ui::IDCANCEL: OnCancel(); return true;
    default: return CVelmoraModalBaseDlg::OnEvent(event);
    }
}

// Turns mouse presses on a list row into ticks or the context menu. Presses on the empty area
// below the rows give no valid index and go on to the base class.
bool CImpAndExpDataDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(point);
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            const QRect cell = m_list->visualRect(m_list->model()->index(index.row(), 0));
            // The first 22 pixels of column 0 count as the check box: with the cell starting at 0,
            // x = 21 is inside and x = 22 is not.
            OnListClick(index.row(), index.column() == 0 && point.x() < cell.left() + 22);
            // Returning true keeps the press from the table, so its own selection handling does
            // not see it.
            return true;
        }
        if (index.isValid() && mouse->button() == Qt::RightButton) {
            QMenu menu(this);
            QAction* open = menu.addAction(Text(ID_IMPEXP_MENU_OPEN));
            // A menu closed without a choice returns null, which never equals the entry, so
            // nothing is opened.
            if (menu.exec(mouse->globalPosition().toPoint()) == open)
                OnBnClickedOpenFolder();
            return true;
        }
    }
    return CVelmoraModalBaseDlg::eventFilter(watched, event);
}
