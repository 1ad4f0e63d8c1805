// The patient file through the object's own writer and reader: every listed field survives, the
// layout sits where peers read it, and hostile files are refused with the record untouched.
#include <VelmoraSocket/VelmoraSocketDemo.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Drives the patient file writer and reader of CVelmoraSocketDemo against real files in a
// temporary folder. One helper builds a fully populated record and another compares two records,
// while small byte helpers load a written file, read or patch 32-bit values at fixed offsets and
// store it again. The tests rely on one layout: an 88-byte header holding string lengths, a
// 368-byte block of fixed fields, then the strings themselves from offset 456. Both calls report 1
// for success and 0 for refusal.
SDiagnosisInfo PfFilledCase(const fs::path& folder)
{
    SDiagnosisInfo c;
    // DiagnosisId, PatientInfoId and the signature paths are filled in here, but
    // PfExpectCarriedFieldsEqual does not compare them.
    c.DiagnosisId = 41;
    std::u16string caseText = u"检查-0007";
    // Copies 7 UTF-16 units, 14 bytes, and no terminator. Reading the array back as a string needs
    // a zero unit already in place after them.
    std::memcpy(c.CaseId, caseText.data(), caseText.size() * 2);
    c.PatientNo = "0007";
    c.Patient.PatientInfoId = 5;
    std::u16string patientText = u"{GUID-1234}";
    std::memcpy(c.Patient.PatientId, patientText.data(), patientText.size() * 2);
    c.Patient.Name = "张三 Zhang";
    c.Patient.Spare1 = -3;
    c.Patient.Sex = 2;
    c.Patient.Age = 67;
    // The low half has its top bit set, so code that sign-extends it while joining the two halves
    // would spoil the high half, 17000, and fail the comparison.
    c.Patient.Birthdate = (int64_t{17000} << 32) | 0x89ABCDEFu;
    c.Patient.Height = 172;
    c.Patient.Weight = 81;
    c.Patient.HeightUnit = 1;
    c.Patient.WeightUnit = 2;
    c.ReportDoctor = {9, "D-9", "李大医生主任", "/sig/nine.png"};
    c.AdviceDoctor = {10, "D-100", "Dr. Ngoma", "/sig/ten.png"};
    c.Record.RecordInfoId = 77;
    c.Record.DeviceType = 0x1203;
    c.Record.BeginRecordTime = (int64_t{45000} << 32) | 36000000u;
    c.Record.TimeLenth = 86400;
    c.Record.AnalysisTime = (int64_t{45001} << 32) | 1234u;
    c.Record.PrintTime = (int64_t{45002} << 32) | 99u;
    // The folder of this path decides where CreatePatientFile puts its output, so it must exist
    // before the call.
    c.Record.DataFilePath = (folder / "recording.dat").string();
    c.Record.RstFilePath = (folder / "case.rst").string();
    c.Record.RstOrgFilePath = (folder / "case.rstorg").string();
    c.Record.BatteryInfo = 3300;
    c.Record.LeadType = 3;
    c.Record.SampleRate = 1024;
    c.Record.ADGain = 400;
    c.Record.PaceSwitch = 1;
    c.Record.VlpSwitch = 1;
    // The texts have unequal UTF-16 sizes, here 2, 14, 30 and 46 bytes for FreeText and the three
    // diagnoses, so that swapped length slots show up.
    c.FreeText = "f";
    c.Diagnosis1 = "窦性心律，正常";
    c.Diagnosis2 = "day two, longer";
    c.Diagnosis3 = "day three, longest text";
    c.ClinicalInfo = "β-blocker, daily";
    c.DayCount = 3;
    c.LockFlag = 1;
    c.Spare1 = -7;
    c.Spare2 = 12;
    return c;
}

