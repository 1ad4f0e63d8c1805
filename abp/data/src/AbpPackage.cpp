// ABP case backup packages: a fixed header carrying the case record, then the case's result,
// data and recorder files byte for byte. Integers little-endian, texts UTF-16 ending within
// their field.
#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include "AbpContext.h"

#include <platform/Text.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Written at offset 4 on export; the import compares the mark at offset 0 and does not look at
// this value.
constexpr int32_t kPackageSecondField = 34467;  // with the mark 29: the header size
// Upper bound of the buffer in PackageCopy, so the memory a copy takes does not grow with the
// file.
constexpr std::size_t kPackageCopyChunk = 64 * 1024;

// Header offsets and text capacities (UTF-16 units).
struct PackageText {
    // Written on export only: the import finds a text's end by its terminator, so a wrong length
    // here would go unnoticed by PackageCaseOf.
    std::size_t lengthAt;  // where the text's length lies
    int lengthBytes;       // 1 or 2
    std::size_t at;
    // Counts the terminator too: a field of 50 units holds at most 49 units of text and covers 100
    // bytes.
    std::size_t units;
};
// The fields lie back to back, so changing a capacity moves what follows it. The patient number
// starts at 30 and covers 2 * 50 bytes, which ends at 130, where the length of the name lies.
constexpr PackageText kPackagePatientNo{29, 1, 30, 50};
constexpr PackageText kPackageName{130, 1, 132, 50};
constexpr PackageText kPackageDoctor1No{252, 1, 254, 32};
constexpr PackageText kPackageDoctor1Name{318, 1, 320, 50};
constexpr PackageText kPackageDoctor2No{420, 1, 422, 32};
constexpr PackageText kPackageDoctor2Name{486, 1, 488, 50};
constexpr PackageText kPackageClinical{2204, 2, 2206, 1000};
// The last field of the header: 4208 + 2 * 15144 = 34496, the same as 34467 + 29.
constexpr PackageText kPackageConclusion{4206, 2, 4208, 15144};
// The three paths have no length field and follow each other directly: 620 + 2 * 260 = 1140, 1140
// + 2 * 260 = 1660, and 1660 + 2 * 268 = 2196, where the day interval begins.
constexpr std::size_t kPackageDataPathAt = 620, kPackageDataPathUnits = 260;
constexpr std::size_t kPackageResultPathAt = 1140, kPackageResultPathUnits = 260;
constexpr std::size_t kPackageRecorderPathAt = 1660, kPackageRecorderPathUnits = 268;

using PackageHeader = std::vector<unsigned char>;

// T alone decides how many bytes are written, so callers name it explicitly instead of letting the
// record's member type choose the width. The offset is not checked: at + sizeof(T) must stay
// within the header.
template <typename T>
void PackagePut(PackageHeader& h, std::size_t at, T value)
{
    // memcpy works at offsets that are not aligned for T, such as the length at 4206 or a text at
    // 30. The bytes go out in the machine's own order, so the little-endian layout relies on a
    // little-endian machine.
    std::memcpy(h.data() + at, &value, sizeof value);
}
// Counterpart of PackagePut, with the same unchecked precondition; T must be the width the field
// was written with.
template <typename T>
T PackageGet(const PackageHeader& h, std::size_t at)
{
    T value;
    std::memcpy(&value, h.data() + at, sizeof value);
    return value;
}

