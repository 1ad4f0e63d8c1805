// Reading the pace file.
#include <HolterEngine/PaceFile.h>

#include <HolterCases/CaseFiles.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace holter_engine {

namespace {

constexpr int64_t kPaceSecondsPerDay = 86400;

// Copying the bytes avoids reading an int through a char pointer that may not be aligned for it.
int32_t EntryAt(const char* bytes)
{
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);  // little-endian, as stored
    return value;
}

// One-day file: every whole entry in file order, read a block at a time.
void ReadWholeDay(std::ifstream& in, CHolterVectorData<int>& positions)
{
    // The block size must stay a multiple of the entry size: each block is decoded on its own, so
    // an entry split between two blocks would be lost.
    char block[kPaceReadBlock];
    for (;;) {
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        for (std::streamsize at = 0; at + kPaceEntryBytes <= got; at += kPaceEntryBytes)
            positions.Add(EntryAt(block + at));
        // A short block means the end of the file. A file of exactly 4096 bytes takes a second
        // read, which yields 0 bytes and ends the loop here.
        if (got < static_cast<std::streamsize>(sizeof block))
            break;
    }
}

// Multi-day file: the entries of one day's half-open window, relative to the day's start. Read
// a block at a time as well, so a long file never needs a buffer of its size.
void ReadOneOfDays(std::ifstream& in, int day, int sampleRate, CHolterVectorData<int>& positions)
{
    // Computed in 64 bits because a long recording outgrows int: at 1000 Hz a day is 86,400,000
    // samples, and 25 days already pass the 32-bit limit. At 128 Hz day 3 starts at 22,118,400, so
    // entry 22,118,500 is stored as 100.
    const int64_t dayLength = static_cast<int64_t>(sampleRate) * kPaceSecondsPerDay;
    const int64_t start = static_cast<int64_t>(day - 1) * dayLength;
    const int64_t end = start + dayLength;
    char block[kPaceReadBlock];
    for (;;) {
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        for (std::streamsize at = 0; at + kPaceEntryBytes <= got; at += kPaceEntryBytes) {
            const int64_t entry = EntryAt(block + at);
            if (entry < start)
                continue;
            // Stopping here relies on the entries being ascending; in an unsorted file later
            // entries of the day would be missed.
            if (entry >= end)
                return;
            positions.Add(static_cast<int>(entry - start));
        }
        if (got < static_cast<std::streamsize>(sizeof block))
            return;
    }
}

}  // namespace

std::filesystem::path PaceFilePath(const std::string& dataFilePath, int dayCount)
{
    return HolterCaseSideFile(dataFilePath, dayCount, ".Pac");
}

int ReadPaceFile(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                 CHolterVectorData<int>& positions)
{
    // Emptied before the first early return, so a failed read never leaves the previous
    // recording's spikes with the caller.
    positions.Clear();
    if (file.empty())
        return 0;
    // With the error code a missing file is reported here instead of being thrown as an exception.
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(file, error);
    if (error || length < static_cast<uintmax_t>(kPaceEntryBytes))
        return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    if (dayCount >= 2)
        ReadOneOfDays(in, std::max(day, 1), sampleRate, positions);
    else
        ReadWholeDay(in, positions);
    // This 1 tells that the file had entries, not that the chosen day has: positions may still be
    // empty.
    return 1;
}

// The result has one item per spike in the same order; without a classifier the items keep their
// defaults. The vectors are taken by value, so the pointers handed to the library refer to this
// call's own copies and end with it.
std::vector<PaceClassItem> ClassifyPaceSpikes(holter_alg::HPaceClassFn classify, std::vector<int32_t> spikes,
                                              std::vector<int32_t> beats, int sampleRate)
{
    std::vector<PaceClassItem> items(spikes.size(), PaceClassItem{});
    if (classify == nullptr || spikes.empty())
        return items;
    PaceClassInput input;
    input.PacePos = spikes.data();
    input.PaceCount = static_cast<int32_t>(spikes.size());
    input.BeatPos = beats.data();
    input.BeatCount = static_cast<int32_t>(beats.size());
    input.SampleRate = sampleRate;
    classify(items.data(), &input);
    return items;
}

}  // namespace holter_engine
