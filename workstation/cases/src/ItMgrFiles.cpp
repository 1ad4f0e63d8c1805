// The case-file manager: binding of the record libraries, the time converter's operations, the
// record and export folders and the requests that turn a case into a stored examination.
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationTexts/LangText.h>

#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace workstation {

namespace {
// Interface text numbers of the age units.
constexpr int kYearText = 333;
constexpr int kMonthText = 334;
constexpr int kDayText = 335;
// YearsForDays' answer for an age it cannot tell.
constexpr int kUnknownYears = -1;

// Number and unit are joined without a blank, so any gap between them has to come from the
// interface text.
std::string NumberWithUnit(int value, int unitText)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    return std::string(number) + CLangText::GetInstance().GetText(unitText);
}
}  // namespace

CItMgrFiles& CItMgrFiles::GetInstance()
{
    static CItMgrFiles manager;
    return manager;
}

// If the record library or its factory is missing, there is no time converter. The methods that
// need one test for it and answer with 0 or a fallback.
CItMgrFiles::CItMgrFiles(const std::filesystem::path& folder)
    : exportLibrary_("EcgRecord", folder), recordLibrary_("EcgSignal", folder)
{
    if (!recordLibrary_) return;
    if (auto factory = recordLibrary_.Function<GetTimeConvertFn>("GetTimeConvert")) timeConvert_ = factory();
}

CItMgrFiles::CItMgrFiles(ITimeConvert* timeConvert) : timeConvert_(timeConvert) {}

CItMgrFiles::~CItMgrFiles() = default;

uint64_t CItMgrFiles::PackSystemTime(const platform::SystemTime& time) const
{
    return timeConvert_ != nullptr ? timeConvert_->PackSystemTime(time) : 0;
}

// Returns 0 and leaves out untouched when there is no converter, so callers initialise it
// beforehand.
int CItMgrFiles::UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) const
{
    if (timeConvert_ == nullptr) return 0;
    timeConvert_->UnpackSystemTime(time, date, out);
    return 1;
}

int CItMgrFiles::DateDaysAgo(int days, platform::SystemTime& out) const
{
    if (timeConvert_ == nullptr) return 0;
    // The converter receives today's local date in out and works on it in place, so out is both
    // input and result.
    out = platform::LocalNow();
    return timeConvert_->DateDaysAgo(days, out);
}

// Takes the largest unit that reaches at least 1. For 45 days, with 0 years and 1 month from the
// converter, the text is 1 with the month unit. Without a converter, or with 0 days, both counts
// are 0 and the plain day number is shown. An age the converter cannot tell reads as 0 years.
std::string CItMgrFiles::AgeText(uint32_t birthTime, uint32_t birthDate, int days) const
{
    const bool canTell = timeConvert_ != nullptr && days != 0;
    const int years = canTell ? timeConvert_->YearsForDays(birthTime, birthDate, days) : 0;
    if (years == kUnknownYears) return NumberWithUnit(0, kYearText);
    if (years >= 1) return NumberWithUnit(years, kYearText);
    const int months = canTell ? timeConvert_->MonthsForDays(birthTime, birthDate, days) : 0;
    if (months >= 1) return NumberWithUnit(months, kMonthText);
    return NumberWithUnit(days, kDayText);
}

// ---- case records ----

IEcgRecord* CItMgrFiles::NewExporter() const
{
    // Each call asks the factory for an exporter, and the caller gives it back with Release, as
    // the destructor of CItCaseRecord does. Null means that the library or its entry point is
    // missing.
    auto factory = exportLibrary_ ? exportLibrary_.Function<GetEcgRecordFn>("GetEcgRecord") : nullptr;
    return factory != nullptr ? factory() : nullptr;
}

IEcgSignal* CItMgrFiles::NewCodec() const
{
    auto factory = recordLibrary_ ? recordLibrary_.Function<GetEcgSignalFn>("GetEcgSignal") : nullptr;
    // The codec is given the program's own allocator, so buffers it creates while parsing can be
    // released by the case record with its int16_t array delete. A different allocator here would
    // break FreeBuffers.
    return factory != nullptr ? factory(&AllocRecordSamples) : nullptr;
}

CItCaseRecord& CItMgrFiles::CurrentCase()
{
    // Made on first use: a case record asks its manager for the libraries.
    if (!currentCase_)
        currentCase_ = std::make_unique<CItCaseRecord>(*this);
    return *currentCase_;
}

// The previous record is destroyed here, so references obtained earlier from CurrentCase must not
// be used afterwards. A null record is ignored, which leaves the current case in place.
void CItMgrFiles::ReplaceCurrentCase(std::unique_ptr<CItCaseRecord> record)
{
    if (record)
        currentCase_ = std::move(record);
}

