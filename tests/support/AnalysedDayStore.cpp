// The store of analysed days of the test tree.
#include "AnalysedDayStore.h"

#include "FileBytes.h"

#include <HolterBase/EnvSingleton.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace daystore {

namespace {

// Raised when the stored form changes, so that days of an older form are made anew.
constexpr std::string_view kDayStoreForm = "analysed-day 1";
// This file lies beside the day's own files in an entry; DayStoreCopyOut reads it but leaves it
// out of the copy.
constexpr const char* kDayStoreDescription = "day-description";
constexpr uint32_t kDayStoreMagic = 0x59414451;  // "QDAY"

// Guards both paths below. StoreRoot and InputList return copies, so no caller reads a path while
// SetStoreForTest changes it.
std::mutex g_dayStoreRootLock;
std::filesystem::path g_dayStoreRoot;
std::filesystem::path g_dayStoreInputs;

// A 64-bit hash of everything fed to it, in order.
class DayStoreHash {
public:
    void Add(std::string_view bytes)
    {
        Mix(std::hash<std::string_view>{}(bytes));
        // The length goes in after the hash, so each call leaves its own boundary: "ab" then "c"
        // mixes other words than "a" then "bc".
        Mix(bytes.size());
    }
    template <typename T>
    void AddValue(const T& value)
    {
        // The raw bytes are hashed, so a type with padding would bring undefined bytes into the
        // key; callers pass padded groups member by member.
        static_assert(std::is_trivially_copyable_v<T>);
        Add(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    // The file's path, size and contents (read in large blocks); a missing file counts as such.
    void AddFile(const std::string& path)
    {
        Add(path);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Add("missing");
            return;
        }
        // Each block is a separate Add, so the block size is part of the value: another size gives
        // other keys for the same files of more than one block.
        std::string block(1 << 20, '\0');
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const std::streamsize got = in.gcount();
            // A file of exactly 1 MiB fills the first read without reaching the end; the second
            // read then gets 0 bytes and ends the loop here. An empty file adds its path alone,
            // which keeps it apart from a missing one.
            if (got <= 0)
                break;
            Add(std::string_view(block.data(), static_cast<size_t>(got)));
        }
    }
    uint64_t Value() const { return m_value; }

private:
    void Mix(uint64_t word)
    {
        // The shifted terms take in the value so far, so the same words in another order give
        // another result.
        m_value ^= word + 0x9E3779B97F4A7C15ull + (m_value << 6) + (m_value >> 2);
        m_value *= 0x100000001B3ull;
    }
    uint64_t m_value = 0xCBF29CE484222325ull;
};

// The analysis groups the analysis and the result files read. Member by member where a group
// has padding; whole otherwise (the asserts keep it so).
void AddAnalysisSettings(DayStoreHash& hash)
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    if (env == nullptr) {
        hash.Add("no settings");
        return;
    }
    // Each size is the number of 4-byte members, which leaves no room for padding. A member added
    // to one of these groups stops the build here until the hashing below is looked at again.
    static_assert(sizeof(SCfgAna) == 9 * 4 && sizeof(SCfgArrhythmia) == 13 * 4 && sizeof(SCfgST) == 7 * 4 &&
                  sizeof(SCfgHRV) == 8 * 4 && sizeof(SFilterCfg) == 3 * 4);
    SCfgAna analysis{};
    env->GetCfgAna(analysis);
    hash.AddValue(analysis);
    SCfgArrhythmia arrhythmia{};
    env->GetCfgArrhythmia(arrhythmia);
    hash.AddValue(arrhythmia);
    SCfgST st{};
    env->GetCfgST(st);
    hash.AddValue(st);
    SCfgHRV hrv{};
    env->GetCfgHRV(hrv);
    hash.AddValue(hrv);
    SCfgPace pace{};
    env->GetCfgPace(pace);
    // Hashed by member, not as a whole, so that bytes between the members of this group cannot
    // make equal settings look different.
    hash.AddValue(pace.Time);
    hash.AddValue(pace.OpenQbAlys);
    SAutoSaveSegmentCnt saving{};
    env->GetAutoSaveCfg(saving);
    hash.AddValue(saving);
    SFilterCfg filter{};
    env->GetFilterCfg(filter);
    hash.AddValue(filter);
    // Templates go in first, then events. The count before each map marks where it starts, so a
    // name moved from one map to the other changes the key.
    for (const bool events : {false, true}) {
        CEnvSingleton::NameMap names;
        if (events)
            env->GetUserDefCustomEvent(names);
        else
            env->GetUserDefCustomTemplate(names);
        hash.AddValue(names.size());
        for (const auto& [id, name] : names) {
            hash.AddValue(id);
            hash.Add(name);
        }
    }
}