// A text cut so that its terminator fits the field.
void PackagePutText(PackageHeader& h, std::size_t at, std::size_t units, const std::string& utf8)
{
    // Capacities count UTF-16 units, so the cut is made after the conversion, not on the UTF-8
    // bytes.
    std::u16string text = platform::Utf8ToUtf16(utf8);
    if (text.size() > units - 1)
        text.resize(units - 1);
    // No terminator is copied. It comes from the header being zero-filled beforehand and from the
    // cut, which leaves at least one unit of the field untouched.
    std::memcpy(h.data() + at, text.data(), text.size() * 2);
}
void PackagePutText(PackageHeader& h, const PackageText& f, const std::string& utf8)
{
    std::u16string text = platform::Utf8ToUtf16(utf8);
    // Repeats the cut of the other overload so that the length describes what is stored, not what
    // was given: a patient number of 60 units is stored as 49, and its length byte says 49.
    const std::size_t stored = std::min(text.size(), f.units - 1);
    PackagePutText(h, f.at, f.units, utf8);
    if (f.lengthBytes == 1)
        PackagePut<uint8_t>(h, f.lengthAt, static_cast<uint8_t>(stored));
    else
        PackagePut<int16_t>(h, f.lengthAt, static_cast<int16_t>(stored));
}
// A text up to its terminator, never past its field.
std::string PackageGetText(const PackageHeader& h, std::size_t at, std::size_t units)
{
    std::u16string text;
    // The bound matters for a field filled to its last unit without a terminator: the text then
    // ends with the field instead of running into the next one.
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = PackageGet<char16_t>(h, at + 2 * i);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return platform::Utf16ToUtf8(text);
}

// Lets unique_ptr close the file on every early return. unique_ptr does not call it for a null
// pointer, so a failed open needs no special care.
struct PackageFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using PackageFile = std::unique_ptr<std::FILE, PackageFileCloser>;

// Null when the file cannot be opened; callers test the handle before using it.
PackageFile PackageOpen(const fs::path& path, const char* mode) { return PackageFile(std::fopen(path.c_str(), mode)); }

// The length of an open file, or -1.
int64_t PackageLength(std::FILE* f)
{
    // Measures by seeking to the end, then returns to the start, so the caller can read or copy
    // from the first byte right away.
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long n = std::ftell(f);
    if (n < 0 || std::fseek(f, 0, SEEK_SET) != 0)
        return -1;
    return n;
}

// The sex character of an open recorder file of `length` bytes, read from the file and the file
// put back at its start; -1 when the file is too short or cannot be read.
int PackageRecorderSex(std::FILE* recorder, int64_t length)
{
    // The offset counts from 0, so a file exactly that long does not contain the byte yet; hence
    // <= and not <.
    if (length <= static_cast<int64_t>(abpdata::kRecorderSexAt) ||
        std::fseek(recorder, static_cast<long>(abpdata::kRecorderSexAt), SEEK_SET) != 0)
        return -1;
    const int character = std::fgetc(recorder);
    // The file is rewound even when the read gave EOF, since the export copies the recorder from
    // its current position afterwards.
    return std::fseek(recorder, 0, SEEK_SET) == 0 && character != EOF ? character : -1;
}

// Copies exactly `length` bytes from `from` (at its current position) to `to`.
bool PackageCopy(std::FILE* from, std::FILE* to, int64_t length)
{
    // The length must not be negative, as it becomes an unsigned size here; both callers check
    // that first. A length of 0 gives an empty buffer, skips the loop and counts as success.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<int64_t>(length, kPackageCopyChunk)));
    while (length > 0) {
        // The last round takes just the rest: 150000 bytes go as 65536, 65536 and 18928. In the
        // import this keeps the read position at the start of the next file in the package.
        const std::size_t chunk = static_cast<std::size_t>(std::min<int64_t>(length, kPackageCopyChunk));
        // A short read is a failure, not an early end: the header already promises this length,
        // and fewer bytes would shift the files that follow.
        if (std::fread(buffer.data(), 1, chunk, from) != chunk || std::fwrite(buffer.data(), 1, chunk, to) != chunk)
            return false;
        length -= static_cast<int64_t>(chunk);
    }
    return true;
}

