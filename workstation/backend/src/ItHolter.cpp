// The long-term module bridge: binding, forwarding, and its own work on case folders.
#include <WorkstationBackend/ItHolter.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

namespace workstation {

namespace fs = std::filesystem;

namespace {

fs::path ItHolterPathOf(std::u16string_view text)
{
    return fs::path(platform::Utf16ToUtf8(text));
}

std::u16string TextOf(const fs::path& path)
{
    // Text and paths are converted through UTF-8 in both directions, so ids and file names built
    // here come back to callers as the UTF-16 text the requests expect.
    return platform::Utf8ToUtf16(path.string());
}

// The session's requests: each runs as its request kind on a worker.
class SessionRequests final : public IHolterRequests {
public:
    int GetResult(const std::u16string& appId, tagECGResult& result) override
    {
        return Session().GetResult(appId, result);
    }
    int ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) override
    {
        return Session().ModifyDeviceSet(appId, deviceSet);
    }
    int SaveFile(const std::u16string& appId, int fileType, const std::u16string& path) override
    {
        return Session().SaveFile(appId, fileType, path);
    }
    bool RefusesUpload(int fileType) override { return Session().RefusesUpload(fileType); }
    int SaveResult(const std::u16string& appId, int checkItem, const std::u16string& reportDoctor,
                   const tagECGResult& result, uint32_t state) override
    {
        // The interface carries the state unsigned while the session takes an int, so the value is
        // converted here and nowhere else on the way.
        return Session().SaveResult(appId, checkItem, reportDoctor, result, static_cast<int>(state));
    }
    std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                            const tagDeviceSet& deviceSet, uint32_t fieldFlags) override
    {
        return Session().AddCheck(checkList, patient, deviceSet, fieldFlags);
    }
    int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem) override
    {
        return Session().CollectComplete(appId, collectDoctor, checkItem);
    }
    int SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result) override
    {
        return Session().SaveLocalConclusion(appId, result);
    }
    int GetPermissionsList(int userId, std::vector<int>& permissions) override
    {
        return Session().GetPermissionsList(userId, permissions);
    }
    int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) override
    {
        return Session().GetFileList(appId, files);
    }
    int GetFile(int fileId, int checkItem, int fileType, const std::u16string& appId,
                std::u16string& outputPath) override
    {
        return Session().GetFile(fileId, checkItem, fileType, appId, outputPath);
    }
    void ShowResult(int code) override
    {
        // The workstation without windows has no message box to show; the log keeps the answer.
        CMyLogFile::GetInstance().WriteLog(kLogInfo, "long-term case stored, result %d", code);
    }

private:
    // The session is looked up at each request instead of being held, so this class has no state
    // of its own and one shared object can serve all callers.
    static CItSession& Session() { return CItSession::GetInstance(); }
};

SessionRequests& TheSessionRequests()
{
    // Built on first use. Requests() falls back to this object when the bridge was constructed
    // without requests of its own.
    static SessionRequests requests;
    return requests;
}

bool CreateFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    // create_directories answers false when the folder already exists, so a second look accepts a
    // folder that appeared after the first check. Only a path that still is no folder counts as a
    // failure.
    return fs::create_directories(folder, error) || fs::is_directory(folder, error);
}

// ---- rebuilding a recording from a card image ----
//
// The card image holds one frame of 16-bit samples per 64th of the sampling rate: 8 channels
// (I, II, V1-V6) for a 12-lead recorder (any lead type but 3), 3 for a 3-lead one. The recording
// holds 12 (or 3) channels at the full rate. The image is taken in blocks of rate x 1200 input
// frames; each block becomes rate x 1200 x f output frames (f = rate / 64), zero where nothing
// is placed: input frame k of a block is output frame k x f, the f - 1 frames before it are
// interpolated from the previous input frame of the same block, and the f - 1 frames after the
// block's last input frame stay 0. A short last block still yields a whole output block, so the
// recording always holds a whole number of blocks.
//
// The work streams through buffers of a fixed number of frames, so memory stays bounded at any
// rate (a whole output block at 1024 samples a second would be 470 MB).

