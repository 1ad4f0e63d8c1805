// Loading a shared library of the program by name, and looking up its exports.
//
// The name "EcgRecord" resolves to libEcgRecord.so in the program folder (absolute path;
// never a bare name on the search path), opened with RTLD_NOW | RTLD_LOCAL. A missing
// library or entry leaves the handle empty: the caller disables the feature.
#pragma once

#include <platform/Export.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class PLATFORM_BASE_EXPORT Library {
public:
    Library() = default;
    // Opens lib<name>.so from `folder` (the program folder when empty).
    explicit Library(std::string_view name, const std::filesystem::path& folder = {});
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Open(std::string_view name, const std::filesystem::path& folder = {});
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    explicit operator bool() const { return IsOpen(); }

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;
    template <typename Fn>
    Fn Function(const char* name) const { return reinterpret_cast<Fn>(Symbol(name)); }

    // dlerror() text of the last failed open or lookup.
    const std::string& LastError() const { return error_; }
    // Full path that was (or would be) opened for `name`.
    static std::filesystem::path PathFor(std::string_view name, const std::filesystem::path& folder = {});

private:
    void* handle_ = nullptr;
    mutable std::string error_;
};

}  // namespace platform
