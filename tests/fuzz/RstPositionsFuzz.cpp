// The result file of an imported case package, converted to the package's lower sample rate:
// the conversion walks the file's own counts. Input: u8 rate factor, then the result file.
// A file it refuses must come back untouched.
#include "FuzzSupport.h"

#include <HolterServices/RstLayout.h>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    quenta::fuzz::InputReader in(data, size);
    const int factor = 1 + in.Take<uint8_t>() % 8;
    const uint8_t* rest = in.RestData();
    std::vector<uint8_t> bytes(rest, rest + in.RestSize());
    const std::vector<uint8_t> before = bytes;
    if (!holter_view::DivideRstPositions(bytes, factor) && bytes != before)
        std::abort();
    if (bytes.size() != before.size())
        std::abort();
    return 0;
}