constexpr int kMinimumRebuildRate = 64;
// Serves both directions: as the number of frames per read and as the level at which output is
// written. For 12 leads that is 4096 x 8 x 2 = 65,536 bytes in and 4096 x 12 x 2 = 98,304 bytes
// out.
constexpr std::size_t kRebuildChunkFrames = 4096;

// Derived leads are computed as int and can leave the 16-bit range: I = -30000 and II = 30000 give
// a difference of 60000, which is stored as 32767 instead of wrapping to a negative sample.
int16_t Clamp16(int value)
{
    return static_cast<int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<int16_t>::min()),
                                           static_cast<int>(std::numeric_limits<int16_t>::max())));
}

// Turns input frames into interleaved output frames. Call Add once per input frame in recording
// order, then Finish once; without Finish the last block is not padded and the buffered samples
// never reach the stream. The stream is only referenced, so it must outlive the builder.
class RecordingBuilder {
public:
    // factor must be at least 1, since Add divides by it, and blockFrames counts input frames, not
    // output frames. Lead type 3 passes its 3 channels through; any other type reads 8 channels
    // and writes 12.
    RecordingBuilder(std::ostream& out, int leadType, int factor, std::size_t blockFrames)
        : out_(out), twelveLead_(leadType != 3), inChannels_(leadType == 3 ? 3 : 8),
          outChannels_(leadType == 3 ? 3 : 12), factor_(factor), blockFrames_(blockFrames)
    {
        // Frames are added whole and the buffer is emptied as soon as it reaches this size, so the
        // reserved space suffices for the entire run without reallocation.
        buffer_.reserve(kRebuildChunkFrames * static_cast<std::size_t>(outChannels_));
    }

    std::size_t InputFrameBytes() const { return static_cast<std::size_t>(inChannels_) * sizeof(int16_t); }

    // One input frame (inChannels_ samples).
    void Add(const int16_t* in)
    {
        // Sized for the larger layout; a 3-lead recording uses only the first three entries.
        int16_t frame[12] = {};
        if (twelveLead_) {
            const int i = in[0], ii = in[1];
            frame[0] = in[0];
            frame[1] = in[1];
            frame[2] = Clamp16(ii - i);
            frame[3] = Clamp16(-((i + ii) / 2));
            frame[4] = Clamp16(i - ii / 2);
            frame[5] = Clamp16(ii - i / 2);
            std::copy(in + 2, in + 8, frame + 6);
        } else {
            std::copy(in, in + inChannels_, frame);
        }
        // The first frame of a block has no predecessor within that block, so nothing is
        // interpolated before it. This is what keeps input frame k at output frame k x factor, and
        // why a full block ends up factor - 1 frames short until EndBlock pads it.
        if (inBlock_ > 0) {
            for (int j = 1; j < factor_; ++j) {
                for (int c = 0; c < outChannels_; ++c) {
                    // The step is truncated, so the remainder falls into the last gap: from 10 to
                    // 20 with factor 4 the step is 2, giving 12, 14, 16 and then the true 20. The
                    // subtraction is done in int and the values stay between the two neighbours,
                    // so the narrowing below loses nothing.
                    const int step = (frame[c] - previous_[c]) / factor_;
                    Put(static_cast<int16_t>(previous_[c] + j * step));
                }
                EndFrame();
            }
        }
        for (int c = 0; c < outChannels_; ++c)
            Put(frame[c]);
        EndFrame();
        std::copy(frame, frame + outChannels_, previous_);
        // Closing the block at exactly this count makes the next frame start a new one without
        // interpolation across the boundary.
        if (++inBlock_ == blockFrames_)
            EndBlock();
    }

