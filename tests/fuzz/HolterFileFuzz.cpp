// The long-term recording file: reads and writes of a recording at offsets and counts taken from
// the input, over a file holding the rest of the input, and the day number of a file name.
// Input: 8 transfers {i64 offset, u32 count, u8 write}, then the file's bytes.
#include "FuzzSupport.h"

#include <HolterCases/CaseFiles.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("recording.dat");
    quenta::fuzz::InputReader in(data, size);
    struct Transfer {
        int64_t offset;
        uint32_t count;
        uint8_t write;
    } transfers[8];
    for (Transfer& t : transfers) {
        t.offset = in.Take<int64_t>();
        t.count = in.Take<uint32_t>();
        t.write = in.Take<uint8_t>();
    }
    if (!file.Write(in.RestData(), in.RestSize()))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    HolterDayNumber(in.Rest().substr(0, 512));

    CHolterRecordingBase recording(file.Path().string(), true);
    const uint64_t length = recording.GetLength();
    std::vector<uint8_t> buffer;
    for (const Transfer& t : transfers) {
        // The caller's buffer holds what it asks for; keep it (and any write) small.
        const uint32_t count = t.count % (1u << 16);
        buffer.assign(count, 0x5A);
        if (t.write & 1) {
            if (recording.Write(buffer.data(), count, t.offset % (1 << 20)) > count)
                __builtin_trap();  // more than it was given
        } else {
            const uint32_t read = recording.Read(buffer.data(), count, t.offset);
            if (read > count)
                __builtin_trap();  // more than asked for
        }
        if (t.write & 2)
            recording.SeekToBegin();
    }
    (void)length;
    return 0;
}
