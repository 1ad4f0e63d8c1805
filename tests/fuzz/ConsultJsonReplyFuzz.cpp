// JSON texts of the consultation service's replies through the client's converters. Input: the
// operation (one byte), then the text, sent as the operation's result element in a well-formed
// reply; the file-server list reader reads the same text.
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
    // The text travels as XML character data: bytes XML cannot carry are left out.
    std::string text;
    for (const char c : in.Rest()) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            text += c;
    }
    bench.peer.SetReply(quenta::fuzz::HttpReply(quenta::fuzz::ResponseEnvelope(operation, text),
                                                "application/soap+xml; charset=utf-8"));
    operation.call(bench.client);
    std::vector<tagFileInfo> files;
    bench.client.GetFileListFromFileServer(text.c_str(), files);
    return 0;
}