    // Ends the block in progress (if any frame was placed), padding it with zero frames.
    void EndBlock()
    {
        // An input that ends exactly on a block boundary has already been closed by Add. Returning
        // here keeps Finish from appending a whole block of zeros, and leaves the recording empty
        // when no frame was ever added.
        if (inBlock_ == 0)
            return;
        const std::size_t blockOut = blockFrames_ * static_cast<std::size_t>(factor_);
        // A full block lacks only factor - 1 frames, a short one everything after its last frame.
        // At 128 samples a second a block is 307,200 output frames, so a single input frame is
        // followed by 307,199 zero frames.
        while (outInBlock_ < blockOut) {
            for (int c = 0; c < outChannels_; ++c)
                Put(0);
            EndFrame();
        }
        // Both counters restart together. previous_ may keep its old values because Add does not
        // read it while inBlock_ is 0.
        inBlock_ = 0;
        outInBlock_ = 0;
    }

    // The padding has to be produced before the last flush, or it would stay in the buffer. A
    // failed write leaves the stream in its failed state, so an error in an earlier chunk still
    // shows in this answer.
    bool Finish()
    {
        EndBlock();
        Flush();
        return static_cast<bool>(out_);
    }

private:
    void Put(int16_t value) { buffer_.push_back(value); }
    void EndFrame()
    {
        // Counted per whole frame, which also means a flush happens only on frame boundaries.
        ++outInBlock_;
        if (buffer_.size() >= kRebuildChunkFrames * static_cast<std::size_t>(outChannels_))
            Flush();
    }
    void Flush()
    {
        if (!buffer_.empty() && out_) {
            // The recording is little-endian 16-bit, as the host stores it.
            out_.write(reinterpret_cast<const char*>(buffer_.data()),
                       static_cast<std::streamsize>(buffer_.size() * sizeof(int16_t)));
        }
        // Cleared even when the stream has failed and nothing was written, so memory stays bounded
        // while the rest of the input runs through.
        buffer_.clear();
    }

    std::ostream& out_;
    const bool twelveLead_;
    const int inChannels_;
    const int outChannels_;
    const int factor_;
    const std::size_t blockFrames_;
    std::size_t inBlock_ = 0;     // input frames placed in the current block
    std::size_t outInBlock_ = 0;  // output frames written for the current block
    // Last input frame in output layout; meaningful only while inBlock_ is above 0.
    int16_t previous_[12] = {};
    std::vector<int16_t> buffer_;
};

}  // namespace

// Returns 1 when the recording was written and 0 otherwise. The rate and the source are checked
// before the target is opened, because opening truncates it: a missing card image leaves an
// existing recording as it was.
int RebuildRecordingFile(const fs::path& source, const fs::path& target, int leadType, int sampleRate)
{
    if (sampleRate < kMinimumRebuildRate)
        return 0;
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return 0;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        return 0;

    // Output frames per input frame: 64 gives 1 and no interpolation, 128 gives 2, 1024 gives 16.
    // The rate check above guarantees at least 1.
    const int factor = sampleRate / kMinimumRebuildRate;
    // The rate is widened before the multiplication so that the block size is computed in size_t
    // and not in int.
    RecordingBuilder builder(out, leadType, factor, static_cast<std::size_t>(sampleRate) * 1200);
    const std::size_t frameBytes = builder.InputFrameBytes();
    const std::size_t channels = frameBytes / sizeof(int16_t);
    std::vector<int16_t> chunk(kRebuildChunkFrames * channels);
    // The last read usually comes up short and sets the fail state, yet gcount still tells how
    // much arrived. That part is processed before the loop condition ends the loop. Since a chunk
    // is a whole number of frames, a torn frame can occur only at the end of the data.
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * sizeof(int16_t)));
        // Only whole frames count; a torn last frame is dropped.
        const std::size_t frames = static_cast<std::size_t>(in.gcount()) / frameBytes;
        for (std::size_t f = 0; f < frames; ++f)
            builder.Add(chunk.data() + f * channels);
    }
    return builder.Finish() ? 1 : 0;
}

CItHolter& CItHolter::GetInstance()
{
    static CItHolter bridge;
    return bridge;
}

