// Starting other programs without a shell.
#pragma once

#include <platform/Export.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts `program` with `arguments` (argv[1..]) through posix_spawn, detached (the child is
// not waited for). Returns the child's pid, or -1 when it could not be started.
PLATFORM_BASE_EXPORT int SpawnDetached(const std::filesystem::path& program,
                                       const std::vector<std::string>& arguments);

// Opens a document or folder with the desktop's handler ("xdg-open"); false when it cannot
// be started.
PLATFORM_BASE_EXPORT bool OpenWithDesktop(const std::filesystem::path& target);

}  // namespace platform
