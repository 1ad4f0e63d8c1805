// The workstation's case record: blocks, buffers, the record file and its path.
#include <WorkstationCases/ItCaseRecord.h>

#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItMgrFiles.h>

#include "WholeFile.h"

#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace workstation {

namespace fs = std::filesystem;

namespace {

// Text buffers of the result are 16-bit arrays like the record library's beat list, so one
// array delete frees either.
char16_t* NewTextBuffer(uint32_t units)
{
    return reinterpret_cast<char16_t*>(AllocRecordSamples(units));
}

// Where the chest channels' lead codes sit among the wave settings' lead-number bytes, and the
// last code of the lead-name table (25 VE).
constexpr size_t kChestCodeByte = 6;
constexpr uint8_t kLastLeadCode = 25;

// The buffers were made as int16_t arrays, so the pointer is cast back to that type before the
// array delete. Null is harmless here, and the pointer is nulled afterwards so that a second call
// does nothing.
void FreeText(char16_t*& text)
{
    delete[] reinterpret_cast<int16_t*>(text);
    text = nullptr;
}

void FreeSamples(int16_t*& samples)
{
    delete[] samples;
    samples = nullptr;
}

bool CaseRecordCreateFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    // create_directories also returns false when the folder already exists, for instance because
    // another process made it after the check above. Asking is_directory again turns that case
    // into success.
    return fs::create_directories(folder, error) || fs::is_directory(folder, error);
}

}  // namespace

// Opens the file at its end so that tellg gives the size, and compares it with the limit before
// any memory is taken. A read that comes up short gives false, while an empty file succeeds with
// an empty vector.
bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes, uint64_t limit)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > limit)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

int16_t* AllocRecordSamples(uint32_t count)
{
    // The empty parentheses zero the array. Text buffers rely on this for their terminator, and a
    // short imported waveform relies on it for its padding.
    return new int16_t[count]();
}

// Unlike AllocRecordSamples, this leaves the samples uninitialised. The old pointer is overwritten
// without being freed, so a caller that still owns a buffer there frees it first.
void AllocSampleBuffer(int16_t** buffer, uint32_t count)
{
    if (buffer != nullptr)
        *buffer = new int16_t[count];
}

void FreeSampleBuffer(int16_t** buffer)
{
    if (buffer == nullptr)
        return;
    delete[] *buffer;
    *buffer = nullptr;
}

// Joins first and last name with one blank, then trims blanks at both ends, so a patient with only
// one of the names gets no stray blank: an empty first name and "Lee" give " Lee" and then "Lee".
// Two empty names give an empty text.
std::u16string GetPatientFullName(const tagECGPatient* patient)
{
    if (patient == nullptr)
        return {};
    const std::u16string first(patient->FirstName, platform::FieldLength(patient->FirstName, std::size(patient->FirstName)));
    const std::u16string last(patient->LastName, platform::FieldLength(patient->LastName, std::size(patient->LastName)));
    const std::u16string name = first + u" " + last;
    const auto begin = name.find_first_not_of(u' ');
    if (begin == std::u16string::npos)
        return {};
    const auto end = name.find_last_not_of(u' ');
    return name.substr(begin, end - begin + 1);
}

// Several check items share the ECG record type. 0 means that the item has no record file, and
// DownloadCaseFiles then matches nothing.
int FileTypeOfCheckItem(int checkItem)
{
    switch (checkItem) {
    case 0: case 1: case 2: case 3: case 4: case 11: return EcgRecordType_Ecg;
    case 5: return EcgRecordType_Vcg;
    case 6: return EcgRecordType_Vlp;
    case 7: return EcgRecordType_Hrv;
    case 8: return EcgRecordType_Rr;
    default: return 0;
    }
}

CItCaseRecord::CItCaseRecord() : CItCaseRecord(CItMgrFiles::GetInstance()) {}

CItCaseRecord::CItCaseRecord(const CItMgrFiles& files)
{
    Reset();
    Exporter = files.NewExporter();
    Codec = files.NewCodec();
}