// Without the module, or without its entry function, holter_ stays null and the forwarding methods
// answer with their defaults. The older module is only loaded; no function is fetched from it
// here. requests_ is set before the body runs because ApplyUserRights already sends a request.
CItHolter::CItHolter(const fs::path& folder, IHolterRequests* requests) : requests_(requests)
{
    holterModule_.Open("HolterView", folder);
    olderModule_.Open("VelmoraEcgLab", folder);
    CMyLogFile::GetInstance().WriteLog(kLogDebug, "========load holter error:%s========",
                                       holterModule_.IsOpen() ? "0" : holterModule_.LastError().c_str());
    if (!holterModule_.IsOpen())
        return;
    if (auto entry = holterModule_.Function<GetHolterDlgFn>("GetHolterDlg"))
        holter_ = entry();
    if (holter_ != nullptr)
        ApplyUserRights();
}

CItHolter::~CItHolter()
{
    // The object's code lives in the module, so it must be released before the module is closed.
    if (holter_ != nullptr)
        holter_->Release();
    holter_ = nullptr;
    holterModule_.Close();
    // The older module stays loaded until the program ends.
    if (olderModule_.IsOpen())
        static_cast<void>(new platform::Library(std::move(olderModule_)));
}

// Requests passed to the constructor take precedence over the session. They are held as a plain
// pointer and not deleted here, so they must outlive the bridge.
IHolterRequests& CItHolter::Requests()
{
    return requests_ != nullptr ? *requests_ : TheSessionRequests();
}

fs::path CItHolter::WorkFolder() const
{
    if (!workFolder_.empty())
        return workFolder_;
    // Read from the settings at each call, so a changed default takes effect at once unless a
    // folder was set on the bridge itself.
    return fs::path(CSystemSet::GetInstance().DefaultWorkPath);
}

// ---- forwarding ----

bool CItHolter::FindRecorderDrive(int* recorderKind, std::u16string* path)
{
    return holter_ != nullptr && holter_->FindRecorderDrive(recorderKind, path);
}

// From here through ImportCases the module's own answer is dropped and 0 is returned in either
// case. Callers have to judge by the output arguments, which stay untouched when there is no
// module.
int CItHolter::ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                                     tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags)
{
    if (holter_ != nullptr)
        holter_->ReadRecordPatientInfo(recorderKind, folder, checkList, patient, deviceSet, flags);
    return 0;
}

int CItHolter::NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                                tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                                tagECGResult* result, bool* changed)
{
    if (holter_ != nullptr)
        holter_->NewQuentaPatient(checkListId, checkList, patient, deviceSet, confirmed, files, flags, result, changed);
    return 0;
}

int CItHolter::ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                           std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                           std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results)
{
    if (holter_ != nullptr)
        holter_->ExportCases(targetFolder, files, checkLists, patients, deviceSets, results);
    return 0;
}

int CItHolter::ReadImportCaseInfo(std::vector<std::u16string>* packagePaths, std::vector<tagECGCheckList>* checkLists,
                                  std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                                  std::vector<uint32_t>* flags, std::vector<uint64_t>* packageSizes,
                                  std::vector<tagECGResult>* results)
{
    if (holter_ != nullptr)
        holter_->ReadImportCaseInfo(packagePaths, checkLists, patients, deviceSets, flags, packageSizes, results);
    return 0;
}

int CItHolter::ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                           std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                           std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                           std::vector<tagECGResult>* results, std::vector<HolterFileList>* files)
{
    if (holter_ != nullptr)
        holter_->ImportCases(caseNames, packagePaths, checkLists, patients, deviceSets, packageSizes, results, files);
    return 0;
}

int CItHolter::HolterCompression(const std::u16string& source, const std::u16string& target, int flag)
{
    // The four compression calls return kHolterMissing when no module is bound, and otherwise pass
    // on the module's answer after logging it.
    if (holter_ == nullptr)
        return kHolterMissing;
    const int result = holter_->HolterCompression(source, target, flag);
    CMyLogFile::GetInstance().WriteLog(kLogDebug, "HolterCompression返回值:%d", result);
    return result;
}

int CItHolter::HolterDecompression(const std::u16string& source, const std::u16string& target, int flag)
{
    if (holter_ == nullptr)
        return kHolterMissing;
    const int result = holter_->HolterDecompression(source, target, flag);
    CMyLogFile::GetInstance().WriteLog(kLogDebug, "HolterDecompression 返回值:\n%d,\n%s,\n%s", result,
                                       platform::Utf16ToUtf8(source).c_str(), platform::Utf16ToUtf8(target).c_str());
    return result;
}