// Every field the patient file carries, compared one by one so a failure names the field.
void PfExpectCarriedFieldsEqual(const SDiagnosisInfo& a, const SDiagnosisInfo& b)
{
    // Wrapping the arrays in strings compares their text up to the first zero unit; comparing the
    // arrays directly would compare addresses.
    EXPECT_EQ(std::u16string(a.CaseId), std::u16string(b.CaseId));
    EXPECT_EQ(a.PatientNo, b.PatientNo);
    EXPECT_EQ(std::u16string(a.Patient.PatientId), std::u16string(b.Patient.PatientId));
    EXPECT_EQ(a.Patient.Name, b.Patient.Name);
    EXPECT_EQ(a.Patient.Spare1, b.Patient.Spare1);
    EXPECT_EQ(a.Patient.Sex, b.Patient.Sex);
    EXPECT_EQ(a.Patient.Age, b.Patient.Age);
    EXPECT_EQ(a.Patient.Birthdate, b.Patient.Birthdate);
    EXPECT_EQ(a.Patient.Height, b.Patient.Height);
    EXPECT_EQ(a.Patient.Weight, b.Patient.Weight);
    EXPECT_EQ(a.Patient.HeightUnit, b.Patient.HeightUnit);
    EXPECT_EQ(a.Patient.WeightUnit, b.Patient.WeightUnit);
    for (const auto& [x, y] : {std::pair{&a.ReportDoctor, &b.ReportDoctor}, std::pair{&a.AdviceDoctor, &b.AdviceDoctor}}) {
        EXPECT_EQ(x->DoctorId, y->DoctorId);
        EXPECT_EQ(x->DoctorNo, y->DoctorNo);
        EXPECT_EQ(x->DoctorName, y->DoctorName);
    }
    EXPECT_EQ(a.Record.RecordInfoId, b.Record.RecordInfoId);
    EXPECT_EQ(a.Record.DeviceType, b.Record.DeviceType);
    EXPECT_EQ(a.Record.BeginRecordTime, b.Record.BeginRecordTime);
    EXPECT_EQ(a.Record.TimeLenth, b.Record.TimeLenth);
    EXPECT_EQ(a.Record.AnalysisTime, b.Record.AnalysisTime);
    EXPECT_EQ(a.Record.PrintTime, b.Record.PrintTime);
    EXPECT_EQ(a.Record.DataFilePath, b.Record.DataFilePath);
    EXPECT_EQ(a.Record.RstFilePath, b.Record.RstFilePath);
    EXPECT_EQ(a.Record.RstOrgFilePath, b.Record.RstOrgFilePath);
    EXPECT_EQ(a.Record.BatteryInfo, b.Record.BatteryInfo);
    EXPECT_EQ(a.Record.LeadType, b.Record.LeadType);
    EXPECT_EQ(a.Record.SampleRate, b.Record.SampleRate);
    EXPECT_EQ(a.Record.ADGain, b.Record.ADGain);
    EXPECT_EQ(a.Record.PaceSwitch, b.Record.PaceSwitch);
    EXPECT_EQ(a.Record.VlpSwitch, b.Record.VlpSwitch);
    EXPECT_EQ(a.FreeText, b.FreeText);
    EXPECT_EQ(a.Diagnosis1, b.Diagnosis1);
    EXPECT_EQ(a.Diagnosis2, b.Diagnosis2);
    EXPECT_EQ(a.Diagnosis3, b.Diagnosis3);
    EXPECT_EQ(a.ClinicalInfo, b.ClinicalInfo);
    EXPECT_EQ(a.DayCount, b.DayCount);
    EXPECT_EQ(a.LockFlag, b.LockFlag);
    EXPECT_EQ(a.Spare1, b.Spare1);
    EXPECT_EQ(a.Spare2, b.Spare2);
}

