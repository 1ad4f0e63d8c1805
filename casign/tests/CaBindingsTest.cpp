// The validation service's messages on the wire: what a request holds and how a reply is read.
#include "CaNamespaces.h"
#include "CaSoapH.h"
#include "LoopbackCaService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>

namespace {

using casign::ServiceNamespaceTable;
using casign::testing::kTestServiceNamespace;

// A gSOAP context with the test namespace bound to its prefixes. The table is declared first and
// is destroyed after the destructor's body, so its rows exist for as long as the context does.
struct Context {
    ServiceNamespaceTable table{kTestServiceNamespace};
    struct soap* soap;
    explicit Context(soap_mode mode = SOAP_IO_DEFAULT) : soap(soap_new1(mode))
    {
        soap_set_namespaces(soap, table.Rows());
    }
    ~Context()
    {
        // C++ objects made by the context go first, then its other managed data, then the context
        // itself; texts read through it are gone after that.
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
};

// Writes one object as the body of a SOAP 1.1 envelope.
template <class T>
std::string WriteEnvelope(Context& c, const T& object, const char* tag)
{
    std::ostringstream out;
    c.soap->os = &out;
    // A null encoding style keeps the encodingStyle attribute off the envelope, which the first
    // test checks.
    c.soap->encodingStyle = nullptr;
    // gSOAP wants this marking pass over the object's pointers before output starts.
    object.soap_serialize(c.soap);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_EQ(SOAP_OK, soap_begin_send(c.soap));
    EXPECT_EQ(SOAP_OK, soap_envelope_begin_out(c.soap));
    EXPECT_EQ(SOAP_OK, soap_putheader(c.soap));
    EXPECT_EQ(SOAP_OK, soap_body_begin_out(c.soap));
    // The id of -1 and the empty type name leave the id and xsi:type attributes out.
    EXPECT_EQ(SOAP_OK, object.soap_out(c.soap, tag, -1, ""));
    EXPECT_EQ(SOAP_OK, soap_body_end_out(c.soap));
    EXPECT_EQ(SOAP_OK, soap_envelope_end_out(c.soap));
    EXPECT_EQ(SOAP_OK, soap_end_send(c.soap));
    // The stream is local, so the context must not keep its address after the return.
    c.soap->os = nullptr;
    return out.str();
}

// Builds a reply by hand, apart from the writer under test. The `soap12` flag changes just the
// envelope's namespace URI; prefix and layout stay the same.
std::string Envelope(const std::string& body, const std::string& header = "", bool soap12 = false)
{
    return std::string("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"") +
           (soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/") +
           "\" xmlns:ns1=\"" + kTestServiceNamespace +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + header + "<SOAP-ENV:Body>" + body +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Reads the body's first element into `object` under `tag`: the error code of the whole read.
template <class T>
int ReadEnvelope(Context& c, const std::string& xml, T& object, const char* tag)
{
    std::istringstream in(xml);
    c.soap->is = &in;
    // Clears the object first, so an element missing from the reply shows as null or 0 and not as
    // a leftover.
    object.soap_default(c.soap);
    int error = SOAP_OK;
    // The steps must follow the envelope's own order. The chain stops at the first failure:
    // soap_get reports one by null, the others by a non-zero code.
    if (soap_begin_recv(c.soap) || soap_envelope_begin_in(c.soap) || soap_recv_header(c.soap) ||
        soap_body_begin_in(c.soap) || !object.soap_get(c.soap, tag, nullptr) || soap_body_end_in(c.soap) ||
        soap_envelope_end_in(c.soap) || soap_end_recv(c.soap))
        error = c.soap->error;
    c.soap->is = nullptr;
    return error;
}

TEST(CaBindings, SignatureRequestKeepsTheChildOrderWithoutTypesIdsOrHeader)
{
    Context c;
    CaSoap::ns1__szcaWSSignatureValidateString request;
    // Filled back to front: the element order is the message's, not the filling's.
    char data[] = "text", sign[] = "U0lH", cert[] = "Q0VSVA==";
    request.data = data;
    request.signData = sign;
    request.certBase64 = cert;
    const std::string xml = WriteEnvelope(c, request, "ns1:szcaWSSignatureValidateString");
    const auto certAt = xml.find("<certBase64>Q0VSVA==</certBase64>");
    const auto signAt = xml.find("<signData>U0lH</signData>");
    const auto dataAt = xml.find("<data>text</data>");
    // These stop the test when an element is missing, since npos is the largest value and would
    // make the order checks below misleading.
    ASSERT_NE(std::string::npos, certAt) << xml;
    ASSERT_NE(std::string::npos, signAt) << xml;
    ASSERT_NE(std::string::npos, dataAt) << xml;
    EXPECT_LT(certAt, signAt);
    EXPECT_LT(signAt, dataAt);
    EXPECT_NE(std::string::npos, xml.find("\"http://schemas.xmlsoap.org/soap/envelope/\"")) << "SOAP 1.1";
    // The SOAP 1.2 URI ends in "soap-envelope", the 1.1 one in "soap/envelope/", so this ending
    // tells them apart.
    EXPECT_EQ(std::string::npos, xml.find("soap-envelope\"")) << "no SOAP 1.2 namespace in use";
    for (const char* absent : {"xsi:type", " id=", "Header", "encodingStyle"})
        EXPECT_EQ(std::string::npos, xml.find(absent)) << absent << " in " << xml;

    // Well-formed for an independent XML reader.
    char path[] = "/tmp/casign-requestXXXXXX";
    // mkstemp replaces the six X's in place, so `path` holds the real file name from here on.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(xml.size()), write(fd, xml.data(), xml.size()));
    close(fd);
    // Exit status 0 means that xmllint parsed the file. The shell also answers non-zero when the
    // tool is not installed, so this test depends on it.
    EXPECT_EQ(0, std::system((std::string("xmllint --noout ") + path + " 2>/dev/null").c_str())) << xml;
    std::remove(path);
}

TEST(CaBindings, AbsentTextsAreLeftOutAndEmptyTextsSentEmpty)
{
    Context c;
    CaSoap::ns1__szcaWSSignatureValidateString request;
    char empty[] = "";
    // Of the three texts one points to an empty string and two stay null, which shows both
    // treatments in a single message.
    request.signData = empty;
    const std::string xml = WriteEnvelope(c, request, "ns1:szcaWSSignatureValidateString");
    EXPECT_EQ(std::string::npos, xml.find("certBase64"));
    // The open-ended "<data" catches a filled element and an empty one alike; "<signData" does not
    // match it.
    EXPECT_EQ(std::string::npos, xml.find("<data"));
    EXPECT_NE(std::string::npos, xml.find("<signData/>")) << xml;
}

// An int member has no null state to mean absent, so an untouched one goes out as 0. The second
// half adds a negative value and its place after the certificate.
TEST(CaBindings, IntegerTypeIsAlwaysWritten)
{
    Context c;
    CaSoap::ns1__szcaGetCertInfo info;
    std::string xml = WriteEnvelope(c, info, "ns1:szcaGetCertInfo");
    EXPECT_NE(std::string::npos, xml.find("<ns1:szcaGetCertInfo><type>0</type></ns1:szcaGetCertInfo>")) << xml;
    CaSoap::ns1__szcaGetCertInfoForSM2 sm2;
    char cert[] = "QQ==";
    sm2.base64EncodeCert = cert;
    sm2.type = -7;
    xml = WriteEnvelope(c, sm2, "ns1:szcaGetCertInfoForSM2");
    EXPECT_NE(std::string::npos, xml.find("<base64EncodeCert>QQ==</base64EncodeCert><type>-7</type>")) << xml;
}

// With no members set, the writer puts out a start and an end tag and not the short form "<x/>"
// that an empty text gets.
TEST(CaBindings, EmptyRequestsAreAStartAndEndTag)
{
    Context c;
    EXPECT_NE(std::string::npos, WriteEnvelope(c, CaSoap::ns1__szcaGetRootCertInfoForSM2(), "ns1:szcaGetRootCertInfoForSM2")
                                     .find("<ns1:szcaGetRootCertInfoForSM2></ns1:szcaGetRootCertInfoForSM2>"));
    EXPECT_NE(std::string::npos, WriteEnvelope(c, CaSoap::ns1__genSignerInfo(), "ns1:genSignerInfo")
                                     .find("<ns1:genSignerInfo></ns1:genSignerInfo>"));
}

// One reply and the outcome of reading it: `strict` picks the context's mode, and `error` is the
// code of the whole read, closing tags included.
struct ReturnCase {
    const char* name;
    std::string body;       // children of the response element
    bool strict;
    int error;
    std::optional<std::string> value;  // nullopt: "return" stays null
};

// Pins down how tolerant reading is. By default unknown and repeated children are skipped; in
// strict mode they end the read with SOAP_TAG_MISMATCH. In "second return strict" the first value
// is already stored when the error comes, so a filled member does not prove a good read.
TEST(CaBindings, ResponseReadingTable)
{
    const ReturnCase cases[] = {
        {"plain", "<return>MQ==</return>", false, SOAP_OK, "MQ=="},
        {"second return skipped", "<return>MQ==</return><return>MA==</return>", false, SOAP_OK, "MQ=="},
        {"second return strict", "<return>MQ==</return><return>MA==</return>", true, SOAP_TAG_MISMATCH, "MQ=="},
        {"nil", "<return xsi:nil=\"true\"/>", false, SOAP_OK, std::nullopt},
        {"empty", "<return></return>", false, SOAP_OK, ""},
        {"missing", "", false, SOAP_OK, std::nullopt},
        // Written unqualified, but read whatever prefix the service puts on it.
        {"prefixed", "<ns1:return>MQ==</ns1:return>", false, SOAP_OK, "MQ=="},
        {"prefixed strict", "<ns1:return>MQ==</ns1:return>", true, SOAP_OK, "MQ=="},
        {"other namespace", "<r:return xmlns:r=\"urn:other\">MA==</r:return>", false, SOAP_OK, "MA=="},
        {"only a longer name", "<ns1:returns>MQ==</ns1:returns>", false, SOAP_OK, std::nullopt},
        {"unknown child first", "<extra><deep>1</deep></extra><return>MQ==</return>", false, SOAP_OK, "MQ=="},
        {"unknown child strict", "<extra/><return>MQ==</return>", true, SOAP_TAG_MISMATCH, std::nullopt},
        {"white space kept", "<return>MQ==\n</return>", false, SOAP_OK, "MQ==\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new context for each row keeps the mode, error and memory of one case out of the next.
        Context c(test.strict ? SOAP_XML_STRICT : SOAP_IO_DEFAULT);
        CaSoap::ns1__szcaWSSignatureValidateStringResponse response;
        const int error = ReadEnvelope(
            c,
            Envelope("<ns1:szcaWSSignatureValidateStringResponse>" + test.body +
                     "</ns1:szcaWSSignatureValidateStringResponse>"),
            response, "ns1:szcaWSSignatureValidateStringResponse");
        EXPECT_EQ(test.error, error);
        // Null and empty are told apart: "<return></return>" must give a pointer to "", while a
        // missing or nil element must leave the pointer null.
        if (test.value)
            { ASSERT_NE(nullptr, response.return_); EXPECT_EQ(*test.value, response.return_); }
        else
            EXPECT_EQ(nullptr, response.return_);
    }
}

// The reply's envelope may be SOAP 1.1 or 1.2, and a header may be ignored unless it is marked
// mustUnderstand. The body's element must match in both name and namespace, so another operation's
// answer is refused although its "return" looks the same.
TEST(CaBindings, EnvelopeVersionsAndHeaders)
{
    const std::string body =
        "<ns1:szcaWSCertificateValidateStringResponse><return>MQ==</return></ns1:szcaWSCertificateValidateStringResponse>";
    // "cut short" keeps 200 characters, which end before the closing tags, so the reader runs out
    // of input and reports SOAP_EOF.
    struct {
        const char* name;
        std::string xml;
        int error;
    } cases[] = {
        {"SOAP 1.2 reply", Envelope(body, "", true), SOAP_OK},
        {"ignorable header", Envelope(body, "<SOAP-ENV:Header><h:x xmlns:h=\"urn:x\">1</h:x></SOAP-ENV:Header>"), SOAP_OK},
        {"must-understand header",
         Envelope(body, "<SOAP-ENV:Header><h:x xmlns:h=\"urn:x\" SOAP-ENV:mustUnderstand=\"1\">1</h:x></SOAP-ENV:Header>"),
         SOAP_MUSTUNDERSTAND},
        {"another response", Envelope("<ns1:szcaWSSymCodeStringResponse><return>MQ==</return></ns1:szcaWSSymCodeStringResponse>"),
         SOAP_TAG_MISMATCH},
        {"foreign namespace",
         Envelope("<o:szcaWSCertificateValidateStringResponse xmlns:o=\"urn:other\"><return>MQ==</return></o:szcaWSCertificateValidateStringResponse>"),
         SOAP_TAG_MISMATCH},
        {"cut short", Envelope(body).substr(0, 200), SOAP_EOF},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Context c;
        CaSoap::ns1__szcaWSCertificateValidateStringResponse response;
        const int error = ReadEnvelope(c, test.xml, response, "ns1:szcaWSCertificateValidateStringResponse");
        EXPECT_EQ(test.error, error);
        // The value is checked for good reads alone; after an error the member's content is left
        // open.
        if (test.error == SOAP_OK) { ASSERT_NE(nullptr, response.return_); EXPECT_STREQ("MQ==", response.return_); }
    }
}

// Children may come in another order than the one they are written in. A missing "type" reads as 0
// by default and is SOAP_OCCURS in strict mode, where the certificate read before the error stays
// set. Text that is no number is SOAP_TYPE and leaves 0.
TEST(CaBindings, IntegerTypeReading)
{
    struct {
        const char* name;
        std::string children;
        bool strict;
        int error;
        int type;
        const char* cert;
    } cases[] = {
        {"type first", "<type>5</type><base64EncodeCert>QQ==</base64EncodeCert>", false, SOAP_OK, 5, "QQ=="},
        {"missing type", "<base64EncodeCert>QQ==</base64EncodeCert>", false, SOAP_OK, 0, "QQ=="},
        {"missing type strict", "<base64EncodeCert>QQ==</base64EncodeCert>", true, SOAP_OCCURS, 0, "QQ=="},
        {"not a number", "<type>five</type>", false, SOAP_TYPE, 0, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Context c(test.strict ? SOAP_XML_STRICT : SOAP_IO_DEFAULT);
        CaSoap::ns1__szcaGetCertInfoForSM2 request;
        const int error = ReadEnvelope(c, Envelope("<ns1:szcaGetCertInfoForSM2>" + test.children + "</ns1:szcaGetCertInfoForSM2>"),
                                       request, "ns1:szcaGetCertInfoForSM2");
        EXPECT_EQ(test.error, error);
        EXPECT_EQ(test.type, request.type);
        // A null `cert` in the table means that nothing is checked about the member.
        if (test.cert) { ASSERT_NE(nullptr, request.base64EncodeCert); EXPECT_STREQ(test.cert, request.base64EncodeCert); }
    }
    // An empty element without "type" also fails in strict mode.
    Context strict(SOAP_XML_STRICT);
    CaSoap::ns1__szcaGetCertInfo empty;
    EXPECT_EQ(SOAP_OCCURS, ReadEnvelope(strict, Envelope("<ns1:szcaGetCertInfo/>"), empty, "ns1:szcaGetCertInfo"));
}

// The record's member is spelled "cleintIP", and the wire name must match it letter for letter.
// The input holds "clientIP" too, with another address, to show that this one is skipped and not
// taken for it.
TEST(CaBindings, LoginRecordNamesAreExact)
{
    Context c;
    CaSoap::ns1__szcaAppLoginRequest request;
    const int error = ReadEnvelope(
        c,
        Envelope("<ns1:szcaAppLoginRequest><request><userId>u</userId><clientIP>1.2.3.4</clientIP>"
                 "<cleintIP>5.6.7.8</cleintIP><browser>b</browser></request></ns1:szcaAppLoginRequest>"),
        request, "ns1:szcaAppLoginRequest");
    // The checks below follow these pointers, so the test must stop here if the read failed.
    ASSERT_EQ(SOAP_OK, error);
    ASSERT_NE(nullptr, request.request);
    ASSERT_NE(nullptr, request.request->cleintIP);
    EXPECT_STREQ("5.6.7.8", request.request->cleintIP);
    EXPECT_STREQ("u", request.request->userId);
    EXPECT_STREQ("b", request.request->browser);
    EXPECT_EQ(nullptr, request.request->clientOS);

    // Written back in the record's order under "request".
    const std::string xml = WriteEnvelope(c, request, "ns1:szcaAppLoginRequest");
    // The input had userId first, yet browser leads here. The skipped clientIP and the null
    // clientOS leave no trace.
    EXPECT_NE(std::string::npos,
              xml.find("<request><browser>b</browser><cleintIP>5.6.7.8</cleintIP><userId>u</userId></request>"))
        << xml;
}

}  // namespace