int CItHolter::HolterIsCompressComplete(const std::u16string& source, const std::u16string& target)
{
    if (holter_ == nullptr)
        return kHolterMissing;
    const int result = holter_->HolterIsCompressComplete(source, target);
    CMyLogFile::GetInstance().WriteLog(kLogDebug, "HolterIsCompressComplete 返回值:%d", result);
    return result;
}

int CItHolter::HolterIsDecompressComplete(const std::u16string& source, const std::u16string& target)
{
    if (holter_ == nullptr)
        return kHolterMissing;
    const int result = holter_->HolterIsDecompressComplete(source, target);
    CMyLogFile::GetInstance().WriteLog(kLogDebug, "HolterIsDecompressComplete 返回值:%d", result);
    return result;
}

// The blood-pressure operations belong to a module object that is never bound.
int CItHolter::NewAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                          uint32_t* flags, std::u16string* path)
{
    return abpModule_ != nullptr ? abpModule_->NewAbpCase(checkList, patient, deviceSet, flags, path) : 0;
}

int CItHolter::OpenAbpCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                           tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes)
{
    return abpModule_ != nullptr ? abpModule_->OpenAbpCase(files, checkList, patient, deviceSet, result, flags, changes)
                                 : 0;
}

int CItHolter::ExportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6)
{
    // Unlike the other blood-pressure calls, this one goes to the long-term module, so it works
    // although abpModule_ is null.
    return holter_ != nullptr ? holter_->ExportAbpCases(a1, a2, a3, a4, a5, a6) : 0;
}

int CItHolter::ImportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8)
{
    return abpModule_ != nullptr ? abpModule_->ImportAbpCases(a1, a2, a3, a4, a5, a6, a7, a8) : 0;
}

int CItHolter::ShowAbpSettings()
{
    return abpModule_ != nullptr ? abpModule_->ShowAbpSettings() : 0;
}

int CItHolter::PrintAbpNotice(void* a1, void* a2)
{
    return abpModule_ != nullptr ? abpModule_->PrintAbpNotice(a1, a2) : 0;
}

void CItHolter::SetClientType(int clientType)
{
    if (holter_ != nullptr)
        holter_->SetClientType(clientType);
}

int CItHolter::SetVerifyFlag(int flag, const std::u16string& text)
{
    return holter_ != nullptr ? holter_->SetVerifyFlag(flag, text) : 0;
}

void CItHolter::SetQuentaUserID(const std::u16string& userId)
{
    if (holter_ != nullptr)
        holter_->SetQuentaUserID(userId);
}

void CItHolter::SetQuentaUserCheckDate(const std::u16string& checkDate)
{
    if (holter_ != nullptr)
        holter_->SetQuentaUserCheckDate(checkDate);
}

int CItHolter::ApplyUserRights()
{
    if (holter_ == nullptr)
        return 0;
    std::vector<int> permissions;
    // The answer is not needed separately: if the list stays empty, the right is not found and the
    // client type becomes 0. The user is read at the time of the call, so another login takes
    // effect only when this runs again.
    Requests().GetPermissionsList(CLoginUser::GetInstance().m_user.UserId, permissions);
    const bool client = std::find(permissions.begin(), permissions.end(), kHolterClientRight) != permissions.end();
    holter_->SetClientType(client ? 1 : 0);
    return 0;
}

// ---- own work ----

int CItHolter::RebuildHolterDataFile(int /*direction*/, int leadType, int sampleRate, const fs::path& workFolder,
                                     const std::u16string& appId)
{
    // A rate below 64 has no whole number of recording frames per card frame.
    if (holter_ == nullptr || !IsPlainFileName(appId) || sampleRate < kMinimumRebuildRate)
        return 0;
    // Both files lie in the case's own folder and carry its id: for A12, Holter File/A12/A12.SD is
    // read and Holter File/A12/A12.DAT is written.
    const fs::path folder = workFolder / "Holter File" / ItHolterPathOf(appId);
    return RebuildRecordingFile(folder / ItHolterPathOf(appId + u".SD"), folder / ItHolterPathOf(appId + u".DAT"), leadType,
                                sampleRate);
}

