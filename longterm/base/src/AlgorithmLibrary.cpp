#include <HolterBase/AlgorithmLibrary.h>

#include <mutex>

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

void SetAlgorithmLibraryFolder(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folder = folder;
}

}  // namespace holter_base
