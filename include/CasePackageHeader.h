// The header of a long-term case package (".BBKP"): one recording day of a case travels as this
// 21264-byte header followed by the day's result file, recording data file, pacing, event,
// late-potential and activity files, each part as long as the header states. All numbers are
// little-endian; texts are zero-terminated strings of the legacy code page in fixed slots, each
// after a length field holding twice the text's length in UTF-16 units (low 8 or 16 bits;
// readers take the text up to its terminator). Bytes not named are zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

inline constexpr int32_t kCasePackageHeaderBytes = 21264;
inline constexpr uint8_t kCasePackageVersion = 1;  // version 1 carries the activity part
// Where the activity part's length stands: the review module's header holds two recording bytes
// at 8155 and 8156 and the length at 8157; the older review module's header holds the length at
// 8154 and nothing after it. Each build writes its own form and reads either.
inline constexpr int kCasePackageActivityOffset = 8157;
inline constexpr int kOlderCasePackageActivityOffset = 8154;

#pragma pack(push, 1)
struct SCasePackageHeader {
    int32_t HeaderSize;          // 21264
    int32_t RstLength;           // part lengths in bytes
    int32_t DataLength;
    int32_t PaceLength;
    int32_t EventLength;
    int32_t VlpLength;
    uint8_t Version;
    uint8_t PatientNoLength;
    char PatientNo[50];
    uint8_t PatientNameLength;
    char PatientName[50];
    uint8_t PatientType;
    uint8_t Sex;
    uint8_t Age;
    uint8_t Zero130[6];
    int32_t BirthdateLow;        // long-term time, low and high halves
    int32_t BirthdateHigh;
    uint8_t Height;
    uint8_t HeightUnit;
    uint8_t Weight;
    uint8_t WeightUnit;
    uint8_t ReportDoctorNoLength;
    char ReportDoctorNo[32];
    uint8_t ReportDoctorNameLength;
    char ReportDoctorName[50];
    uint8_t AdviceDoctorNoLength;
    char AdviceDoctorNo[32];
    uint8_t AdviceDoctorNameLength;
    char AdviceDoctorName[50];
    uint8_t RecorderType;
    uint8_t Zero317[3];
    int32_t BeginTimeLow;
    int32_t BeginTimeHigh;
    int32_t AnalysisTimeLow;
    int32_t AnalysisTimeHigh;
    int32_t ReportTimeLow;
    int32_t ReportTimeHigh;
    int32_t TimeLength;          // seconds
    uint8_t Zero348[780];
    int16_t LeadType;            // channels per frame
    uint8_t Zero1130[2];
    int32_t SampleRate;          // samples per second per channel
    int32_t Battery;
    int16_t ADGain;
    uint8_t PaceSwitch;
    uint8_t VlpSwitch;
    uint8_t DayCount;
    uint8_t Zero1145;
    uint16_t ClinicalInfoLength;
    char ClinicalInfo[1000];
    uint16_t Diagnosis1Length;
    char Diagnosis1[2000];       // day 1 (a one-day case's diagnosis)
    uint16_t Diagnosis2Length;
    char Diagnosis2[2000];
    uint16_t Diagnosis3Length;
    char Diagnosis3[2001];
    uint8_t RecordSpare2;        // low bytes of the recording record's last two spare words
    uint8_t RecordSpare3;
    int32_t ActLength;           // version 1 only
    uint8_t Zero8161[kCasePackageHeaderBytes - 8161];
};
#pragma pack(pop)

