// Reading the patient diary file.
#include <HolterEngine/DiaryFile.h>

#include <HolterEngine/PaceFile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace holter_engine {

namespace {

constexpr int kRecordBytes = 8;
constexpr int64_t kDiarySecondsPerDay = 86400;

int32_t WordAt(const char* bytes)
{
    // Copied rather than read through a cast pointer, since a char buffer need not be aligned for
    // an int32_t.
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);  // little-endian, as stored
    return value;
}

}  // namespace

std::filesystem::path DiaryFilePath(const std::string& dataFilePath, int dayCount)
{
    std::filesystem::path file = PaceFilePath(dataFilePath, dayCount);
    // On an empty path replace_extension would yield ".Evt", which the empty() tests in the
    // readers below would no longer catch.
    if (!file.empty())
        file.replace_extension(".Evt");
    return file;
}

int DiaryFileVersion(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code overload reports a missing file through `error` instead of throwing.
    const uintmax_t length = file.empty() ? 0 : std::filesystem::file_size(file, error);
    if (error || length == 0)
        return 0;
    if (length < static_cast<uintmax_t>(kRecordBytes))
        return kDiaryVersion1;
    std::ifstream in(file, std::ios::binary);
    char header[kRecordBytes];
    if (!in.read(header, sizeof header))
        return 0;
    return WordAt(header) == -1 && WordAt(header + 4) == 2 ? kDiaryVersion2 : kDiaryVersion1;
}

void ReadDiaryRecords(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                      std::vector<SDiaryRecord>& records)
{
    records.clear();
    std::ifstream in(file, std::ios::binary);
    char header[kRecordBytes];
    // The header is skipped without being checked, so call this only when DiaryFileVersion gives
    // version 2; in a version 1 file the first two marks would be lost.
    if (file.empty() || !in || !in.read(header, sizeof header))
        return;
    const bool oneDay = dayCount < 2;
    // 64-bit because day starts can outgrow int32: at 1000 Hz, day 26 starts at sample
    // 2,160,000,000.
    const int64_t dayLength = static_cast<int64_t>(sampleRate) * kDiarySecondsPerDay;
    const int64_t start = static_cast<int64_t>(std::max(day, 1) - 1) * dayLength;
    const int64_t end = start + dayLength;
    // A whole number of records, so a full block never splits one.
    char block[512 * kRecordBytes];
    for (;;) {
        in.read(block, sizeof block);
        // The last read usually falls short and fails the stream, yet its bytes still count; the
        // loop ends only after they are parsed.
        const std::streamsize got = in.gcount();
        for (std::streamsize at = 0; at + kRecordBytes <= got; at += kRecordBytes) {
            SDiaryRecord record;
            record.Position = WordAt(block + at);
            record.Flags = static_cast<uint32_t>(WordAt(block + at + 4));
            if (!oneDay) {
                if (record.Position < start)
                    continue;
                // Stopping here relies on records being stored in ascending position.
                if (record.Position >= end)
                    return;
                // At 200 Hz, day 2 starts at 17,280,000, so position 17,280,500 becomes 500.
                record.Position = static_cast<int32_t>(record.Position - start);
            }
            records.push_back(record);
        }
        if (got < static_cast<std::streamsize>(sizeof block))
            return;
    }
}

int HighPassShift(int highPassFilter, int sampleRate)
{
    // In hundredths, so that the truncation is that of the exact product.
    int64_t hundredths = 0;
    switch (highPassFilter) {
    case 1: hundredths = 164; break;
    case 2: hundredths = 115; break;
    case 3: hundredths = 96; break;
    default: return 0;
    }
    // Setting 2 at 250 Hz gives 28750 / 100 = 287.
    return static_cast<int>(static_cast<int64_t>(sampleRate) * hundredths / 100);
}

}  // namespace holter_engine