// The header of a case: the three lengths and the fields of its record.
PackageHeader PackageHeaderOf(const SDiagnosisInfo& c, int64_t resultLength, int64_t dataLength,
                              int64_t recorderLength, const std::string& recorderPath, int recorderSex)
{
    // The zero fill is needed: it terminates the texts and gives the bytes between fields a
    // defined value.
    PackageHeader h(CAbpDataMgr::kAbpPackageHeaderBytes, 0);
    PackagePut<int32_t>(h, 0, CAbpDataMgr::kAbpPackageMark);
    PackagePut<int32_t>(h, 4, kPackageSecondField);
    // The casts lose nothing because PackageExportCase has refused lengths above INT32_MAX before
    // calling this.
    PackagePut<int32_t>(h, 8, static_cast<int32_t>(resultLength));
    PackagePut<int32_t>(h, 12, static_cast<int32_t>(dataLength));
    PackagePut<int32_t>(h, 16, static_cast<int32_t>(recorderLength));
    PackagePut<uint8_t>(h, 20, 1);
    PackagePutText(h, kPackagePatientNo, c.PatientNo);
    PackagePutText(h, kPackageName, c.Patient.Name);
    PackagePut<uint8_t>(h, 232, static_cast<uint8_t>(c.Patient.Spare1));
    // Takes the character read from the recorder file besides the record's own sex; recorderSex is
    // -1 when that byte could not be read.
    PackagePut<uint8_t>(h, 233, abpdata::PackageSexCharacter(c.Patient.Sex, recorderSex));
    PackagePut<int32_t>(h, 236, c.Patient.Age);
    PackagePut<int64_t>(h, 240, c.Patient.Birthdate);
    PackagePut<uint8_t>(h, 248, static_cast<uint8_t>(c.Patient.Height));
    PackagePut<uint8_t>(h, 249, static_cast<uint8_t>(c.Patient.HeightUnit));
    PackagePut<uint8_t>(h, 250, static_cast<uint8_t>(c.Patient.Weight));
    PackagePut<uint8_t>(h, 251, static_cast<uint8_t>(c.Patient.WeightUnit));
    PackagePutText(h, kPackageDoctor1No, c.ReportDoctor.DoctorNo);
    PackagePutText(h, kPackageDoctor1Name, c.ReportDoctor.DoctorName);
    PackagePutText(h, kPackageDoctor2No, c.AdviceDoctor.DoctorNo);
    PackagePutText(h, kPackageDoctor2Name, c.AdviceDoctor.DoctorName);
    PackagePut<uint8_t>(h, 588, static_cast<uint8_t>(c.Record.DeviceType));
    PackagePut<int64_t>(h, 592, c.Record.BeginRecordTime);
    PackagePut<int64_t>(h, 600, c.Record.AnalysisTime);
    PackagePut<int64_t>(h, 608, c.Record.PrintTime);
    PackagePut<int32_t>(h, 616, c.Record.TimeLenth);
    PackagePutText(h, kPackageDataPathAt, kPackageDataPathUnits, c.Record.DataFilePath);
    PackagePutText(h, kPackageResultPathAt, kPackageResultPathUnits, c.Record.RstFilePath);
    // The recorder path is passed in because the export derives it from the data path instead of
    // taking it from the record.
    PackagePutText(h, kPackageRecorderPathAt, kPackageRecorderPathUnits, recorderPath);
    PackagePut<int16_t>(h, 2196, c.Record.DayTimeInterval);
    PackagePut<int16_t>(h, 2198, c.Record.NightTimeInterval);
    PackagePut<int16_t>(h, 2200, c.Record.MeasureCount);
    PackagePut<uint8_t>(h, 2202, static_cast<uint8_t>(c.LockFlag));
    PackagePutText(h, kPackageClinical, c.ClinicalInfo);
    PackagePutText(h, kPackageConclusion, c.Diagnosis1);
    return h;
}

