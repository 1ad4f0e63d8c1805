// The workstation's diagnostic log file.
#include <WorkstationBackend/MyLogFile.h>

#include <WorkstationConfig/SystemSet.h>

#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/Time.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace workstation {
namespace {

constexpr const char* kLevelNames[] = {"Info", "Warn", "Debug", "Error", "Dander"};
constexpr const char* kInitBanner =
    "////////////////////////////////////////Init///////////////////////////////";

// Closes a file descriptor on destruction.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    // A copy would close the same descriptor a second time, perhaps after the number was given to
    // another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int Get() const { return fd_; }

private:
    int fd_ = -1;
};

// UTF-16 units to little-endian bytes.
std::string ToUtf16LeBytes(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Formats in two passes: the first only measures, the second writes. The measuring pass uses up
// its argument list, so it works on a copy and leaves args for the second. A format error or an
// empty text gives an empty string.
std::string FormatUtf8(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0)
        return {};
    // One more byte for the terminator that vsnprintf writes; the resize below takes it off again.
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(needed));
    return text;
}

}  // namespace

struct CMyLogFile::Impl {
    int levelMask = 0;
    std::mutex writeLock;  // serialises the file writes only; formatting happens outside
    FileDescriptor file;
    std::filesystem::path path;
};

CMyLogFile& CMyLogFile::GetInstance()
{
    // The setting is read once, on the first call. Mask 15 lets levels made of the bits 1, 2, 4
    // and 8 through; mask 0 turns away every level.
    static CMyLogFile log(CSystemSet::GetInstance().Output_Log != 0 ? 15 : 0);
    return log;
}

CMyLogFile::CMyLogFile(int levelMask) : d(std::make_unique<Impl>())
{
    d->levelMask = levelMask;
}

CMyLogFile::~CMyLogFile() = default;

const char* CMyLogFile::LevelName(int level)
{
    // Level bits map to names by halving: 1 gives index 0, 2 gives 1, 4 gives 2 and 8 gives 4.
    // Level 10 gives 5, past the table, and so an empty name.
    const int index = level / 2;
    if (index < 0 || index >= static_cast<int>(std::size(kLevelNames)))
        return "";
    return kLevelNames[index];
}

int CMyLogFile::LevelMask() const
{
    return d->levelMask;
}

bool CMyLogFile::IsOpen() const
{
    std::lock_guard lock(d->writeLock);
    return d->file.Get() >= 0;
}

std::filesystem::path CMyLogFile::FilePath() const
{
    std::lock_guard lock(d->writeLock);
    return d->path;
}

// Opens the log once; while a file is open, further calls return true and ignore their folder. The
// day is put in the name only here, so a run that passes midnight goes on writing to the same
// file.
bool CMyLogFile::Init(const std::filesystem::path& folder)
{
    {
        std::lock_guard lock(d->writeLock);
        if (d->file.Get() >= 0)
            return true;
    }
    if (folder.empty() || !platform::EnsureFolder(folder))
        return false;
    const std::filesystem::path logFolder = folder / "logout";
    if (!platform::EnsureFolder(logFolder))
        return false;

    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof name, "%4d%02d%02d.log", now.year, now.month, now.day);
    const std::filesystem::path path = logFolder / name;

    // O_APPEND keeps what earlier runs of the same day wrote, and O_CLOEXEC keeps the descriptor
    // out of programs started by this one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    {
        std::lock_guard lock(d->writeLock);
        d->file.Reset(fd);
        d->path = path;
    }
    // Written after the block above has let go of writeLock: WriteLine takes that same mutex,
    // which is not recursive, and would deadlock inside it.
    WriteLog(kLogInfo, "%s", kInitBanner);
    return true;
}

int CMyLogFile::WriteLog(int level, const char* format, ...)
{
    // Every bit of the level must be in the mask: with mask 15, level 8 passes and level 17 does
    // not, because of its bit 16.
    if (level == 0 || (level & ~d->levelMask) != 0)
        return 0;
    va_list args;
    va_start(args, format);
    const std::string message = FormatUtf8(format, args);
    va_end(args);
    return WriteLine(level, message);
}

int CMyLogFile::WriteSystemError(int code)
{
    if ((d->levelMask & kLogDebug) == 0)
        return 0;
    char buffer[256];
    // GNU strerror_r returns the text (possibly not in buffer).
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return WriteLine(kLogDebug, text ? text : "");
}

// Returns 1 when the whole line reached the file, 0 when no file is open or the write failed.
int CMyLogFile::WriteLine(int level, const std::string& message)
{
    const platform::SystemTime now = platform::LocalNow();
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[%02d_%02d_%02d %s] ", now.hour, now.minute, now.second,
                  LevelName(level));

    std::u16string line = platform::Utf8ToUtf16(prefix);
    std::u16string text = platform::Utf8ToUtf16(message);
    const std::size_t room = kLogLineChars - 2 - line.size();  // keep room for CR LF
    // Lengths count UTF-16 units, not characters. If the last unit that fits is the first half of
    // a surrogate pair, the cut moves back by one and the line ends one unit short.
    if (text.size() > room) {
        std::size_t cut = room;
        if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
            --cut;  // never split a surrogate pair
        text.resize(cut);
    }
    line += text;
    line += u"\r\n";
    const std::string bytes = ToUtf16LeBytes(line);

    // Held through the write, so lines of different threads do not mix and Init cannot replace the
    // descriptor meanwhile.
    std::lock_guard lock(d->writeLock);
    if (d->file.Get() < 0)
        return 0;
    return platform::WriteAll(d->file.Get(), bytes.data(), bytes.size()) ? 1 : 0;
}

}  // namespace workstation
