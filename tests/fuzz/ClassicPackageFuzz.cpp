// Case packages imported by the older review module: the input is the package, imported into the
// open case (its record made from the header, as the module's host makes it) through the
// controller. A refused package must leave no file in the case folder; an accepted one leaves the
// recording and the result files "Rst" and "RstOrg" with the same bytes.
#include "FuzzSupport.h"

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <CasePackageHeader.h>
#include <HolterCases/PatientManager.h>
#include <HolterPackages/CasePackage.h>


namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile package("classic.BBKP");
    static const quenta::fuzz::ScratchFolder base("classic-import");
    if (!package.Write(data, size) || !base.Empty())
        quenta::fuzz::Unreachable("the package or the case folder cannot be laid out in the scratch folder");

    SCasePackageHeader header;
    SDiagnosisInfo info;
    if (DecodeCasePackageHeader(data, size, header, kOlderCasePackageActivityOffset))
        holter_view::CaseRecordFromPackageHeader(header, info);
    const fs::path folder = base.Path() / "case";
    const fs::path dayFolder = info.DayCount > 1 ? folder / "day1" : folder;
    std::error_code error;
    fs::create_directories(dayFolder, error);
    if (error)
        return 0;
    const fs::path dataFile = dayFolder / (info.DayCount > 1 ? "case_1.DAT" : "case.DAT");
    info.Record.RstFilePath = package.Path().string();
    info.Record.DataFilePath = dataFile.string();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetWavePath(dataFile.string());
    bool failed = false;
    controller->SetReadPercentCallBack([&](int, int percent) {
        failed = failed || percent < 0;
        return true;
    });
    controller->ImportCase();
    controller->SetReadPercentCallBack({});
    if (failed) {
        if (quenta::fuzz::HoldsFiles(folder))
            __builtin_trap();  // a refused package left files behind
        return 0;
    }
    const std::string rst = dataFile.string() + "Rst";
    if (!fs::is_regular_file(dataFile) || quenta::fuzz::ReadAll(rst) != quenta::fuzz::ReadAll(dataFile.string() + "RstOrg"))
        __builtin_trap();
    return 0;
}