// Exporter and Codec are null when their library could not supply them, hence the tests. Both
// objects belong to this record alone and go back through Release, not delete.
CItCaseRecord::~CItCaseRecord()
{
    FreeBuffers();
    if (Exporter != nullptr)
        Exporter->Release();
    if (Codec != nullptr)
        Codec->Release();
}

// Overwrites the buffer pointers without freeing them, so a record that already holds buffers
// calls FreeBuffers first. Codec, Exporter and FilePath are left as they are.
void CItCaseRecord::Reset()
{
    Header = {};
    Check = {};
    Patient = {};
    Wave = {};
    Results = {};
    Result = {};
    std::fill(std::begin(ChestLeadCodes), std::end(ChestLeadCodes), uint8_t(0));
    BeatList.clear();
    // This has to follow the clearing of Result, which would otherwise drop the new pointer. A
    // record that has been reset therefore has a zeroed beat parameter array of full capacity.
    Result.BeatParams = new EVERYBEATPAR[kEcgBeatParamCapacity]();
}

// The length fields beside the texts keep their values, so a record that stays in use needs a
// Reset straight afterwards.
void CItCaseRecord::FreeBuffers()
{
    FreeSamples(Wave.Samples);
    FreeSamples(Wave.Templates);
    FreeText(Result.Diagnosis);
    FreeText(Result.Feature);
    delete[] Result.BeatParams;
    Result.BeatParams = nullptr;
}

// Without a codec the current case is untouched. Past that point the old content is gone, so a
// failed parse does not bring the earlier case back.
int CItCaseRecord::ParseRecord(const uint8_t* bytes, uint32_t length, int keepMeasurements)
{
    if (Codec == nullptr)
        return kCaseFailed;
    FreeBuffers();
    Reset();
    if (bytes == nullptr || Codec->ParseRecord(bytes, length, Header, Check, Patient, Wave, Results, Result) == 0)
        return kCaseFailed;
    if (keepMeasurements == 0)
        Result.Measurements = {};
    // The library hands the beat list over as the diagnosis text; it is no text of the case.
    if (Result.Diagnosis != nullptr && Result.DiagnosisLength > 0) {
        // DiagnosisLength counts 16-bit units here, one for each entry of the beat list. The
        // entries are copied into BeatList before the buffer is freed below.
        const auto* beats = reinterpret_cast<const int16_t*>(Result.Diagnosis);
        BeatList.assign(beats, beats + Result.DiagnosisLength);
    }
    FreeText(Result.Diagnosis);
    Result.DiagnosisLength = 0;
    // The chest channels' lead codes; a byte outside the lead-name table names the channel itself.
    for (size_t i = 0; i < std::size(ChestLeadCodes); ++i) {
        const uint8_t code = Wave.ExtraLeads[kChestCodeByte + i];
        // Codes 0 to 25 are kept; 26, for example, becomes 0.
        ChestLeadCodes[i] = code <= kLastLeadCode ? code : 0;
    }
    return kCaseOk;
}

int CItCaseRecord::LoadFile(const fs::path& path)
{
    if (Codec == nullptr)
        return kCaseFailed;
    // A stored record's length travels as 32 bits.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, UINT32_MAX))
        return kCaseFailed;
    // ParseRecord is what discards the old case, so a file that cannot be read leaves the current
    // one in place. The size limit above makes the cast to 32 bits lossless.
    return ParseRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
}

