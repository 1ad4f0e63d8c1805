// The replies of the certificate authority's validation service, through the signature client's
// two calls against a loopback service that answers with the input. Input: a byte (bit 0: the
// certificate check, else the signature check; bit 1: the rest is the whole HTTP reply, head
// included, else the body of a 200 reply stating its length), then the bytes. A reply that does not
// hold the answer "MQ==" never validates.
#include "FuzzSupport.h"
#include "ReplyPeer.h"

#include "ValidationCalls.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static quenta::fuzz::ReplyPeer peer;
    static const casign::CaSignSettings settings = [] {
        casign::CaSignSettings s;
        s.serviceNamespace = "urn:casign-service-namespace-setting";
        s.connectTimeoutSeconds = 5;
        s.ioTimeoutSeconds = 5;
        return s;
    }();
    if (!peer.Listening())
        quenta::fuzz::Unreachable("no loopback service");
    quenta::fuzz::InputReader in(data, size);
    const uint8_t choice = in.Take<uint8_t>();
    const std::string_view reply = in.Rest();
    peer.SetReply((choice & 2) ? std::string(reply) : quenta::fuzz::HttpReply(reply, "text/xml; charset=utf-8"));
    const std::u16string base = peer.BaseUrl();
    const bool valid = (choice & 1) ? casign::ValidateCertificate(u"Q0VSVA==", base, u"", settings)
                                    : casign::ValidateSignature(u"Q0VSVA==", u"text", u"U0lHTg==", base, u"", settings);
    if (valid && reply.find("MQ==") == std::string_view::npos)
        __builtin_trap();  // validated without the service's answer
    return 0;
}