// Returns 0 when the file was written and 1 otherwise. Null bytes are accepted with a count of 0,
// which creates an empty file. An existing file of the same kind is replaced.
int CItHolter::SaveAbpFile(const std::u16string& appId, int fileType, const uint8_t* bytes, std::size_t count,
                           std::u16string* path)
{
    if (!IsPlainFileName(appId) || (bytes == nullptr && count != 0))
        return 1;
    // The kind decides the extension, and an unknown kind is turned down before any folder is
    // created.
    const char16_t* extension = nullptr;
    switch (fileType) {
    case kAbpFileReport: extension = u".rep"; break;
    case kAbpFileRecording: extension = u".abp"; break;
    case kAbpFileResult: extension = u".result"; break;
    default: return 1;
    }
    const fs::path folder = WorkFolder() / "Abp Files" / ItHolterPathOf(appId);
    if (!CreateFolder(folder.parent_path()) || !CreateFolder(folder))
        return 1;
    const fs::path file = folder / ItHolterPathOf(appId + extension);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out)
            return 1;
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        // Closed explicitly because buffered data may reach the disk only now; the check that
        // follows would otherwise miss a failure at this point.
        out.close();
        if (!out)
            return 1;
    }
    // Set only on success, so after an answer of 1 the caller's path is unchanged.
    if (path != nullptr)
        *path = TextOf(file);
    return 0;
}

// Takes the path of a file in the case folder and removes the folder around it: Holter
// File/A12/A12.DAT removes Holter File/A12.
int CItHolter::DeleteCaseFolder(const std::u16string& path)
{
    const fs::path folder = ItHolterPathOf(path).parent_path();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return 1;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        // Subfolders are left alone and single failures are passed over. Whatever remains makes
        // the final remove fail on a non-empty folder, which gives the answer 1 even though other
        // files are already gone.
        if (!entry.is_directory(ignored))
            fs::remove(entry.path(), ignored);
    }
    return fs::remove(folder, error) ? 0 : 1;
}

int CItHolter::RemoveCaseFolder(int caseKind, const std::u16string& appId)
{
    // Only the two known kinds map to a folder; any other value ends with 1 before a path is
    // built.
    const char* kindFolder = caseKind == kCaseFolderHolter ? "Holter File" : caseKind == kCaseFolderAbp ? "Abp Files" : nullptr;
    if (kindFolder == nullptr || !IsPlainFileName(appId))
        return 1;
    std::error_code error;
    const fs::path folder = WorkFolder() / kindFolder / ItHolterPathOf(appId);
    if (!fs::is_directory(folder, error))
        return 1;
    // remove_all takes the folder with its subfolders, unlike DeleteCaseFolder. It reports an
    // error through its return value of -1 and through the error code, and both are checked.
    return fs::remove_all(folder, error) != static_cast<std::uintmax_t>(-1) && !error ? 0 : 1;
}

