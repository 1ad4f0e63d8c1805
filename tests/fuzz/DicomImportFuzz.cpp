// DICOM files through the workstation's DICOM import: the input is the file.
#include "FuzzSupport.h"

#include <WorkstationCases/ItCaseRecord.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("import.dcm");
    // The case record binds the record library from the program folder (the fuzzer's own).
    static workstation::CItCaseRecord record;
    if (record.Codec == nullptr)
        quenta::fuzz::Unreachable("the case record has no record library (libEcgSignal.so in the program folder)");
    if (!file.Write(data, size))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    record.LoadDicomFile(file.Path());
    return 0;
}
