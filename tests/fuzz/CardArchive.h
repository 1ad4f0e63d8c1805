// The input of the recorder-card target: a small archive of card files, shared by the target and
// the seed writer. Archive: a flag byte (bit 0: read the patient data), then entries
// {u8 file, u32 length (little-endian), bytes} until the input ends; `file` picks a name of
// CardFiles() (modulo its size), a length past the input's end takes what is left, and a later
// entry of a name replaces the earlier one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quenta::fuzz {

// The files a card of any layout may hold, as paths under the card's root.
inline const std::array<const char*, 14>& CardFiles()
{
    static const std::array<const char*, 14> files = {
        "ConfigInfo.ini",    "VELMORAECG.DAT",   "VELMORAPACE.DAT",   "VELMORAEVENT.DAT",
        "ECGBP.DAT",         "PACE.DAT",         "ECGBP.SYS",         "ECG/EcgRecordList.txt",
        "ECG/0001/INFO.txt", "ECG/0001/ECG.bin", "ECG/0001/PMRK.bin", "ECG/0002/INFO.txt",
        "ECG/0002/ECG.bin",  "ECG/0002/PMRK.bin",
    };
    return files;
}

// Appends one entry to an archive.
inline void AppendCardEntry(std::string& archive, uint8_t file, const std::string& bytes)
{
    archive += static_cast<char>(file);
    const auto length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        archive += static_cast<char>((length >> (8 * i)) & 0xFF);
    archive += bytes;
}

}  // namespace quenta::fuzz