// ---- the description file ----

class DayStoreWriter {
public:
    // Appends the value's bytes in the machine's own order and at the width of T. Where a count or
    // field is written, T is spelled out so that the stored width does not follow the type of the
    // expression.
    template <typename T>
    void Put(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(const std::string& text)
    {
        // Every count is stored as 64 bits, which is what DayStoreReader::GetCount reads back.
        Put<uint64_t>(text.size());
        m_bytes += text;
    }
    template <typename T>
    void PutList(const std::vector<T>& values)
    {
        Put<uint64_t>(values.size());
        for (const T& v : values)
            Put(v);
    }
    void PutSpans(const std::vector<std::pair<int64_t, int64_t>>& spans)
    {
        Put<uint64_t>(spans.size());
        for (const auto& [first, end] : spans) {
            Put(first);
            Put(end);
        }
    }
    // A vector<bool> has no bool elements in memory to copy, so each flag is stored as one byte, 0
    // or 1.
    void PutFlags(const std::vector<bool>& values)
    {
        Put<uint64_t>(values.size());
        for (const bool v : values)
            Put<uint8_t>(v ? 1 : 0);
    }
    // Moves the bytes out, so the writer is finished with after this call.
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Reads what DayStoreWriter wrote; every read bounded by the bytes left, a count never larger
// than the bytes that could hold it.
class DayStoreReader {
public:
    explicit DayStoreReader(const std::string& bytes) : m_bytes(bytes) {}
    template <typename T>
    bool Get(T* value)
    {
        // m_at never passes the size, so the subtraction cannot wrap. A failed read leaves m_at
        // where it was.
        if (m_bytes.size() - m_at < sizeof(T))
            return false;
        // Copied, not read through a cast pointer, because a value after a text of odd length is
        // not aligned.
        std::memcpy(value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    // Reads a count and refuses one that the remaining bytes cannot hold, before a caller sizes a
    // vector by it. With 20 bytes left after the count and items of 8 bytes, 2 is the largest
    // accepted count. Dividing the bytes left avoids the overflow that multiplying a damaged count
    // could cause.
    bool GetCount(size_t itemSize, size_t* count)
    {
        uint64_t n = 0;
        if (!Get(&n) || n > (m_bytes.size() - m_at) / itemSize)
            return false;
        *count = static_cast<size_t>(n);
        return true;
    }
    bool GetText(std::string* text)
    {
        size_t n = 0;
        if (!GetCount(1, &n))
            return false;
        text->assign(m_bytes, m_at, n);
        m_at += n;
        return true;
    }
    template <typename T>
    bool GetList(std::vector<T>* values)
    {
        size_t n = 0;
        if (!GetCount(sizeof(T), &n))
            return false;
        values->resize(n);
        for (T& v : *values)
            if (!Get(&v))
                return false;
        return true;
    }
    bool GetSpans(std::vector<std::pair<int64_t, int64_t>>* spans)
    {
        size_t n = 0;
        // A span is two 64-bit values, so 16 bytes are needed for each one counted.
        if (!GetCount(2 * sizeof(int64_t), &n))
            return false;
        spans->resize(n);
        for (auto& [first, end] : *spans)
            if (!Get(&first) || !Get(&end))
                return false;
        return true;
    }
    bool GetFlags(std::vector<bool>* values)
    {
        size_t n = 0;
        if (!GetCount(1, &n))
            return false;
        values->assign(n, false);
        for (size_t i = 0; i < n; ++i) {
            uint8_t v = 0;
            // PutFlags writes only 0 and 1, so another value means that the bytes are damaged or
            // read out of step.
            if (!Get(&v) || v > 1)
                return false;
            (*values)[i] = v != 0;
        }
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    // Only a reference is kept, so the string must outlive the reader.
    const std::string& m_bytes;
    size_t m_at = 0;
};

bool DayStoreWriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a full disk may show only then, so the stream's state is
    // tested after it. A failed open also ends in false, because the stream is already in its
    // failed state.
    out.close();
    return static_cast<bool>(out);
}

// The stored day `entry` read and copied into `folder`.
bool DayStoreCopyOut(const std::filesystem::path& entry, const std::filesystem::path& folder,
                     holtertest::LongTermRecording* recording, std::vector<holtertest::JoinedPiece>* pieces)
{
    // Decoded before anything is copied, so a day with a damaged description leaves the folder
    // untouched. The recording and pieces are already filled when a later copy step fails, so
    // callers must go by the return value.
    if (!DecodeDescription(quentatest::FileBytes(entry / kDayStoreDescription), recording, pieces))
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& file : std::filesystem::directory_iterator(entry, error)) {
        // Only plain files at the top of the entry are copied; whatever a maker puts into a
        // subfolder does not reach the test.
        if (!file.is_regular_file() || file.path().filename() == kDayStoreDescription)
            continue;
        // Overwriting matters because CopyAnalysedDay may call this a second time on the same
        // folder after a first try that stopped half-way.
        std::filesystem::copy_file(file.path(), folder / file.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return false;
    }
    // Catches an entry that could not be listed: the loop then runs no turn, or ends early, with
    // the error set.
    if (error)
        return false;
    // The description holds the bare file name, so the path is completed with the folder of this
    // copy. The check after it fails a day whose recording file was not among those copied.
    recording->path = folder / recording->path.filename();
    return std::filesystem::is_regular_file(recording->path);
}

// Holds the set-up's lock file while it lives (a lock is let go when its process ends, too).
class DayStoreLock {
public:
    explicit DayStoreLock(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644))
    {
        // Waits until any other holder lets go. The lock belongs to this opening of the file, so
        // two threads of one process exclude each other as well.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            // Marks the lock as not held, which also keeps the destructor from closing the
            // descriptor twice.
            m_fd = -1;
        }
    }
    ~DayStoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DayStoreLock(const DayStoreLock&) = delete;
    DayStoreLock& operator=(const DayStoreLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace

std::filesystem::path StoreRoot()
{
    std::lock_guard<std::mutex> guard(g_dayStoreRootLock);
    return g_dayStoreRoot.empty() ? std::filesystem::path(DAYSTORE_ROOT) : g_dayStoreRoot;
}

std::filesystem::path InputList()
{
    std::lock_guard<std::mutex> guard(g_dayStoreRootLock);
    return g_dayStoreInputs.empty() ? std::filesystem::path(DAYSTORE_INPUTS) : g_dayStoreInputs;
}

void SetStoreForTest(const std::filesystem::path& root, const std::filesystem::path& inputList)
{
    std::lock_guard<std::mutex> guard(g_dayStoreRootLock);
    g_dayStoreRoot = root;
    g_dayStoreInputs = inputList;
}

std::string DayKey(const std::string& setUp)
{
    // What the case is and how it is analysed, then what the build makes of it: days of one case
    // and settings share the first part, and a rebuild replaces the day of the same first part.
    DayStoreHash caseHash;
    caseHash.Add(kDayStoreForm);
    caseHash.Add(setUp);
    AddAnalysisSettings(caseHash);
    // The build's inputs of the day, one path a line (written by CMake).
    DayStoreHash buildHash;
    std::ifstream list(InputList());
    // A missing list adds a text of its own, so its key differs from that of an empty list.
    if (!list)
        buildHash.Add("no input list");
    std::string line;
    // Paths are hashed in the order of the list, so a reordered list gives a new key even when no
    // file has changed.
    while (std::getline(list, line))
        if (!line.empty())
            buildHash.AddFile(line);
    // Two numbers of 16 hex digits, the dash and the closing zero take 34 characters. The fixed
    // width keeps all keys the same length.
    char text[40];
    std::snprintf(text, sizeof text, "%016llx-%016llx", static_cast<unsigned long long>(caseHash.Value()),
                  static_cast<unsigned long long>(buildHash.Value()));
    return text;
}

bool CopyAnalysedDay(const std::string& setName, const std::string& setUp, const MakeDay& make,
                     const std::filesystem::path& folder, holtertest::LongTermRecording* recording,
                     std::vector<holtertest::JoinedPiece>* pieces)
{
    const std::filesystem::path root = StoreRoot();
    const std::string key = DayKey(setUp);
    // <set-up>-<case and settings>-: the days that one made anew replaces.
    const std::string prefix = setName + "-" + key.substr(0, key.find('-') + 1);
    // With the set-up "day" and the key 00000000000000a1-00000000000000b2, the prefix is
    // "day-00000000000000a1-" and the entry adds 00000000000000b2 to it.
    const std::string name = setName + "-" + key;
    const std::filesystem::path entry = root / name;
    std::error_code error;
    // Tried without the lock, so tests that find the day do not wait for each other. This relies
    // on the rename below, which makes an entry appear complete or not at all.
    if (std::filesystem::is_directory(entry, error) && DayStoreCopyOut(entry, folder, recording, pieces))
        return true;

    std::filesystem::create_directories(root, error);
    // The name starts with the prefix, but the clearing loop removes only directories, so the lock
    // file stays. Deleting it would let a later process lock a new file while an earlier one still
    // holds the old.
    const std::filesystem::path lockFile = root / (prefix + "lock");
    DayStoreLock lock(lockFile);
    if (!lock.Held()) {
        std::fprintf(stderr, "analysed day store: cannot lock %s\n", lockFile.c_str());
        return false;
    }
    // Made by another test while this one waited.
    if (std::filesystem::is_directory(entry, error) && DayStoreCopyOut(entry, folder, recording, pieces))
        return true;
    // Days of older keys, a day that does not read back and what a maker that stopped left.
    for (const auto& old : std::filesystem::directory_iterator(root, error)) {
        const std::string oldName = old.path().filename().string();
        // The entry itself matches too, so one that did not read back is gone before the rename,
        // which cannot replace a folder that has files in it. Unfinished folders can be removed
        // because their makers needed the lock held here.
        if (old.is_directory() && oldName.rfind(prefix, 0) == 0)
            std::filesystem::remove_all(old.path(), error);
    }
    // Made inside the root, so the rename stays within one file system.
    const std::filesystem::path making = root / (name + ".making-" + std::to_string(::getpid()));
    std::filesystem::remove_all(making, error);
    std::filesystem::create_directories(making, error);
    holtertest::LongTermRecording made;
    std::vector<holtertest::JoinedPiece> madePieces;
    // The error tested is that of creating the folder, since that call resets what the clearing
    // left. The description comes last because the maker fills what it is written from.
    const bool ok = !error && make(making, &made, &madePieces) &&
                    DayStoreWriteFile(making / kDayStoreDescription, EncodeDescription(made, madePieces));
    if (!ok) {
        std::fprintf(stderr, "analysed day store: the day of %s could not be made\n", setName.c_str());
        std::filesystem::remove_all(making, error);
        return false;
    }
    std::filesystem::rename(making, entry, error);
    if (error) {
        std::fprintf(stderr, "analysed day store: %s not moved into place: %s\n", making.c_str(),
                     error.message().c_str());
        std::filesystem::remove_all(making, error);
        return false;
    }
    // The maker takes its day through the same copy as everyone else, so its recording path lies
    // in its own folder and the stored form has been read back once.
    return DayStoreCopyOut(entry, folder, recording, pieces);
}

// The order and widths here are the file's format. DecodeDescription reads in the same order and
// takes most widths from the fields' own types, so a change here needs the same change there and a
// new kDayStoreForm.
std::string EncodeDescription(const holtertest::LongTermRecording& recording,
                              const std::vector<holtertest::JoinedPiece>& pieces)
{
    DayStoreWriter out;
    out.Put<uint32_t>(kDayStoreMagic);
    // Only the file name is kept, because the folder is renamed after this and then copied
    // elsewhere.
    out.PutText(recording.path.filename().string());
    out.Put<int32_t>(recording.rate);
    out.Put<int32_t>(recording.channels);
    out.Put<int32_t>(recording.adGain);
    out.Put<int64_t>(recording.frames);
    out.PutList(recording.referenceBeats);
    out.PutSpans(recording.unreadable);
    out.Put<uint64_t>(pieces.size());
    for (const holtertest::JoinedPiece& piece : pieces) {
        out.PutText(piece.name);
        out.Put<int64_t>(piece.first);
        out.Put<int64_t>(piece.frames);
        out.PutList(piece.beats);
        out.PutFlags(piece.ventricular);
        out.PutFlags(piece.excluded);
        out.Put<uint64_t>(piece.rhythm.size());
        for (const auto& [at, af] : piece.rhythm) {
            out.Put<int64_t>(at);
            out.Put<uint8_t>(af ? 1 : 0);
        }
        out.PutSpans(piece.unreadable);
    }
    return out.Take();
}

// Reads into local values and hands them over only after the last check, so a refused description
// leaves the caller's recording and pieces as they were.
bool DecodeDescription(const std::string& bytes, holtertest::LongTermRecording* recording,
                       std::vector<holtertest::JoinedPiece>* pieces)
{
    DayStoreReader in(bytes);
    uint32_t magic = 0;
    std::string file;
    holtertest::LongTermRecording r;
    size_t count = 0;
    // The piece count is bounded by one byte a piece, which is loose but keeps a damaged count
    // within the size of the file; the reads of each piece do the exact checks.
    if (!in.Get(&magic) || magic != kDayStoreMagic || !in.GetText(&file) || file.empty() || !in.Get(&r.rate) ||
        !in.Get(&r.channels) || !in.Get(&r.adGain) || !in.Get(&r.frames) || !in.GetList(&r.referenceBeats) ||
        !in.GetSpans(&r.unreadable) || !in.GetCount(1, &count) || r.rate <= 0 || r.channels <= 0 || r.frames <= 0)
        return false;
    r.path = file;
    std::vector<holtertest::JoinedPiece> p(count);
    for (holtertest::JoinedPiece& piece : p) {
        size_t changes = 0;
        // Both flag lists run parallel to the beats, so 3 beats need 3 flags in each. A rhythm
        // change takes 9 bytes: 8 for its position and 1 for its flag.
        if (!in.GetText(&piece.name) || !in.Get(&piece.first) || !in.Get(&piece.frames) || !in.GetList(&piece.beats) ||
            !in.GetFlags(&piece.ventricular) || !in.GetFlags(&piece.excluded) ||
            piece.ventricular.size() != piece.beats.size() || piece.excluded.size() != piece.beats.size() ||
            !in.GetCount(9, &changes))
            return false;
        piece.rhythm.resize(changes);
        for (auto& [at, af] : piece.rhythm) {
            uint8_t flag = 0;
            if (!in.Get(&at) || !in.Get(&flag) || flag > 1)
                return false;
            af = flag != 0;
        }
        if (!in.GetSpans(&piece.unreadable))
            return false;
    }
    // Bytes left over mean that writer and reader disagree about the form, so the whole
    // description is refused.
    if (!in.AtEnd())
        return false;
    *recording = std::move(r);
    *pieces = std::move(p);
    return true;
}

}  // namespace daystore