// ---- folders and names ----

namespace {

namespace fs = std::filesystem;

std::u16string FieldText(const char16_t* field, std::size_t capacity)
{
    return std::u16string(field, platform::FieldLength(field, capacity));
}

// Clears the whole field and copies at most N - 1 units, so the text always ends in a zero and
// nothing of a longer old value remains. Longer texts are cut without notice.
template <std::size_t N>
void MgrFilesSetField(char16_t (&field)[N], const std::u16string& text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

bool MgrFilesCreateFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    return fs::create_directories(folder, error) || fs::is_directory(folder, error);
}

// One export format: the kind text that callers pass, the subfolder and the file extension. The
// kind is compared exactly, including upper and lower case.
struct ExportKind {
    const char16_t* kind;
    const char* folder;
    const char16_t* extension;
};

constexpr ExportKind kExportKinds[] = {
    {u"IMAGE/BMP", "PIC", u".bmp"},   {u"IMAGE/JPEG", "PIC", u".jpg"}, {u"IMAGE/GIF", "PIC", u".gif"},
    {u"IMAGE/TIFF", "PIC", u".tiff"}, {u"IMAGE/PNG", "PIC", u".png"},  {u"PDF", "PDF", u".pdf"},
    {u"XML", "XML", u".xml"},         {u"WORD", "WORD", u".doc"},      {u"DICOM", "DICOM", u".dicom"},
    {u"GDT", "GDT", u".gdt"},         {u"Holter File", "Holter File", u".pdf"},
};

// Interface text of "Failed!".
constexpr int kFailedText = 141;

}  // namespace

// The configured folder is tested on each call, so if it disappears while the program runs, later
// paths move to the data folder.
fs::path CItMgrFiles::WorkFolder()
{
    const std::string& configured = CSystemSet::GetInstance().DefaultWorkPath;
    std::error_code error;
    if (configured.empty() || !fs::is_directory(configured, error))
        return GetFolders().data;
    return fs::path(configured);
}

// Only names the folder; creating it is left to the caller, as MakeFilePath does. The extension is
// optional, and an unknown type leaves both outputs untouched. Custom files get an empty
// extension.
int CItMgrFiles::GetFileTypeInfo(int fileType, fs::path& folder, std::u16string* extension)
{
    const char* name = nullptr;
    const char16_t* ending = u"";
    switch (fileType) {
    case EcgRecordType_Ecg: name = "ECG File"; ending = u".ECG"; break;
    case EcgRecordType_Rr: name = "RR File"; ending = u".RR"; break;
    case EcgRecordType_Vcg: name = "VCG File"; ending = u".VCG"; break;
    case EcgRecordType_Vlp: name = "VLP File"; ending = u".VLP"; break;
    case EcgRecordType_Hrv: name = "HRV File"; ending = u".HRV"; break;
    case kCustomFileType: name = "Custom File"; break;
    default: return kFilesRefused;
    }
    folder = WorkFolder() / name;
    if (extension != nullptr)
        *extension = ending;
    return kFilesOk;
}

