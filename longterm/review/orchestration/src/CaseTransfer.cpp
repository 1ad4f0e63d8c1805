/*
 * Writes case days out as packages and brings packages in as new cases. Both directions pass
 * through RunTransfer, which runs one day through the analysis manager and then asks the
 * result-file service whether it was done. An export sets the service's folder, then checks the
 * room, writes and compares the package day by day. An import reads all package headers before it
 * makes a folder, and takes the folder and the list entries back if a day fails. The service is a
 * shared instance that keeps the folder, the time stamp and the last package path between calls,
 * so the order of these steps matters.
 */
#include "CaseTransfer.h"

#include <HolterServices/CasePackage.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterCases/CaseFiles.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterWidgets/UiText.h>
#include <HolterBase/OleDateTime.h>
#include <platform/Folders.h>
#include <platform/RemovableMedia.h>
#include <platform/Text.h>


#include <algorithm>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// Compares the next `length` bytes of the package with the start of the source. Reading goes on
// from the stream's current position, so after a match the stream stands at the next part.
bool SameBytes(std::istream& package, const fs::path& source, int64_t length)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> a(1 << 20);
    std::vector<char> b(1 << 20);
    while (length > 0) {
        // Works in steps of at most 1 MiB to keep memory small for long recordings: 2.5 MiB takes
        // steps of 1, 1 and 0.5 MiB.
        const auto step = static_cast<std::streamsize>(std::min<int64_t>(length, static_cast<int64_t>(a.size())));
        if (!package.read(a.data(), step) || !in.read(b.data(), step) ||
            !std::equal(a.begin(), a.begin() + step, b.begin()))
            return false;
        length -= step;
    }
    return true;
}

CHolterRstFileReadAndWrite* Service() { return CHolterRstFileReadAndWrite::GetInstance(); }

// Success is taken from the service afterwards, not from the manager's call. `record` is passed on
// by reference, so the caller must read it after the call and not from an earlier copy.
bool RunTransfer(EImportExportType type, SDiagnosisInfo& record)
{
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    CHolterRstFileReadAndWrite* service = Service();
    if (manager == nullptr || service == nullptr)
        return false;
    const bool import = type == IMPORT_CASE;
    manager->ExecuteImportOrExport(type, WithoutPercentPart(holter_ui::Text(import ? 197 : 194)),
                                   holter_ui::Text(import ? 198 : 195), record);
    return service->LastTransferDone();
}

std::string DayText(const char* format, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, format, day);
    return text;
}

tagFileInfo FileEntry(int kind, const std::string& path)
{
    tagFileInfo entry;
    entry.ItemId = -1;
    entry.FileKind = kind;
    entry.LocalPath = platform::Utf8ToUtf16(path);
    return entry;
}

}  // namespace

bool PackageMatchesCase(const std::string& package, const SDiagnosisInfo& info)
{
    SCasePackageHeader header;
    fs::path sources[6];
    int64_t lengths[6];
    // The cheap tests come first: header, part lengths and total size are settled before any
    // content is read.
    if (!ReadFittingPackageHeader(package, header) || header.Version != 1 || !ExportPackageSources(info, sources, lengths))
        return false;
    // This order has to match both the sources that ExportPackageSources fills in and the sequence
    // of the parts in the package, because all are walked with one index.
    const int64_t stored[6] = {header.RstLength, header.DataLength,  header.PaceLength,
                               header.EventLength, header.VlpLength, header.ActLength};
    int64_t total = kCasePackageHeaderBytes;
    for (int i = 0; i < 6; ++i) {
        if (stored[i] != lengths[i])
            return false;
        total += lengths[i];
    }
    // With the part lengths already equal, this refuses a package that is cut short or has extra
    // bytes at its end.
    if (FileLength(package) != total)
        return false;
    std::ifstream in(package, std::ios::binary);
    in.seekg(kCasePackageHeaderBytes);
    // An empty part takes no bytes in the package, so skipping it keeps the stream in place and
    // its source need not exist.
    for (int i = 0; i < 6; ++i)
        if (lengths[i] > 0 && !SameBytes(in, sources[i], lengths[i]))
            return false;
    return true;
}

std::string DayPackagePath(const std::string& package, int day)
{
    const size_t slash = package.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t underscore = package.find_last_of('_');
    // An underscore that occurs only in a folder name does not count: "/my_cases/a.pkg" gives an
    // empty path.
    if (underscore == std::string::npos || underscore < nameStart)
        return {};
    const size_t dot = package.find_last_of('.');
    // Only a dot after the underscore starts the extension. For day 2, "a_1.pkg" becomes
    // "a_day2.pkg", and "a.b_1" becomes "a.b_day2".
    const size_t end = dot == std::string::npos || dot < underscore ? package.size() : dot;
    return package.substr(0, underscore) + DayText("_day%d", day) + package.substr(end);
}

// Replaces one placeholder only, and does not scan the inserted text, so a "%" in the argument
// stays as it is. A format without a placeholder comes back unchanged.
QString FormatWithText(const QString& format, const QString& argument)
{
    QString text = format;
    qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        return text.replace(at, 2, argument);
    at = text.indexOf(QStringLiteral("%1"));
    if (at >= 0)
        return text.replace(at, 2, argument);
    return text;
}

