// The long-term file class over a POSIX descriptor. Sharing follows the original's rules with
// advisory locks: a shared open takes a shared lock, an unshared open an exclusive one, and an
// open that cannot get its lock fails.
#include <HolterRecording/HolterRecordingBase.h>

#include <HolterBase/Globe.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads and writes one file by byte offset, opening it on demand. Opening creates a missing file,
// accepts only regular files and gives up at once if the lock is taken. m_filePos is where the
// next transfer takes place and m_position is where one with offset -1 continues; PrepareTransfer
// sets the first from the offset or from the second, and Read and Write then advance both. After
// CloseFile, the next transfer or GetLength reopens the file and continuation starts at 0.
// Failures show as false or a short count.
CHolterRecordingBase::CHolterRecordingBase(const char16_t* path, bool shared)
    : m_path(path != nullptr ? CGlobe::UnicodeToUTF8(std::u16string(path)) : std::string()), m_shared(shared ? 1 : 0)
{
    Open();
}

CHolterRecordingBase::CHolterRecordingBase(const std::string& path, bool shared)
    : m_path(path), m_shared(shared ? 1 : 0)
{
    Open();
}

CHolterRecordingBase::~CHolterRecordingBase()
{
    CloseFile();
}

bool CHolterRecordingBase::Open()
{
    if (m_fd >= 0)
        return true;
    m_open = 0;
    if (m_path.empty())
        return false;
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    // LOCK_NB makes a conflicting lock fail right away instead of blocking the caller. Closing the
    // descriptor on failure leaves nothing held.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::flock(fd, (m_shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Stored only after all checks, so a non-negative m_fd means a regular file with its lock
    // held.
    m_fd = fd;
    m_filePos = 0;
    m_open = 1;
    return true;
}

void CHolterRecordingBase::OpenFile()
{
    Open();
}

void CHolterRecordingBase::CloseFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_open = 0;
}

bool CHolterRecordingBase::IsOpen()
{
    return m_open != 0;
}

void CHolterRecordingBase::SeekToBegin()
{
    m_filePos = 0;
    m_position = 0;
}

uint64_t CHolterRecordingBase::SeekToEnd()
{
    m_filePos = GetLength();
    m_position = 0;
    return m_filePos;
}

uint64_t CHolterRecordingBase::Seek(int64_t offset, unsigned origin)
{
    int64_t base = 0;
    if (origin == 1)
        base = static_cast<int64_t>(m_filePos);
    else if (origin == 2)
        base = static_cast<int64_t>(GetLength());
    const int64_t target = base + offset;
    // Targets before the beginning stop at 0. m_position stays untouched, so a transfer with
    // offset -1 ignores this seek.
    m_filePos = target < 0 ? 0 : static_cast<uint64_t>(target);
    return m_filePos;
}

bool CHolterRecordingBase::PrepareTransfer(int64_t offset)
{
    // Of the negative offsets only -1 has a meaning, namely to continue after the last transfer.
    if (offset < 0 && offset != -1)
        return false;
    if (m_fd < 0) {
        if (!Open())
            return false;
        m_position = 0;
    }
    if (offset == 0)
        SeekToBegin();
    else if (offset == -1)
        Seek(static_cast<int64_t>(m_position), 0);
    else {
        Seek(offset, 0);
        m_position = 0;
    }
    return true;
}

uint32_t CHolterRecordingBase::Read(void* buffer, uint32_t count, int64_t offset)
{
    if (buffer == nullptr && count > 0)
        return 0;
    if (!PrepareTransfer(offset))
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        // Reads at an explicit place, so the descriptor's own position plays no part. The loop
        // continues after partial reads and interrupted calls.
        const ssize_t n = ::pread(m_fd, out + done, count - done, static_cast<off_t>(m_filePos + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    m_filePos += done;
    // Reading 100 bytes at offset 50 leaves 150 here; a following read with -1 starts there. A
    // short read advances it only by the bytes received.
    m_position = (offset == -1 ? m_position : static_cast<uint64_t>(offset)) + done;
    return done;
}

uint32_t CHolterRecordingBase::Write(const void* buffer, uint32_t count, int64_t offset)
{
    if (buffer == nullptr && count > 0)
        return 0;
    if (!PrepareTransfer(offset))
        return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        // Writing past the end extends the file, and a failure midway returns the bytes already
        // written.
        const ssize_t n = ::pwrite(m_fd, in + done, count - done, static_cast<off_t>(m_filePos + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    m_filePos += done;
    m_position = (offset == -1 ? m_position : static_cast<uint64_t>(offset)) + done;
    return done;
}

uint64_t CHolterRecordingBase::GetLength()
{
    if (m_fd < 0) {
        if (!Open())
            return 0;
        m_position = 0;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}
