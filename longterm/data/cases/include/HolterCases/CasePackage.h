// Pieces of the case package code shared by both long-term builds: the newer build's package
// import and export, and the older data controller's rewriting of an open recording (its rate
// reduction and high-pass pass).
#pragma once

#include <HolterCases/HolterCasesExport.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// Averages each run of `factor` frames of `leads` int16 samples into one frame (sum in 32 bits,
// divided by the run's frame count toward zero); the last run may be shorter. `out` is replaced;
// nothing for leads or factor below 1.
HOLTERCASES_EXPORT void AverageFrames(const int16_t* in, size_t frames, int leads, int factor,
                                      std::vector<int16_t>& out);

// A file written through a private temporary file beside its target (same folder, so the
// rename stays on one file system) and renamed into place by Commit, after its bytes are
// synced: readers see the old file or the whole new one. A file not committed leaves nothing
// behind, and the target keeps its old content.
class HOLTERCASES_EXPORT StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Whether the temporary file could be made.
    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false (and every later call false) on a failed or short write.
    bool Write(const void* data, size_t size);
    // Syncs, closes and renames the temporary file over the target; false when anything failed
    // before or now (the target is then untouched and the temporary file removed).
    bool Commit();

private:
    std::filesystem::path m_target;
    std::vector<char> m_temp;
    int m_fd = -1;
    bool m_failed = false;
    bool m_committed = false;
};
