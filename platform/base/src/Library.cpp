// Loading a shared library of the program by name.
#include <platform/Library.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <dlfcn.h>

#include <utility>

namespace platform {

Library::Library(std::string_view name, const std::filesystem::path& folder)
{
    Open(name, folder);
}

Library::~Library() { Close(); }

// The source is left with a null handle, so its destructor does not close the library that now
// belongs here.
Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

std::filesystem::path Library::PathFor(std::string_view name, const std::filesystem::path& folder)
{
    // An empty folder means the program folder; the name "x" there becomes libx.so.
    const std::filesystem::path base = folder.empty() ? ProgramFolder() : folder;
    return base / ("lib" + std::string(name) + ".so");
}

bool Library::Open(std::string_view name, const std::filesystem::path& folder)
{
    // Any library already held is released first, even when the new name is then rejected.
    Close();
    error_.clear();
    // The name comes from settings: it must stay a plain file name inside the folder.
    if (!IsSafeFileName(name)) {
        error_ = "invalid library name";
        return false;
    }
    const std::filesystem::path path = PathFor(name, folder);
    // RTLD_NOW resolves undefined functions here, so a missing one fails Open rather than a later
    // call. RTLD_LOCAL keeps the symbols out of libraries loaded afterwards.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* text = ::dlerror();
        error_ = text ? text : "cannot open " + path.string();
        return false;
    }
    return true;
}

void Library::Close()
{
    if (handle_) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

// The returned address is valid only while the library stays loaded, so it must not be used after
// Close.
void* Library::Symbol(const char* name) const
{
    if (!handle_ || !name) {
        error_ = "library not open";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
        // Null here means the lookup itself succeeded but the symbol's address is null, hence the
        // fallback text.
        const char* text = ::dlerror();
        error_ = text ? text : std::string("no symbol ") + name;
    }
    return address;
}

}  // namespace platform
