// The case package: names, the header, a package split by its header's lengths, the export of
// missing side files, and the import's rate conversion and refusals.
#include "RstTestSupport.h"

#include <HolterServices/CasePackage.h>

#include <CasePackageHeader.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterServices/RstLayout.h>
#include <platform/Text.h>

using namespace rst_test;
using namespace holter_view;
namespace fs = std::filesystem;

namespace {

// Builds the expected or input bytes of a file of 32-bit integers; n values give 4n bytes.
std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t i = 0;
    for (int32_t v : values)
        PutI32At(bytes, 4 * i++, v);
    return bytes;
}

// Low byte first: -3 becomes 0xFFFD and is stored as FD FF. The cast to unsigned keeps the shift
// free of the sign.
std::vector<uint8_t> Int16s(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> bytes;
    for (int16_t v : values) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    return bytes;
}

// Global because the callback is a plain function pointer and cannot capture the fixture. Tests
// set it to 0 before the call they check and then expect exactly 1.
int g_finals = 0;
long CountFinals(void* record)
{
    if (*static_cast<SHolterProgress*>(record)->State == kHolterStepFinished)
        ++g_finals;
    return 0;
}

// A case folder with a recording and its side files, plus an empty export folder. Tests change
// info or the files first and then export, so each one states only how it differs from this base
// case.
class CasePackage : public CaseDay {
protected:
    // The base set-up has to run first, as it provides the folder and the service used here.
    void SetUp() override
    {
        CaseDay::SetUp();
        caseFolder = folder / "cases" / "C1";
        exportFolder = folder / "out";
        fs::create_directories(caseFolder);
        fs::create_directories(exportFolder);
        service->SetExpAndImpPath(exportFolder.string());
        service->SetProgressFnCallBack(&CountFinals);
        g_finals = 0;

        info.PatientNo = "P-42";
        info.Patient.Name = "张三";
        info.Patient.Sex = 1;
        info.Patient.Age = 61;
        // Two 32-bit halves with different values, so that a swap would show: the header test
        // finds 5 at offset 136 and 23000 at 140.
        info.Patient.Birthdate = (int64_t{23000} << 32) | 5;
        info.ReportDoctor.DoctorName = "Dr. Who";
        info.Record.DeviceType = 0;
        info.Record.BeginRecordTime = (int64_t{45000} << 32) | 3600000;
        info.Record.TimeLenth = 86400;
        info.Record.LeadType = 3;
        // Twice the 128 Hz that an import produces, so by default an import has to convert.
        info.Record.SampleRate = 256;
        info.Record.ADGain = 328;
        info.Record.PaceSwitch = 1;
        info.Record.DataFilePath = (caseFolder / "C1.DAT").string();
        info.Record.RstFilePath = (caseFolder / "C1.DATRst").string();
        info.Diagnosis1 = "窦性心律";
        info.DayCount = 1;

        // 256 Hz, three leads: frames (3, -3, 0) (4, -4, 1) (10, 20, 30)
        WriteBytes(caseFolder / "C1.DAT", Int16s({3, -3, 0, 4, -4, 1, 10, 20, 30}));
        // Filler that is no result file of a known version, so an import must hand it over byte
        // for byte even at 256 Hz.
        WriteBytes(caseFolder / "C1.DATRst", std::vector<uint8_t>(1000, 0x5A));
        // Three positions. The odd 513 shows the rounding on import: it becomes 256.
        WriteBytes(caseFolder / "C1.Pac", Int32s({256, 1000, 513}));
        // Of these four values only the third, 512, is a position. The others must come through an
        // import unchanged, including the one with the top bit set.
        WriteBytes(caseFolder / "C1.Evt", Int32s({-1, 2, 512, static_cast<int32_t>(0x8000000Cu)}));
        WriteBytes(caseFolder / "C1.Act", {9, 5, 0, 10, 30, 0, 2});
    }

    // Counts every entry of the export folder, so a leftover temporary file fails the test as
    // well. On an empty folder it returns an empty path instead of reading past the list.
    fs::path OnlyPackage()
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(exportFolder))
            found.push_back(entry.path());
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? fs::path() : found.front();
    }

    // A new case day to import into.
    SDiagnosisInfo ImportRecord(const fs::path& package)
    {
        // RstFilePath names the package on the way in; the import replaces it with the path of the
        // new result file. DataFilePath says where the recording goes, and the side files are
        // named after it.
        SDiagnosisInfo record = info;
        fs::create_directories(folder / "new" / "N1");
        record.Record.DataFilePath = (folder / "new" / "N1" / "N1.DAT").string();
        record.Record.RstFilePath = package.string();
        return record;
    }

    fs::path caseFolder;
    fs::path exportFolder;
    SDiagnosisInfo info;
};

