// The patient file of the case transfer, as a peer sends it: the input is the file, read into a
// case record. A file the reader takes is written again by the writer and must read back.
#include "FuzzSupport.h"

#include <VelmoraSocket/VelmoraSocketDemo.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("PatientInfo.in");
    static const std::filesystem::path folder = quenta::fuzz::ScratchRoot() / ("quenta-fuzz-patient-" + std::to_string(::getpid()));
    static const bool made = std::filesystem::create_directories(folder) || std::filesystem::is_directory(folder);
    if (!made || !file.Write(data, size))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    CVelmoraSocketDemo& demo = *CVelmoraSocketDemo::GetInstance();
    SDiagnosisInfo info;
    if (demo.GetPatientInfo(file.Path().string(), info) != 1)
        return 0;
    info.Record.DataFilePath = (folder / "data.dat").string();
    std::string written;
    if (demo.CreatePatientFile(info, written) != 1)
        quenta::fuzz::Unreachable("a record read from a patient file cannot be written again");
    SDiagnosisInfo again;
    if (demo.GetPatientInfo(written, again) != 1 || again.Patient.Name != info.Patient.Name ||
        again.PatientNo != info.PatientNo || again.Record.ADGain != info.Record.ADGain)
        quenta::fuzz::Unreachable("a rewritten patient file does not read back");
    return 0;
}
