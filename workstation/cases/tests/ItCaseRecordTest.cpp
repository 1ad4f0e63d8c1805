// The case record and the case-file manager's folders and names: record types, names, paths and
// export names (outside names never leave their folder), and the record file through the real
// record library, with and without it.
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace workstation;

namespace {

namespace fs = std::filesystem;

// Clears the whole field first, so a shorter text leaves nothing of a longer one, then copies at
// most N - 1 characters to keep a terminator. Longer texts are cut.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

std::string ReadAll(const fs::path& file)
{
    // Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need. A file
    // that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A private work folder for one test.
class WorkFolder {
public:
    // Points the process-wide work path at a new temporary folder. It must be constructed before
    // any path is asked for, because the folders under test are built from that setting.
    WorkFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "caserecord-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
        CSystemSet& settings = CSystemSet::GetInstance();
        saved_ = settings.DefaultWorkPath;
        settings.DefaultWorkPath = path_.string();
    }
    ~WorkFolder()
    {
        // The setting is put back before the folder disappears, so it does not go on naming a
        // deleted path.
        CSystemSet::GetInstance().DefaultWorkPath = saved_;
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    std::string saved_;
};

// A short two-second 12-lead case with a measurement.
void FillCase(CItCaseRecord& record)
{
    // 1000 samples at 500 Hz are the two seconds; the buffer takes 12 * 1000 values.
    constexpr int kSamples = 1000;
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = 200;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Wave.Samples = AllocRecordSamples(12 * kSamples);
    // The values run from -1000 to 1000 and repeat after 2001 steps, which does not line up with
    // the 1000 samples of a lead. Neighbouring leads therefore differ, and a shifted or swapped
    // block shows.
    for (int i = 0; i < 12 * kSamples; ++i)
        record.Wave.Samples[i] = int16_t((i * 37) % 2001 - 1000);
    record.Result.Measurements.Rate = 75;
    record.Result.Measurements.QTInterval = 400;
    Set(record.Check.ApplicationId, u"A77");
    Set(record.Patient.FirstName, u"Wei");
}

}  // namespace

TEST(CaseRecord, FileTypeOfEachExaminationType)
{
    // Types 0 to 4 and 11 share file type 1, and 5, 6 and 7 keep their own number. Zero is the
    // answer for a number without a file type, negative ones included.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {11, 1}, {5, 5},
                                                    {6, 6}, {7, 7}, {8, 2}, {9, 0}, {10, 0}, {12, 0}, {-1, 0}};
    for (const auto& [item, type] : cases)
        EXPECT_EQ(FileTypeOfCheckItem(item), type) << item;
}

TEST(CaseRecord, FullNameLosesOuterBlanks)
{
    tagECGPatient patient{};
    // With no last name the joining blank must not remain at the end. With both names exactly one
    // blank stands between them.
    Set(patient.FirstName, u"  Wei");
    EXPECT_EQ(GetPatientFullName(&patient), u"Wei");
    Set(patient.LastName, u"Zhang ");
    EXPECT_EQ(GetPatientFullName(&patient), u"Wei Zhang");
    EXPECT_EQ(GetPatientFullName(nullptr), u"");
}

TEST(CaseFiles, FolderOfEachFileType)
{
    WorkFolder work;
    struct Case {
        int type;
        const char* folder;  // null: refused
        const char16_t* extension;
    };
    const Case cases[] = {{1, "ECG File", u".ECG"}, {2, "RR File", u".RR"}, {5, "VCG File", u".VCG"},
                          {6, "VLP File", u".VLP"}, {7, "HRV File", u".HRV"}, {99, "Custom File", u""},
                          {3, nullptr, nullptr},    {100, nullptr, nullptr}};
    for (const Case& c : cases) {
        // Both outputs start with a marker text, so the test can tell that a refused type leaves
        // them alone instead of clearing them. Type 99 is accepted although its extension is
        // empty.
        fs::path folder = "untouched";
        std::u16string extension = u"untouched";
        const int result = CItMgrFiles::GetFileTypeInfo(c.type, folder, &extension);
        if (c.folder == nullptr) {
            EXPECT_EQ(result, kFilesRefused) << c.type;
            EXPECT_EQ(folder, "untouched");
            EXPECT_EQ(extension, u"untouched");
        } else {
            EXPECT_EQ(result, kFilesOk) << c.type;
            EXPECT_EQ(folder, work.Path() / c.folder);
            EXPECT_EQ(extension, c.extension);
        }
    }
}

