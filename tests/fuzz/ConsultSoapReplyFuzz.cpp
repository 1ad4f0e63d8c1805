// SOAP replies of the consultation service through the client. Input: the operation (one byte),
// a framing byte (bit 0: the rest is the whole HTTP reply, head included; else the rest is the
// body of a 200 reply stating its length), then the bytes.
#include "ConsultReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    quenta::fuzz::ReplyBench* bench = quenta::fuzz::Bench();
    quenta::fuzz::InputReader in(data, size);
    const auto& operation = quenta::fuzz::TakeOperation(in);
    const uint8_t framing = in.Take<uint8_t>();
    bench->peer.SetReply((framing & 1) ? std::string(in.Rest())
                                       : quenta::fuzz::HttpReply(in.Rest(), "application/soap+xml; charset=utf-8"));
    operation.call(bench->client);
    return 0;
}