TEST(CasePackageNames, StampThenNumbersThenDaySuffix)
{
    // The process number keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("bbkp-names-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const COleDateTime time(2024, 3, 2, 14, 3, 5);
    EXPECT_EQ(CasePackagePath(folder, time, "").filename(), "20240302140305.BBKP");
    // An empty file is enough to take the name. The next path then gets a 1 straight after the
    // stamp, while the name with a day suffix is still free and needs no number.
    WriteBytes(folder / "20240302140305.BBKP", {});
    EXPECT_EQ(CasePackagePath(folder, time, "").filename(), "202403021403051.BBKP");
    EXPECT_EQ(CasePackagePath(folder, time, "_day2").filename(), "20240302140305_day2.BBKP");
    fs::remove_all(folder);

    // Both kinds of path separator are covered. A recording that lies directly in the case folder
    // has no suffix.
    const std::pair<const char*, const char*> suffixes[] = {
        {"/data/Holiday/C9/day2/C9_2.DAT", "_day2"},      // a folder named with "day" before the day folder
        {"D:\\Holiday\\C9\\day3\\C9_3.DAT", "_day3"},
        {"/data/C9/C9.DAT", ""},
    };
    for (const auto& [path, suffix] : suffixes)
        EXPECT_EQ(CasePackageDaySuffix(path), suffix) << path;
}

// Checks single header bytes at fixed offsets, then decodes the header back into a record, and
// last cuts the package into its parts. The fixed offsets matter because encoder and decoder could
// share a mistake that a round trip alone would not show.
TEST_F(CasePackage, HeaderCarriesTheRecordAndThePartsSplitBackIntoTheFiles)
{
    ASSERT_TRUE(service->ExportCase(&info));
    EXPECT_EQ(g_finals, 1);
    const std::vector<uint8_t> package = ReadBytes(OnlyPackage());
    // Stops the test here if the package is too short, since the lines below index straight into
    // it.
    ASSERT_GE(package.size(), 21264u);
    // The first field holds the length of the header itself, which is also where the first part
    // begins.
    EXPECT_EQ(I32At(package, 0), 21264);
    EXPECT_EQ(package[24], 1);
    EXPECT_EQ(package[128], 1);
    EXPECT_EQ(package[129], 61);
    EXPECT_EQ(I32At(package, 136), 5);
    EXPECT_EQ(I32At(package, 140), 23000);
    EXPECT_EQ(I32At(package, 1132), 256);
    EXPECT_EQ(package[1142], 1);
    EXPECT_EQ(package[76], 4);  // two UTF-16 units, twice
    // Byte 76 is the length of the name and the text starts at 77. The string is read up to a zero
    // byte, so this also needs the text to be followed by one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&package[77])), platform::Utf8ToLegacy("张三"));
    SCasePackageHeader header;
    ASSERT_TRUE(DecodeCasePackageHeader(package.data(), package.size(), header));
    SDiagnosisInfo back;
    CaseRecordFromPackageHeader(header, back);
    EXPECT_EQ(back.Patient.Name, "张三");
    EXPECT_EQ(back.Diagnosis1, "窦性心律");
    EXPECT_EQ(back.ReportDoctor.DoctorName, "Dr. Who");
    EXPECT_EQ(back.Record.BeginRecordTime, info.Record.BeginRecordTime);

    // The parts in the order they lie in the package, each with the header offset of its length.
    // The activity length sits apart from the others, at 8157.
    const std::pair<size_t, fs::path> parts[] = {{4, "C1.DATRst"}, {8, "C1.DAT"},   {12, "C1.Pac"},
                                                 {16, "C1.Evt"},   {20, "C1.ZVlp"}, {8157, "C1.Act"}};
    // Each length moves the offset on. With the fixture's files that is 21264 + 1000 + 18 + 12 +
    // 16 + 0 + 7 = 22317.
    size_t offset = 21264;
    for (const auto& [field, name] : parts) {
        const size_t length = static_cast<size_t>(I32At(package, field));
        const std::vector<uint8_t> part(package.begin() + static_cast<long>(offset),
                                        package.begin() + static_cast<long>(offset + length));
        offset += length;
        if (name == "C1.ZVlp") {
            EXPECT_EQ(length, 0u);
            EXPECT_FALSE(fs::exists(caseFolder / name));  // a missing side file is not created
        } else {
            EXPECT_EQ(part, ReadBytes(caseFolder / name)) << name;
        }
    }
    // Ending exactly at the package's size shows that no bytes lie outside the listed parts.
    EXPECT_EQ(offset, package.size());
}

