// The plug-ins' late-potential record reader: the whole input is the file. Whatever the head
// says, the reader keeps to the file's length, and what it hands back is consistent: either a
// refusal with everything cleared, or three leads of the head's sample count.
#include "FuzzSupport.h"

#include <PluginFrame/RecordReader.h>

#include <QString>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("vlp-reader.vlp");
    if (!file.Write(data, size))
        return 0;
    static VLPRECORD record;
    std::vector<int32_t> x, y, z;
    CMyReadFile reader;
    const int result = reader.ReadVlpFile(QString::fromStdString(file.Path().string()), &record, &x, &y, &z);
    const std::size_t n = record.Get<uint32_t>(vlprec::kSampleCount);
    if (result == kRecordRead) {
        if (n == 0 || x.size() != n || y.size() != n || z.size() != n || 12 * n > size)
            std::abort();
    } else if (!x.empty() || !y.empty() || !z.empty() || n != 0) {
        std::abort();
    }
    return 0;
}
