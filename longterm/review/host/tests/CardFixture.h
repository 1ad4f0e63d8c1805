// Builds folders laid out as recorder cards for the card-reading tests: an ini card's
// "ConfigInfo.ini" (CR LF line ends, as the recorder's Windows counterpart writes it), the
// 512-byte header of a set-up-file card's "ECGBP.DAT" from its fields, and a Zelo 3 card's
// record list and "INFO.txt" files.
#pragma once

#include <HolterHost/RecorderCard.h>

#include <RecorderCards.h>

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

using recorder_cards::MakeSetupHeader;
using recorder_cards::PackZelo3Time;
using recorder_cards::SetupHeaderFields;
using recorder_cards::Zelo3ListLine;

// "ECGBP.DAT": the header, then `dataBytes` bytes of recorded data (a repeating pattern); the file
// is extended sparsely to `fileLength` when that is larger. Sectors written with `fill` at the
// given offsets come last.
void WriteSetupDat(const std::filesystem::path& file, const SetupFileHeader& header, uint64_t dataBytes,
                   uint64_t fileLength = 0,
                   const std::vector<std::pair<uint64_t, uint8_t>>& filledSectors = {});

// "ECG/EcgRecordList.txt" with two heading lines, the entries and a closing line (CR LF).
void WriteZelo3List(const std::filesystem::path& cardRoot, const std::vector<std::string>& entryLines);
// "ECG/<name>/INFO.txt" with 30 lines: the given lines (numbered from 1) set, the rest "0".
void WriteZelo3Info(const std::filesystem::path& cardRoot, const std::string& name,
                    const std::vector<std::pair<int, std::string>>& lines);

}  // namespace card_fixture