// Picks the folder from the kind and the file name from the mode. The folder is created before the
// name is built, so it can remain behind even when the name is then refused.
int CItMgrFiles::MakeExportFileName(const tagECGCheckList* checkList, const tagECGPatient* patient,
                                    const std::u16string& kind, int mode, fs::path& path) const
{
    if (checkList == nullptr || patient == nullptr)
        return kFilesRefused;
    const auto found = std::find_if(std::begin(kExportKinds), std::end(kExportKinds),
                                    [&](const ExportKind& k) { return kind == k.kind; });
    if (found == std::end(kExportKinds))
        return kFilesRefused;
    const CSystemSet& settings = CSystemSet::GetInstance();
    // Taken directly from the settings, without WorkFolder's fallback to the data folder. A folder
    // that does not exist yet is created below.
    const fs::path base(settings.UseGDT != 0 ? settings.ReportPath : settings.DefaultWorkPath);
    const std::u16string id = FieldText(checkList->ApplicationId, std::size(checkList->ApplicationId));
    fs::path folder = base / found->folder;
    if (kind == u"Holter File") {
        // This kind gets one subfolder for each examination. The id becomes a folder name here, so
        // it has to pass the same test as a file name.
        if (!IsPlainFileName(id))
            return kFilesRefused;
        folder /= fs::path(platform::Utf16ToUtf8(id));
    }
    if (!MgrFilesCreateFolder(folder))
        return kFilesRefused;

    const std::u16string extension = found->extension;
    const std::u16string record = FieldText(checkList->MedicalRecordNo, std::size(checkList->MedicalRecordNo));
    std::u16string name;
    switch (mode) {
    case 0: name = id; break;
    case 1: name = FieldText(checkList->PatientNo, std::size(checkList->PatientNo)); break;
    case 2: name = record; break;
    case 3: {
        platform::SystemTime t{};
        // CollectTime holds the time in its low 32 bits and the date in its high 32 bits. Without
        // a converter the call leaves t as initialised above.
        UnpackSystemTime(static_cast<uint32_t>(checkList->CollectTime), static_cast<uint32_t>(checkList->CollectTime >> 32), t);
        char stamp[32];
        // Fixed widths, so hour 9 is written as 09, and the exports of one medical record sort by
        // collection time.
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
        name = record + u"_" + platform::Utf8ToUtf16(stamp);
        break;
    }
    // With the id "A17" the name ends in "[A17]", which keeps patients of the same name apart.
    case 4: name = GetPatientFullName(patient) + u"[" + id + u"]"; break;
    default:
        // Any other mode is a request for the folder alone: it has been created, and the caller
        // chooses the file name.
        path = folder;
        return kFilesOk;
    }
    // Numbers and names come from devices and the hospital system: they never leave the folder.
    name += extension;
    if (!IsPlainFileName(name))
        return kFilesRefused;
    path = folder / fs::path(platform::Utf16ToUtf8(name));
    return kFilesOk;
}

// ---- requests ----

std::u16string CItMgrFiles::GetUserRealName()
{
    return CLoginUser::GetInstance().m_user.RealName;
}

// Returns 0 once the service has issued an id, which is stored in checkList for the steps that
// follow. An empty id is the sign of failure; it is logged and gives 1, with checkList's id
// unchanged.
int CItMgrFiles::DBFile_Insert(const tagECGPatient& patient, tagECGCheckList& checkList)
{
    const tagDeviceSet none{};
    const std::u16string id = CaseRequests().AddCheck(checkList, patient, none, 0xFFFFFFFFu);
    if (!id.empty()) {
        MgrFilesSetField(checkList.ApplicationId, id);
        return 0;
    }
    CaseRequests().LogInfo(std::string("CItMgrFiles::DBFile_Insert,") + CLangText::GetInstance().GetText(kFailedText));
    return 1;
}

int CItMgrFiles::CollectComplete(const tagECGCheckList& checkList, const std::u16string& doctor)
{
    return CaseRequests().CollectComplete(FieldText(checkList.ApplicationId, std::size(checkList.ApplicationId)), doctor,
                                          checkList.CheckItem);
}

// Takes over the diagnosis buffer, which must come from AllocRecordSamples. It is freed whether or
// not the request succeeds, so a caller that wants to try again has to supply the text anew. A
// second call with the same result returns 1 without sending anything.
int CItMgrFiles::SaveCaseResult(const tagECGCheckList& checkList, tagECGResult& result)
{
    if (result.Diagnosis == nullptr)
        return 1;
    const int code = CaseRequests().SaveResult(FieldText(checkList.ApplicationId, std::size(checkList.ApplicationId)),
                                               checkList.CheckItem,
                                               FieldText(checkList.ReportDoctor, std::size(checkList.ReportDoctor)),
                                               result, static_cast<int>(checkList.State));
    delete[] reinterpret_cast<int16_t*>(result.Diagnosis);
    result.Diagnosis = nullptr;
    result.DiagnosisLength = 0;
    return code;
}

int CItMgrFiles::SaveCase(const tagECGCheckList& checkList, bool newFile)
{
    CItCaseRecord& current = CurrentCase();
    fs::path path;
    // The path comes first because MakeFilePath may give the case its id, and SaveFile then writes
    // that id into the record. The file is on disk before the upload, so it remains there if the
    // request fails.
    if (current.MakeFilePath(path) != kCaseOk || current.SaveFile(path) != kCaseOk)
        return kSaveCaseNotWritten;
    // The id a case without one received names the upload as it names the file.
    const tagECGCheckList& owner = FieldText(checkList.ApplicationId, std::size(checkList.ApplicationId)).empty()
                                       ? current.Check
                                       : checkList;
    const std::u16string id = FieldText(owner.ApplicationId, std::size(owner.ApplicationId));
    const int fileType = static_cast<int>(current.Header.RecordType);
    const std::u16string text = platform::Utf8ToUtf16(path.string());
    // The request has to match what the server holds: SaveFile for an examination without a record
    // file, UpdateFile to replace the one it has. CommitCase decides which applies.
    return newFile ? CaseRequests().SaveFile(id, fileType, text) : CaseRequests().UpdateFile(id, fileType, text);
}