// Registers the examination first, because the new id names the folder and both files. Returns 1
// only after the report upload was accepted and the collection was marked complete.
int CItHolter::UploadAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                             const std::u16string& abpPath, uint32_t fieldFlags)
{
    if (checkList == nullptr || patient == nullptr || deviceSet == nullptr)
        return 0;
    const std::u16string id = Requests().AddCheck(*checkList, *patient, *deviceSet, fieldFlags);
    if (!IsPlainFileName(id))
        return 0;
    // The whole field is zeroed and at most its size less one is copied, so a shorter id leaves no
    // rest of the old one and the text stays terminated.
    std::fill(std::begin(checkList->ApplicationId), std::end(checkList->ApplicationId), u'\0');
    std::copy_n(id.begin(), std::min<std::size_t>(id.size(), std::size(checkList->ApplicationId) - 1),
                checkList->ApplicationId);

    const fs::path given = ItHolterPathOf(abpPath);
    // Goes up two levels to the folder that holds the cases: Abp Files/tmp/x.abp with the new id
    // A12 becomes Abp Files/A12/A12.abp.
    const fs::path folder = given.parent_path().parent_path() / ItHolterPathOf(id);
    if (!CreateFolder(folder))
        return 0;
    std::error_code error;
    const fs::path abp = folder / ItHolterPathOf(id + u".abp");
    fs::rename(given, abp, error);
    Requests().SaveFile(id, kAbpFileRecording, TextOf(abp));
    // The report is expected beside the recording under the same name, x.rep for x.abp. It is
    // derived from the given path, which still holds the old name after the recording was moved.
    fs::path report = given;
    report.replace_extension(".rep");
    const fs::path rep = folder / ItHolterPathOf(id + u".rep");
    fs::rename(report, rep, error);
    if (Requests().SaveFile(id, kAbpFileReport, TextOf(rep)) != kRequestOk)
        return 0;
    const std::u16string doctor = platform::BufferText(checkList->CollectDoctor, -1, static_cast<int32_t>(std::size(checkList->CollectDoctor)));
    Requests().CollectComplete(id, doctor, checkList->CheckItem);
    return 1;
}

// Loads the stored result, lets the module work on the case, then sends back what changed: the
// device set, the files and finally the diagnosis. The files go first because their outcome
// decides where the diagnosis is saved.
int CItHolter::OpenHolterCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                              HolterFileList& files)
{
    if (holter_ == nullptr || checkList == nullptr || patient == nullptr || deviceSet == nullptr)
        return 0;
    const std::u16string appId =
        platform::BufferText(checkList->ApplicationId, -1, static_cast<int32_t>(std::size(checkList->ApplicationId)));

    // The result record holds bare pointers into these buffers, so they have to live until the
    // last request that uses the record.
    auto diagnosis = std::make_unique<char16_t[]>(kEcgDiagnosisCapacity);
    auto feature = std::make_unique<char16_t[]>(kEcgFeatureCapacity);
    tagECGResult result{};
    result.Diagnosis = diagnosis.get();
    result.Feature = feature.get();
    Requests().GetResult(appId, result);
    // A copy is needed here because the module edits the same buffer in place; without it there
    // would be nothing to compare with afterwards.
    const std::u16string kept = platform::BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity);

    holter_->SetVerifyFlag(1, std::u16string());
    uint32_t flags = 0;
    int16_t changes = 0;
    holter_->OpenHolterCase(files, checkList, patient, deviceSet, &result, &flags, &changes);

    // Either bit is enough, and both together still cause one request: 0x01, 0x10 and 0x11 send
    // the device set, 0x02 does not.
    if ((flags & 0x01u) != 0 || (flags & 0x10u) != 0)
        Requests().ModifyDeviceSet(appId, *deviceSet);

    // A file the session does not send (long-term files while online: they travel through the
    // file server) is no failed upload, so a changed diagnosis still reaches the server.
    int lastUpload = kRequestFailed;
    // An empty list leaves lastUpload at kRequestFailed, so a changed diagnosis is then kept as a
    // local conclusion.
    for (const tagFileInfo& file : files)
        lastUpload = Requests().RefusesUpload(file.FileKind) ? kRequestOk
                                                            : Requests().SaveFile(appId, file.FileKind, file.LocalPath);

    // Compared by content: an edit that keeps the text's length is a change as well.
    const std::u16string now = platform::BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity);
    // An unchanged diagnosis is neither sent nor stored locally, and no result is shown.
    if (now != kept) {
        if (lastUpload != kRequestOk) {
            Requests().SaveLocalConclusion(appId, result);
        } else {
            const std::u16string reportDoctor =
                platform::BufferText(checkList->ReportDoctor, -1, static_cast<int32_t>(std::size(checkList->ReportDoctor)));
            const int code = Requests().SaveResult(appId, checkList->CheckItem, reportDoctor, result, checkList->State);
            // Reached only when the diagnosis went to the server; the local branch reports
            // nothing.
            Requests().ShowResult(code);
        }
    }
    return 0;
}

}  // namespace workstation