// Gives an empty string when the file cannot be opened, so a caller must check the size before
// reading at an offset.
std::string PfRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PfWrite(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the bytes in host order, which matches the file on a little-endian machine. There is no
// range check: offset + 4 must not exceed the size.
int32_t PfLe32(const std::string& bytes, std::size_t offset)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Overwrites four bytes in place and never grows the string, so the same range rule as for PfLe32
// applies.
void PfSetLe32(std::string& bytes, std::size_t offset, int32_t v)
{
    std::memcpy(bytes.data() + offset, &v, 4);
}

class PatientFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("quenta-patientfile-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
    // The singleton outlives each test, so anything it stores carries over to the next one.
    CVelmoraSocketDemo& demo_ = *CVelmoraSocketDemo::GetInstance();
};

TEST_F(PatientFileTest, RoundTripRestoresEveryCarriedFieldAndTheLayoutIsWherePeersReadIt)
{
    SDiagnosisInfo sent = PfFilledCase(folder_);
    std::string path;
    ASSERT_EQ(demo_.CreatePatientFile(sent, path), 1);
    EXPECT_EQ(fs::path(path), folder_ / "PatientInfo.DAT");

    SDiagnosisInfo back;
    // Set before the read to show that the reader leaves this field alone instead of clearing it.
    back.ReportDoctor.SignaturePath = "/kept/local.png";
    ASSERT_EQ(demo_.GetPatientInfo(path, back), 1);
    PfExpectCarriedFieldsEqual(sent, back);
    EXPECT_EQ(back.ReportDoctor.SignaturePath, "/kept/local.png") << "a local path is not carried";

    const std::string bytes = PfRead(path);
    int32_t sum = 0;
    // Offsets 28 to 80 in steps of 4 are the 14 string length slots; their total is stored at 84.
    for (std::size_t offset = 28; offset <= 80; offset += 4)
        sum += PfLe32(bytes, offset);
    EXPECT_EQ(PfLe32(bytes, 84), sum);
    // An exact size leaves no room for terminators or padding between the strings.
    EXPECT_EQ(bytes.size(), 88u + 368u + static_cast<std::size_t>(sum));
    for (std::size_t offset = 0; offset < 28; ++offset)
        EXPECT_EQ(bytes[offset], '\0');
    // A few fixed places, so a writer and reader that agree on a wrong layout still fail.
    // Each length slot holds its own string's UTF-16 byte count (the strings differ in length).
    const std::pair<std::size_t, const std::string*> slots[] = {
        {28, &sent.PatientNo}, {32, &sent.Diagnosis1}, {36, &sent.Diagnosis2}, {40, &sent.Diagnosis3},
        {44, &sent.FreeText}, {48, &sent.Patient.Name}, {52, &sent.ReportDoctor.DoctorNo},
        {56, &sent.ReportDoctor.DoctorName}, {60, &sent.AdviceDoctor.DoctorNo}, {64, &sent.AdviceDoctor.DoctorName},
        {68, &sent.Record.DataFilePath}, {72, &sent.Record.RstFilePath}, {76, &sent.Record.RstOrgFilePath},
        {80, &sent.ClinicalInfo},
    };
    for (const auto& [offset, text] : slots)
        EXPECT_EQ(PfLe32(bytes, offset), static_cast<int32_t>(platform::Utf8ToUtf16(*text).size() * 2)) << "slot " << offset;
    EXPECT_EQ(PfLe32(bytes, 88 + 256), 3) << "day count";
    EXPECT_EQ(PfLe32(bytes, 88 + 340), 1024) << "sample rate";
    EXPECT_EQ(PfLe32(bytes, 88 + 308), 45000) << "begin time, high half";
    // 检 is U+68C0 and 查 is U+67E5, so with the low byte first they become C0 68 E5 67.
    EXPECT_EQ(bytes.substr(88, 4), std::string("\xc0\x68\xe5\x67", 4)) << "the case text 检查 in UTF-16LE";
    // 456 is 88 + 368. The literal is split because "\00" would be read as one octal escape, and
    // the length is given because the text contains zero bytes.
    EXPECT_EQ(bytes.substr(456, 8), std::string("0\0" "0\0" "0\0" "7\0", 8)) << "the identifier comes first";
}

TEST_F(PatientFileTest, DataFileWithoutFolderWritesNothing)
{
    SDiagnosisInfo c = PfFilledCase(folder_);
    c.Record.DataFilePath = "data.dat";
    std::string path = "unchanged";
    EXPECT_EQ(demo_.CreatePatientFile(c, path), 0);
    EXPECT_EQ(path, "unchanged");
    // Here the path names a folder, but one that does not exist: the writer must fail rather than
    // create it.
    c.Record.DataFilePath = (folder_ / "missing-folder" / "data.dat").string();
    EXPECT_EQ(demo_.CreatePatientFile(c, path), 0);
}

// Files a peer could send: each is refused and the record keeps every field.
TEST_F(PatientFileTest, HostileFilesAreRefusedAndLeaveTheRecordUnchanged)
{
    SDiagnosisInfo source = PfFilledCase(folder_);
    std::string path;
    ASSERT_EQ(demo_.CreatePatientFile(source, path), 1);
    const std::string good = PfRead(path);

    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    // Each entry breaks one rule. 88 + 367 ends one byte short of the fixed block; 7 is not a
    // whole number of UTF-16 units; -2 and 0x7FFFFFFE are even, so a parity check alone would pass
    // them. The surrogate entry keeps all lengths valid and turns the first unit into 0xD800,
    // which the following "0" cannot complete.
    const Case cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"ends inside the block", [](std::string& b) { b.resize(88 + 367); }},
        {"odd identifier length", [](std::string& b) { PfSetLe32(b, 28, 7); }},
        {"negative name length", [](std::string& b) { PfSetLe32(b, 48, -2); }},
        {"length past the end", [](std::string& b) { PfSetLe32(b, 80, PfLe32(b, 80) + 2); }},
        {"huge length", [](std::string& b) { PfSetLe32(b, 44, 0x7FFFFFFE); }},
        {"last string cut short", [](std::string& b) { b.resize(b.size() - 2); }},
        {"lone surrogate in the identifier", [](std::string& b) { b[456] = '\x00'; b[457] = '\xD8'; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each entry keeps the damage from adding up.
        std::string bytes = good;
        c.spoil(bytes);
        const fs::path hostile = folder_ / "hostile.dat";
        PfWrite(hostile, bytes);
        // The name and the three record paths differ from what the file carries, so a reader that
        // stored fields before refusing would be caught there.
        SDiagnosisInfo target = PfFilledCase(fs::path("/untouched"));
        target.Patient.Name = "before";
        const SDiagnosisInfo before = target;
        EXPECT_EQ(demo_.GetPatientInfo(hostile.string(), target), 0) << c.what;
        PfExpectCarriedFieldsEqual(target, before);
    }
    SDiagnosisInfo target;
    EXPECT_EQ(demo_.GetPatientInfo((folder_ / "absent.dat").string(), target), 0);
    // On Linux a folder can be opened for reading and fails only at the read, so it takes a
    // different route from an absent file.
    EXPECT_EQ(demo_.GetPatientInfo(folder_.string(), target), 0) << "a folder";
}

}  // namespace
