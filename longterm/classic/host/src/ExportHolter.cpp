// CExportHolter: the older long-term review module's entry object behind IHolter.
#include <VelmoraEcgLab/ExportHolter.h>

#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraEcgLab/ProgressDialogs.h>
#include <VelmoraEcgLab/ClassicPanelPages.h>
#include <VelmoraEcgLab/ClassicDcPage.h>
#include <VelmoraEcgLab/ClassicHrtPage.h>
#include <VelmoraEcgLab/ClassicQtPage.h>
#include <VelmoraEcgLab/ClassicReviewPages.h>
#include <VelmoraEcgLab/ClassicSummaryPage.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterPackages/CaseTransferSpace.h>
#include <HolterHostUi/RecorderQueries.h>
#include <HolterRecorderUi/LeadFigure.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterReport/DataManager.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterHostUi/EntryCaseSteps.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <ItAbp.h>
#include <VelmoraAbpMajor/AbpDiagnosisDlg.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <cstdio>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Texts of the module's string table.
constexpr unsigned kEntryNoFileText = 131;
constexpr unsigned kEntryNoticeCaption = 301;

// The answers of the case transfer slots and of the blood-pressure review slot, the numbers
// hosts test for: done, or refused (after the message that says why; at once for missing or
// mismatched arguments).
constexpr int kEntryDone = 0;
constexpr int kEntryRefused = -1;

std::mutex g_entryHooksLock;
fs::path g_abpFolder;

fs::path EntryAbpFolder()
{
    std::lock_guard<std::mutex> held(g_entryHooksLock);
    return g_abpFolder.empty() ? platform::ProgramFolder() : g_abpFolder;
}

std::string EntryUtf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// The language file of the settings' language: English for 1, Chinese for every other.
void EntryUseLanguage()
{
    CLanguageLocale* locale = CLanguageLocale::GetInstance();
    locale->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    locale->SetLanguage(CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_ENGLISH ? 1 : 0);
}

void EntryNotServed(const char* slot)
{
    std::fprintf(stderr, "VelmoraEcgLab: %s is not served by this module yet\n", slot);
}

// The opening's steps over the data controller: it holds the recording and the results, its
// jobs read and analyse under the module's progress dialogs, and it reads result files of
// versions 0 and 1 only.
holter_view::CaseBackEnd EntryControllerBackEnd()
{
    holter_view::CaseBackEnd backEnd;
    backEnd.readsVersion = [](int version) { return version == 0 || version == 1; };
    backEnd.readResults = [](const SDiagnosisInfo& info) {
        CFileCtrlEx::GetInstance()->SetWavePath(info.Record.DataFilePath);
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        // The reading's outcome is the dialog's to show; the module window opens either way.
        CDlgReadPercent reading;
        reading.SetMode(0).SetCase(info);
        reading.DoModal();
    };
    backEnd.openUnanalysed = [](const SDiagnosisInfo& info) {
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        open->SetDiagnosisInfo(info);
        SWaveInfo wave;  // {0, 1.0, 256, 25.0, 12}, then the recording's own fields
        open->GetWaveInfo(wave);
        controller->SetWaveInfo(wave);
        controller->SetWavePath(info.Record.DataFilePath);
        controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
        controller->CloseFile();
    };
    backEnd.preAnalyse = [](const SDiagnosisInfo&) {
        CDlgAnsProgress analysis;
        analysis.SetMode(0);
        analysis.DoModal();
    };
    backEnd.close = [] { CFileCtrlEx::GetInstance()->CloseFile(); };
    backEnd.text = [](unsigned id) { return holter_ui::LibText(id); };
    return backEnd;
}

// ---- case export and import (slots 11 and 13) ----

// Texts of the case export and import.
constexpr unsigned kTransferDoneCaption = 152;
constexpr unsigned kTransferExportTitle = 194;
constexpr unsigned kTransferExportInfo = 195;
constexpr unsigned kTransferExportDone = 196;
constexpr unsigned kTransferImportTitle = 197;
constexpr unsigned kTransferImportInfo = 198;
constexpr unsigned kTransferNoTarget = 250;
constexpr unsigned kTransferNoStore = 325;
constexpr unsigned kTransferImportNoSpace = 326;
constexpr unsigned kTransferExportNoSpace = 8050;

void TransferBox(const QString& text, const QString& caption, int layout, int icon)
{
    CVelmoraMessageBox(text, caption, layout, icon).DoModal();
}

