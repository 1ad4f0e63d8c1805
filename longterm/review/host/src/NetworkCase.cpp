/*
 * Gathers the files that make up one case, with a kind for each, and deletes them again; it also
 * reads an ini card and takes the recording length from the size of its sample file instead of the
 * card's setting. Listing and deletion both take the recording files from DayDataPaths and the
 * side files from HolterCaseSideFile, so a new kind of file has to be added to both. File tests do
 * not throw: a file that cannot be examined counts as absent.
 */
#include <HolterHost/NetworkCase.h>

#include <HolterHost/RecorderCard.h>

#include <HolterBase/ConvertString.h>
#include <HolterCases/CaseFiles.h>
#include <platform/Folders.h>
#include <platform/Text.h>

#include <algorithm>
#include <climits>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool NetworkCaseIsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void Add(std::vector<tagFileInfo>& files, int32_t kind, const fs::path& path)
{
    tagFileInfo file;
    file.FileKind = kind;
    file.LocalPath = platform::Utf8ToUtf16(path.string());
    files.push_back(std::move(file));
}

bool HasLatePotentials(const SRecordInfo& record)
{
    return record.DeviceType == RECORDER_SETUP_FILE && (record.VlpSwitch & 0x0F) != 0;
}

// The day files of the case: the one-day path for one day, else the path of each day.
std::vector<std::string> DayDataPaths(const SDiagnosisInfo& info)
{
    const std::string& path = info.Record.DataFilePath;
    if (info.DayCount < 2)
        return {path};
    std::vector<std::string> days;
    for (int day = 0; day < info.DayCount; ++day)
        days.push_back(HolterDayDataPath(path, day));
    return days;
}

}  // namespace

int64_t CardSampleSeconds(const fs::path& sampleFile, int sampleRate, int leadType)
{
    if (sampleRate <= 0)
        return 0;
    std::error_code error;
    const uintmax_t size = fs::file_size(sampleFile, error);
    if (error)
        return 0;
    // Lead type 3 has three channels and the others count as eight, at two bytes a sample: at 256
    // Hz that is 1536 or 4096 bytes a second. The division drops a last incomplete second.
    const uint64_t channels = leadType == 3 ? 3 : 8;
    return static_cast<int64_t>(static_cast<uint64_t>(size) / (static_cast<uint64_t>(sampleRate) * channels * 2));
}

bool ReadNetworkIniCard(const fs::path& root, SDiagnosisInfo& info)
{
    if (!ReadIniCard(root, info))
        return false;
    SRecordInfo& r = info.Record;
    // Replaces the fixed gain and the length that ReadIniCard set. The seconds are capped before
    // the cast, and the day count has to follow from the new length.
    r.ADGain = CConvertString::ConvertRecordAD(r.DeviceType);
    const int64_t seconds = CardSampleSeconds(root / kCardIniSamples, r.SampleRate, r.LeadType);
    r.TimeLenth = static_cast<int32_t>(std::min<int64_t>(seconds, INT32_MAX));
    info.DayCount = HolterDayCount(r.TimeLenth);
    return true;
}

std::vector<tagFileInfo> NetworkCaseFiles(const SDiagnosisInfo& info)
{
    std::vector<tagFileInfo> files;
    const SRecordInfo& r = info.Record;
    if (info.DayCount < 2) {
        Add(files, kNetFileData, r.DataFilePath);
        if (!r.RstFilePath.empty() && NetworkCaseIsFile(r.RstFilePath))
            Add(files, kNetFileRst, r.RstFilePath);
        if (!r.RstOrgFilePath.empty() && NetworkCaseIsFile(r.RstOrgFilePath))
            Add(files, kNetFileRstOrg, r.RstOrgFilePath);
    } else {
        for (const std::string& day : DayDataPaths(info)) {
            Add(files, kNetFileData, day);
            if (NetworkCaseIsFile(day + "Rst"))
                Add(files, kNetFileRst, day + "Rst");
            if (NetworkCaseIsFile(day + "RstOrg"))
                Add(files, kNetFileRstOrg, day + "RstOrg");
        }
    }
    struct Side {
        int32_t kind;
        const char* extension;
        bool wanted;
    };
    for (const Side side : {Side{kNetFilePace, ".Pac", true}, Side{kNetFileVlp, ".ZVlp", HasLatePotentials(r)},
                            Side{kNetFileEvents, ".Evt", true}, Side{kNetFileActivity, ".Act", true}}) {
        if (!side.wanted)
            continue;
        // Side files exist once per case, not once per day, so the path in the record is enough to
        // find them.
        const fs::path file = HolterCaseSideFile(r.DataFilePath, 1, side.extension);
        if (!file.empty() && NetworkCaseIsFile(file))
            Add(files, side.kind, file);
    }
    return files;
}

void DeleteNetworkCase(const SDiagnosisInfo& info)
{
    const SRecordInfo& r = info.Record;
    if (r.DataFilePath.empty())
        return;
    fs::path caseFolder;
    std::string caseName;
    if (!HolterCaseFolder(r.DataFilePath, 1, caseFolder, caseName))
        return;
    std::error_code error;
    for (const std::string& day : DayDataPaths(info)) {
        // Only files inside the case folder are removed.
        const fs::path inside = fs::path(day).lexically_normal().lexically_relative(caseFolder);
        // The relative path is empty when none can be formed, and starts with ".." when the day
        // file lies outside the folder.
        if (inside.empty() || *inside.begin() == "..")
            continue;
        fs::remove(day, error);
        fs::remove(day + "Rst", error);
        fs::remove(day + "RstOrg", error);
    }
    for (const char* extension : {".Pac", ".ZVlp", ".Evt", ".Act"})
        fs::remove(HolterCaseSideFile(r.DataFilePath, 1, extension), error);
    // Folders go after their files, with the folder of day 1 and the case folder last: remove
    // deletes only an empty folder, so one that still holds anything else stays. HolterDayFolder
    // counts days from 1 here, HolterDayDataPath above from 0.
    for (int day = 2; day <= info.DayCount; ++day)
        fs::remove(HolterDayFolder(caseFolder, day), error);
    fs::remove(HolterDayFolder(caseFolder, 1), error);
    fs::remove(caseFolder, error);
}

bool IsAcceptableCaseId(const std::string& id) { return platform::IsSafeFileName(id); }
