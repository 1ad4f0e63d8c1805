// JSON texts of the consultation service's replies through the client's converters. Input: the
// operation (one byte), then the text, sent as the operation's result element in a well-formed
// reply; the file-server list reader reads the same text.
#include "ConsultReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    quenta::fuzz::ReplyBench* bench = quenta::fuzz::Bench();
    quenta::fuzz::InputReader in(data, size);
    const auto& operation = quenta::fuzz::TakeOperation(in);
    // The text travels as XML character data: bytes XML cannot carry are left out.
    std::string text;
    for (const char c : in.Rest()) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            text += c;
    }
    bench->peer.SetReply(quenta::fuzz::HttpReply(quenta::fuzz::ResponseEnvelope(operation, text),
                                                "application/soap+xml; charset=utf-8"));
    operation.call(bench->client);
    std::vector<tagFileInfo> files;
    bench->client.GetFileListFromFileServer(text.c_str(), files);
    return 0;
}