static_assert(sizeof(SCasePackageHeader) == kCasePackageHeaderBytes);
static_assert(offsetof(SCasePackageHeader, Version) == 24);
static_assert(offsetof(SCasePackageHeader, PatientName) == 77);
static_assert(offsetof(SCasePackageHeader, PatientType) == 127);
static_assert(offsetof(SCasePackageHeader, BirthdateLow) == 136);
static_assert(offsetof(SCasePackageHeader, Height) == 144);
static_assert(offsetof(SCasePackageHeader, ReportDoctorNo) == 149);
static_assert(offsetof(SCasePackageHeader, ReportDoctorName) == 182);
static_assert(offsetof(SCasePackageHeader, AdviceDoctorNo) == 233);
static_assert(offsetof(SCasePackageHeader, AdviceDoctorName) == 266);
static_assert(offsetof(SCasePackageHeader, RecorderType) == 316);
static_assert(offsetof(SCasePackageHeader, BeginTimeLow) == 320);
static_assert(offsetof(SCasePackageHeader, TimeLength) == 344);
static_assert(offsetof(SCasePackageHeader, LeadType) == 1128);
static_assert(offsetof(SCasePackageHeader, SampleRate) == 1132);
static_assert(offsetof(SCasePackageHeader, ADGain) == 1140);
static_assert(offsetof(SCasePackageHeader, DayCount) == 1144);
static_assert(offsetof(SCasePackageHeader, ClinicalInfoLength) == 1146);
static_assert(offsetof(SCasePackageHeader, Diagnosis1Length) == 2148);
static_assert(offsetof(SCasePackageHeader, Diagnosis2Length) == 4150);
static_assert(offsetof(SCasePackageHeader, Diagnosis3Length) == 6152);
static_assert(offsetof(SCasePackageHeader, Diagnosis3) == 6154);
static_assert(offsetof(SCasePackageHeader, RecordSpare2) == 8155);
static_assert(offsetof(SCasePackageHeader, ActLength) == 8157);

namespace case_package_detail {
inline void PutLE(unsigned char* out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}
inline uint32_t GetLE(const unsigned char* in, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | in[i];
    return v;
}
// Calls fn(offset, width, field address) for every numeric field (width 1, 2 or 4) and
// fn(offset, -size, text slot) for every text slot, in header order.
template <typename H, typename Fn>
void EachField(H& h, Fn&& fn)
{
#define CPH_NUM(f) fn(offsetof(SCasePackageHeader, f), static_cast<int>(sizeof(h.f)), static_cast<void*>(const_cast<std::remove_const_t<std::remove_reference_t<decltype(h.f)>>*>(&h.f)))
#define CPH_TEXT(f) fn(offsetof(SCasePackageHeader, f), -static_cast<int>(sizeof(h.f)), static_cast<void*>(const_cast<char*>(h.f)))
    CPH_NUM(HeaderSize); CPH_NUM(RstLength); CPH_NUM(DataLength); CPH_NUM(PaceLength); CPH_NUM(EventLength);
    CPH_NUM(VlpLength); CPH_NUM(Version); CPH_NUM(PatientNoLength); CPH_TEXT(PatientNo); CPH_NUM(PatientNameLength);
    CPH_TEXT(PatientName); CPH_NUM(PatientType); CPH_NUM(Sex); CPH_NUM(Age); CPH_NUM(BirthdateLow);
    CPH_NUM(BirthdateHigh); CPH_NUM(Height); CPH_NUM(HeightUnit); CPH_NUM(Weight); CPH_NUM(WeightUnit);
    CPH_NUM(ReportDoctorNoLength); CPH_TEXT(ReportDoctorNo); CPH_NUM(ReportDoctorNameLength); CPH_TEXT(ReportDoctorName);
    CPH_NUM(AdviceDoctorNoLength); CPH_TEXT(AdviceDoctorNo); CPH_NUM(AdviceDoctorNameLength); CPH_TEXT(AdviceDoctorName);
    CPH_NUM(RecorderType); CPH_NUM(BeginTimeLow); CPH_NUM(BeginTimeHigh); CPH_NUM(AnalysisTimeLow);
    CPH_NUM(AnalysisTimeHigh); CPH_NUM(ReportTimeLow); CPH_NUM(ReportTimeHigh); CPH_NUM(TimeLength);
    CPH_NUM(LeadType); CPH_NUM(SampleRate); CPH_NUM(Battery); CPH_NUM(ADGain); CPH_NUM(PaceSwitch);
    CPH_NUM(VlpSwitch); CPH_NUM(DayCount); CPH_NUM(ClinicalInfoLength); CPH_TEXT(ClinicalInfo);
    CPH_NUM(Diagnosis1Length); CPH_TEXT(Diagnosis1); CPH_NUM(Diagnosis2Length); CPH_TEXT(Diagnosis2);
    CPH_NUM(Diagnosis3Length); CPH_TEXT(Diagnosis3); CPH_NUM(RecordSpare2); CPH_NUM(RecordSpare3); CPH_NUM(ActLength);
#undef CPH_NUM
#undef CPH_TEXT
}
}  // namespace case_package_detail