// A "no room" text: its one string argument ("%s" or "%1") becomes the mount point.
QString TransferNoSpaceText(unsigned id, const fs::path& root)
{
    QString text = holter_ui::LibText(id);
    const QString drive = QString::fromStdString(root.string());
    qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at < 0)
        at = text.indexOf(QStringLiteral("%1"));
    return at >= 0 ? text.replace(at, 2, drive) : text;
}

tagFileInfo TransferItem(int kind, const std::string& path)
{
    tagFileInfo item;
    item.ItemId = -1;
    item.FileKind = kind;
    item.LocalPath = platform::Utf8ToUtf16(path);
    return item;
}

// One case day packed or unpacked by the controller under the reading dialog; whether the job
// reported completion.
bool TransferRunDialog(int mode, const SDiagnosisInfo& day, unsigned title, unsigned info)
{
    CDlgReadPercent dialog;
    dialog.SetMode(mode).SetCase(day);
    dialog.SetTitleText(holter_view::WithoutPercentPart(holter_ui::LibText(title)));
    dialog.SetInfoText(holter_ui::LibText(info));
    dialog.DoModal();
    return dialog.IsFinished();
}

[[nodiscard]] int TransferExportCases(const std::u16string& targetFolder, const std::vector<HolterFileList>& files,
                                      const std::vector<tagECGCheckList>& checkLists,
                                      const std::vector<tagECGPatient>& patients,
                                      const std::vector<tagDeviceSet>& deviceSets,
                                      const std::vector<tagECGResult>& results)
{
    const size_t count = checkLists.size();
    if (files.size() < count || patients.size() < count || deviceSets.size() < count || results.size() < count)
        return kEntryRefused;
    const fs::path target(EntryUtf8(targetFolder));
    std::error_code error;
    if (targetFolder.empty() || !fs::exists(target, error)) {
        TransferBox(holter_ui::LibText(kTransferNoTarget), QString(), VELMORA_MB_OK, 1);
        return kEntryRefused;
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetExpAndImpPath(target.string());
    // Every case must name its data file before anything is packed.
    std::vector<SDiagnosisInfo> days;
    days.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        SDiagnosisInfo info = holter_view::EntryCaseRecord(checkLists[i], patients[i], deviceSets[i], results[i], false);
        for (const tagFileInfo& file : files[i]) {
            const std::string path = EntryUtf8(file.LocalPath);
            if (file.FileKind == 100)
                info.Record.DataFilePath = path;
            else if (file.FileKind == 102)
                info.Record.RstFilePath = path;
            else if (file.FileKind == 103)
                info.Record.RstOrgFilePath = path;
        }
        if (info.Record.DataFilePath.empty()) {
            TransferBox(holter_ui::LibText(kEntryNoFileText), holter_ui::LibText(kEntryNoticeCaption), VELMORA_MB_OK,
                        1);
            return kEntryRefused;
        }
        days.push_back(std::move(info));
    }
    bool finished = false;
    for (const SDiagnosisInfo& day : days) {
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(day);
        // The days of a case of more days share the export time set at the first of them.
        if (day.DayCount > 1 && controller->GetDayCountIndex() == 0)
            controller->SetExpTime(CVelmoraDateTime::GetCurrentDateTime());
        if (holter_view::FreeBytes(target) < holter_view::ExportSpaceNeeded(day)) {
            TransferBox(TransferNoSpaceText(kTransferExportNoSpace, holter_view::DriveRoot(target)), QString(),
                        VELMORA_MB_OK, 1);
            return kEntryRefused;
        }
        finished = TransferRunDialog(2, day, kTransferExportTitle, kTransferExportInfo);
    }
    if (finished)
        TransferBox(holter_ui::LibText(kTransferExportDone), holter_ui::LibText(kTransferDoneCaption), VELMORA_MB_OK, 0);
    return kEntryDone;
}

// Removes an import's case folder when it holds no file (only its day folders, if any).
void TransferRemoveEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory(error))
            return;
    if (!error)
        fs::remove_all(folder, error);
}

