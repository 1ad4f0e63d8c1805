// The folders of the system: data folder, temporary folder, program folder, configuration.
#pragma once

#include <platform/Export.h>

#include <filesystem>
#include <string_view>

namespace platform {

// $XDG_DATA_HOME/TavrinNET/ (default ~/.local/share/TavrinNET/), created when missing.
PLATFORM_BASE_EXPORT std::filesystem::path DataFolder();
// $XDG_CONFIG_HOME/TavrinNET/ (default ~/.config/TavrinNET/), created mode 0700 when missing.
PLATFORM_BASE_EXPORT std::filesystem::path ConfigFolder();
// The system temporary folder ($TMPDIR or /tmp).
PLATFORM_BASE_EXPORT std::filesystem::path TempFolder();
// Folder of the running executable (from /proc/self/exe): all binaries and libraries live here.
PLATFORM_BASE_EXPORT std::filesystem::path ProgramFolder();

// Creates a folder and every missing parent. True when it exists afterwards.
PLATFORM_BASE_EXPORT bool EnsureFolder(const std::filesystem::path& folder);

// A file name from outside input is safe when it is non-empty, has no path separator
// ('/' or '\\'), is not "." or "..", and has no NUL or control characters.
PLATFORM_BASE_EXPORT bool IsSafeFileName(std::string_view name);

// Free bytes for an unprivileged user on the file system holding `path`; -1 on error.
PLATFORM_BASE_EXPORT long long FreeSpace(const std::filesystem::path& path);

// Reads exactly `size` bytes at byte `offset` of the open file `fd` (retrying interrupted and
// partial reads). False on an error or when the file ends first.
PLATFORM_BASE_EXPORT bool ReadFileAt(int fd, void* to, std::size_t size, long long offset);

// Reads up to `size` bytes from the current position of `fd` (retrying interrupted and partial
// reads): the bytes read, fewer only where the file ends; -1 on an error.
PLATFORM_BASE_EXPORT long long ReadUpTo(int fd, void* to, std::size_t size);

// Writes all `size` bytes at the current position of `fd` (retrying interrupted and partial
// writes). False on an error, or when the system takes nothing.
PLATFORM_BASE_EXPORT bool WriteAll(int fd, const void* data, std::size_t size);

// Writes `bytes` to `target` through a private temporary file beside it and a rename, so
// readers see either the old file or the whole new one. False on any failure (nothing
// half-written is left behind).
PLATFORM_BASE_EXPORT bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
