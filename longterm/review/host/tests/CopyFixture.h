// Helpers of the recording-copy tests: case records of a card, a copy run with chosen filter
// settings, reading the case files back, and set-up-file card blocks built byte by byte.
#pragma once

#include "CardFixture.h"

#include <HolterBase/EnvSettings.h>
#include <HolterHost/RecordingCopy.h>

#include <CaseRecords.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace copy_fixture {

namespace fs = std::filesystem;

// A scratch folder holding a card folder "card" and the case folder "Holter File/<name>" with the
// case's recording file <name>.DAT as the copy's target.
struct CaseFolders {
    explicit CaseFolders(const std::string& name = "P100");
    card_fixture::Scratch scratch;
    fs::path card, folder, target;
};

// The case record of a card's recording as the new-patient dialog hands it to the copy.
SDiagnosisInfo CardInfo(int recorderType, int channels, int cardRate, int adGain = 328, int days = 1);

struct CopyResult {
    int code = -1;
    SDiagnosisInfo info;
    std::vector<int> progress;  // every percentage reported
};

// Runs a copy of `source` into `target` with the filter settings given (high-pass index, mains
// index). `failAfter` >= 0 makes every read of the card after that many bytes fail.
CopyResult RunCopy(const fs::path& source, const fs::path& target, const SDiagnosisInfo& info, int highPass = 0,
                   int mains = 0, int64_t failAfter = -1);

// The stored samples of a case file, and a file of int32 positions.
std::vector<int16_t> ReadSamples(const fs::path& file);
std::vector<int32_t> ReadPositions(const fs::path& file);
// Little-endian int32 and int16 values as bytes.
std::string Int32Bytes(const std::vector<int32_t>& values);
std::string Int16Bytes(const std::vector<int16_t>& values);

// Every regular file below a folder, relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder);

// Set-up-file card pieces: a 12-lead frame of raw 10-bit I, II, V1..V6 (10 bytes), a 3-channel
// frame (4 bytes), a block of 51 or 128 such frames (frame i takes values(i)) with diary byte
// 511, and "ECGBP.DAT" as 1024 bytes before the blocks followed by an all-0xFF block.
std::string Frame12(const int raw[8]);
std::string Frame3(const int raw[3]);
using RawFrame = std::vector<int>;
std::string Block(int channels, const std::vector<RawFrame>& frames, bool mark = false);
std::string EcgbpFile(const std::vector<std::string>& blocks, bool endBlock = true, const std::string& lpArea = {});

}  // namespace copy_fixture
