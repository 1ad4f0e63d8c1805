/*
 * Converts activity periods between structs, 7-byte records and list lines, and keeps them in a
 * file that is read whole and extended at its end. Reading goes from the stream through FromBytes
 * into a vector; appending goes through ToBytes into one buffer and then to the stream. Open must
 * succeed first: without a stream ReadAll returns an empty list and Append returns false.
 */
#include <HolterCaseWindow/ActivityFile.h>

#include <HolterCases/CaseFiles.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::array<uint8_t, kActivityRecordBytes> SActivityPeriod::ToBytes() const
{
    return {StartHour, StartMinute, StartSecond, EndHour, EndMinute, EndSecond, Activity};
}

// Reads exactly seven bytes, so the caller must have checked the length; values are taken over
// without a range check.
SActivityPeriod SActivityPeriod::FromBytes(const uint8_t* bytes)
{
    SActivityPeriod period;
    period.StartHour = bytes[0];
    period.StartMinute = bytes[1];
    period.StartSecond = bytes[2];
    period.EndHour = bytes[3];
    period.EndMinute = bytes[4];
    period.EndSecond = bytes[5];
    period.Activity = bytes[6];
    return period;
}

std::vector<SActivityPeriod> ParseActivityPeriods(const uint8_t* bytes, size_t length)
{
    std::vector<SActivityPeriod> periods;
    if (bytes == nullptr)
        return periods;
    // Integer division drops the tail: 20 bytes give 2 records and leave 6 bytes unread.
    const size_t count = length / kActivityRecordBytes;
    periods.reserve(count);
    for (size_t i = 0; i < count; ++i)
        periods.push_back(SActivityPeriod::FromBytes(bytes + i * kActivityRecordBytes));
    return periods;
}

namespace {

void AppendTwoDigits(std::string& line, unsigned value)
{
    if (value < 10)
        line += '0';
    line += std::to_string(value);
}

}  // namespace

std::string ActivityLine(const SActivityPeriod& period, std::string_view activityName)
{
    std::string line;
    // The usual line needs 18 characters for the times and 3 blanks; a longer one, with 255 in it,
    // just makes the string grow.
    line.reserve(24 + activityName.size());
    AppendTwoDigits(line, period.StartHour);
    line += ':';
    AppendTwoDigits(line, period.StartMinute);
    line += ':';
    AppendTwoDigits(line, period.StartSecond);
    line += "--";
    AppendTwoDigits(line, period.EndHour);
    line += ':';
    AppendTwoDigits(line, period.EndMinute);
    line += ':';
    AppendTwoDigits(line, period.EndSecond);
    line += "   ";
    line += activityName;
    return line;
}

std::filesystem::path ActivityFilePath(std::string_view dataFilePath, int dayCount)
{
    return HolterCaseSideFile(dataFilePath, dayCount, ".Act");
}

CActivityFile::~CActivityFile() { Close(); }

bool CActivityFile::Open(const std::filesystem::path& path)
{
    // Closing first releases an earlier file, and leaves the object closed on each failure below.
    Close();
    if (path.empty())
        return false;
    // Read and write, created when missing, never truncated: the diary only grows.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it must still be
    // closed here.
    m_file = ::fdopen(fd, "r+b");
    if (m_file == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

void CActivityFile::Close()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::vector<SActivityPeriod> CActivityFile::ReadAll()
{
    std::vector<SActivityPeriod> periods;
    // The seek also allows reading after a write, which a stream open for update requires.
    if (m_file == nullptr || std::fseek(m_file, 0, SEEK_SET) != 0)
        return periods;
    // Record by record: the loop ends at the file's real end, whatever its length.
    uint8_t record[kActivityRecordBytes];
    while (std::fread(record, 1, kActivityRecordBytes, m_file) == kActivityRecordBytes)
        periods.push_back(SActivityPeriod::FromBytes(record));
    std::clearerr(m_file);
    return periods;
}

bool CActivityFile::Append(const std::vector<SActivityPeriod>& periods)
{
    if (m_file == nullptr)
        return false;
    if (periods.empty())
        return true;
    std::vector<uint8_t> bytes;
    bytes.reserve(periods.size() * kActivityRecordBytes);
    for (const SActivityPeriod& period : periods) {
        const auto record = period.ToBytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    if (std::fseek(m_file, 0, SEEK_END) != 0)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
    // The flush is checked too, since a full disk may show only when buffered bytes leave the
    // stream.
    return std::fflush(m_file) == 0 && written;
}
