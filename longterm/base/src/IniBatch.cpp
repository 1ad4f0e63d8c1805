// Batched ini access: one read of the file, one write of all queued values.
#include <HolterBase/IniReadWrite.h>

#include "Internal.h"

#include <platform/Ini.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kIniBatchStringBufferUnits = 10240;  // read buffer of a string value
constexpr const char* kIniBatchMissingText = "ERROR";

// The lock the platform's ini writes take on the file's folder (an exclusive flock on the
// folder itself, since each write replaces the file). flock locks belong to the open file
// description, so this also keeps out the platform's writers on other threads of this
// process while a batch is being committed.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

struct Edit {
    std::string section, key, value;
};

}  // namespace

struct CIniBatch::Impl {
    int typeCode = ERR_SUCCESS;  // 11001 for an unknown kind
    std::string file;            // empty: no file can be chosen
    platform::IniDocument document;
    std::vector<Edit> edits;
    bool legacy = false;  // Commit writes the legacy code page

    std::optional<std::string> Raw(const std::string& section, const std::string& key) const {
        if (file.empty()) return std::nullopt;
        return document.Get(section, key);
    }
};

CIniBatch::CIniBatch(EIniType type) : d(std::make_unique<Impl>()) {
    d->typeCode = CIniReadWrite::GetIniFile(d->file, type);
    if (d->typeCode == ERR_SUCCESS && !d->file.empty()) d->document.Load(d->file);
}

CIniBatch::~CIniBatch() {
    if (d && !d->edits.empty()) (void)Commit();
}

int CIniBatch::LoadStringW(const std::string& section, const std::string& key, std::string& value) const {
    if (d->typeCode != ERR_SUCCESS) return d->typeCode;
    std::optional<std::string> raw = d->Raw(section, key);
    std::string text = raw ? holterbase::CutToUtf16Units(*raw, kIniBatchStringBufferUnits - 1) : std::string(kIniBatchMissingText);
    if (platform::EqualsNoCase(text, kIniBatchMissingText)) return ERR_VALUE_MISSING;
    value = std::move(text);
    return ERR_SUCCESS;
}

int CIniBatch::LoadInt(const std::string& section, const std::string& key, int& value) const {
    if (d->typeCode != ERR_SUCCESS) return d->typeCode;
    if (d->file.empty()) return ERR_VALUE_MISSING;
    const int read = d->document.GetInt(section, key, -1);
    if (read == -1) return ERR_VALUE_MISSING;
    value = read;
    return ERR_SUCCESS;
}

int CIniBatch::LoadIntValue(const std::string& section, const std::string& key, int& value) const {
    if (d->typeCode != ERR_SUCCESS) return d->typeCode;
    const std::optional<std::string> raw = d->Raw(section, key);
    if (!raw || raw->empty()) return ERR_VALUE_MISSING;
    value = d->document.GetInt(section, key, 0);
    return ERR_SUCCESS;
}

int CIniBatch::SaveString(const std::string& section, const std::string& key, const std::string& value) {
    if (d->typeCode != ERR_SUCCESS) return d->typeCode;
    d->document.Set(section, key, std::string_view(value));
    d->edits.push_back({section, key, value});
    return ERR_SUCCESS;
}

int CIniBatch::SaveInt(const std::string& section, const std::string& key, int value) {
    return SaveString(section, key, std::to_string(value));
}

void CIniBatch::WriteInLegacyCodePage() { d->legacy = true; }

int CIniBatch::Commit() {
    if (d->typeCode != ERR_SUCCESS) return d->typeCode;
    if (d->edits.empty()) return ERR_SUCCESS;
    std::vector<Edit> edits = std::move(d->edits);
    d->edits.clear();

    // Like a single write: the folder must exist already and is never created here.
    std::error_code ec;
    const fs::path file(d->file);
    const fs::path folder = file.parent_path();
    if (d->file.empty() || folder.empty() || !fs::is_directory(folder, ec)) return ERR_WRITE;

    FolderLock lock(folder);
    // Apply the edits to the file as it is now, not to the copy read at the start: keys
    // written by others meanwhile stay.
    platform::IniDocument current;
    if (!current.Load(file)) {
        // Missing is fine (a new file); anything else that cannot be read is never replaced.
        if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) return ERR_WRITE;
    }
    const std::string before = current.ToText();
    const bool recode = d->legacy && current.Encoding() != platform::IniEncoding::Legacy;
    for (const auto& edit : edits) current.Set(edit.section, edit.key, std::string_view(edit.value));
    if (d->legacy) current.SetEncoding(platform::IniEncoding::Legacy);
    if (!recode && current.ToText() == before) return ERR_SUCCESS;
    return current.Save(file) ? ERR_SUCCESS : ERR_WRITE;
}
