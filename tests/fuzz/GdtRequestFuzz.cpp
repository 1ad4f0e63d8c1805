// GDT 2.10 request files through the exchange library's reader: the input is the file.
#include "FuzzSupport.h"

#include <GdtRecords.h>

// C linkage keeps parameter types out of the symbol, so a signature that differs from the
// library's would still link.
extern "C" int32_t LoadGDTFile(const char* path, const char* receiverId, const char* senderId,
                               SGdtPatientData* patient, SGdtRecordHeader* header, SGdtTextFields* texts);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("request.gdt");
    if (!file.Write(data, size))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    // Zeroed anew for each input, so nothing from an earlier file carries over.
    SGdtPatientData patient{};
    SGdtRecordHeader header{};
    SGdtTextFields texts{};
    // The return value is ignored: a refused file is as acceptable as one read.
    LoadGDTFile(file.Path().c_str(), "ECG_01", "PRAXIS01", &patient, &header, &texts);
    return 0;
}