// C1.Pac still exists in the case folder, so only the switch can keep it out.
TEST_F(CasePackage, WithoutThePaceSwitchThePacingFileStaysOut)
{
    info.Record.PaceSwitch = 0;
    ASSERT_TRUE(service->ExportCase(&info));
    const std::vector<uint8_t> package = ReadBytes(OnlyPackage());
    EXPECT_EQ(I32At(package, 12), 0);
    // Header, result file, nine 16-bit samples, events and activity; the 12 pacing bytes are
    // absent.
    EXPECT_EQ(package.size(), 21264u + 1000 + 18 + 16 + 7);
}

// The day suffix comes from the folder of the recording, and the stamp from SetExpTime, which
// makes the file name predictable. One export of a three-day case moves the day index from 0 to 1.
TEST_F(CasePackage, DaysOfOneCaseShareTheStampAndCountTheDayIndex)
{
    info.DayCount = 3;
    fs::create_directories(caseFolder / "day2");
    info.Record.DataFilePath = (caseFolder / "day2" / "C1_2.DAT").string();
    WriteBytes(info.Record.DataFilePath, Int16s({1, 2, 3}));
    service->SetExpTime(COleDateTime(2024, 3, 2, 14, 3, 5));
    ASSERT_TRUE(service->ExportCase(&info));
    EXPECT_EQ(OnlyPackage().filename(), "20240302140305_day2.BBKP");
    EXPECT_EQ(service->GetDayCountIndex(), 1);
}

// Only the low 4 bits of the late-potential field switch late potentials: a new case stores the
// display filter above them (0x60 with the default filters), and its late-potential file stays
// out of the package, in and out.
TEST_F(CasePackage, TheLatePotentialFileFollowsTheLowBitsOfTheField)
{
    info.Record.DeviceType = 2;
    WriteBytes(caseFolder / "C1.ZVlp", std::vector<uint8_t>(40, 0x33));
    // Field value and expected part length. 0x60 has low bits 0 and sends nothing, although the
    // file exists; 0x61 has low bits 1 and sends all 40 bytes.
    const struct {
        int16_t field;
        int32_t length;
    } cases[] = {{0x60, 0}, {0x61, 40}, {0x01, 40}, {0x00, 0}};
    for (const auto& c : cases) {
        // Removes the package of the previous round, as OnlyPackage expects a single file.
        for (const auto& old : fs::directory_iterator(exportFolder))
            fs::remove(old.path());
        info.Record.VlpSwitch = c.field;
        ASSERT_TRUE(service->ExportCase(&info)) << c.field;
        const fs::path package = OnlyPackage();
        EXPECT_EQ(I32At(ReadBytes(package), 20), c.length) << c.field;
        // Without this, a late-potential file imported in an earlier round would still be there
        // and be taken for this round's.
        fs::remove_all(folder / "new");
        SDiagnosisInfo record = ImportRecord(package);
        ASSERT_TRUE(service->ImportCase(&record)) << c.field;
        EXPECT_EQ(fs::exists(folder / "new" / "N1" / "N1.ZVlp"), c.length > 0) << c.field;
    }
}

