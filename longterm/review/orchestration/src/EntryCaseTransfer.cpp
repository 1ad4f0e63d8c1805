// The case export and import of the entry object: the workstation's records become case
// records, and the cases move out into case packages and back in as new cases under
// <data folder>/Holter File.
#include "CaseTransfer.h"
#include "ExportHolterV2.h"

#include <HolterHostUi/EntryCaseSteps.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterView/ResourceStrings.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace holter_view;

namespace {

std::string EntryCaseTransferUtf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// A message box answered by the user (or the test hook): its end code.
int EntryCaseTransferShowBox(const QString& text, const QString& caption, int layout, int icon)
{
    CVelmoraMessageBox box(text, caption, layout, icon);
    return box.DoModal();
}

QString ResText(unsigned id) { return QString::fromStdString(LoadResString(id)); }

}  // namespace

SDiagnosisInfo holter_view::EntryCaseRecord(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                            const tagDeviceSet& deviceSet, const tagECGResult& result,
                                            bool alwaysDiagnosis)
{
    SDiagnosisInfo info;
    CVelmoraDataBaseEx::TransStructB(checkList, patient, deviceSet, info);
    if (alwaysDiagnosis || result.DiagnosisLength != 0)
        CVelmoraDataBaseEx::ECGRst2SDiag(result, info);
    return info;
}

int CExportHolterV2::ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                                 std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                                 std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results)
{
    if (targetFolder == nullptr || files == nullptr || checkLists == nullptr || patients == nullptr ||
        deviceSets == nullptr || results == nullptr)
        return kTransferStopped;
    const size_t count = checkLists->size();
    if (files->size() < count || patients->size() < count || deviceSets->size() < count || results->size() < count)
        return kTransferStopped;
    const fs::path target = fs::path(EntryCaseTransferUtf8(*targetFolder));
    std::error_code error;
    if (targetFolder->empty() || !fs::is_directory(target, error)) {
        EntryCaseTransferShowBox(ResText(250), QString(), VELMORA_MB_OK, 1);
        return kTransferStopped;
    }
    // Every case must name its data file before anything is written.
    std::vector<SDiagnosisInfo> days;
    days.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        SDiagnosisInfo info = EntryCaseRecord((*checkLists)[i], (*patients)[i], (*deviceSets)[i], (*results)[i], false);
        bool hasData = false;
        for (const tagFileInfo& file : (*files)[i]) {
            const std::string path = EntryCaseTransferUtf8(file.LocalPath);
            if (file.FileKind == 100) {
                info.Record.DataFilePath = path;
                hasData = !path.empty();
            } else if (file.FileKind == 102) {
                info.Record.RstFilePath = path;
            } else if (file.FileKind == 103) {
                info.Record.RstOrgFilePath = path;
            }
        }
        if (!hasData) {
            EntryCaseTransferShowBox(ResText(131), ResText(301), VELMORA_MB_OK, 1);
            return kTransferStopped;
        }
        days.push_back(std::move(info));
    }
    const TransferOutcome outcome = ExportCaseDays(days, target);
    if (outcome.result == TransferResult::NoSpace) {
        EntryCaseTransferShowBox(FormatWithText(holter_ui::Text(8050), QString::fromStdString(outcome.driveRoot.string())), QString(),
                VELMORA_MB_OK, 1);
        return kTransferStopped;
    }
    // A package that was not written whole, or does not hold the case files, is no export: no
    // completion message, and the caller learns of it.
    if (outcome.result != TransferResult::Done)
        return kTransferStopped;
    EntryCaseTransferShowBox(holter_ui::Text(196), holter_ui::Text(152), VELMORA_MB_OK, 0);
    return kTransferDone;
}

int CExportHolterV2::ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                                 std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                                 std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                                 std::vector<tagECGResult>* results, std::vector<HolterFileList>* files)
{
    if (caseNames == nullptr || packagePaths == nullptr || checkLists == nullptr || patients == nullptr ||
        deviceSets == nullptr || packageSizes == nullptr || results == nullptr || files == nullptr)
        return kTransferStopped;
    // Every vector must hold each case, and each case name must be a plain file name (it becomes
    // a folder name), before anything is made.
    const size_t count = checkLists->size();
    if (caseNames->size() < count || packagePaths->size() < count || patients->size() < count ||
        deviceSets->size() < count || packageSizes->size() < count || results->size() < count)
        return kTransferStopped;
    for (size_t i = 0; i < count; ++i)
        if (!platform::IsSafeFileName(EntryCaseTransferUtf8((*caseNames)[i])))
            return kTransferStopped;

    std::string dataFolder;
    CEnvSingleton::Instance()->GetFilePath(dataFolder);
    const fs::path base = fs::path(dataFolder) / "Holter File";
    if (dataFolder.empty() || !platform::EnsureFolder(base))
        return kTransferStopped;
    bool allDone = true;
    for (size_t i = 0; i < count; ++i) {
        ImportRequest request;
        request.record = EntryCaseRecord((*checkLists)[i], (*patients)[i], (*deviceSets)[i], (*results)[i], true);
        CVelmoraDataBaseEx database;
        if (database.CheckExist(request.record.Patient.Name, request.record.PatientNo,
                                request.record.Record.BeginRecordTime) == 1) {
            const QString text = QStringLiteral("%1:").arg(QString::fromStdString(request.record.Patient.Name)) +
                                 holter_ui::Text(321);
            if (EntryCaseTransferShowBox(text, holter_ui::Text(114), VELMORA_MB_OKCANCEL, 1) != platform::ui::IDOK)
                continue;
        }
        request.package = EntryCaseTransferUtf8((*packagePaths)[i]);
        request.base = base;
        request.name = EntryCaseTransferUtf8((*caseNames)[i]);
        request.packageSize = (*packageSizes)[i];
        HolterFileList dayFiles;
        const ImportOutcome outcome = ImportCaseDays(request, &dayFiles);
        if (outcome.result == TransferResult::NoSpace) {
            EntryCaseTransferShowBox(FormatWithText(holter_ui::Text(326), QString::fromStdString(outcome.driveRoot.string())),
                    QString(), VELMORA_MB_OK, 1);
            return kTransferStopped;
        }
        if (outcome.result != TransferResult::Done) {
            allDone = false;
            continue;
        }
        files->push_back(std::move(dayFiles));
    }
    return allDone ? kTransferDone : kTransferStopped;
}

