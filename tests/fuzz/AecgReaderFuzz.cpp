// HL7 annotated-ECG files through the export library's reader: the input is the file.
#include "AecgReader.h"
#include "FuzzSupport.h"

#include <cstdlib>

// Writes the input to a scratch file kept for the whole run, parses it into fresh records and
// frees the four buffers they may hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("aecg.xml");
    if (!file.Write(data, size))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    SEcgRecordHeader header{};
    tagECGCheckList check{};
    tagECGPatient patient{};
    // Zeroed so that pointers the reader leaves unset stay null, which free ignores.
    tagECGResult result{};
    SEcgWaveSettings wave{};
    ecgrecord::ReadAecgXml(file.Path(), &header, &check, &patient, &result, &wave);
    // Reached however the read went, so buffers from a partly read file are released too and do
    // not pile up over the run.
    std::free(wave.Samples);
    std::free(wave.Templates);
    std::free(result.Diagnosis);
    std::free(result.Feature);
    return 0;
}
