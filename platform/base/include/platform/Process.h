// Starting other programs without a shell.
#pragma once

#include <platform/Export.h>

#include <filesystem>
#include <functional>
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

// Test hook: when set, OpenWithDesktop starts nothing and returns what the hook answers for the
// target. Returns the previous hook; an empty function restores the desktop's handler.
using DesktopOpener = std::function<bool(const std::filesystem::path& target)>;
PLATFORM_BASE_EXPORT DesktopOpener SetDesktopOpener(DesktopOpener opener);

}  // namespace platform