int CItCaseRecord::SaveFile(const fs::path& path)
{
    if (Codec == nullptr)
        return kCaseFailed;
    // The chest channels' lead codes travel with the wave settings.
    std::copy(std::begin(ChestLeadCodes), std::end(ChestLeadCodes), Wave.ExtraLeads + kChestCodeByte);
    // The file's diagnosis area holds the beat list, never the texts (those are stored with the
    // examination's result).
    tagECGResult stored = Result;
    // The copy only borrows BeatList's memory and shares the other pointers with Result, so
    // nothing in it is freed here. BeatList must stay unchanged until WriteRecord has returned.
    stored.Diagnosis = BeatList.empty() ? nullptr : reinterpret_cast<char16_t*>(BeatList.data());
    stored.DiagnosisLength = int32_t(BeatList.size());
    stored.Feature = nullptr;
    stored.FeatureLength = 0;
    const uint32_t size = Codec->StoredRecordSize(Header, Wave, stored);
    if (size == 0)
        return kCaseFailed;
    // The header carries its size and check value, as a parse leaves them: a case put together in
    // memory (acquisition, import) would otherwise be written as a file no reader recognises.
    Header.RecordSize = size;
    // The checksum covers the whole header, including its own field, so that field is zeroed first
    // and the size is set before it. Any later change to the header makes the value stale.
    Header.Crc = 0;
    Header.Crc = Codec->Crc32(&Header, sizeof Header);
    std::vector<uint8_t> buffer(size);
    const int written = Codec->WriteRecord(buffer.data(), size, Header, Check, Patient, Wave, Results, stored);
    if (written < 1 || static_cast<uint32_t>(written) > size)
        return kCaseFailed;
    // Written beside the target and renamed over it, so a failed write leaves no partial file.
    fs::path part = path;
    // The suffix is appended to the full name, so "A17.ECG" is written as "A17.ECG.part". Staying
    // in the same folder keeps the rename within one file system.
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out)
        return kCaseFailed;
    out.write(reinterpret_cast<const char*>(buffer.data()), written);
    // Closing flushes what is still buffered, so a late write error, such as a full disk, shows in
    // the stream state only now. The state is tested after this for that reason.
    out.close();
    std::error_code error;
    if (out)
        fs::rename(part, path, error);
    // When the stream failed, no rename was tried and error is still empty, so both have to be
    // tested.
    if (!out || error) {
        fs::remove(part, error);
        return kCaseFailed;
    }
    return kCaseOk;
}

// Besides building the path, this creates the folder for the record type and may fill in
// Check.ApplicationId. Header.RecordType must therefore be set before the call.
int CItCaseRecord::MakeFilePath(fs::path& path)
{
    fs::path folder;
    std::u16string extension;
    if (CItMgrFiles::GetFileTypeInfo(static_cast<int>(Header.RecordType), folder, &extension) != kFilesOk)
        return kCaseFailed;
    if (!CaseRecordCreateFolder(folder))
        return kCaseFailed;
    std::u16string id(Check.ApplicationId, platform::FieldLength(Check.ApplicationId, std::size(Check.ApplicationId)));
    if (id.empty()) {
        // A case never registered still gets a unique name, and keeps it as its id.
        id = platform::Utf8ToUtf16(NewGuidText());
        if (id.empty())
            return kCaseFailed;
        std::memset(Check.ApplicationId, 0, sizeof Check.ApplicationId);
        std::copy(id.begin(), id.end(), Check.ApplicationId);
    }
    if (!IsPlainFileName(id))
        return kCaseFailed;
    // An ECG record with the id "A17" ends up as "ECG File/A17.ECG" below the work folder.
    path = folder / fs::path(platform::Utf16ToUtf8(id + extension));
    return kCaseOk;
}

// The first path built is kept, so a later change of id or record type does not alter the answer.
// A failed attempt returns an empty path and is tried again on the next call.
fs::path CItCaseRecord::GetFilePath()
{
    if (FilePath.empty()) {
        fs::path path;
        if (MakeFilePath(path) == kCaseOk)
            FilePath = path;
    }
    return FilePath;
}

int CItCaseRecord::WritePluginFile(fs::path& path, uint32_t kind)
{
    if (Codec == nullptr)
        return kCaseFailed;
    const char* name = kind == kPluginEcg   ? "Tmp.ecg"
                       : kind == kPluginVcg ? "Tmp.vcg"
                       : kind == kPluginVlp ? "Tmp.vlp"
                       : kind == kPluginHrv ? "Tmp.hrv"
                                            : nullptr;
    if (name == nullptr)
        return kCaseFailed;
    // The name is fixed for each kind, so a new plug-in file takes the place of the previous one
    // of that kind. The path is filled in even if the write then fails.
    path = GetFolders().data / name;
    return Codec->WriteSarvoFile(path.string().c_str(), Check, Patient, Wave, Results, Result, kind) != 0 ? kCaseOk
                                                                                                            : kCaseFailed;
}

