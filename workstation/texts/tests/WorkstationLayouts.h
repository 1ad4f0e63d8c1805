// The layout files of the workstation's areas (workstation/<area>/layout/*.ui) in the source tree.
#pragma once

#include <filesystem>
#include <vector>

// Collects the .ui files directly inside each area's layout folder, without descending further;
// the order is whatever directory iteration yields.
inline std::vector<std::filesystem::path> WorkstationLayouts()
{
    std::vector<std::filesystem::path> layouts;
    const std::filesystem::path root = std::filesystem::path(QUENTA_SOURCE_DIR) / "workstation";
    for (const auto& area : std::filesystem::directory_iterator(root)) {
        const std::filesystem::path folder = area.path() / "layout";
        // Areas without a layout folder are skipped, because constructing the iterator on a
        // missing directory would throw.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder))
            if (file.path().extension() == ".ui") layouts.push_back(file.path());
    }
    return layouts;
}
