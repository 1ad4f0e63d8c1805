// The export of one case day into a package and the import of a package into the files of a
// case day, for both review builds.
#include <HolterPackages/CasePackage.h>
#include <HolterPackages/CaseTransferSpace.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/CasePackage.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// A running count of bytes against the job's total, handed to the caller's progress sink.
struct PackageByteCount {
    const PackageProgress& sink;
    int64_t total;
    int64_t done = 0;
    void Add(int64_t count)
    {
        done += count;
        if (sink)
            sink(done, total);
    }
};

// Copies exactly `length` bytes from the stream into the staged file in 2 MiB steps.
bool PackageCopyPart(std::istream& in, int64_t length, StagedFile& out, std::vector<char>& buffer,
                     PackageByteCount& progress)
{
    while (length > 0) {
        const size_t step = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(buffer.size())));
        if (!in.read(buffer.data(), static_cast<std::streamsize>(step)) || !out.Write(buffer.data(), step))
            return false;
        length -= static_cast<int64_t>(step);
        progress.Add(static_cast<int64_t>(step));
    }
    return true;
}

// Copies the data part into the destination, each run of rate / 128 frames averaged into one
// (AverageFrames: the channel sums in 32 bits divided by the run's frame count toward zero; the
// last run may be shorter), in blocks of twenty minutes.
bool PackageConvertDataPart(std::istream& in, int64_t length, int rate, int leads, StagedFile& out,
                            PackageByteCount& progress)
{
    const int factor = rate / kPackageBaseRate;
    const size_t frameBytes = static_cast<size_t>(leads) * 2;
    const size_t chunkFrames = static_cast<size_t>(rate) * 1200;
    std::vector<int16_t> samples;
    std::vector<int16_t> means;
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(chunkFrames * frameBytes)));
        samples.resize((want + 1) / 2);
        if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(want)))
            return false;
        length -= static_cast<int64_t>(want);
        progress.Add(static_cast<int64_t>(want));
        if (factor == 1) {
            if (!out.Write(samples.data(), want))
                return false;
            continue;
        }
        AverageFrames(samples.data(), want / frameBytes, leads, factor, means);
        if (!out.Write(means.data(), means.size() * sizeof(int16_t)))
            return false;
    }
    return true;
}

// A small part read whole (its length is bounded by the package), optionally rescaled.
bool PackageCopySmallPart(std::istream& in, int64_t length, const fs::path& target, int factor, int kind,
                          PackageByteCount& progress)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        return false;
    if (kind > 0)
        DividePositions(bytes, factor, kind == 2);
    progress.Add(length);
    StagedFile out(target);
    return out.Write(bytes.data(), bytes.size()) && out.Commit();
}

}  // namespace

fs::path ExportCasePackageDay(const SDiagnosisInfo& info, const fs::path& folder, const COleDateTime& stamp,
                              const std::string& suffix, int activityOffset, const PackageProgress& progressSink)
{
    fs::path sources[6];
    int64_t lengths[6];
    // No export folder set: nothing goes into the program's working folder by accident.
    if (folder.empty() || !ExportPackageSources(info, sources, lengths))
        return {};
    if (FileLength(sources[1]) < 0)
        return {};  // no recording, no package
    int64_t total = kCasePackageHeaderBytes;
    for (int64_t length : lengths) {
        if (length > std::numeric_limits<int32_t>::max())
            return {};  // the header holds 32-bit lengths
        total += length;
    }

    SCasePackageHeader header;
    FillCasePackageHeader(info, header);
    header.RstLength = static_cast<int32_t>(lengths[0]);
    header.DataLength = static_cast<int32_t>(lengths[1]);
    header.PaceLength = static_cast<int32_t>(lengths[2]);
    header.EventLength = static_cast<int32_t>(lengths[3]);
    header.VlpLength = static_cast<int32_t>(lengths[4]);
    header.ActLength = static_cast<int32_t>(lengths[5]);
    std::vector<unsigned char> headerBytes(kCasePackageHeaderBytes);
    EncodeCasePackageHeader(header, headerBytes.data(), activityOffset);

    const fs::path target = CasePackagePath(folder, stamp, suffix);
    StagedFile out(target);
    PackageByteCount progress{progressSink, total};
    if (!out.Write(headerBytes.data(), headerBytes.size()))
        return {};
    progress.Add(kCasePackageHeaderBytes);
    std::vector<char> buffer(kPackageChunkBytes);
    for (int i = 0; i < 6; ++i) {
        if (lengths[i] == 0)
            continue;
        std::ifstream in(sources[i], std::ios::binary);
        if (!in || !PackageCopyPart(in, lengths[i], out, buffer, progress))
            return {};
    }
    return out.Commit() ? target : fs::path();
}