int CItCaseRecord::ImportGdt()
{
    const CSystemSet& settings = CSystemSet::GetInstance();
    if (Exporter == nullptr || settings.UseGDT == 0)
        return kCaseNoGdt;
    const fs::path path = fs::path(settings.GDTPath) / settings.GDTImport;
    std::error_code error;
    if (!fs::exists(path, error))
        return kCaseNoGdt;
    // From here on the exporter's own code is the result, and it is given this record's Patient
    // and Check to fill.
    return Exporter->LoadGdtFile(platform::Utf8ToUtf16(path.string()).c_str(),
                                 platform::Utf8ToUtf16(settings.GDTRecvID).c_str(),
                                 platform::Utf8ToUtf16(settings.GDTSendID).c_str(), &Patient, &Check);
}

int CItCaseRecord::TakeStoredTexts()
{
    const std::u16string id(Check.ApplicationId, platform::FieldLength(Check.ApplicationId, std::size(Check.ApplicationId)));
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity, 0), feature(kEcgFeatureCapacity, 0);
    tagECGResult stored{};
    stored.Diagnosis = diagnosis.data();
    stored.Feature = feature.data();
    // An empty id is not sent to the service and counts as a failed fetch.
    const int fetched = id.empty() ? kCaseFailed : CaseRequests().GetResult(id, stored);
    const auto take = [](char16_t*& text, int32_t& length, const std::vector<char16_t>& from, int32_t fromLength) {
        FreeText(text);
        text = NewTextBuffer(uint32_t(from.size()));
        // One unit is held back so that the zeroed buffer keeps its terminator: a length equal to
        // the capacity is cut by one, and a negative one becomes 0.
        length = std::clamp<int32_t>(fromLength, 0, int32_t(from.size()) - 1);
        std::copy_n(from.data(), size_t(length), text);
    };
    // The buffers are replaced whatever the fetch returned, so a failure leaves empty texts and
    // not those of an earlier case. Only the two texts are taken over; other fields of the fetched
    // result are dropped.
    take(Result.Diagnosis, Result.DiagnosisLength, diagnosis, fetched == 0 ? stored.DiagnosisLength : 0);
    take(Result.Feature, Result.FeatureLength, feature, fetched == 0 ? stored.FeatureLength : 0);
    return fetched;
}

int CItCaseRecord::GetFilterCaption(char16_t* text)
{
    if (Codec == nullptr || text == nullptr)
        return kCaseFailed;
    const bool russian = CSystemSet::GetInstance().Language == kLangRussian;
    // One char longer than the header field, so a model name that fills the field completely still
    // ends in a zero.
    char model[sizeof Header.Model + 1] = {};
    std::memcpy(model, Header.Model, sizeof Header.Model);
    return Codec->FormatFilterCaption(Wave, model, text, russian ? u"Фильтр" : u"Notch", russian ? u"Гц" : u"Hz", 64);
}

// A null argument leaves that block as it is. In contrast to TakeStoredTexts, the request works
// directly on Result, so full-capacity buffers have to be in place before it is made.
int CItCaseRecord::SetRecordData(const tagECGCheckList* checkList, const tagECGPatient* patient)
{
    if (patient != nullptr)
        Patient = *patient;
    if (checkList != nullptr)
        Check = *checkList;
    FreeText(Result.Diagnosis);
    FreeText(Result.Feature);
    Result.Diagnosis = NewTextBuffer(kEcgDiagnosisCapacity);
    Result.Feature = NewTextBuffer(kEcgFeatureCapacity);
    Result.DiagnosisLength = 0;
    Result.FeatureLength = 0;
    // Read after Check has been replaced, so the result fetched belongs to the new examination.
    const std::u16string id(Check.ApplicationId, platform::FieldLength(Check.ApplicationId, std::size(Check.ApplicationId)));
    return CaseRequests().GetResult(id, Result);
}

}  // namespace workstation
