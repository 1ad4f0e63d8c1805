// The older review module's result file of a case: the input's first byte chooses the case's pace
// switch (bit 0) and whether the read takes "RstOrg" (bit 1); the rest is the file, read through
// the controller as the module reads it. A refused file leaves no beat or minute behind; a file
// that was read is written back and must read again.
#include "FuzzSupport.h"

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("classic-rst");
    quenta::fuzz::InputReader input(data, size);
    const auto flags = input.Take<uint8_t>();
    const fs::path wave = folder.Path() / "rec.dat";
    const fs::path rst = folder.Path() / ((flags & 2) != 0 ? "rec.datRstOrg" : "rec.datRst");
    if (!folder.Empty() || !quenta::fuzz::WriteFile(wave, "\0\0\0\0\0\0", 6) ||
        !quenta::fuzz::WriteFile(rst, input.RestData(), input.RestSize()))
        quenta::fuzz::Unreachable("the case cannot be laid out in the scratch folder");

    SDiagnosisInfo info;
    info.DayCount = 1;
    info.Record.SampleRate = 256;
    info.Record.LeadType = 3;
    info.Record.PaceSwitch = flags & 1;
    info.Record.DataFilePath = wave.string();
    info.Record.RstFilePath = (folder.Path() / "rec.datRst").string();
    info.Record.RstOrgFilePath = (folder.Path() / "rec.datRstOrg").string();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo waveInfo;
    waveInfo.SampleRate = 256;
    waveInfo.LeadType = 3;
    controller->SetWaveInfo(waveInfo);
    controller->SetWavePath(wave.string());
    controller->SetAnalDataFlag(true);
    controller->SetReadOrgData((flags & 2) != 0);

    if (controller->ReadRstFromFile() != 0) {
        if (!controller->GetMapDecResult().empty() || !controller->GetHR().empty() || controller->GetHRTResultNum() != 0)
            __builtin_trap();  // a refused file left results behind
        return 0;
    }
    controller->SetReadOrgData(false);
    controller->SaveResultToFile();
    if (controller->ReadRstFromFile() != 0)
        __builtin_trap();  // the controller refused its own file
    return 0;
}
