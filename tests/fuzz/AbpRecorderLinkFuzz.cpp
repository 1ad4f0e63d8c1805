// The bytes an ABP recorder sends on its serial line, as the link's read thread frames them: the
// first input byte picks the expected block length, the second the size of the pieces the line
// delivers, the rest is the line's stream. Every block handed over must be exactly the expected
// length and the stream's next bytes; each goes to the manager's acceptance test.
#include "FuzzSupport.h"

#include <VelmoraAbpDataMgr/AbpPortMgr.h>
#include <VelmoraAbpDataMgr/AbpReceiveBlock.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// 0: no block expected; 1 and 16: the query's and the open command's replies; others up to past
// the buffer's size.
int AbpLinkFuzzExpected(uint8_t selector) {
    switch (selector) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 16;
    default: return selector * 5;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int expected = AbpLinkFuzzExpected(data[0]);
    const int piece = data[1] == 0 ? 256 : data[1];
    const uint8_t* stream = data + 2;
    const int length = static_cast<int>(size - 2);

    static CVelmoraAbpPortMgr mgr;
    CAbpReceiveBlock rx;
    rx.Expect(expected);
    const int blockBytes = std::min(expected, CAbpReceiveBlock::kCapacity);
    int read = 0;       // bytes taken from the line
    int delivered = 0;  // bytes handed over in blocks
    while (read < length) {
        // The line holds the next piece; the reader takes what the buffer has room for.
        const int queued = std::min(piece, length - read);
        const int take = rx.Room(queued);
        if (take <= 0 || take > queued || rx.Count() + take > CAbpReceiveBlock::kCapacity)
            quenta::fuzz::Unreachable("the reader takes nothing or more than the buffer holds");
        std::memcpy(rx.Tail(), stream + read, static_cast<size_t>(take));
        read += take;
        if (rx.Added(take)) {
            if (blockBytes == 0 || rx.Count() != blockBytes)
                quenta::fuzz::Unreachable("a block of " + std::to_string(rx.Count()) + " bytes, not " +
                                          std::to_string(blockBytes));
            if (std::memcmp(rx.Data(), stream + delivered, static_cast<size_t>(blockBytes)) != 0)
                quenta::fuzz::Unreachable("a block out of the stream's order");
            mgr.OnReceiveData(rx.Data(), rx.Count());
            const int result = mgr.Result();
            if (result < CVelmoraAbpPortMgr::kResultAccepted || result > CVelmoraAbpPortMgr::kResultPending)
                quenta::fuzz::Unreachable("an exchange result out of range");
            delivered += blockBytes;
            rx.Clear();
        } else if (blockBytes == 0 && rx.Count() == 0) {
            delivered = read;  // a full buffer without a block was dropped
        }
        if (rx.Count() != read - delivered && blockBytes > 0)
            quenta::fuzz::Unreachable("the count lost track of the bytes read");
    }
    return 0;
}
