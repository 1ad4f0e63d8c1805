// The HRV data record the workstation writes for the HRV plug-in (605836 bytes): the head and
// patient block of ECGRECORD, the recording block, the beat detection's working area and one lead.
#pragma once

// Layout of the HRV data record (605836 bytes, little-endian; texts zero-terminated).
namespace hrvrec {
inline constexpr int kRecordBytes = 605836;
inline constexpr int kRecordNumber = 104;      // char[32]
inline constexpr int kPatientName = 136;       // char[64]
inline constexpr int kSex = 200;               // u8: 0 female, 1 male, other: not given
inline constexpr int kAge = 201;               // u8
inline constexpr int kAgeUnit = 202;           // char
inline constexpr int kClinicNumber = 280;      // char[32]
inline constexpr int kHospitalNumber = 312;    // char[32]
inline constexpr int kRoom = 344;              // char[16]
inline constexpr int kBed = 360;               // char[16]
inline constexpr int kSection = 552;           // char[32]
inline constexpr int kSampleRate = 734;        // u16
inline constexpr int kSampleCount = 740;       // i32
inline constexpr int kRrSeries = 808;          // i16[2000], written by the beat detection
inline constexpr int kRrCount = 4808;          // i16, written by the beat detection
inline constexpr int kSamples = 4812;          // i16[N]
inline constexpr int kMaxSamples = 300000;
inline constexpr int kRrCapacity = 2000;       // the working area
inline constexpr int kMaxIntervals = 1800;     // the analysis and the Poincare arrays
inline constexpr int kPoincareCapacity = 900;
inline constexpr int kMinSeconds = 250;
inline constexpr int kMaxSeconds = 390;
}  // namespace hrvrec

static_assert(hrvrec::kSamples + 2 * hrvrec::kMaxSamples == hrvrec::kRecordBytes - 1024);