[[nodiscard]] int TransferImportCases(const std::vector<std::u16string>& caseNames,
                                      const std::vector<std::u16string>& packagePaths,
                                      const std::vector<tagECGCheckList>& checkLists,
                                      const std::vector<tagECGPatient>& patients,
                                      const std::vector<tagDeviceSet>& deviceSets,
                                      const std::vector<uint64_t>& packageSizes,
                                      const std::vector<tagECGResult>& results, std::vector<HolterFileList>& files)
{
    // Every list must hold each case, and each name must be a plain file name (it becomes a
    // folder name), before anything is made.
    const size_t count = checkLists.size();
    if (caseNames.size() < count || packagePaths.size() < count || patients.size() < count ||
        deviceSets.size() < count || packageSizes.size() < count || results.size() < count)
        return kEntryRefused;
    for (size_t i = 0; i < count; ++i)
        if (!platform::IsSafeFileName(EntryUtf8(caseNames[i])))
            return kEntryRefused;
    std::string dataFolder;
    CEnvSingleton::Instance()->GetFilePath(dataFolder);
    std::error_code error;
    if (!dataFolder.empty())
        platform::EnsureFolder(dataFolder);
    const fs::path base = fs::path(dataFolder) / "Holter File";
    if (dataFolder.empty() || !fs::is_directory(base, error)) {
        TransferBox(holter_ui::LibText(kTransferNoStore), holter_ui::LibText(kEntryNoticeCaption), VELMORA_MB_OK, 1);
        return kEntryRefused;
    }
    for (size_t s = 0; s < count; ++s) {
        SDiagnosisInfo record = holter_view::EntryCaseRecord(checkLists[s], patients[s], deviceSets[s], results[s], true);
        // The room is asked for before the case's folder is made, so that a refused case leaves
        // no empty folder behind.
        const uint64_t needed =
            packageSizes[s] + (record.Record.AnalysisTime == 0 ? holter_view::kUnanalysedImportBytes : 0);
        if (holter_view::FreeBytes(base) < needed) {
            TransferBox(TransferNoSpaceText(kTransferImportNoSpace, holter_view::DriveRoot(base)), QString(),
                        VELMORA_MB_OK, 1);
            return kEntryRefused;
        }
        // The wished name, then name1, name12, name123 ... beside the folders already there.
        const fs::path folder = holter_view::MakeImportCaseFolder(base, EntryUtf8(caseNames[s]));
        if (folder.empty())
            return kEntryRefused;
        const std::string name = folder.filename().string();
        const std::string side = (folder / name).string();
        std::vector<HolterFileList> caseFiles;
        for (int d = 1; d <= record.DayCount; ++d) {
            fs::path data = folder / (name + ".DAT");
            if (record.DayCount > 1) {
                const fs::path dayFolder = folder / ("day" + std::to_string(d));
                fs::create_directory(dayFolder, error);
                data = dayFolder / (name + "_" + std::to_string(d) + ".DAT");
            }
            SDiagnosisInfo day = record;
            day.Record.DataFilePath = data.string();
            day.Record.RstFilePath = EntryUtf8(packagePaths[s]);
            HolterFileList items;
            items.push_back(TransferItem(100, data.string()));
            items.push_back(TransferItem(102, data.string() + "Rst"));
            items.push_back(TransferItem(103, data.string() + "RstOrg"));
            if (record.Record.DeviceType == 2 && LatePotentialsOn(record.Record.VlpSwitch))
                items.push_back(TransferItem(107, side + ".ZVlp"));
            items.push_back(TransferItem(101, side + ".Pac"));
            items.push_back(TransferItem(105, side + ".Evt"));
            items.push_back(TransferItem(106, side + ".Act"));
            caseFiles.push_back(std::move(items));
            // A package the controller refused (damaged, cut, of another kind) leaves no file; the
            // case then gets no items and the caller is told, and its empty folder goes too so
            // that the name is free again.
            if (!TransferRunDialog(1, day, kTransferImportTitle, kTransferImportInfo)) {
                TransferRemoveEmptyFolder(folder);
                return kEntryRefused;
            }
        }
        for (HolterFileList& items : caseFiles)
            files.push_back(std::move(items));
    }
    return kEntryDone;
}

