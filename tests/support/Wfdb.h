// A reader for PhysioNet WFDB records, for tests and benchmarks that run the analyses on real
// recordings: header (.hea) parsing, signal files in format 212 (two 12-bit samples in three
// bytes) and 16 (little-endian 16-bit), MIT annotation files (.atr) and a resampling helper.
// Every read is bounded by the real length of the file; bad input gives false and a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wfdb {

struct SignalSpec {
    std::string fileName;       // data file, relative to the header's folder
    int format = 0;             // 212 or 16
    int64_t byteOffset = 0;     // bytes to skip at the start of the file
    double gain = 200.0;        // ADC units per physical unit (mV)
    int32_t baseline = 0;       // ADC value of physical zero
    int adcResolution = 12;     // bits
    int32_t adcZero = 0;
    int32_t initialValue = 0;
    std::string units = "mV";
    std::string description;    // lead name, e.g. "MLII" or "v5"
};

struct Header {
    std::string record;
    double frequency = 250.0;   // samples per second per signal
    int64_t sampleCount = 0;    // samples per signal, 0 when the header does not say
    std::vector<SignalSpec> signals;
    std::vector<std::string> comments;  // text after '#', in order
};

struct Annotation {
    int64_t sample = 0;         // sample index of the annotated event
    int code = 0;               // annotation code (1 normal beat, 5 premature ventricular, ...)
    int subtype = 0;            // -128..127
    int channel = 0;
    int number = 0;
    std::string aux;
};

// Annotation codes used by the tests.
inline constexpr int kNormal = 1;
inline constexpr int kPvc = 5;
inline constexpr int kFusion = 6;
inline constexpr int kVentricularEscape = 10;
inline constexpr int kRonT = 41;
inline constexpr int kNoise = 14;  // signal quality change; subtype -1: every signal unreadable

// True for the codes that mark a QRS complex (a beat).
bool IsBeatCode(int code);
// True for ventricular ectopic beats: premature ventricular, ventricular escape, R-on-T.
bool IsVentricularCode(int code);

// The stretches [first, end) the annotations mark unreadable in every signal: each opens at a
// noise annotation of subtype -1 and closes at the next noise annotation, or at `endSample`.
std::vector<std::pair<int64_t, int64_t>> UnreadableStretches(const std::vector<Annotation>& annotations,
                                                             int64_t endSample);

// Parses the text of a .hea file (single-segment records only).
bool ParseHeader(std::string_view text, Header* header, std::string* error);
bool ReadHeader(const std::filesystem::path& heaPath, Header* header, std::string* error);

// Decodes format 212: `values` 12-bit samples from `size` bytes, sign-extended.
bool Decode212(const uint8_t* data, std::size_t size, std::size_t values, std::vector<int32_t>* out);
// Decodes format 16: `values` little-endian 16-bit samples.
bool Decode16(const uint8_t* data, std::size_t size, std::size_t values, std::vector<int32_t>* out);

// Reads frames [first, first + count) of every signal of the record (count < 0: to the end).
// samples[k] holds signal k in ADC units.
bool ReadSignals(const std::filesystem::path& heaPath, Header* header, std::vector<std::vector<int32_t>>* samples,
                 std::string* error, int64_t first = 0, int64_t count = -1);

// Parses MIT-format annotations (the .atr file contents).
bool ParseAnnotations(const uint8_t* data, std::size_t size, std::vector<Annotation>* out, std::string* error);
bool ReadAnnotations(const std::filesystem::path& atrPath, std::vector<Annotation>* out, std::string* error);

// Linear-interpolation resampling from `fromHz` to `toHz`. Output length: the input duration at
// the new rate (floor). ResampleIndex maps a sample index between the two rates (rounded).
std::vector<int32_t> Resample(const std::vector<int32_t>& in, double fromHz, double toHz);
int64_t ResampleIndex(int64_t index, double fromHz, double toHz);

}  // namespace wfdb