TransferOutcome ExportCaseDays(std::vector<SDiagnosisInfo>& days, const fs::path& folder)
{
    TransferOutcome outcome;
    CHolterRstFileReadAndWrite* service = Service();
    if (service == nullptr) {
        outcome.result = TransferResult::Failed;
        return outcome;
    }
    service->SetExpAndImpPath(folder.string());
    for (SDiagnosisInfo& day : days) {
        // Set only while the service's day index is 0, so that later days of the same case keep
        // the first day's stamp.
        if (day.DayCount > 1 && service->GetDayCountIndex() == 0)
            service->SetExpTime(COleDateTime::GetCurrentTime());
        if (FreeBytes(folder) < ExportSpaceNeeded(day)) {
            outcome.result = TransferResult::NoSpace;
            outcome.driveRoot = DriveRoot(folder);
            return outcome;
        }
        const bool written = RunTransfer(EXPORT_CASE, day);
        // Comparing also when the service reports success catches a package that was written but
        // does not hold the case files.
        if (!written || !PackageMatchesCase(service->LastPackagePath(), day))
            outcome.result = TransferResult::Failed;
    }
    return outcome;
}

ImportOutcome ImportCaseDays(const ImportRequest& request, std::vector<tagFileInfo>* files)
{
    ImportOutcome outcome;
    outcome.result = TransferResult::Failed;
    const SDiagnosisInfo& record = request.record;
    const int days = record.DayCount;
    // The name becomes a folder name under the base, so a name that is not a plain file name is
    // refused before any path is built from it.
    if (days < 1 || !platform::IsSafeFileName(request.name))
        return outcome;
    // Every day package must be there and fit before anything is made.
    for (int d = 1; d <= days; ++d) {
        const std::string package = days == 1 ? request.package : DayPackagePath(request.package, d);
        SCasePackageHeader header;
        // The recording must also allow the conversion to 128 samples per second.
        if (package.empty() || !ReadFittingPackageHeader(package, header) || header.DayCount != days ||
            header.SampleRate < kPackageBaseRate || header.LeadType <= 0 || header.LeadType > kPackageMaxLeads)
            return outcome;
        outcome.packages.push_back(package);
    }

    // The caller's list may already hold entries; remembering its size lets a failure remove just
    // the ones added here.
    const size_t filesBefore = files != nullptr ? files->size() : 0;
    // Leaves nothing of a half-done import behind: folder, list entries and the folder's path in
    // the outcome all go. A failure to delete is not reported.
    const auto undo = [&](TransferResult result) {
        std::error_code error;
        if (!outcome.caseFolder.empty())
            fs::remove_all(outcome.caseFolder, error);
        outcome.caseFolder.clear();
        if (files != nullptr)
            files->resize(filesBefore);
        outcome.result = result;
        return outcome;
    };
    const uint64_t need = request.packageSize + (record.Record.AnalysisTime == 0 ? kUnanalysedImportBytes : 0);
    std::string name;
    for (int d = 1; d <= days; ++d) {
        // Checked again before each day, because the days already imported have used up room.
        if (FreeBytes(request.base) < need) {
            outcome.driveRoot = DriveRoot(request.base);
            return undo(TransferResult::NoSpace);
        }
        if (d == 1) {
            // The wished name, then name1, name12, name123 ... until a folder can be made.
            outcome.caseFolder = MakeImportCaseFolder(request.base, request.name);
            if (outcome.caseFolder.empty())
                return undo(TransferResult::Failed);
            // Taken from the folder really made, which can differ from the wished name. If "case"
            // was taken, day 2 of several goes to "case1/day2/case1_2.DAT".
            name = outcome.caseFolder.filename().string();
        }
        fs::path dataFile = outcome.caseFolder / (name + ".DAT");
        if (days > 1) {
            const fs::path dayFolder = outcome.caseFolder / DayText("day%d", d);
            std::error_code error;
            fs::create_directory(dayFolder, error);
            dataFile = dayFolder / (name + DayText("_%d", d) + ".DAT");
        }
        // Entered before the transfer runs; undo takes the entries out again if it fails.
        if (files != nullptr) {
            const std::string data = dataFile.string();
            const std::string side = (outcome.caseFolder / name).string();
            files->push_back(FileEntry(100, data));
            files->push_back(FileEntry(102, data + "Rst"));
            files->push_back(FileEntry(103, data + "RstOrg"));
            if (record.Record.DeviceType == 2 && LatePotentialsOn(record.Record.VlpSwitch))
                files->push_back(FileEntry(107, side + ".ZVlp"));
            files->push_back(FileEntry(101, side + ".Pac"));
            files->push_back(FileEntry(105, side + ".Evt"));
            files->push_back(FileEntry(106, side + ".Act"));
        }
        // Each day starts from a fresh copy of the listed record. For the import, RstFilePath
        // carries the package to read and DataFilePath the file to make.
        SDiagnosisInfo day = record;
        day.Record.DataFilePath = dataFile.string();
        day.Record.RstFilePath = outcome.packages[static_cast<size_t>(d - 1)];
        if (!RunTransfer(IMPORT_CASE, day))
            return undo(TransferResult::Failed);
        // Kept after the transfer, so that it has whatever the import filled into the first day's
        // record.
        if (d == 1)
            outcome.imported = day;
    }
    // A new case of this database: it takes new ids when it is stored, and no lock.
    std::fill(std::begin(outcome.imported.CaseId), std::end(outcome.imported.CaseId), 0);
    std::fill(std::begin(outcome.imported.Patient.PatientId), std::end(outcome.imported.Patient.PatientId), 0);
    outcome.imported.LockFlag = 0;
    outcome.result = TransferResult::Done;
    return outcome;
}

}  // namespace holter_view