// Exports the 256 Hz fixture and imports it as a new case: sample data and positions are
// converted, the other parts are copied.
TEST_F(CasePackage, Import256HzHalvesTheDataAndThePositions)
{
    ASSERT_TRUE(service->ExportCase(&info));
    const fs::path package = OnlyPackage();
    SDiagnosisInfo record = ImportRecord(package);
    // The export has already sent its own final report, so the count starts again for the import.
    g_finals = 0;
    ASSERT_TRUE(service->ImportCase(&record));
    EXPECT_EQ(g_finals, 1);
    const fs::path target = folder / "new" / "N1";
    EXPECT_EQ(record.Record.RstFilePath, (target / "N1.DAT").string() + "Rst");
    EXPECT_EQ(record.Record.RstOrgFilePath, (target / "N1.DAT").string() + "RstOrg");
    EXPECT_EQ(record.Record.SampleRate, 128);
    // Whole frames are dropped, not averaged: of the three frames the first and third stay and (4,
    // -4, 1) goes, so the leads remain in step.
    EXPECT_EQ(ReadBytes(target / "N1.DAT"), Int16s({3, -3, 0, 10, 20, 30}));
    // 256, 1000 and 513 are halved with the fraction cut off.
    EXPECT_EQ(ReadBytes(target / "N1.Pac"), Int32s({128, 500, 256}));
    // Only 512 is halved, to 256.
    EXPECT_EQ(ReadBytes(target / "N1.Evt"), Int32s({-1, 2, 256, static_cast<int32_t>(0x8000000Cu)}));
    EXPECT_EQ(ReadBytes(target / "N1.DATRst"), ReadBytes(caseFolder / "C1.DATRst"));
    // The same result part is written twice, as the working file and as the original.
    EXPECT_EQ(ReadBytes(target / "N1.DATRstOrg"), ReadBytes(caseFolder / "C1.DATRst"));
    EXPECT_EQ(ReadBytes(target / "N1.Act"), ReadBytes(caseFolder / "C1.Act"));
    // An import reads the package and must not use it up.
    EXPECT_TRUE(fs::exists(package));
}

// Serves the minute, TIB hour and hour lists, whose records share a Position member. Entries that
// cannot be fetched are skipped.
template <typename T>
void AppendPositions(CHolterVectorData<T>* list, std::vector<int64_t>& out)
{
    for (int i = 0; i < list->GetSize(); ++i) {
        T* r = nullptr;
        if (list->GetAt(i, nullptr, &r))
            out.push_back(r->Position);
    }
}

// Every position the result file holds, in a fixed order: beats (R, RR), the event lists, HRT
// beats, fastest and slowest rates, diary marks, strips, minutes, TIB hours, hours and the
// summary's positions.
std::vector<int64_t> StoredPositions(CHolterDataManager* store)
{
    // Plain numbers are copied out, not pointers, so the list stays valid after the store is
    // cleared and filled again.
    std::vector<int64_t> out;
    for (int i = 0; i < store->GetQrsRst()->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (store->GetQrsRst()->GetAt(i, nullptr, &beat))
            out.insert(out.end(), {beat->R, beat->RR});
    }
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    // The types are listed by hand to keep the order the same on both calls. Each type is put in
    // front of its positions, so an event that moved to another type would show as a difference.
    for (int type : {1, 10, 20, 31, 50, 51, 61, 100, 203}) {
        std::vector<SEvent*> events;
        access->GetEvent(events, static_cast<EEventType>(type));
        for (const SEvent* e : events)
            out.insert(out.end(), {type, e->Begin, e->End});
    }
    for (int i = 0; i < store->GetHRTRst()->GetSize(); ++i) {
        SHRTResult* r = nullptr;
        if (store->GetHRTRst()->GetAt(i, nullptr, &r))
            out.push_back(r->R);
    }
    for (int i = 0; i < store->GetPatientEvent()->GetSize(); ++i) {
        SEvent* e = nullptr;
        if (store->GetPatientEvent()->GetAt(i, nullptr, &e))
            out.insert(out.end(), {e->Begin, e->End});
    }
    CHolterVectorData<SSegment>* strips = nullptr;
    // Reads only the strips under key 10; without that key the list simply has none.
    if (store->GetSementRst()->FindKey(10, &strips))
        for (int k = 0; k < strips->GetSize(); ++k) {
            SSegment* s = nullptr;
            if (strips->GetAt(k, nullptr, &s))
                out.insert(out.end(), {s->Begin, s->End});
        }
    AppendPositions(store->GetMinHRInfo(), out);
    AppendPositions(store->GetTIBHourInfo(), out);
    AppendPositions(store->GetHRHourInfo(), out);
    const SOverViewInfo& o = *store->GetOverViewInfo();
    // LongestPause is a duration, yet it is converted with the positions: 602 becomes 301.
    out.insert(out.end(), {o.SlowestHRPosition, o.FastestHRPosition, o.LongestNormalRRPosition, o.LongestPause,
                           o.LongestPausePosition});
    return out;
}

