// A file written through a private temporary file beside its target and renamed into place by
// Commit: readers see either the old file or the whole new one, and a file not committed leaves
// nothing behind.
#pragma once

#include <HolterPackages/HolterPackagesExport.h>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace holter_view {

class HOLTERPACKAGES_EXPORT StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Appends the bytes; false (and every later call false) once a write has failed.
    bool Write(const void* data, size_t size);
    // Flushes, closes and renames the temporary file onto the target; false when any step fails
    // (the target is then as it was).
    bool Commit();

private:
    std::filesystem::path m_target;
    std::vector<char> m_temp;
    int m_fd = -1;
    bool m_failed = false;
    bool m_committed = false;
};

}  // namespace holter_view
