// VLPRECORD: the late-potential data record the workstation writes for the late-potential
// plug-in (file kind 0x564C5030, "Tmp.vlp"). A fixed part of kVlpFixedBytes bytes (head, patient
// and hospital blocks, recording block, result block), four 32-bit words at kVlpFixedBytes (the
// file offsets of the X, Y and Z arrays and a zero), then the three leads as signed 32-bit
// samples. All numbers little-endian; texts zero-terminated single-byte strings.
//
// The plug-in keeps the record in memory as one block of kVlpHeadBytes bytes (the fixed part and
// the four words) and the three leads beside it; the detection run writes its results into the
// result block.
#pragma once

#include <cstdint>
#include <cstring>

namespace vlprec {

inline constexpr uint32_t kKind = 0x564C5030;
inline constexpr uint32_t kFixedBytes = 56416;               // fixed part, result block included
inline constexpr uint32_t kHeadBytes = kFixedBytes + 16;     // plus the four array words
inline constexpr uint32_t kArrayWords = kFixedBytes;         // X, Y, Z offsets and a zero

// Head and patient block (as the resting record's head).
inline constexpr int kExamDate = 24;        // u32 year << 16 | month << 8 | day
inline constexpr int kExamTime = 28;        // u32 hour << 16 | minute << 8 | second
inline constexpr int kRecordNumber = 104;   // char[32]
inline constexpr int kPatientName = 136;    // char[64]
inline constexpr int kSex = 200;            // u8: 1 male, 0 female, other: not given
inline constexpr int kAge = 201;            // u8
inline constexpr int kAgeUnit = 202;        // char
// Hospital block.
inline constexpr int kClinicNumber = 280;   // char[32]
inline constexpr int kHospitalNumber = 312; // char[32]
inline constexpr int kBed = 360;            // char[16]
inline constexpr int kSection = 552;        // char[32]
// Recording block.
inline constexpr int kGain = 728;           // u32 sample units per millivolt
inline constexpr int kSampleRate = 734;     // u16 samples per second and lead
inline constexpr int kFilter = 736;         // u16 filter settings code (low byte)
inline constexpr int kSampleCount = 740;    // u32 samples per lead
inline constexpr int kRecordingBlock = 728; // the 16-byte recording block starts here

// Result block: zero in the file, filled by the detection run. Indices are positions in the
// averaging window (R at 120 ms), amplitudes in the recording's sample units.
inline constexpr int kFqrsDuration = 808;   // i32 window samples
inline constexpr int kLas40 = 812;          // i32 ms
inline constexpr int kAveragedBeats = 816;  // i32
inline constexpr int kVerdict = 820;        // i32 1: late potentials present
inline constexpr int kFqrsOnset = 824;      // i32
inline constexpr int kLowAmplitude = 832;   // i32 first index at or after R below 40 uV
inline constexpr int kFqrsOffset = 836;     // i32
inline constexpr int kRms40 = 840;          // f64 sample units
inline constexpr int kNoise = 848;          // f64 sample units
inline constexpr int kAverageX = 856;       // i32[802]; averaged Y and Z follow
inline constexpr int kAverageStride = 3208; // bytes between the averaged leads
inline constexpr int kCurves = 10480;       // f64[802] x 7: filtered X, Y, Z, their magnitudes, vector magnitude
inline constexpr int kCurveStride = 6416;   // bytes between the curves
inline constexpr int kCurveEntries = 802;   // room of each array
inline constexpr int kFilledEntries = 800;  // entries the detection run fills
inline constexpr int kVectorMagnitude = kCurves + 6 * kCurveStride;  // 48976

}  // namespace vlprec

struct alignas(8) VLPRECORD {
  unsigned char bytes[vlprec::kHeadBytes];

  template <class T>
  T Get(int offset) const {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
  }
  template <class T>
  void Put(int offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof(T));
  }
  const char* Text(int offset) const { return reinterpret_cast<const char*>(bytes + offset); }
  // Curve c (0 filtered X ... 6 vector magnitude) of the result block.
  const double* Curve(int c) const {
    return reinterpret_cast<const double*>(bytes + vlprec::kCurves + c * vlprec::kCurveStride);
  }
  const int32_t* Average(int lead) const {
    return reinterpret_cast<const int32_t*>(bytes + vlprec::kAverageX + lead * vlprec::kAverageStride);
  }
};
static_assert(sizeof(VLPRECORD) == vlprec::kHeadBytes);
static_assert(vlprec::kVectorMagnitude == 48976);
static_assert(vlprec::kCurves + 7 * vlprec::kCurveStride == 55392);