// A 256 Hz package of an analysed case: the imported result file holds every position at the
// imported recording's 128 Hz, and everything else as it was.
TEST_F(CasePackage, Import256HzConvertsEveryPositionOfTheResultFile)
{
    // Fills the store with a whole set of results; the summary values set next are even, so
    // halving them loses nothing.
    FillEverything();
    SOverViewInfo& o = *store->GetOverViewInfo();
    o.SlowestHRPosition = 1900;
    o.FastestHRPosition = 1600;
    o.LongestNormalRRPosition = 1300;
    o.LongestPause = 602;
    o.LongestPausePosition = 1000;
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    // Taken before ClearStore, while the store still holds the 256 Hz values.
    const std::vector<int64_t> before = StoredPositions(store);
    // Puts a real result file in place of the filler, which the import would leave unconverted.
    fs::copy_file(Rst(), caseFolder / "C1.DATRst", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(service->ExportCase(&info));
    SDiagnosisInfo record = ImportRecord(OnlyPackage());
    ASSERT_TRUE(service->ImportCase(&record));
    EXPECT_EQ(ReadBytes(record.Record.RstFilePath), ReadBytes(record.Record.RstOrgFilePath));

    // Emptied first, so whatever is found afterwards can only come from the imported file.
    ClearStore();
    holter_view::OpenCaseForReview(record, holter_view::ECaseResults::Leave);
    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    // 203 is the highest event type that StoredPositions puts in, so the comparison leaves types
    // such as 100 alone while 1900 becomes 950.
    std::vector<int64_t> expected = before;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] > 203)  // event types stay; every position in the fixture is even and above them
            expected[i] /= 2;
    EXPECT_EQ(StoredPositions(store), expected);
    // What is not a position stays: QT in ms, the summary's counts, the HRT curve.
    tagDecResult* beat = nullptr;
    // These values would be halved too if the conversion went over whole records instead of single
    // fields.
    ASSERT_TRUE(store->GetQrsRst()->GetAt(0, nullptr, &beat));
    EXPECT_EQ(beat->QT, 400);
    EXPECT_EQ(store->GetOverViewInfo()->Beats, 3);
    SHRTResult* hrt = nullptr;
    ASSERT_TRUE(store->GetHRTRst()->GetAt(0, nullptr, &hrt));
    EXPECT_EQ(hrt->RRCurve[5], 800);
}