int CItMgrFiles::ModifyCheck(const tagECGPatient& patient, const tagECGCheckList& checkList)
{
    const tagDeviceSet none{};
    return CaseRequests().ModifyCheck(FieldText(checkList.ApplicationId, std::size(checkList.ApplicationId)), checkList,
                                      patient, none);
}

// Runs in a fixed order: settle the examination id, report the collection as complete, then write
// and upload the file. The first step that fails ends the run with its code, so no file is written
// for an examination the service did not accept.
int CItMgrFiles::CommitCase(const tagECGCheckList& callerCheck)
{
    CItCaseRecord& current = CurrentCase();
    const std::u16string callerId = FieldText(callerCheck.ApplicationId, std::size(callerCheck.ApplicationId));
    bool newFile = true;
    // An id with state 0 is adopted and its file is new. With state 1 and the same check item, the
    // stored file is replaced. With state 1 and item 5 while the current case has item 0, a new
    // examination is registered, so the existing one keeps its file.
    if (!callerId.empty() && (callerCheck.State == 0 || callerCheck.CheckItem == current.Check.CheckItem)) {
        MgrFilesSetField(current.Check.ApplicationId, callerId);
        // Decided here, before State is set to 1 below, because the caller may pass the current
        // case's own Check.
        newFile = callerCheck.State == 0;
    } else {
        // No examination yet, or one of another type: register a new one.
        const int inserted = DBFile_Insert(current.Patient, current.Check);
        if (inserted != 0)
            return inserted;
    }
    // The logged-in user stands in only when no collecting doctor is entered; a name already there
    // is kept.
    if (FieldText(current.Check.CollectDoctor, std::size(current.Check.CollectDoctor)).empty())
        MgrFilesSetField(current.Check.CollectDoctor, GetUserRealName());
    const int collected =
        CollectComplete(current.Check, FieldText(current.Check.CollectDoctor, std::size(current.Check.CollectDoctor)));
    if (collected != 0)
        return collected;
    current.Check.State = 1;
    return SaveCase(current.Check, newFile);
}

// A custom file takes precedence over the record file. It also returns kDownloadNoRecordFile, so
// the caller tells the two apart by customFile and path. If the file list cannot be fetched,
// neither output is changed.
int CItMgrFiles::DownloadCaseFiles(const tagECGCheckList& checkList, std::u16string& path, int& customFile)
{
    const int wanted = FileTypeOfCheckItem(checkList.CheckItem);
    const std::u16string id = FieldText(checkList.ApplicationId, std::size(checkList.ApplicationId));
    std::vector<tagFileList> files;
    if (CaseRequests().GetFileList(id, files) != 0)
        return kDownloadNoRecordFile;
    // Searched from the back, so the last custom entry in the list wins. The record file below is
    // taken from the front.
    const auto custom = std::find_if(files.rbegin(), files.rend(),
                                     [](const tagFileList& f) { return f.FileType == kCustomFileType; });
    if (custom != files.rend()) {
        customFile = 1;
        CaseRequests().GetFile(custom->EcgRecordId, checkList.CheckItem, kCustomFileType, id, path);
        // The entry's name comes from the server: it names a file only inside the download's folder.
        if (IsPlainFileName(custom->FileName) && !path.empty()) {
            const fs::path downloaded(platform::Utf16ToUtf8(path));
            const fs::path named = downloaded.parent_path() / fs::path(platform::Utf16ToUtf8(custom->FileName));
            std::error_code error;
            // If the download already has the wanted name, removing that name would delete the
            // file just fetched.
            if (named != downloaded) {
                fs::remove(named, error);
                // This overwrites the outcome of the removal, so error tells about the rename
                // alone. If it fails, path keeps the download's own name and still points to an
                // existing file.
                fs::rename(downloaded, named, error);
            }
            if (!error)
                path = platform::Utf8ToUtf16(named.string());
        }
        return kDownloadNoRecordFile;
    }
    customFile = 0;
    // Check item 11, for example, looks for an ECG record. An item without a record type gives
    // wanted 0 and matches no entry, not even one whose type is 0.
    const auto record = std::find_if(files.begin(), files.end(),
                                     [&](const tagFileList& f) { return wanted != 0 && f.FileType == wanted; });
    if (record == files.end())
        return kDownloadNoRecordFile;
    CaseRequests().GetFile(record->EcgRecordId, checkList.CheckItem, record->FileType, id, path);
    return kDownloadRecordFile;
}

}  // namespace workstation