TEST(CaseFiles, RecordPathNamesACaseWithoutAnIdByANewGuid)
{
    WorkFolder work;
    CItCaseRecord record;
    record.Header.RecordType = EcgRecordType_Ecg;
    fs::path path;
    // An empty id is replaced in the record itself, so the name on disk and the id in the case
    // agree. The call also creates the folder.
    ASSERT_EQ(record.MakeFilePath(path), kCaseOk);
    const std::string id = platform::FieldToUtf8(record.Check.ApplicationId, std::size(record.Check.ApplicationId));
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
    EXPECT_EQ(path, work.Path() / "ECG File" / (id + ".ECG"));
    EXPECT_TRUE(fs::is_directory(work.Path() / "ECG File"));
    // Asked twice on purpose: the id made above must be reused, since a new GUID for each call
    // would give a different path.
    EXPECT_EQ(record.GetFilePath(), path);
    EXPECT_EQ(record.GetFilePath(), path);

    // An id from outside that is no plain name, and a type without a folder, give no path.
    for (const char16_t* id : {u"../up", u"a/b", u".."}) {
        // Each of these ids would lead out of the folder or into another one if it were simply
        // joined to the path. The output path has to stay empty.
        CItCaseRecord unsafe;
        unsafe.Header.RecordType = EcgRecordType_Ecg;
        Set(unsafe.Check.ApplicationId, id);
        fs::path none;
        EXPECT_EQ(unsafe.MakeFilePath(none), kCaseFailed);
        EXPECT_TRUE(none.empty());
    }
    CItCaseRecord typeless;
    // Type 3 is one that GetFileTypeInfo refuses, so there is no folder to build a path from.
    typeless.Header.RecordType = 3;
    EXPECT_EQ(typeless.MakeFilePath(path), kCaseFailed);
}

TEST(CaseFiles, ExportNamesByMode)
{
    WorkFolder work;
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    ASSERT_NE(files.TimeConvert(), nullptr);
    tagECGCheckList check{};
    Set(check.ApplicationId, u"A1");
    Set(check.MedicalRecordNo, u"M9");
    Set(check.PatientNo, u"P5");
    // The upper half packs year, month and day, the lower half hour, minute and second, each part
    // shifted by 16, 8 and 0 bits. 14, 7 and 9 give 14:07:09, the digits 140709 that end the name
    // in mode 3.
    check.CollectTime = (PackedDateTime(uint32_t(2024 << 16 | 3 << 8 | 5)) << 32) | uint32_t(14 << 16 | 7 << 8 | 9);
    tagECGPatient patient{};
    Set(patient.FirstName, u"Wei");
    Set(patient.LastName, u"Zhang");
    const fs::path pdf = work.Path() / "PDF";
    struct Case {
        const char16_t* kind;
        int mode;
        fs::path path;
    };
    // Mode 0 names the file by application id, 1 by patient number, 2 by medical record number, 3
    // adds the collect time to that, 4 joins full name and id, and 5 gives the bare folder. The
    // kind picks folder and extension, and a Holter case gets a folder of its own.
    const Case cases[] = {
        {u"PDF", 0, pdf / "A1.pdf"},
        {u"PDF", 1, pdf / "P5.pdf"},
        {u"PDF", 2, pdf / "M9.pdf"},
        {u"PDF", 3, pdf / "M9_20240305140709.pdf"},
        {u"PDF", 4, pdf / "Wei Zhang[A1].pdf"},
        {u"PDF", 5, pdf},
        {u"IMAGE/JPEG", 0, work.Path() / "PIC" / "A1.jpg"},
        {u"DICOM", 0, work.Path() / "DICOM" / "A1.dicom"},
        {u"Holter File", 0, work.Path() / "Holter File" / "A1" / "A1.pdf"},
    };
    for (const Case& c : cases) {
        fs::path path;
        EXPECT_EQ(files.MakeExportFileName(&check, &patient, c.kind, c.mode, path), kFilesOk);
        EXPECT_EQ(path, c.path);
        // The call creates the folder but not the file. In mode 5 the path is itself the folder;
        // otherwise its parent is.
        EXPECT_TRUE(fs::is_directory(c.mode == 5 ? path : path.parent_path()));
    }
    fs::path path;
    EXPECT_EQ(files.MakeExportFileName(&check, &patient, u"EXCEL", 0, path), kFilesRefused);
    // A missing patient is refused even in mode 0, whose name uses nothing of the patient.
    EXPECT_EQ(files.MakeExportFileName(&check, nullptr, u"PDF", 0, path), kFilesRefused);
    // Numbers and names from devices and the hospital system never leave the folder.
    Set(check.PatientNo, u"../../etc/passwd");
    EXPECT_EQ(files.MakeExportFileName(&check, &patient, u"PDF", 1, path), kFilesRefused);
    Set(patient.LastName, u"x/y");
    // The patient number set above is still unusable, but mode 4 does not use it; the slash in the
    // last name causes this refusal.
    EXPECT_EQ(files.MakeExportFileName(&check, &patient, u"PDF", 4, path), kFilesRefused);
}