// The older result-file versions are converted too; a cut or unknown file stays as it came
// (the reader refuses it, so it has no position to show).
TEST(RstPositions, OlderVersionsAreConvertedAndRefusedFilesAreLeftAlone)
{
    for (const char* name : {"v0.rst", "v1.rst"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = ReadBytes(fs::path(HOLTERVIEW_FIXTURES) / name);
        // Makes sure the file reaches beyond the start of its first record before the fixed
        // offsets are read.
        ASSERT_GT(bytes.size(), 384u + 64u);
        const int32_t firstR = I32At(bytes, 384);
        const int32_t firstRR = I32At(bytes, 388);
        // The count at 256 must not be zero; otherwise the bytes at 384 would not be a beat and
        // the checks below would mean nothing.
        ASSERT_GT(I32At(bytes, 256), 0);
        ASSERT_TRUE(DivideRstPositions(bytes, 2));
        EXPECT_EQ(I32At(bytes, 384), firstR / 2);
        // R is rounded down and RR up: an odd 301 gives 150 for R but 151 for RR. Even values give
        // the same half either way.
        EXPECT_EQ(I32At(bytes, 388), (firstRR + 1) / 2);
    }
    std::vector<uint8_t> cut = ReadBytes(fs::path(HOLTERVIEW_FIXTURES) / "v1.rst");
    // One missing byte is enough for a refusal.
    cut.resize(cut.size() - 1);
    const std::vector<uint8_t> copy = cut;
    EXPECT_FALSE(DivideRstPositions(cut, 2));
    // The refused buffer must be as it was, so the check of the whole file has to come before the
    // first change.
    EXPECT_EQ(cut, copy);
    std::vector<uint8_t> unknown(1000, 0x5A);
    EXPECT_FALSE(DivideRstPositions(unknown, 2));
    EXPECT_EQ(unknown, std::vector<uint8_t>(1000, 0x5A));
}

// The recording already has the target rate, so nothing may be converted. A real result file is
// used because the filler would stay the same at any rate and prove nothing.
TEST_F(CasePackage, Import128HzKeepsEveryByte)
{
    info.Record.SampleRate = 128;
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    fs::copy_file(Rst(), caseFolder / "C1.DATRst", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(service->ExportCase(&info));
    SDiagnosisInfo record = ImportRecord(OnlyPackage());
    ASSERT_TRUE(service->ImportCase(&record));
    const fs::path target = folder / "new" / "N1";
    EXPECT_EQ(ReadBytes(target / "N1.DATRst"), ReadBytes(caseFolder / "C1.DATRst"));
    EXPECT_EQ(ReadBytes(target / "N1.DATRstOrg"), ReadBytes(caseFolder / "C1.DATRst"));
    EXPECT_EQ(ReadBytes(target / "N1.DAT"), ReadBytes(caseFolder / "C1.DAT"));
    EXPECT_EQ(ReadBytes(target / "N1.Pac"), ReadBytes(caseFolder / "C1.Pac"));
    EXPECT_EQ(ReadBytes(target / "N1.Evt"), ReadBytes(caseFolder / "C1.Evt"));
}

// Makes an older package out of a new one: version byte 24 is set to 0 and the activity part is
// cut off.
TEST_F(CasePackage, VersionZeroHeaderHasNoActivityPart)
{
    ASSERT_TRUE(service->ExportCase(&info));
    const fs::path package = OnlyPackage();
    std::vector<uint8_t> bytes = ReadBytes(package);
    bytes[24] = 0;
    // The activity part is the last one, so cutting its length from the end removes just that. The
    // length field itself stays at 7, so the import must go by the version and not look for the
    // missing bytes.
    const size_t act = static_cast<size_t>(I32At(bytes, 8157));
    bytes.resize(bytes.size() - act);
    WriteBytes(package, bytes);
    SDiagnosisInfo record = ImportRecord(package);
    ASSERT_TRUE(service->ImportCase(&record));
    EXPECT_FALSE(fs::exists(folder / "new" / "N1" / "N1.Act"));
    EXPECT_TRUE(fs::exists(folder / "new" / "N1" / "N1.DAT"));
}

TEST_F(CasePackage, RefusedImportsSayItAndWriteNoDataFile)
{
    ASSERT_TRUE(service->ExportCase(&info));
    const fs::path package = OnlyPackage();
    const std::vector<uint8_t> good = ReadBytes(package);
    // Each case starts from a fresh copy of the good package and changes one field, so a refusal
    // has a single cause.
    const auto withI32 = [&](size_t offset, int32_t v) {
        std::vector<uint8_t> b = good;
        PutI32At(b, offset, v);
        return b;
    };
    // Offset 1132 is the sample rate, 8 the length of the recording and 16 that of the events.
    // 21000 bytes is less than the 21264 of the header. Cutting 30 bytes takes the 7 of activity,
    // the 16 of events and 7 of the 12 pacing bytes.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"sample rate 64", withI32(1132, 64)},
        {"sample rate 0", withI32(1132, 0)},
        {"data part beyond the package", withI32(8, 1 << 30)},
        {"negative part", withI32(16, -4)},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 21000)},
        {"package cut short of its parts", std::vector<uint8_t>(good.begin(), good.end() - 30)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(package, bytes);
        // Clears the target folder, so that a recording found there could only come from this
        // refused import.
        fs::remove_all(folder / "new");
        SDiagnosisInfo record = ImportRecord(package);
        g_finals = 0;
        EXPECT_FALSE(service->ImportCase(&record));
        // A refusal must also send its final report, and only one, or a waiting caller would not
        // learn that the import is over.
        EXPECT_EQ(g_finals, 1);
        EXPECT_FALSE(fs::exists(folder / "new" / "N1" / "N1.DAT"));
    }
    // An export without its recording writes no package.
    fs::remove(caseFolder / "C1.DAT");
    // The package of the cases above goes too, so the empty folder at the end shows that the
    // failed export left nothing, not even a temporary file.
    fs::remove(package);
    g_finals = 0;
    EXPECT_FALSE(service->ExportCase(&info));
    EXPECT_EQ(g_finals, 1);
    EXPECT_TRUE(fs::is_empty(exportFolder));
}

}  // namespace