// The analysis set-up's actions over the data controller: the full run and its result files
// under the analysis dialog, stored results read by the controller's read jobs.
class CEntryControllerActions final : public CAnalysisCaseActions {
public:
    bool RunFullAnalysis() override
    {
        CDlgAnsProgress analysis;
        analysis.SetMode(1);
        return analysis.DoModal() == platform::ui::IDOK;
    }
    // The set-up has copied the case's first saved results ("RstOrg") over its working ones:
    // they are read back under the reading dialog of the first saved results.
    void RestoreStoredResults() override
    {
        SDiagnosisInfo open;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
        CFileCtrlEx::GetInstance()->SetReadOrgData(true);
        CReadOrgDataDlg reading;
        reading.SetCase(open);
        reading.DoModal();
    }
    // The edits are written by the controller's write job under the analysis dialog, flagged
    // as analysis data first; the temporary beat file goes afterwards.
    void SaveEditedResults() override
    {
        CFileCtrlEx::GetInstance()->SetAnalDataFlag(true);
        CDlgAnsProgress writing;
        writing.SetMode(2);
        writing.DoModal();
    }
    void DeleteTempFile() override { CFileCtrlEx::GetInstance()->DeleteTempFile(); }
    // The edits are compared with the last save ("Rst") without writing it: "RstOrg" holds the
    // automatic results here, not the last save, and the case's files are the controller's.
    bool ResultsUnchanged() override { return CFileCtrlEx::GetInstance()->CheckRstFileSame(); }
    // The question wrote nothing, so the last save in "Rst" stands as it is.
    void RestoreSavedResultFile() override {}
    // The controller's times are its own: a corrected start rebuilds the per-minute heart rates
    // (and tells the windows), and the hourly table whose rows are the clock hours.
    void BeginTimeChanged(int64_t begin) override
    {
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        controller->SetBeginTime(CVelmoraDateTime(begin, 0));
        controller->OnBeginTimeChanged();
        controller->CalcHourHR();
    }
};

class CExportHolter final : public IHolter {
public:
    CExportHolter()
    {
        CEnvSingleton* env = CEnvSingleton::Instance();
        env->SetSoftwareType(SOFTWARE_REVIEW);
        EntryUseLanguage();
        if (m_abpLibrary.Open("VelmoraAbpInterface", EntryAbpFolder())) {
            if (const auto factory = m_abpLibrary.Function<GetAbpDlgFn>("GetAbpDlg"))
                m_pAbp = factory();
        }
        CThreadManager::GetInstance()->RunThreadPool(holter_base::PoolThreadCount(holter_base::PoolProcessorCount()));
        env->InitParam();
        CFileCtrlEx::GetInstance();
        // The blood-pressure module may have chosen a language file of its own.
        EntryUseLanguage();
        m_previousActions = SetModuleCaseActions(&m_actions);
        // The blood-pressure report page gives the data controller the recording's data file
        // before it makes its PDF.
        m_previousWavePath = CAbpDiagnosisDlg::SetWavePathSetter(
            [](const std::string& path) { CFileCtrlEx::GetInstance()->SetWavePath(path); });
        // While the module runs, the report pages (the module window's report page, its preview,
        // print and PDF) read the data controller through the older build's accessor; a host that
        // only loads the library keeps the newer module's report on the newer accessor.
        m_previousAccessor = report_data::Accessor();
        report_data::SetAccessor(classic::CDataManager::GetInstance());
    }

    void Release() override
    {
        if (m_abpLibrary.IsOpen()) {
            delete m_pAbp;
            m_pAbp = nullptr;
            m_abpLibrary.Close();
        }
        CThreadManager::GetInstance()->QuitThreadPool();
        SetModuleCaseActions(m_previousActions);
        CAbpDiagnosisDlg::SetWavePathSetter(std::move(m_previousWavePath));
        report_data::SetAccessor(m_previousAccessor);
        delete this;
    }

    int SetVerifyFlag(int flag, std::u16string text) override
    {
        // The host is the trust boundary: it has checked the user's right to verify.
        CPatientManager::GetPatientInInstance()->SetVerifyFlag(flag, EntryUtf8(text));
        return 0;
    }
    void SetClientType(int clientType) override { CPatientManager::GetPatientInInstance()->SetClientType(clientType); }
    void SetQuentaUserID(const std::u16string& userId) override
    {
        CPatientManager::GetPatientInInstance()->SetQuentaUserID(EntryUtf8(userId));
    }
    void SetQuentaUserCheckDate(const std::u16string& checkDate) override
    {
        CPatientManager::GetPatientInInstance()->SetQuentaUserCheckDate(EntryUtf8(checkDate));
    }

