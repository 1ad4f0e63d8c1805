/*
 * Thins out interleaved samples by averaging, and writes files so that a target appears only when
 * complete. A StagedFile collects its data in a temporary file beside the target; Write may be
 * called repeatedly, then Commit once, and without a successful Commit the destructor removes the
 * temporary file.
 */
#include <HolterCases/CasePackage.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

void AverageFrames(const int16_t* in, size_t frames, int leads, int factor, std::vector<int16_t>& out)
{
    out.clear();
    if (in == nullptr || leads <= 0 || factor <= 0)
        return;
    const size_t width = static_cast<size_t>(leads);
    const size_t step = static_cast<size_t>(factor);
    // Rounded up, because a short last run also gives a frame: 5 frames by a factor of 2 give 3.
    out.reserve((frames + step - 1) / step * width);
    std::vector<int32_t> sums(width);
    for (size_t first = 0; first < frames; first += step) {
        const size_t run = std::min(step, frames - first);
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t f = 0; f < run; ++f) {
            const int16_t* frame = in + (first + f) * width;
            for (size_t c = 0; c < width; ++c)
                sums[c] += frame[c];
        }
        // Divides by the frames really summed, so a short last run keeps its level. The division
        // truncates toward zero.
        for (size_t c = 0; c < width; ++c)
            out.push_back(static_cast<int16_t>(sums[c] / static_cast<int32_t>(run)));
    }
}

StagedFile::StagedFile(const std::filesystem::path& target) : m_target(target)
{
    // The same folder as the target keeps the later rename within one file system. mkstemp needs
    // the six X's and fills them in place.
    const std::string pattern = target.string() + ".XXXXXX";
    m_temp.assign(pattern.begin(), pattern.end());
    m_temp.push_back('\0');
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0)
        m_temp.clear();  // nothing was made, so nothing is removed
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
            // The failure sticks: later writes and Commit are refused, so a file with a gap is not
            // put in place.
            m_failed = true;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return m_fd >= 0 && !m_failed;
}

bool StagedFile::Commit()
{
    if (m_fd < 0 || m_failed)
        return false;
    // The data is flushed before the rename, and the close runs even if the flush failed.
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed || std::rename(m_temp.data(), m_target.c_str()) != 0)
        return false;
    m_committed = true;
    return true;
}
