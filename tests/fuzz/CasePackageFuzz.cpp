// Case packages of an imported backup: the input is the package file. The package list's and the
// import's check of the header against the file must pass only a header whose version, part
// lengths and day count fit the file. Its header is read as the import list reads it (the case
// record it describes), and the package is imported through the
// result-file service into a new case folder named the way the import names it. A refused
// package must leave no file in the case folder; an accepted one leaves the day's result file,
// its copy "RstOrg" (the same bytes) and the recording.
#include "FuzzSupport.h"

#include <CasePackageHeader.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <HolterServices/CasePackage.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile package("import.BBKP");
    static const quenta::fuzz::ScratchFolder base("import");
    static CHolterRstFileReadAndWrite* service = [] {
        CHolterRstFileReadAndWrite* created = CHolterRstFileReadAndWrite::GetInstance();
        if (!created)
            quenta::fuzz::Unreachable("no result-file service");
        created->SetProgressFnCallBack(nullptr);
        return created;
    }();
    if (!package.Write(data, size) || !base.Empty())
        quenta::fuzz::Unreachable("the package or the case folder cannot be laid out in the scratch folder");

    SCasePackageHeader header;
    const bool decoded = DecodeCasePackageHeader(data, size, header);
    SCasePackageHeader fitting;
    if (holter_view::ReadFittingPackageHeader(package.Path().string(), fitting)) {
        const int64_t act = header.Version == 1 ? header.ActLength : 0;
        const int64_t parts[6] = {header.RstLength, header.DataLength, header.PaceLength, header.EventLength,
                                  header.VlpLength, act};
        int64_t end = kCasePackageHeaderBytes;
        bool negative = false;
        for (const int64_t part : parts) {
            negative = negative || part < 0;
            end += part;
        }
        if (!decoded || std::memcmp(&fitting, &header, sizeof header) != 0 || (header.Version != 0 && header.Version != 1) ||
            negative || end > static_cast<int64_t>(size) || header.DayCount < 1)
            __builtin_trap();  // a header that does not fit its file was let through
    }
    if (!decoded)
        return 0;
    SDiagnosisInfo info;
    holter_view::CaseRecordFromPackageHeader(header, info);

    // The new case folder and the day's data file, as the import lays them out.
    const int day = info.DayCount > 1 ? 1 + service->GetDayCountIndex() % info.DayCount : 1;
    const fs::path folder = base.Path() / "case";
    const fs::path dayFolder = info.DayCount > 1 ? folder / ("day" + std::to_string(day)) : folder;
    std::error_code error;
    fs::create_directories(dayFolder, error);
    if (error)
        return 0;
    const fs::path dataFile =
        dayFolder / (info.DayCount > 1 ? "case_" + std::to_string(day) + ".DAT" : std::string("case.DAT"));
    info.Record.RstFilePath = package.Path().string();
    info.Record.DataFilePath = dataFile.string();

    if (!service->ImportCase(&info)) {
        if (quenta::fuzz::HoldsFiles(folder))
            __builtin_trap();  // a refused package left files behind
        return 0;
    }
    if (!fs::is_regular_file(dataFile) || quenta::fuzz::ReadAll(info.Record.RstFilePath) != quenta::fuzz::ReadAll(info.Record.RstOrgFilePath))
        __builtin_trap();
    return 0;
}
