// SOAP replies of the consultation service through the client. Input: the operation (one byte),
// a framing byte (bit 0: the rest is the whole HTTP reply, head included; else the rest is the
// body of a 200 reply stating its length), then the bytes.
#include "ConsultReplies.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static quenta::fuzz::ReplyBench bench;
    if (!bench.peer.Listening())
        return 0;
    quenta::fuzz::InputReader in(data, size);
    const auto& operations = quenta::fuzz::ReplyOperations();
    const auto& operation = operations[in.Take<uint8_t>() % operations.size()];
    const uint8_t framing = in.Take<uint8_t>();
    bench.peer.SetReply((framing & 1) ? std::string(in.Rest())
                                      : quenta::fuzz::HttpReply(in.Rest(), "application/soap+xml; charset=utf-8"));
    operation.call(bench.client);
    return 0;
}
