// Folders of the system and atomic file replacement.
#include <platform/Folders.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kVendorFolder = "TavrinNET";

// Falls back from HOME to the password database entry of the real user id, then to /tmp, so
// callers always get a path to build on.
fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
fs::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    return HomeFolder() / fallback;
}

// A name for a temporary file that no other writer picks.
std::string UniqueSuffix()
{
    // The pid separates processes, the shared counter separates threads and calls, and the random
    // part avoids a file left by an earlier process with the same pid. The longest result is 36
    // characters, well inside the buffer.
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ".%d.%u.%08llx.tmp", static_cast<int>(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFull));
    return buffer;
}

}  // namespace

fs::path DataFolder()
{
    fs::path folder = XdgFolder("XDG_DATA_HOME", ".local/share") / kVendorFolder;
    EnsureFolder(folder);
    return folder;
}

fs::path ConfigFolder()
{
    fs::path folder = XdgFolder("XDG_CONFIG_HOME", ".config") / kVendorFolder;
    std::error_code ec;
    // Only the last folder is created with mode 0700; its parents get the usual mode, and an
    // existing folder keeps the mode it has.
    if (!fs::is_directory(folder, ec)) {
        EnsureFolder(folder.parent_path());
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder;
    }
    return folder;
}

fs::path TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return tmp;
    return "/tmp";
}

fs::path ProgramFolder()
{
    // Resolved once, on the first call. If the link cannot be read, the working folder of that
    // moment is kept, whatever later changes of folder do.
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return fs::current_path(ec);
        return exe.parent_path();
    }();
    return folder;
}

bool EnsureFolder(const fs::path& folder)
{
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Judged by the final state, because create_directories also returns false for a folder that
    // already exists. A regular file at this path gives false.
    return fs::is_directory(folder, ec);
}

bool IsSafeFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // The unsigned type lets UTF-8 bytes from 0x80 up pass; as signed values they would be
    // negative and fail the 0x20 test.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

long long FreeSpace(const fs::path& path)
{
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return -1;
    // f_bavail counts blocks open to unprivileged users in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes.
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

// All or nothing: reaching the end of the file before `size` bytes returns false, with the buffer
// possibly part filled. pread leaves the descriptor's own position alone.
bool ReadFileAt(int fd, void* to, std::size_t size, long long offset)
{
    auto* out = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Unlike ReadFileAt, a short file is no error: 10 bytes read with a size of 64 return 10. The
// descriptor's position moves on.
long long ReadUpTo(int fd, void* to, std::size_t size)
{
    auto* out = static_cast<char*>(to);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take only part: if 60 of 100 bytes go, the next round offers the other 40.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing would repeat for ever: it fails like an error.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFileAtomically(const fs::path& requested, std::string_view bytes)
{
    if (requested.empty()) return false;
    fs::path target = requested;
    std::error_code ec;
    // Replace the file a link points at, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (target.filename().empty()) return false;

    // Keep the mode of an existing file; a new one gets 0666 less the umask.
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // The rename below would put a regular file in place of a device or FIFO.
        if (!S_ISREG(st.st_mode)) return false;
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    // The temporary file sits beside its target because rename cannot cross file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string() + UniqueSuffix());
        // O_EXCL makes a taken name fail with EEXIST, which tries another. A replacement stays at
        // 0600 while it is filled, so content of a restricted file is not exposed early.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, keepMode ? 0600 : mode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    // fchmod ignores the umask, which would have trimmed a mode given to open.
    if (ok && keepMode) ok = ::fchmod(fd, mode) == 0;
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (ok) ok = ::fsync(fd) == 0;
    // Runs after a failure too, so the descriptor is not leaked; an error reported only at close
    // also stops the rename.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace platform
