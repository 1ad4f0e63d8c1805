// Language texts by id from the language ini files.
#include <HolterBase/LanguageLocale.h>

#include "Internal.h"

#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/TextLookups.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The folder and the chosen file are set on the user-interface thread at start-up and
// read by lookups on any thread (the name conversions run inside engine jobs), so they are
// kept under a lock and every lookup works on its own copy of the text.
struct LocaleState {
    std::mutex mutex;
    std::string folder;
    bool folderSet = false;
    std::string fileName;
};

LocaleState& State() {
    static LocaleState state;
    return state;
}

// The chosen language file read once, and again only when it changes on disk (another file,
// size or time of change; a write through a replacing rename is another file) or a language is
// chosen: windows look texts up as they paint, and reading and decoding the whole file for
// every text cost more than the painting. The texts already looked up are kept by section and key.
struct LocaleFileStamp {
    std::string file;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const LocaleFileStamp& other) const {
        return file == other.file && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct LocaleFileCache {
    std::mutex mutex;
    bool loaded = false;
    LocaleFileStamp stamp;
    platform::IniDocument document;
    std::unordered_map<std::string, std::string> texts;
};

LocaleFileCache& LocaleFileCacheInstance() {
    static LocaleFileCache cache;
    return cache;
}

void ForgetLocaleFile() {
    std::lock_guard lock(LocaleFileCacheInstance().mutex);
    LocaleFileCacheInstance().loaded = false;
}

std::string LocaleFileText(const std::string& file, const char* section, const std::string& key) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return platform::IniGetString(file, section, key, "");
    LocaleFileStamp stamp;
    stamp.file = file;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    stamp.changed = status.st_ctim;
    LocaleFileCache& cache = LocaleFileCacheInstance();
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded || !(cache.stamp == stamp)) {
        cache.texts.clear();
        cache.document = platform::IniDocument();
        // A file that cannot be read now is read again at the next lookup.
        cache.loaded = cache.document.Load(file);
        cache.stamp = std::move(stamp);
    }
    const std::string memo = std::string(section) + '\n' + key;
    auto found = cache.texts.find(memo);
    if (found == cache.texts.end())
        found = cache.texts.emplace(memo, cache.document.GetString(section, key, "")).first;
    return found->second;
}

thread_local int tThreadLocale = 0;

// Ids above the 16-bit range name no text (a caller's "no text" marker) and are not reported.
constexpr unsigned kLastTextId = 65535;

void ReportMiss(const char* prefix, unsigned id) {
    if (id <= kLastTextId && platform::InstalledTextLookupObserver() != nullptr)
        platform::ReportMissingText(platform::TextSource::LongTerm, CLanguageLocale::FileName(),
                                    prefix + std::to_string(id));
}

int LocaleIdOf(int code) {
    switch (code) {
    case 0: return 2052;   // Chinese (PRC)
    case 1: return 1033;   // English (United States)
    case 2: return 1040;   // Italian
    case 6: return 1031;   // German
    case 9: return 1029;   // Czech
    case 10: return 1055;  // Turkish
    default: return 0;
    }
}

bool HasIniEnding(const std::string& name) {
    return name.size() > 4 && platform::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".ini");
}

}  // namespace

CLanguageLocale* CLanguageLocale::GetInstance() {
    static CLanguageLocale instance;
    return &instance;
}

void CLanguageLocale::AddCatalogLookupPath(const std::string& folder) {
    ForgetLocaleFile();
    std::lock_guard lock(State().mutex);
    State().folder = folder;
    State().folderSet = true;
}

bool CLanguageLocale::SetLanguage(int code) {
    ForgetLocaleFile();
    std::string folder;
    {
        std::lock_guard lock(State().mutex);
        if (!State().folderSet) {
            const int id = LocaleIdOf(code);
            if (id == 0) return false;
            tThreadLocale = id;
            return true;
        }
        State().fileName.clear();
        folder = State().folder;
    }
    // The directory order of the file system is arbitrary; file-name order makes the
    // choice between two files for one language the same on every machine.
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !HasIniEnding(name)) continue;
        std::error_code statusError;
        if (it->is_directory(statusError)) continue;
        candidates.push_back(it->path());
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& file : candidates) {
        if (platform::IniGetInt(file, "Setting", "Language", -1) == code) {
            std::lock_guard lock(State().mutex);
            State().fileName = file.string();
            break;
        }
    }
    return false;
}

std::string CLanguageLocale::FileName() {
    std::lock_guard lock(State().mutex);
    return State().fileName;
}

int CLanguageLocale::ThreadLocaleId() { return tThreadLocale; }

std::string CLanguageLocale::Lookup(const char* section, const char* prefix, unsigned id) {
    const std::string file = FileName();
    if (file.empty()) return {};
    const std::string key = prefix + std::to_string(id);
    return holterbase::CutToUtf16Units(LocaleFileText(file, section, key), kTextUnits);
}

std::string CLanguageLocale::Reported(const char* section, const char* prefix, unsigned id) {
    std::string text = Lookup(section, prefix, id);
    if (text.empty()) ReportMiss(prefix, id);
    return text;
}

std::string CLanguageLocale::gGetString(unsigned id) { return Reported("String", "IDS", id); }
std::string CLanguageLocale::gGetDialogStrings(unsigned id) { return Reported("Dialog", "IDD", id); }
std::string CLanguageLocale::gGetMenuStrings(unsigned id) { return Reported("Menu", "IDM", id); }

std::string CLanguageLocale::LoadIniString(unsigned id) {
    std::string text = Lookup("String", "IDS", id) + Lookup("Dialog", "IDD", id) + Lookup("Menu", "IDM", id);
    if (text.empty()) ReportMiss("IDS", id);
    return text;
}

void CLanguageLocale::SetDialogStrings(CDialogTextTarget& dialog, unsigned dialogId) {
    dialog.SetCaption(Reported("String", "IDS", dialogId));
    // A child without a Dialog text keeps its layout's text.
    for (unsigned control : dialog.ChildIds()) {
        const std::string text = Lookup("Dialog", "IDD", control);
        if (!text.empty()) dialog.SetChildText(control, text);
    }
}

std::string CLanguageLocale::GetUpFolder(const std::string& path) {
    const std::size_t pos = path.find_last_of("\\/");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

int CLanguageLocale::SaveString(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& file) {
    if (file.empty()) return 0;
    return platform::IniWriteString(file, section, std::string_view(key), std::string_view(value)) ? 1 : 0;
}

std::string CLoadStringFromRc::LoadRcString(unsigned id) { return CLanguageLocale::GetInstance()->LoadIniString(id); }

int CLoadStringFromRc::SaveString(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& file) {
    return CLanguageLocale::GetInstance()->SaveString(section, key, value, file);
}

CLanguageMgr* CLanguageMgr::GetInstance() {
    static CLanguageMgr instance;
    return &instance;
}

void CLanguageMgr::SetLanguage(int language) { m_language = language; }
std::string CLanguageMgr::LoadStringEx(int) { return {}; }