// A new case record with the fields of a header; the paths are the caller's.
SDiagnosisInfo PackageCaseOf(const PackageHeader& h)
{
    // Offsets and widths must mirror PackageHeaderOf: a field changed there has to change here
    // too.
    SDiagnosisInfo c;
    c.PatientNo = PackageGetText(h, kPackagePatientNo.at, kPackagePatientNo.units);
    c.Patient.Name = PackageGetText(h, kPackageName.at, kPackageName.units);
    c.Patient.Spare1 = PackageGet<uint8_t>(h, 232);
    // The header holds a character, not the record's code, so it is converted on the way in.
    c.Patient.Sex = abpdata::RecorderSexCode(PackageGet<uint8_t>(h, 233));
    // Four bytes in the header but 16 bits in the record; reading it as int16_t would depend on
    // the byte order.
    c.Patient.Age = static_cast<int16_t>(PackageGet<int32_t>(h, 236));
    c.Patient.Birthdate = PackageGet<int64_t>(h, 240);
    c.Patient.Height = PackageGet<uint8_t>(h, 248);
    c.Patient.HeightUnit = PackageGet<uint8_t>(h, 249);
    c.Patient.Weight = PackageGet<uint8_t>(h, 250);
    c.Patient.WeightUnit = PackageGet<uint8_t>(h, 251);
    c.ReportDoctor.DoctorNo = PackageGetText(h, kPackageDoctor1No.at, kPackageDoctor1No.units);
    c.ReportDoctor.DoctorName = PackageGetText(h, kPackageDoctor1Name.at, kPackageDoctor1Name.units);
    c.AdviceDoctor.DoctorNo = PackageGetText(h, kPackageDoctor2No.at, kPackageDoctor2No.units);
    c.AdviceDoctor.DoctorName = PackageGetText(h, kPackageDoctor2Name.at, kPackageDoctor2Name.units);
    c.Record.DeviceType = PackageGet<uint8_t>(h, 588);
    c.Record.BeginRecordTime = PackageGet<int64_t>(h, 592);
    c.Record.AnalysisTime = PackageGet<int64_t>(h, 600);
    c.Record.PrintTime = PackageGet<int64_t>(h, 608);
    c.Record.TimeLenth = PackageGet<int32_t>(h, 616);
    c.Record.DayTimeInterval = PackageGet<int16_t>(h, 2196);
    c.Record.NightTimeInterval = PackageGet<int16_t>(h, 2198);
    c.Record.MeasureCount = PackageGet<int16_t>(h, 2200);
    c.LockFlag = PackageGet<uint8_t>(h, 2202);
    c.ClinicalInfo = PackageGetText(h, kPackageClinical.at, kPackageClinical.units);
    c.Diagnosis1 = PackageGetText(h, kPackageConclusion.at, kPackageConclusion.units);
    return c;
}

void PackageRemove(const std::vector<fs::path>& paths)
{
    for (const fs::path& p : paths) {
        // The error_code overload does not throw, so one file that cannot be removed does not keep
        // the others from being tried.
        std::error_code ignored;
        fs::remove(p, ignored);
    }
}

// One case into one package; false leaves no package behind.
bool PackageExportCase(const SDiagnosisInfo& c, const fs::path& package)
{
    const std::string recorderPath = CAbpDataMgr::RecorderPathOf(c.Record.DataFilePath);
    PackageFile result;
    int64_t resultLength = 0;
    // A case without a result is valid: the handle stays null and the length 0. A result path that
    // is set but cannot be opened fails the export.
    if (!c.Record.RstFilePath.empty()) {
        result = PackageOpen(c.Record.RstFilePath, "rb");
        if (!result || (resultLength = PackageLength(result.get())) < 0)
            return false;
    }
    PackageFile data = PackageOpen(c.Record.DataFilePath, "rb");
    PackageFile recorder = PackageOpen(recorderPath, "rb");
    if (!data || !recorder)
        return false;
    const int64_t dataLength = PackageLength(data.get());
    const int64_t recorderLength = PackageLength(recorder.get());
    constexpr int64_t kMax = INT32_MAX;
    // The single lengths are bounded before they are summed, so the 64-bit sum cannot overflow.
    // The sum is bounded as well, which keeps the whole package within INT32_MAX bytes.
    if (dataLength < 0 || recorderLength < 0 || resultLength > kMax || dataLength > kMax || recorderLength > kMax ||
        CAbpDataMgr::kAbpPackageHeaderBytes + resultLength + dataLength + recorderLength > kMax)
        return false;
    // Opened only after the sources have passed their checks, so a case refused above creates no
    // package and needs no cleanup.
    PackageFile out = PackageOpen(package, "wb");
    if (!out)
        return false;
    const int recorderSex = PackageRecorderSex(recorder.get(), recorderLength);
    const PackageHeader h = PackageHeaderOf(c, resultLength, dataLength, recorderLength, recorderPath, recorderSex);
    // The order header, result, data, recorder is the format itself: the header stores lengths but
    // no offsets, and the import reads the files in this sequence.
    bool ok = std::fwrite(h.data(), 1, h.size(), out.get()) == h.size();
    ok = ok && (!result || PackageCopy(result.get(), out.get(), resultLength));
    ok = ok && PackageCopy(data.get(), out.get(), dataLength);
    ok = ok && PackageCopy(recorder.get(), out.get(), recorderLength);
    // fclose writes out what is still buffered, so its result decides too. It stands before ok so
    // that the file is closed even after a failed copy, and release() keeps the handle from being
    // closed twice.
    ok = std::fclose(out.release()) == 0 && ok;
    if (!ok)
        PackageRemove({package});
    return ok;
}

