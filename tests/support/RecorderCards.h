// Test support: folders laid out as recorder memory cards, built from the shared WFDB records, for
// the tests that find, read, copy, prepare and import cards. Point QUENTA_REMOVABLE at such
// folders to make them the removable media.
//
// - Ini card, 3 leads (BuildIniCard3): MIT-BIH 100 then 208 resampled to 256 Hz, its two signals
//   and their difference, 328 units/mV, in "VELMORAECG.DAT"; "ConfigInfo.ini" (CR LF);
//   "VELMORAEVENT.DAT" and "VELMORAPACE.DAT" with 32-bit positions at 256 Hz (no pacing spike:
//   neither patient has a pacemaker).
// - Ini card, 12 leads (BuildIniCard12): PTB s0010_re resampled to 1024 Hz, channels I, II, V1-V6.
// - Set-up-file card, 3 channels (BuildSetupFileCard3): SVDB 800 at 128 Hz in "ECGBP.DAT" (header,
//   then 512-byte blocks of 128 frames of packed 10-bit samples with diary marks, an all-0xFF end
//   block) and "PACE.DAT" (pacing channel at rest level 135 with pulses).
// - Set-up-file card, 12 leads (BuildSetupFileCard12): PTB s0010_re at 256 Hz, 51 frames a block.
// - Zelo 3 card (BuildZelo3Card): "ECG/EcgRecordList.txt" with two recordings, "0001" (MIT-BIH 100,
//   09:05:00 to 09:35:05) and "0002" (MIT-BIH 208, over midnight), each with "ECG.bin" (3 channels,
//   256 Hz, 3495 units/mV), "PMRK.bin" and "INFO.txt".
// Every builder reads the records through the bounded WFDB reader and fails the current test (and
// returns false) on an error.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace recorder_cards {

// What a built card holds, for the checks.
struct CardFacts {
    int rate = 0;             // card sample rate
    int channels = 0;         // stored channels a frame
    int64_t frames = 0;       // frames recorded
    std::vector<int32_t> events;  // event positions (frames at the card rate)
    std::vector<int32_t> pace;    // pacing pulse positions (frames at the card rate)
};

// The 10-bit gain code of the set-up-file cards: a millivolt is 2 x 0x33 units.
inline constexpr int kSetupGainCode = 0x33;

bool BuildIniCard3(const std::filesystem::path& root, CardFacts* facts = nullptr);
// Ini card, 3 leads, of a paced patient: LUDB 74 (sinus rhythm, complete heart block, unipolar
// ventricular pacing, 10 s at 500 Hz) leads I, II and V1 at 256 Hz, 33 times over (5.5 min); the pacing
// file holds the spikes that PacingSpikes finds in the 500 Hz leads, as the recorder's detector
// reports them; one diary mark.
bool BuildPacedIniCard3(const std::filesystem::path& root, CardFacts* facts = nullptr);
// The pacemaker spikes of `leads` (millivolts at `rate`): sample indexes where any lead jumps
// as only a pacing pulse does.
std::vector<int32_t> PacingSpikes(const std::vector<std::vector<double>>& leads, int rate);
bool BuildIniCard12(const std::filesystem::path& root, CardFacts* facts = nullptr);
bool BuildSetupFileCard3(const std::filesystem::path& root, CardFacts* facts = nullptr);
bool BuildSetupFileCard12(const std::filesystem::path& root, CardFacts* facts = nullptr);
bool BuildZelo3Card(const std::filesystem::path& root, CardFacts* first = nullptr, CardFacts* second = nullptr);

// The fields of a set-up-file card's 512-byte header, as the recorder writes them.
struct SetupHeaderFields {
    std::string name = "ZHANG SAN";
    std::string age = "64";
    uint8_t sex = 1;
    std::string patientNo = "00000000042";
    std::string birthYear = "1960", birthMonth = "3", birthDay = "7";
    uint8_t leads = 3;
    int16_t sampleRate = 128;
    uint8_t vlp = 0;
    uint8_t hours = 24;
    uint16_t year = 2024;
    uint8_t month = 5, day = 1, hour = 9, minute = 5, second = 0;
    uint8_t addHours = 0, addMinutes = 0, addSeconds = 0;
    uint8_t pace = 0;
};
std::array<uint8_t, 512> MakeSetupHeader(const SetupHeaderFields& fields);

// A packed Zelo 3 time, and an entry line of "EcgRecordList.txt" (no line end).
uint32_t PackZelo3Time(int year, int month, int day, int hour, int minute, int second);
std::string Zelo3ListLine(const std::string& name, uint32_t start, uint32_t end);

// Signals of a record in millivolts (baseline removed), resampled to `rate`: for each index of
// `signalIndexes`, that signal of the record; -1 takes signal 0 minus signal 1.
bool RecordMillivolts(const std::string& record, const std::vector<int>& signalIndexes, int rate,
                      std::vector<std::vector<double>>* out);

}  // namespace recorder_cards
