/*
 * Opens the algorithm library from a settable folder kept under a mutex, with a variant that also
 * logs the outcome to syslog.
 */
#include <HolterBase/AlgorithmLibrary.h>

#include <cerrno>
#include <mutex>

#include <syslog.h>

namespace holter_base {

namespace {

std::mutex g_folderLock;
std::filesystem::path g_folder;  // empty: the program folder

}  // namespace

platform::Library OpenAlgorithmLibrary()
{
    std::filesystem::path folder;
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        folder = g_folder;
    }
    return platform::Library(kAlgorithmLibraryName, folder);
}

platform::Library OpenAlgorithmLibraryWithTrace()
{
    // Cleared first so that an errno left by an earlier call is not logged; a failed open that
    // leaves it at 0 is logged as ENOENT.
    errno = 0;
    platform::Library library = OpenAlgorithmLibrary();
    const int error = library.IsOpen() ? 0 : (errno != 0 ? errno : ENOENT);
    syslog(LOG_USER | LOG_DEBUG, "========load holter error:%d========\n", error);
    return library;
}

void SetAlgorithmLibraryFolder(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folder = folder;
}

}  // namespace holter_base