// The first stem <base>, <base>_2, <base>_3 … of which none of the three case files exists.
fs::path PackageFreeStem(const fs::path& folder, const std::string& base)
{
    // All three names must be free together, so that the files of one case share a stem: if only
    // base.rep exists, base is passed over and base_2 is tried.
    for (int k = 1;; ++k) {
        const fs::path stem = folder / (k == 1 ? base : base + "_" + std::to_string(k));
        std::error_code e;
        bool taken = false;
        for (const char* ext : {".abp", ".rep", ".result"})
            taken = taken || fs::exists(fs::path(stem.string() + ext), e) || e;
        if (!taken)
            return stem;
    }
}

// One package into new case files; false leaves none of them behind.
bool PackageImport(const fs::path& package, const fs::path& folder, const std::string& base, SDiagnosisInfo& imported)
{
    PackageFile in = PackageOpen(package, "rb");
    if (!in)
        return false;
    const int64_t size = PackageLength(in.get());
    PackageHeader h(CAbpDataMgr::kAbpPackageHeaderBytes, 0);
    // Also catches a length of -1 from PackageLength.
    if (size < CAbpDataMgr::kAbpPackageHeaderBytes || std::fread(h.data(), 1, h.size(), in.get()) != h.size())
        return false;
    if (PackageGet<int32_t>(h, 0) != CAbpDataMgr::kAbpPackageMark)
        return false;
    // Widened to 64 bits before the sum below, which three large 32-bit values would overflow.
    const int64_t resultLength = PackageGet<int32_t>(h, 8);
    const int64_t dataLength = PackageGet<int32_t>(h, 12);
    const int64_t recorderLength = PackageGet<int32_t>(h, 16);
    // Checked before anything is created. With lengths 100, 2000 and 3000 the package needs at
    // least 34496 + 5100 = 39596 bytes; extra bytes at the end are accepted.
    if (resultLength < 0 || dataLength < 0 || recorderLength < 0 ||
        CAbpDataMgr::kAbpPackageHeaderBytes + resultLength + dataLength + recorderLength > size)
        return false;

    std::error_code e;
    fs::create_directories(folder, e);
    // create_directories also returns false for a folder that already exists, so the outcome is
    // judged by whether the folder is there.
    if (!fs::is_directory(folder, e))
        return false;
    // Filled locally and moved to the caller only at the end, so a failed import leaves the
    // caller's record unchanged.
    SDiagnosisInfo c = PackageCaseOf(h);
    // The stored path decides, not the length: a case whose result file was empty gets an empty
    // file again, while a case without a result path gets none.
    const bool hasResult = PackageGetText(h, kPackageResultPathAt, kPackageResultPathUnits) != "";
    const fs::path stem = PackageFreeStem(folder, base);
    const fs::path dataPath = stem.string() + ".abp";
    const fs::path recorderPath = CAbpDataMgr::RecorderPathOf(dataPath.string());
    const fs::path resultPath = stem.string() + ".result";

    // Created exclusively: a file that appeared meanwhile is never overwritten.
    std::vector<fs::path> created;
    // Notes only files this call has created itself. If opening fails because the name exists by
    // now, that file is not in the list and the cleanup leaves it alone.
    const auto create = [&](const fs::path& p) {
        PackageFile f = PackageOpen(p, "wbx");
        if (f)
            created.push_back(p);
        return f;
    };
    bool ok = true;
    if (hasResult) {
        PackageFile result = create(resultPath);
        ok = result && PackageCopy(in.get(), result.get(), resultLength);
        // A null handle stops before release(). Otherwise the file is closed whether or not the
        // copy succeeded, and a failed close fails the import.
        ok = result && std::fclose(result.release()) == 0 && ok;
    } else {
        // Steps over the bytes the header counts as result, so that the data copy starts at the
        // right place. The export writes a length of 0 for such a case, and the position then
        // stays put.
        ok = std::fseek(in.get(), static_cast<long>(resultLength), SEEK_CUR) == 0;
    }
    if (ok) {
        PackageFile data = create(dataPath);
        ok = data && PackageCopy(in.get(), data.get(), dataLength);
        ok = data && std::fclose(data.release()) == 0 && ok;
    }
    if (ok) {
        PackageFile recorder = create(recorderPath);
        ok = recorder && PackageCopy(in.get(), recorder.get(), recorderLength);
        ok = recorder && std::fclose(recorder.release()) == 0 && ok;
    }
    if (!ok) {
        // Each file was closed in its own block above, so none of them is still open when it is
        // removed.
        PackageRemove(created);
        return false;
    }
    // The paths are the new files', never those the package names.
    c.Record.DataFilePath = dataPath.string();
    c.Record.RstFilePath = hasResult ? resultPath.string() : std::string();
    c.Record.RstOrgFilePath = recorderPath.string();
    imported = std::move(c);
    return true;
}

}  // namespace

