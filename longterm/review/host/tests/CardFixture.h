// Builds folders laid out as recorder cards for the card-reading tests: an ini card's
// "ConfigInfo.ini" (CR LF line ends, as the recorder's Windows counterpart writes it), the
// 512-byte header of a set-up-file card's "ECGBP.DAT" from its fields, and a Zelo 3 card's
// record list and "INFO.txt" files.
#pragma once

#include <HolterHost/RecorderCard.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace card_fixture {

// A private temporary folder, removed with the object.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);

// "ConfigInfo.ini" with the sections and keys given, in order, lines ended by CR LF.
using IniSection = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
void WriteConfigInfo(const std::filesystem::path& cardRoot, const std::vector<IniSection>& sections);

// The fields of a set-up-file header, as the recorder writes them.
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
SetupFileHeader MakeSetupHeader(const SetupHeaderFields& fields);

// "ECGBP.DAT": the header, then `dataBytes` bytes of recorded data (a repeating pattern); the file
// is extended sparsely to `fileLength` when that is larger. Sectors written with `fill` at the
// given offsets come last.
void WriteSetupDat(const std::filesystem::path& file, const SetupFileHeader& header, uint64_t dataBytes,
                   uint64_t fileLength = 0,
                   const std::vector<std::pair<uint64_t, uint8_t>>& filledSectors = {});

// A packed Zelo 3 time.
uint32_t PackZelo3Time(int year, int month, int day, int hour, int minute, int second);
// An entry line of "EcgRecordList.txt".
std::string Zelo3ListLine(const std::string& name, uint32_t start, uint32_t end);
// "ECG/EcgRecordList.txt" with two heading lines, the entries and a closing line (CR LF).
void WriteZelo3List(const std::filesystem::path& cardRoot, const std::vector<std::string>& entryLines);
// "ECG/<name>/INFO.txt" with 30 lines: the given lines (numbered from 1) set, the rest "0".
void WriteZelo3Info(const std::filesystem::path& cardRoot, const std::string& name,
                    const std::vector<std::pair<int, std::string>>& lines);

}  // namespace card_fixture
