/*
 * Gathers a file's bytes in a temporary file beside the target and renames it over the target on
 * Commit, so the target's path leads either to its former content or to the complete new one. A
 * failed Write is remembered and makes later writes and Commit return false. Unless Commit
 * succeeded, the destructor deletes the temporary file.
 */
#include <HolterPackages/StagedFile.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace holter_view {

StagedFile::StagedFile(const std::filesystem::path& target) : m_target(target)
{
    std::string pattern = target.string() + ".XXXXXX";
    m_temp.assign(pattern.begin(), pattern.end());
    m_temp.push_back('\0');
    m_fd = ::mkstemp(m_temp.data());
}

StagedFile::~StagedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temp.empty())
        ::unlink(m_temp.data());
}

bool StagedFile::Write(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (m_fd >= 0 && !m_failed && size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        // A short write is not an error; the loop goes on with the rest.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return m_fd >= 0 && !m_failed;
}

bool StagedFile::Commit()
{
    if (m_fd < 0 || m_failed)
        return false;
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed || std::rename(m_temp.data(), m_target.c_str()) != 0)
        return false;
    m_committed = true;
    return true;
}

}  // namespace holter_view
