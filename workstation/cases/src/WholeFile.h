// Reading a case file whole, shared by the stored-record and DICOM readers of the case record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace workstation {

// The whole file into `bytes`. False when it cannot be opened or read, or holds more than
// `limit` bytes (`bytes` is then unspecified).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, uint64_t limit);

}  // namespace workstation