TEST(CaseRecord, RecordFileRoundTripKeepsEveryBlock)
{
    WorkFolder work;
    CItCaseRecord record;
    ASSERT_NE(record.Codec, nullptr) << "libEcgSignal.so beside the test";
    FillCase(record);
    const fs::path file = work.Path() / "A77.ECG";
    ASSERT_EQ(record.SaveFile(file), kCaseOk);

    CItCaseRecord loaded;
    ASSERT_EQ(loaded.LoadFile(file), kCaseOk);
    EXPECT_EQ(std::memcmp(&loaded.Check, &record.Check, sizeof record.Check), 0);
    EXPECT_EQ(std::memcmp(&loaded.Patient, &record.Patient, sizeof record.Patient), 0);
    // Compared after the save, so whatever the save puts into the header must also stand in the
    // record in memory.
    EXPECT_EQ(std::memcmp(&loaded.Header, &record.Header, sizeof record.Header), 0);
    // Only the settings part is compared, because the structure also holds the sample pointer,
    // which differs between two records. The samples follow separately.
    EXPECT_EQ(std::memcmp(&loaded.Wave, &record.Wave, kEcgWaveSettingsImageSize), 0);
    ASSERT_NE(loaded.Wave.Samples, nullptr);
    EXPECT_EQ(std::memcmp(loaded.Wave.Samples, record.Wave.Samples, 12 * 1000 * sizeof(int16_t)), 0);
    EXPECT_EQ(loaded.Result.Measurements.Rate, 75);
    // Written again, the same bytes.
    const fs::path again = work.Path() / "again.ECG";
    ASSERT_EQ(loaded.SaveFile(again), kCaseOk);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
    EXPECT_TRUE(ReadAll(again) == ReadAll(file));

    // A device's measurements never survive a parse with the keep flag 0.
    const std::string bytes = ReadAll(file);
    CItCaseRecord device;
    // The same bytes are parsed twice into one record: flag 0 must clear the measurements, and
    // flag 1 then brings back the QT interval of 400.
    ASSERT_EQ(device.ParseRecord(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), 0), kCaseOk);
    const tagECGMeasurements zero{};
    EXPECT_EQ(std::memcmp(&device.Result.Measurements, &zero, sizeof zero), 0);
    ASSERT_EQ(device.ParseRecord(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), 1), kCaseOk);
    EXPECT_EQ(device.Result.Measurements.QTInterval, 400);
    // Bytes that are no record.
    EXPECT_EQ(device.ParseRecord(reinterpret_cast<const uint8_t*>("nonsense"), 8, 1), kCaseFailed);
}

TEST(CaseRecord, WithoutTheRecordLibraryNothingIsReadOrWritten)
{
    WorkFolder work;
    const fs::path empty = work.Path() / "no-libraries";
    fs::create_directories(empty);
    // A manager over an empty folder finds no libraries, so the record gets neither codec nor
    // exporter. It is declared before the record and so outlives it.
    CItMgrFiles bare(empty);
    CItCaseRecord record(bare);
    EXPECT_EQ(record.Codec, nullptr);
    EXPECT_EQ(record.Exporter, nullptr);
    // The case is complete, so the failures below come from the absent library and not from an
    // empty record.
    FillCase(record);
    const fs::path target = work.Path() / "kept.ECG";
    std::ofstream(target) << "kept";
    // A save that cannot succeed must give up before it opens the target, or the existing content
    // would be truncated.
    EXPECT_EQ(record.SaveFile(target), kCaseFailed);
    EXPECT_EQ(ReadAll(target), "kept");
    EXPECT_EQ(record.LoadFile(target), kCaseFailed);
    EXPECT_EQ(record.Result.Measurements.Rate, 75);  // untouched
    fs::path plugin;
    EXPECT_EQ(record.WritePluginFile(plugin, kPluginEcg), kCaseFailed);
    // The GDT import has its own result code for this situation instead of the general
    // kCaseFailed.
    EXPECT_EQ(record.ImportGdt(), kCaseNoGdt);
}

TEST(CaseRecord, PluginInputFileByKind)
{
    CItCaseRecord record;
    ASSERT_NE(record.Codec, nullptr);
    FillCase(record);
    fs::path path;
    ASSERT_EQ(record.WritePluginFile(path, kPluginEcg), kCaseOk);
    // The name is fixed and does not depend on the case, so a second call for this kind writes to
    // the same path.
    EXPECT_EQ(path, GetFolders().data / "Tmp.ecg");
    EXPECT_TRUE(fs::exists(path));
    // A kind the record does not know is refused even though the case itself could be written.
    EXPECT_EQ(record.WritePluginFile(path, 0x12345678u), kCaseFailed);
}