// A failed case does not end the run, and the return value is 0 regardless; failures show only in
// the counts given to progress. The folder is not created here, so a missing one makes its cases
// fail.
int CAbpDataMgr::ExportAbpData(const AbpProgress& progress, const std::vector<SDiagnosisInfo>& cases,
                               const std::string& folder)
{
    int done = 0, failed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Taken anew for each case; m_clock, when set, replaces the system time.
        const COleDateTime now = m_clock ? m_clock() : COleDateTime::GetCurrentTime();
        char index[16];
        // The index keeps names apart for cases exported within the same second, which matters
        // because the package is opened with "wb" and would replace one of the same name. Index 3
        // gives 03, index 100 gives 100.
        std::snprintf(index, sizeof index, "%02d", static_cast<int>(i));
        const fs::path package = fs::path(folder) / (now.Format("%Y%m%d%H%M%S") + index + ".abpback");
        // The conditional yields one of the two counters itself, so exactly one is incremented.
        ++(PackageExportCase(cases[i], package) ? done : failed);
        if (progress)
            progress(done, failed);
    }
    // Marks the end of the run, also for an empty list; real counts are not negative, so the
    // receiver can tell them apart.
    if (progress)
        progress(-1, -1);
    return 0;
}

// Like the export it carries on after a failure and returns 0. The output holds only the
// successful cases, in package order, so its positions need not match those in packages.
int CAbpDataMgr::ImportAbpData(const AbpProgress& progress, const std::vector<std::string>& packages,
                               const std::string& workFolder, std::vector<SDiagnosisInfo>& imported)
{
    imported.clear();
    const fs::path folder = fs::path(workFolder) / "Temp";
    int done = 0, failed = 0;
    for (std::size_t h = 0; h < packages.size(); ++h) {
        const COleDateTime now = m_clock ? m_clock() : COleDateTime::GetCurrentTime();
        SDiagnosisInfo c;
        // The number is not padded here, and a stem already in use is resolved by PackageFreeStem,
        // not by this name.
        if (PackageImport(packages[h], folder, now.Format("%Y%m%d%H%M%S") + std::to_string(h), c)) {
            imported.push_back(std::move(c));
            ++done;
        } else {
            ++failed;
        }
        if (progress)
            progress(done, failed);
    }
    if (progress)
        progress(-1, -1);
    return 0;
}
