// The patient file's writer and reader. The header's fourteen lengths and the strings after the
// block are in two different orders; both follow one table each, so a field is named once.
#include "PatientFile.h"

#include <platform/Text.h>

#include <array>
#include <cstring>

namespace casetransfer {

namespace {

// The fourteen strings of the case record, by their place in the record.
enum PatientFileString {
    kPfCaseId,
    kPfCase1,
    kPfPatient,
    kPfA1,
    kPfA2,
    kPfB1,
    kPfB2,
    kPfDataPath,
    kPfRstPath,
    kPfRecord3,
    kPfCase5,
    kPfCase2,
    kPfCase3,
    kPfCase4,
};

// Header offset of each string's byte length (the sum of all follows at 84).
constexpr std::array<std::pair<PatientFileString, std::size_t>, kPatientStringCount> kPfLengthSlots = {{
    {kPfCaseId, 28},
    {kPfCase2, 32},
    {kPfCase3, 36},
    {kPfCase4, 40},
    {kPfCase1, 44},
    {kPfPatient, 48},
    {kPfA1, 52},
    {kPfA2, 56},
    {kPfB1, 60},
    {kPfB2, 64},
    {kPfDataPath, 68},
    {kPfRstPath, 72},
    {kPfRecord3, 76},
    {kPfCase5, 80},
}};
constexpr std::size_t kPfLengthSumOffset = 84;

// The order of the strings after the block is the enum's order.

template <typename Info>
auto& PfString(Info& info, int which)
{
    switch (which) {
    case kPfCaseId: return info.PatientNo;
    case kPfCase1: return info.FreeText;
    case kPfPatient: return info.Patient.Name;
    case kPfA1: return info.ReportDoctor.DoctorNo;
    case kPfA2: return info.ReportDoctor.DoctorName;
    case kPfB1: return info.AdviceDoctor.DoctorNo;
    case kPfB2: return info.AdviceDoctor.DoctorName;
    case kPfDataPath: return info.Record.DataFilePath;
    case kPfRstPath: return info.Record.RstFilePath;
    case kPfRecord3: return info.Record.RstOrgFilePath;
    case kPfCase5: return info.ClinicalInfo;
    case kPfCase2: return info.Diagnosis1;
    case kPfCase3: return info.Diagnosis2;
    default: return info.Diagnosis3;
    }
}

template <typename T>
void PfPut(char* block, std::size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

template <typename T>
T PfGet(const char* block, std::size_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

constexpr uint32_t PfLow(int64_t time)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(time));
}
constexpr uint32_t PfHigh(int64_t time)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(time) >> 32);
}
constexpr int64_t PfTime(uint32_t low, uint32_t high)
{
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// The scalars of the fixed block, in one table for the writer and the reader: offset, width and
// the record field (64-bit times are split into two 32-bit halves by the callers below).
template <typename Info, typename Visit>
void PfScalars(Info& info, Visit&& visit)
{
    visit(256, info.DayCount);
    visit(260, info.Spare1);
    visit(262, info.Spare2);
    visit(264, info.Patient.Spare1);
    visit(266, info.Patient.Sex);
    visit(268, info.Patient.Age);
    visit(280, info.Patient.Height);
    visit(282, info.Patient.Weight);
    visit(284, info.ReportDoctor.DoctorId);
    visit(288, info.AdviceDoctor.DoctorId);
    visit(292, info.Record.RecordInfoId);
    visit(296, info.Record.DeviceType);
    visit(312, info.Record.TimeLenth);
    visit(336, info.Record.LeadType);
    visit(340, info.Record.SampleRate);
    visit(344, info.Record.ADGain);
    visit(348, info.Record.PaceSwitch);
    visit(350, info.Patient.HeightUnit);
    visit(352, info.Patient.WeightUnit);
    visit(354, info.Record.VlpSwitch);
    visit(356, info.LockFlag);
    visit(360, info.Record.BatteryInfo);
}

// The 64-bit times of the block: low half at the offset, high half 4 bytes later.
template <typename Info, typename Visit>
void PfTimes(Info& info, Visit&& visit)
{
    visit(272, info.Patient.Birthdate);
    visit(304, info.Record.BeginRecordTime);
    visit(320, info.Record.AnalysisTime);
    visit(328, info.Record.PrintTime);
}

constexpr std::size_t kPfCaseTextOffset = 0;
constexpr std::size_t kPfPatientTextOffset = 128;
constexpr std::size_t kPfTextUnits = 64;

void PfPutText(char* block, std::size_t offset, const char16_t (&text)[kPfTextUnits])
{
    std::memcpy(block + offset, text, sizeof text);
}

void PfGetText(const char* block, std::size_t offset, char16_t (&text)[kPfTextUnits])
{
    std::memcpy(text, block + offset, sizeof text);
    text[kPfTextUnits - 1] = 0;  // the record's fixed texts always end in 0
}

}  // namespace