    // ---- the case slots, not served yet ----
    // The newer module's lead-placement picture.
    int ShowLeadFigure() override
    {
        CLeadFigure figure(nullptr);
        figure.DoModal();
        return 0;
    }
    // The recorder preparation dialog of the newer module.
    int ShowRecorderReg() override
    {
        CRecorderRegDlg dialog(nullptr);
        dialog.DoModal();
        return 0;
    }
    // The workstation's opening of the newer module over the data controller.
    int OpenHolterCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                       tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes) override
    {
        CFileCtrlEx::GetInstance()->InitNotify();
        // The module window's analysis panel shows this module's ST page while the case is open;
        // the pages over the newer engine's results are there without a page (disabled).
        const classichost::CCalSTPanelPage stPage;
        const classichost::CClassicDisabledPages newerPages;
        const classichost::CClassicSummaryModule summary;
        const classichost::CClassicReportModule report;
        const classichost::CClassicHrtPage turbulence;
        const classichost::CClassicQtPage qt;
        const classichost::CClassicDcPage capacity;
        const classichost::CClassicReviewPages ownPages;
        return holter_view::OpenWorkstationCase(files, checkList, patient, deviceSet, result, flags, changes,
                                                EntryControllerBackEnd());
    }
    // ---- the recorder queries: the newer entry object's steps ----
    bool FindRecorderDrive(int* recorderKind, std::u16string* path) override
    {
        return holter_view::EntryFindRecorderDrive(recorderKind, path);
    }
    int ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                              tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags) override
    {
        return holter_view::EntryReadRecordPatientInfo(recorderKind, folder, checkList, patient, deviceSet, flags,
                                                       m_chooser);
    }
    // The newer module's network new patient; the controller's recording is closed afterwards.
    int NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                         tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                         tagECGResult* result, bool* changed) override
    {
        holter_view::EntryNewQuentaPatient(checkListId, checkList, patient, deviceSet, confirmed, files, flags, result,
                                           changed, holter_view::RunNetworkPatientDialog,
                                           [](unsigned id) { return holter_ui::LibText(id); });
        CFileCtrlEx::GetInstance()->CloseFile();
        return 0;
    }
    // The cases packed one after another by the controller under the reading dialog.
    int ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results) override
    {
        if (targetFolder == nullptr || files == nullptr || checkLists == nullptr || patients == nullptr ||
            deviceSets == nullptr || results == nullptr)
            return kEntryRefused;
        return TransferExportCases(*targetFolder, *files, *checkLists, *patients, *deviceSets, *results);
    }
    // The packages' headers: the newer entry object's steps.
    int ReadImportCaseInfo(std::vector<std::u16string>* packagePaths, std::vector<tagECGCheckList>* checkLists,
                           std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                           std::vector<uint32_t>* flags, std::vector<uint64_t>* packageSizes,
                           std::vector<tagECGResult>* results) override
    {
        return holter_view::EntryReadImportCaseInfo(packagePaths, checkLists, patients, deviceSets, flags,
                                                    packageSizes, results);
    }
    // The packages unpacked one after another by the controller under the reading dialog into new
    // case folders of the store.
    int ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                    std::vector<tagECGResult>* results, std::vector<HolterFileList>* files) override
    {
        if (caseNames == nullptr || packagePaths == nullptr || checkLists == nullptr || patients == nullptr ||
            deviceSets == nullptr || packageSizes == nullptr || results == nullptr || files == nullptr)
            return kEntryRefused;
        return TransferImportCases(*caseNames, *packagePaths, *checkLists, *patients, *deviceSets, *packageSizes,
                                   *results, *files);
    }
    bool CheckRecordFolder(std::u16string folder, int* recorderKind, std::u16string* path) override
    {
        return holter_view::EntryCheckRecordFolder(folder, recorderKind, path);
    }

    // ---- the blood-pressure slots: ItAbp's operations with the host's arguments ----
    int NewAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags,
                   std::u16string* path) override
    {
        if (m_pAbp == nullptr || checkList == nullptr || patient == nullptr || deviceSet == nullptr ||
            flags == nullptr || path == nullptr)
            return 0;
        return m_pAbp->ReadRecorderFile(*checkList, *patient, *deviceSet, *flags, EntryUtf8(*path));
    }
    int OpenAbpCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                    tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes) override
    {
        if (m_pAbp == nullptr || checkList == nullptr || patient == nullptr || deviceSet == nullptr ||
            result == nullptr || flags == nullptr || changes == nullptr)
            return 0;
        const int shown = m_pAbp->ShowAbpReview(files, *checkList, *patient, *deviceSet, *result, *flags, *changes);
        CPatientManager::GetPatientInInstance()->SetQuentaUserID(
            platform::FieldToUtf8(checkList->MedicalRecordNo, std::size(checkList->MedicalRecordNo)));
        if (shown != 0) {
            CVelmoraMessageBox(holter_ui::LibText(kEntryNoFileText), holter_ui::LibText(kEntryNoticeCaption),
                               VELMORA_MB_OK, 1)
                .DoModal();
            return kEntryRefused;
        }
        return kEntryDone;
    }
    int ExportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6) override
    {
        if (m_pAbp == nullptr || a1 == nullptr || a2 == nullptr || a3 == nullptr || a4 == nullptr || a5 == nullptr ||
            a6 == nullptr)
            return 0;
        return m_pAbp->ExportAbpCases(EntryUtf8(*static_cast<std::u16string*>(a1)),
                                      *static_cast<std::vector<AbpCaseFiles>*>(a2),
                                      *static_cast<std::vector<tagECGCheckList>*>(a3),
                                      *static_cast<std::vector<tagECGPatient>*>(a4),
                                      *static_cast<std::vector<tagDeviceSet>*>(a5),
                                      *static_cast<std::vector<tagECGResult>*>(a6));
    }
    int ImportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8) override
    {
        if (m_pAbp == nullptr || a1 == nullptr || a2 == nullptr || a3 == nullptr || a4 == nullptr || a5 == nullptr ||
            a6 == nullptr || a7 == nullptr || a8 == nullptr)
            return 0;
        std::vector<std::string> packages;
        for (const std::u16string& package : *static_cast<std::vector<std::u16string>*>(a2))
            packages.push_back(EntryUtf8(package));
        return m_pAbp->ImportAbpCases(EntryUtf8(*static_cast<std::u16string*>(a1)), packages,
                                      *static_cast<std::vector<tagECGCheckList>*>(a3),
                                      *static_cast<std::vector<tagECGPatient>*>(a4),
                                      *static_cast<std::vector<tagDeviceSet>*>(a5),
                                      *static_cast<std::vector<tagECGResult>*>(a6),
                                      *static_cast<std::vector<uint32_t>*>(a7),
                                      *static_cast<std::vector<AbpCaseFiles>*>(a8));
    }
    int ShowAbpSettings() override { return m_pAbp != nullptr ? m_pAbp->ShowSystemSet() : 0; }
    int PrintAbpNotice(void* a1, void* a2) override
    {
        if (m_pAbp == nullptr)
            return 0;
        return m_pAbp->PrintNotice(static_cast<platform::ui::DeviceContext*>(a1), static_cast<CPrintInfo*>(a2));
    }
    int Reserved21(void*) override { return 0; }

    // ---- packing: the controller's entries, bound once at its construction ----
    int HolterCompression(std::u16string source, std::u16string target, int flag) override
    {
        return static_cast<int>(CFileCtrlEx::GetInstance()->HolterCompression(source, target, flag));
    }
    int HolterDecompression(std::u16string source, std::u16string target, int flag) override
    {
        return static_cast<int>(CFileCtrlEx::GetInstance()->HolterDecompression(source, target, flag));
    }
    int HolterIsCompressComplete(std::u16string source, std::u16string target) override
    {
        return static_cast<int>(CFileCtrlEx::GetInstance()->HolterIsCompressComplete(source, target));
    }
    int HolterIsDecompressComplete(std::u16string source, std::u16string target) override
    {
        return static_cast<int>(CFileCtrlEx::GetInstance()->HolterIsDecompressComplete(source, target));
    }

private:
    ~CExportHolter() = default;

    platform::Library m_abpLibrary;
    ItAbp* m_pAbp = nullptr;
    CEntryControllerActions m_actions;
    CAnalysisCaseActions* m_previousActions = nullptr;
    CAbpDiagnosisDlg::WavePathSetter m_previousWavePath;
    IHolterReportData* m_previousAccessor = nullptr;
    holter_view::Zelo3Chooser m_chooser = holter_view::RunZelo3Chooser;
};

}  // namespace

namespace classichost {

void SetAbpLibraryFolder(const fs::path& folder)
{
    std::lock_guard<std::mutex> held(g_entryHooksLock);
    g_abpFolder = folder;
}

}  // namespace classichost

IHolter* GetHolterDlg()
{
    return new (std::nothrow) CExportHolter();
}