// Writes the header field by field into 21264 bytes (every byte not named is zero). With the
// older form's activity offset (8154) the length goes there and the two recording bytes at 8155
// and 8156 are not written.
inline void EncodeCasePackageHeader(const SCasePackageHeader& h, unsigned char* out,
                                    int activityOffset = kCasePackageActivityOffset)
{
    std::memset(out, 0, kCasePackageHeaderBytes);
    const bool older = activityOffset == kOlderCasePackageActivityOffset;
    case_package_detail::EachField(h, [&](size_t offset, int width, void* field) {
        if (older && offset >= offsetof(SCasePackageHeader, RecordSpare2)) {
            if (offset == offsetof(SCasePackageHeader, ActLength)) {
                // The older form's last text slot is one byte shorter: its text ends before 8154.
                out[kOlderCasePackageActivityOffset - 1] = 0;
                case_package_detail::PutLE(out + kOlderCasePackageActivityOffset, static_cast<uint32_t>(h.ActLength), 4);
            }
            return;
        }
        if (width < 0) {
            std::memcpy(out + offset, field, static_cast<size_t>(-width));
            return;
        }
        // Fields of the packed header may be unaligned: copied, never dereferenced.
        uint32_t v = 0;
        if (width == 1) {
            v = *static_cast<const uint8_t*>(field);
        } else if (width == 2) {
            uint16_t w = 0;
            std::memcpy(&w, field, 2);
            v = w;
        } else {
            std::memcpy(&v, field, 4);
        }
        case_package_detail::PutLE(out + offset, v, width);
    });
}

// Reads a header from `length` bytes; false (header zeroed) when fewer than 21264 are given.
// Every text slot is terminated in the result, even when the stored one is not. With the older
// form's activity offset (8154) the activity length comes from there and the two recording bytes
// read 0.
inline bool DecodeCasePackageHeader(const unsigned char* bytes, size_t length, SCasePackageHeader& h,
                                    int activityOffset = kCasePackageActivityOffset)
{
    std::memset(&h, 0, sizeof h);
    if (bytes == nullptr || length < static_cast<size_t>(kCasePackageHeaderBytes))
        return false;
    const bool older = activityOffset == kOlderCasePackageActivityOffset;
    case_package_detail::EachField(h, [&](size_t offset, int width, void* field) {
        if (older && offset >= offsetof(SCasePackageHeader, RecordSpare2)) {
            if (offset == offsetof(SCasePackageHeader, ActLength)) {
                h.Diagnosis3[kOlderCasePackageActivityOffset - 1 - offsetof(SCasePackageHeader, Diagnosis3)] = '\0';
                h.ActLength = static_cast<int32_t>(case_package_detail::GetLE(bytes + kOlderCasePackageActivityOffset, 4));
            }
            return;
        }
        if (width < 0) {
            std::memcpy(field, bytes + offset, static_cast<size_t>(-width));
            static_cast<char*>(field)[-width - 1] = '\0';
            return;
        }
        const uint32_t v = case_package_detail::GetLE(bytes + offset, width);
        if (width == 1) {
            *static_cast<uint8_t*>(field) = static_cast<uint8_t>(v);
        } else if (width == 2) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(field, &w, 2);
        } else {
            std::memcpy(field, &v, 4);
        }
    });
    return true;
}