bool BuildPatientFile(const SDiagnosisInfo& info, std::string& bytes)
{
    std::array<std::u16string, kPatientStringCount> texts;
    for (std::size_t i = 0; i < kPatientStringCount; ++i) {
        bool ok = false;
        texts[i] = platform::Utf8ToUtf16(PfString(info, static_cast<int>(i)), &ok);
        if (!ok) return false;
    }
    std::string out(kPatientHeaderBytes + kPatientBlockBytes, '\0');
    char* header = out.data();
    int32_t sum = 0;
    for (const auto& [which, offset] : kPfLengthSlots) {
        const auto length = static_cast<int32_t>(texts[which].size() * 2);
        PfPut(header, offset, length);
        sum += length;
    }
    PfPut(header, kPfLengthSumOffset, sum);

    char* block = out.data() + kPatientHeaderBytes;
    PfPutText(block, kPfCaseTextOffset, info.CaseId);
    PfPutText(block, kPfPatientTextOffset, info.Patient.PatientId);
    PfScalars(info, [block](std::size_t offset, auto value) { PfPut(block, offset, value); });
    PfTimes(info, [block](std::size_t offset, int64_t time) {
        PfPut(block, offset, PfLow(time));
        PfPut(block, offset + 4, PfHigh(time));
    });
    for (const std::u16string& text : texts)
        out.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    bytes = std::move(out);
    return true;
}

bool ParsePatientFile(std::string_view bytes, SDiagnosisInfo& info)
{
    if (bytes.size() < kPatientHeaderBytes + kPatientBlockBytes) return false;
    const char* header = bytes.data();
    std::array<int32_t, kPatientStringCount> lengths{};
    for (const auto& [which, offset] : kPfLengthSlots)
        lengths[which] = PfGet<int32_t>(header, offset);

    SDiagnosisInfo read = info;
    std::size_t at = kPatientHeaderBytes + kPatientBlockBytes;
    for (std::size_t i = 0; i < kPatientStringCount; ++i) {
        const int32_t length = lengths[i];
        if (length < 0 || length % 2 != 0 || static_cast<std::size_t>(length) > bytes.size() - at) return false;
        std::u16string text(static_cast<std::size_t>(length) / 2, u'\0');
        std::memcpy(text.data(), bytes.data() + at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        // A string ends at its first NUL, as a zero-filled buffer read back would show it.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        bool ok = false;
        PfString(read, static_cast<int>(i)) = platform::Utf16ToUtf8(text, &ok);
        if (!ok) return false;
    }

    const char* block = bytes.data() + kPatientHeaderBytes;
    PfGetText(block, kPfCaseTextOffset, read.CaseId);
    PfGetText(block, kPfPatientTextOffset, read.Patient.PatientId);
    PfScalars(read, [block](std::size_t offset, auto& field) {
        field = PfGet<std::remove_reference_t<decltype(field)>>(block, offset);
    });
    PfTimes(read, [block](std::size_t offset, int64_t& time) {
        time = PfTime(PfGet<uint32_t>(block, offset), PfGet<uint32_t>(block, offset + 4));
    });
    info = std::move(read);
    return true;
}

}  // namespace casetransfer