bool ImportCasePackageDay(SDiagnosisInfo& info, const std::string& resultBase, int activityOffset,
                          const PackageProgress& progressSink, const ResultFileRescaler& rescaleRst)
{
    const std::string package = info.Record.RstFilePath;
    const std::string data = info.Record.DataFilePath;
    const std::string base = resultBase.empty() ? data : resultBase;
    info.Record.RstFilePath = base + "Rst";
    info.Record.RstOrgFilePath = base + "RstOrg";
    fs::path caseFolder;
    std::string caseName;
    if (data.empty() || !HolterCaseFolder(data, info.DayCount, caseFolder, caseName))
        return false;

    std::ifstream in(package, std::ios::binary);
    const int64_t size = FileLength(package);
    std::vector<unsigned char> headerBytes(kCasePackageHeaderBytes);
    SCasePackageHeader h;
    if (!in || size < kCasePackageHeaderBytes ||
        !in.read(reinterpret_cast<char*>(headerBytes.data()), kCasePackageHeaderBytes) ||
        !DecodeFittingPackageHeader(headerBytes.data(), headerBytes.size(), size, activityOffset, h))
        return false;
    // The rate must allow the conversion to 128 Hz, the lead count a frame.
    if (h.SampleRate < kPackageBaseRate || h.LeadType <= 0 || h.LeadType > kPackageMaxLeads)
        return false;
    const int64_t parts[6] = {h.RstLength, h.DataLength, h.PaceLength, h.EventLength, h.VlpLength,
                              h.Version == 1 ? h.ActLength : 0};
    const int factor = h.SampleRate / kPackageBaseRate;
    PackageByteCount progress{progressSink, 2 * parts[0] + parts[1] + parts[2] + parts[3] + parts[4] + parts[5]};

    // The result file follows the recording: its positions are converted with the samples.
    std::vector<uint8_t> rstBytes(static_cast<size_t>(parts[0]));
    if (parts[0] > 0 && !in.read(reinterpret_cast<char*>(rstBytes.data()), static_cast<std::streamsize>(parts[0])))
        return false;
    progress.Add(parts[0]);
    if (factor > 1 && rescaleRst)
        rescaleRst(rstBytes, factor);
    {
        StagedFile rst(info.Record.RstFilePath);
        if (!rst.Write(rstBytes.data(), rstBytes.size()) || !rst.Commit())
            return false;
    }
    {
        StagedFile out(data);
        if (!PackageConvertDataPart(in, parts[1], h.SampleRate, h.LeadType, out, progress) || !out.Commit())
            return false;
    }
    const std::string side = (caseFolder / caseName).string();
    if (info.Record.PaceSwitch != 0) {
        if (!PackageCopySmallPart(in, parts[2], side + ".Pac", factor, 1, progress))
            return false;
    } else {
        in.ignore(parts[2]);
    }
    if (!PackageCopySmallPart(in, parts[3], side + ".Evt", factor, 2, progress))
        return false;
    if (info.Record.DeviceType == 2 && LatePotentialsOn(info.Record.VlpSwitch)) {
        if (!PackageCopySmallPart(in, parts[4], side + ".ZVlp", 1, 0, progress))
            return false;
    } else {
        in.ignore(parts[4]);
    }
    if (h.Version == 1 && !PackageCopySmallPart(in, parts[5], side + ".Act", 1, 0, progress))
        return false;
    // "RstOrg" is the copy of the whole new "Rst".
    StagedFile org(info.Record.RstOrgFilePath);
    const bool done = org.Write(rstBytes.data(), rstBytes.size()) && org.Commit();
    progress.Add(parts[0]);
    // The recording now holds 128 samples per second; the record says so.
    if (factor > 1)
        info.Record.SampleRate = kPackageBaseRate;
    return done;
}

}  // namespace holter_view
