// The host window: validation through the loopback service and canned replies, and the token.
#include <CaSignPort/SZCACwnd.h>

#include "CaNamespaces.h"
#include "CaSignSettings.h"
#include "CaSoapSZCASafeServiceServiceSoapBindingProxy.h"
#include "LoopbackCaService.h"
#include "TestPki.h"

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using casign::testing::ClosedPort;
using casign::testing::kTestServiceNamespace;
using casign::testing::LoopbackValidationService;
using casign::testing::Pki;
using casign::testing::RawHttpServer;

std::u16string U(const std::string& utf8)
{
    return platform::Utf8ToUtf16(utf8);
}

// Writes to the file the code under test reads. A failed ASSERT leaves just this helper; the
// calling test is marked failed but runs on.
void Set(const char* key, const std::string& value)
{
    ASSERT_TRUE(platform::IniWriteString(casign::CaSignSettingsFile(), "CaSign", key, value));
}

// Gives each test a window and a set of usable service settings. The window may be built before
// SetUp writes them, because it reads the file at each call and not in its constructor.
class CaSignPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set("ServiceNamespace", kTestServiceNamespace);
        // Short limits in seconds, so that the tests with silent or closed servers end soon.
        Set("ConnectTimeout", "2");
        Set("IoTimeout", "1");
    }
    CSZCACwnd window;
};

// Wraps children in an operation's response element: "op" and "x" give
// "<ns1:opResponse>x</ns1:opResponse>".
std::string Response(const char* operation, const std::string& children)
{
    return std::string("<ns1:") + operation + "Response>" + children + "</ns1:" + operation + "Response>";
}

// The full round trip: a software token signs, and the loopback service judges the signature.
// After the good case, each further call changes one input only, so a false answer can be traced
// to that input.
TEST_F(CaSignPort, SignatureOfChineseTextValidatesAndAlterationsDoNot)
{
    const auto& pki = Pki();
    casign::testing::WriteTokenFolder(platform::ConfigFolder() / "token", pki.key);
    Set("TokenFolder", (platform::ConfigFolder() / "token").string());
    // The token folder and its setting must be in place before this call, which is when they are
    // read.
    ASSERT_EQ(1, window.InitSZCAOcx());

    LoopbackValidationService service(pki.ca.certPem);
    const std::u16string base = U(service.BaseUrl());
    const std::u16string text = u"心电图诊断：窦性心律 HR=72";
    const std::u16string signature = window.GetLocalSignWord(text);
    const std::u16string cert = window.GetCertData();
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(U(pki.key.certBase64), cert);

    EXPECT_TRUE(window.GetWebSignResult(cert, text, signature, base, u""));
    // The service got the legacy-code-page bytes of the text back, byte for byte.
    ASSERT_FALSE(service.ReceivedData().empty());
    EXPECT_EQ(platform::Utf16ToLegacy(text), service.ReceivedData().back());

    std::u16string changed = text;
    // Index 2 holds '图', which is not '电' and so becomes '电'. The condition makes sure that the
    // character differs even if the sample text is edited.
    changed[2] = u'电' == changed[2] ? u'脑' : u'电';
    EXPECT_FALSE(window.GetWebSignResult(cert, changed, signature, base, u""));
    // A certificate from the same set but for another key: the signature does not fit it.
    EXPECT_FALSE(window.GetWebSignResult(U(pki.otherKey.certBase64), text, signature, base, u""));
    EXPECT_FALSE(window.GetWebSignResult(cert, text, u"", base, u""));
}

// The service is given the authority's certificate. That certificate itself and the one for the
// key pass; the self-signed one and an empty text do not.
TEST_F(CaSignPort, CertificateValidation)
{
    const auto& pki = Pki();
    LoopbackValidationService service(pki.ca.certPem);
    const std::u16string base = U(service.BaseUrl());
    EXPECT_TRUE(window.Certificate(U(pki.ca.certBase64), base, u""));
    EXPECT_TRUE(window.Certificate(U(pki.key.certBase64), base, u""));
    EXPECT_FALSE(window.Certificate(U(pki.selfSigned.certBase64), base, u""));
    EXPECT_FALSE(window.Certificate(u"", base, u""));
}

// Sets the service's replies by hand to show which ones count as valid. Only an HTTP success
// carrying the right response element with exactly "MQ==" does, for both calls alike.
TEST_F(CaSignPort, VerdictTable)
{
    struct Case {
        const char* name;
        std::string reply;  // "" : refused connection
        bool valid;
    };
    // Puts the same children into each operation's response, the signature reply first and the
    // certificate reply second.
    auto both = [](const std::string& children) {
        return std::pair{RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", children)),
                         RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", children))};
    };
    // The fault text is "MQ==" on purpose: the same characters outside a "return" element must not
    // count.
    const std::string fault =
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>MQ==</faultstring></SOAP-ENV:Fault>";
    // "line break" and "lower case" fail because the answer is compared byte for byte, without
    // trimming or folding. The row with the other operation's answer swaps the two replies, so
    // that each call gets a well-formed but wrong element.
    const struct {
        const char* name;
        std::pair<std::string, std::string> replies;
        bool valid;
    } cases[] = {
        {"MQ==", both("<return>MQ==</return>"), true},
        {"SOAP 1.2 reply", {RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", "<return>MQ==</return>"), 200, true),
                            RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>"), 200, true)}, true},
        {"prefixed", both("<ns1:return>MQ==</ns1:return>"), true},
        {"prefixed MA==", both("<ns1:return>MA==</ns1:return>"), false},
        {"MA==", both("<return>MA==</return>"), false},
        {"line break", both("<return>MQ==\n</return>"), false},
        {"lower case", both("<return>mq==</return>"), false},
        {"empty", both("<return></return>"), false},
        {"missing", both(""), false},
        {"nil", both("<return xsi:nil=\"true\"/>"), false},
        {"fault", {RawHttpServer::SoapReply(fault, 500), RawHttpServer::SoapReply(fault, 500)}, false},
        {"HTTP error with a valid body", {RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", "<return>MQ==</return>"), 503),
                                          RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>"), 503)}, false},
        {"the other operation's answer", {RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>")),
                                          RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", "<return>MQ==</return>"))}, false},
        {"not XML", {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nMQ==", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nMQ=="}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A server of its own for each call, as each server holds a single canned reply.
        RawHttpServer signServer(test.replies.first);
        EXPECT_EQ(test.valid, window.GetWebSignResult(u"Q0VSVA==", u"text", u"U0lH", U(signServer.BaseUrl()), u""));
        RawHttpServer certServer(test.replies.second);
        EXPECT_EQ(test.valid, window.Certificate(u"Q0VSVA==", U(certServer.BaseUrl()), u""));
    }
    // No server listens on this port, so both calls end at the connection and not at a reply.
    const std::u16string refused = U("http://127.0.0.1:" + std::to_string(ClosedPort()));
    EXPECT_FALSE(window.GetWebSignResult(u"Q0VSVA==", u"text", u"U0lH", refused, u""));
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", refused, u""));
}

// Checks the bytes of a request as the server sees them. Changes in the path, the headers or the
// element order show up here even if the canned reply would still be accepted.
TEST_F(CaSignPort, RequestLineHeadersAndBody)
{
    RawHttpServer server(RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", "<return>MQ==</return>")));
    ASSERT_TRUE(window.GetWebSignResult(u"Q0VSVA==", u"", u"", U(server.BaseUrl()), u""));
    // One request for one call: nothing is sent twice. The check also guards the index below.
    ASSERT_EQ(1u, server.Requests().size());
    const auto request = server.Requests()[0];
    EXPECT_EQ("POST /SZCAJavaCAS/services/szcaCAValidate.asmx?wsdl HTTP/1.1", request.requestLine);
    EXPECT_NE(std::string::npos, request.head.find("Content-Type: text/xml; charset=utf-8")) << request.head;
    EXPECT_NE(std::string::npos, request.head.find("SOAPAction: \"\"")) << request.head;
    // The signature before the signed text; empty texts sent as empty elements.
    EXPECT_NE(std::string::npos,
              request.body.find("<ns1:szcaWSSignatureValidateString><certBase64>Q0VSVA==</certBase64><signData/>"
                                "<data/></ns1:szcaWSSignatureValidateString>"))
        << request.body;
    // The namespace URI comes from the setting written in SetUp.
    EXPECT_NE(std::string::npos, request.body.find(std::string("xmlns:ns1=\"") + kTestServiceNamespace + "\""));

    // A base URL with a trailing slash keeps it: the path is appended unchanged.
    RawHttpServer slash(RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>")));
    // The certificate is no base64 here, yet the answer is true: the client passes the text on
    // unchecked and leaves the verdict to the service.
    EXPECT_TRUE(window.Certificate(u"证书", U(slash.BaseUrl() + "/"), u""));
    ASSERT_EQ(1u, slash.Requests().size());
    // With "/" at the end of the base and at the start of the path, the request line has two.
    EXPECT_EQ("POST //SZCAJavaCAS/services/szcaCAValidate.asmx?wsdl HTTP/1.1", slash.Requests()[0].requestLine);
}

TEST_F(CaSignPort, ProxyReceivesTheAbsoluteUrl)
{
    RawHttpServer proxy(RawHttpServer::SoapReply(Response("szcaWSSignatureValidateString", "<return>MQ==</return>")));
    // Nothing listens at the target, so a true answer can only have come through the proxy.
    const int target = ClosedPort();
    const std::string base = "http://127.0.0.1:" + std::to_string(target);
    EXPECT_TRUE(window.GetWebSignResult(u"Q0VSVA==", u"t", u"s", U(base), U("127.0.0.1:" + std::to_string(proxy.Port()))));
    ASSERT_EQ(1u, proxy.Requests().size());
    // A proxy is sent the whole URL in the request line, where a direct call sends the path alone.
    EXPECT_EQ("POST " + base + "/SZCAJavaCAS/services/szcaCAValidate.asmx?wsdl HTTP/1.1", proxy.Requests()[0].requestLine);
}

// Each row must fail before anything is sent, so the tests look at the server's empty request list
// as well as at the answer. A false answer alone could also come from a failed exchange.
TEST_F(CaSignPort, UnusableAddressesAnswerFalse)
{
    RawHttpServer server(RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>")));
    const std::u16string good = U(server.BaseUrl());
    const std::u16string port = U(std::to_string(server.Port()));
    struct {
        const char* name;
        std::u16string base;
        std::u16string proxy;
    } cases[] = {
        {"no scheme or host", u"", u""},
        {"host without scheme", U("127.0.0.1:" + std::to_string(server.Port())), u""},
        {"no scheme, path only", u"/SZCA", u""},
        {"proxy without colon", good, port},
        {"proxy without host", good, u":" + port},
        {"proxy without port", good, u"127.0.0.1:"},
        {"proxy port out of range", good, u"127.0.0.1:70000"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(window.Certificate(u"Q0VSVA==", test.base, test.proxy));
    }
    EXPECT_TRUE(server.Requests().empty());
    // Without the service namespace setting nothing is sent.
    Set("ServiceNamespace", "");
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", good, u""));
    EXPECT_TRUE(server.Requests().empty());
    // The same request with the namespace set goes through.
    Set("ServiceNamespace", kTestServiceNamespace);
    // The server could have answered all along, which shows that the earlier refusals came from
    // the client. It also shows that settings are read again for each call.
    EXPECT_TRUE(window.Certificate(u"Q0VSVA==", good, u""));
}

TEST_F(CaSignPort, SilentServerAnswersFalse)
{
    RawHttpServer silent("", true);
    // The connection succeeds but no reply comes, so the receive limit of 1 second from SetUp ends
    // the wait.
    EXPECT_FALSE(window.GetWebSignResult(u"Q0VSVA==", u"t", u"s", U(silent.BaseUrl()), u""));
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", U(silent.BaseUrl()), u""));
}

TEST_F(CaSignPort, HttpsWithoutAVerifiedPeerAnswersFalse)
{
    // The server speaks plain HTTP: no TLS peer can be verified.
    RawHttpServer server(RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>")));
    // The same server answers true over plain http in other tests; here the failed handshake makes
    // the answer false, with no retry over http.
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", U("https://127.0.0.1:" + std::to_string(server.Port())), u""));
}

// One TLS server stays up while the trust store changes, so the difference between the rows lies
// in the trusted authorities alone. Each validation call makes a transport of its own and loads
// the store again, which is why a change counts at once.
TEST_F(CaSignPort, HttpsPeerIsVerifiedAgainstTheTrustStore)
{
    const auto& pki = Pki();
    const auto trusted = platform::ConfigFolder() / "trusted.pem";
    const std::string reply = RawHttpServer::SoapReply(Response("szcaWSCertificateValidateString", "<return>MQ==</return>"));
    RawHttpServer server(reply, false, pki.server.certPem, pki.server.keyPem);
    const std::u16string url = U("https://127.0.0.1:" + std::to_string(server.Port()));
    struct {
        const char* name;
        std::string trust;  // the trust store's certificates
        bool valid;
    } cases[] = {
        {"the issuing authority is trusted", pki.ca.certPem, true},
        {"another authority is trusted", pki.selfSigned.certPem, false},
        {"nothing is trusted", "", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the call reads it. Opening it also empties it of the previous row's certificates.
        std::ofstream(trusted) << test.trust;
        // OpenSSL takes its default trust file and directory from these two variables. Both are
        // set, so that the machine's own authorities cannot make a row pass.
        ASSERT_EQ(0, ::setenv("SSL_CERT_FILE", trusted.c_str(), 1));
        ASSERT_EQ(0, ::setenv("SSL_CERT_DIR", platform::ConfigFolder().c_str(), 1));
        EXPECT_EQ(test.valid, window.Certificate(u"Q0VSVA==", url, u""));
    }
    // The peer's certificate names 127.0.0.1, not localhost.
    std::ofstream(trusted) << pki.ca.certPem;
    // The issuing authority is trusted again by now, so an unknown issuer cannot be the reason for
    // this false answer.
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", U("https://localhost:" + std::to_string(server.Port())), u""));
    // A proxy is not tunnelled through.
    RawHttpServer proxy(reply);
    EXPECT_FALSE(window.Certificate(u"Q0VSVA==", url, U("127.0.0.1:" + std::to_string(proxy.Port()))));
    // The connection is refused before a socket is opened, so the proxy does not even see an
    // attempt.
    EXPECT_TRUE(proxy.Requests().empty());
}

// Every operation of the proxy sends its own request element, and a proxy with no endpoint sends
// nothing anywhere.
TEST(CaProxy, EveryOperationSendsItsElement)
{
    // An element that is no operation's response, so each call must fail at reading, after its
    // request has gone out.
    const std::string any = RawHttpServer::SoapReply("<ns1:none/>");
    RawHttpServer server(any);
    const std::string endpoint = server.BaseUrl() + "/ca";
    casign::ServiceNamespaceTable table(kTestServiceNamespace);
    // A name for messages and for the search in the request body, with the call that goes with it.
    struct Op {
        const char* name;
        std::function<int(CaSoap::SZCASafeServiceServiceSoapBindingProxy&)> call;
    };
    // The .def file is a list of CA_OPERATION entries. The macro turns each into a row: #op gives
    // the name, and ## joins it into the request and response types, so all operations run through
    // the same code.
    const std::vector<Op> ops = {
#define CA_OPERATION(op)                                                     \
    {#op, [](CaSoap::SZCASafeServiceServiceSoapBindingProxy& proxy) {       \
         CaSoap::ns1__##op request;                                         \
         CaSoap::ns1__##op##Response response;                              \
         return proxy.op(&request, response);                               \
     }},
#include "CaOperations.def"
#undef CA_OPERATION
    };
    // Fixes the number of operations, so an entry lost from the list fails here instead of going
    // untested.
    ASSERT_EQ(54u, ops.size());
    for (const auto& op : ops) {
        // A new proxy for each operation starts without an endpoint, as the first of the two calls
        // needs.
        CaSoap::SZCASafeServiceServiceSoapBindingProxy proxy;
        soap_set_namespaces(proxy.soap, table.Rows());
        proxy.soap->recv_timeout = proxy.soap->send_timeout = proxy.soap->connect_timeout = 5;
        EXPECT_NE(SOAP_OK, op.call(proxy)) << op.name << ": no endpoint";
        proxy.soap_endpoint = endpoint.c_str();
        EXPECT_NE(SOAP_OK, op.call(proxy)) << op.name << ": the reply is another element";
    }
    const auto requests = server.Requests();
    // Two calls were made for each operation but just one request arrived, which proves that the
    // calls without an endpoint sent nothing.
    ASSERT_EQ(54u, requests.size());
    // The calls ran one after another, so request i belongs to operation i. The closing ">" keeps
    // a longer name with the same beginning from matching.
    for (std::size_t i = 0; i < ops.size(); ++i)
        EXPECT_NE(std::string::npos, requests[i].body.find(std::string("<ns1:") + ops[i].name + ">"))
            << requests[i].body;
}

// A token that records the calls it gets.
struct FakeToken : catoken::ICertificateToken {
    // Shared with the host: the token outlives the host's own members.
    std::shared_ptr<std::vector<std::string>> log;
    std::u16string extension;
    // One value serves Init, Uninit and KeyPresent, so a test sets success or failure for all
    // three together.
    int answer = 0;
    explicit FakeToken(std::shared_ptr<std::vector<std::string>> l) : log(std::move(l)) {}
    // Logged from the destructor, so the log shows when the host lets go of a token.
    ~FakeToken() override { log->push_back("released"); }
    int Init() override { log->push_back("init"); return answer; }
    int Uninit() override { log->push_back("uninit"); return answer; }
    int KeyPresent() override { log->push_back("present"); return answer; }
    void SetKeyConfig(const std::u16string& c) override { log->push_back("config " + platform::Utf16ToUtf8(c)); }
    // Blanks and the line break around the text reveal any trimming by the host; SignText does the
    // same.
    std::u16string CertText() override { return u" cert \n"; }
    std::u16string CertExtension(const std::u16string& oid) override
    {
        log->push_back("extension " + platform::Utf16ToUtf8(oid));
        return extension;
    }
    std::u16string SignText(const std::u16string&) override { return u" sig "; }
    std::u16string Base64Encode(const std::u16string&) override { return u""; }
    std::u16string ConvertKeyId(const std::u16string& t) override
    {
        log->push_back("convert " + platform::Utf16ToUtf8(t));
        // The brackets show in the result that the text went through this conversion, even when it
        // was empty.
        return u"<" + t + u">";
    }
};

// A host whose tokens are fakes. It replaces the creation step alone, so the code under test is
// the real call sequence of the base class.
class FakeHost : public CSZCACwnd {
public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::u16string extension = u"abcSF1XYZSF1Q";
    int answer = 0;
    int made = 0;

protected:
    std::unique_ptr<catoken::ICertificateToken> CreateToken() override
    {
        auto token = std::make_unique<FakeToken>(log);
        // The values are copied when the token is made: changing `extension` or `answer` on the
        // host has no effect until the next InitSZCAOcx.
        token->extension = extension;
        token->answer = answer;
        ++made;
        return token;
    }
};

// Checks results and the order of token calls together. Certificate and signature texts must come
// back unchanged, blanks included.
TEST(CaSignToken, KeyCallsThroughTheToken)
{
    FakeHost host;
    EXPECT_EQ(0, host.InitSZCAOcx());
    // Asked twice on purpose: the log below shows that the key configuration is set before each
    // query and not just the first.
    EXPECT_FALSE(host.GetUKeyState());
    EXPECT_FALSE(host.GetUKeyState());
    // The first mark in "abcSF1XYZSF1Q" ends at 6; the second stays in the rest, "XYZSF1Q".
    EXPECT_EQ(u"<XYZSF1Q>", host.GetUKeyID());
    EXPECT_EQ(u" cert \n", host.GetCertData());
    EXPECT_EQ(u" sig ", host.GetLocalSignWord(u"x"));
    EXPECT_TRUE(host.UninitSZCAOcx());
    // The certificate and signature calls are missing because the fake does not log them.
    const std::vector<std::string> expected = {"init", "config sc;szca;#;#;#;", "present", "config sc;szca;#;#;#;",
                                               "present", "extension 1.2.156.1002", "convert XYZSF1Q", "uninit"};
    EXPECT_EQ(expected, *host.log);

    // A second start replaces the first token.
    host.answer = 1;
    host.log->clear();
    EXPECT_EQ(1, host.InitSZCAOcx());
    // The old token is destroyed when the new one takes its place, which is before the new one is
    // started. No "uninit" appears: replacing a token does not call it.
    EXPECT_EQ((std::vector<std::string>{"released", "init"}), *host.log);
    EXPECT_TRUE(host.GetUKeyState());
}

// "<>" and an empty text differ: "SF1" has the mark with nothing behind it, so the converter runs
// on an empty text, while "abc" has no mark and the converter is not called. The "sf1x" row shows
// that case counts.
TEST(CaSignToken, KeyIdentityTable)
{
    const struct {
        std::u16string extension;
        std::u16string identity;
    } cases[] = {
        {u"abcSF1XYZSF1Q", u"<XYZSF1Q>"},
        {u"SF1", u"<>"},
        {u"SF1x", u"<x>"},
        {u"sf1x", u""},
        {u"abc", u""},
        {u"", u""},
    };
    for (const auto& test : cases) {
        FakeHost host;
        host.extension = test.extension;
        // The result is 0 with the fake's default answer and is not checked; the identity can be
        // read all the same.
        host.InitSZCAOcx();
        EXPECT_EQ(test.identity, host.GetUKeyID()) << platform::Utf16ToUtf8(test.extension);
    }
}

// Runs the real software token through its states: refused folders first, then a good one, then a
// certificate without the extension. The order is chosen so that each start reads a folder just
// rewritten.
TEST_F(CaSignPort, SoftwareToken)
{
    // No token folder, or an unusable one: no token, and the key calls answer "no key".
    EXPECT_EQ(-1, window.InitSZCAOcx());
    EXPECT_FALSE(window.GetUKeyState());
    EXPECT_TRUE(window.GetUKeyID().empty());
    EXPECT_TRUE(window.GetCertData().empty());
    EXPECT_TRUE(window.GetLocalSignWord(u"x").empty());
    EXPECT_TRUE(window.GetBase64Encode(u"x").empty());
    // True even with no token: there is nothing to stop, and that is no failure.
    EXPECT_TRUE(window.UninitSZCAOcx());

    const auto& pki = Pki();
    const auto folder = platform::ConfigFolder() / "token";
    Set("TokenFolder", folder.string());
    casign::testing::WriteTokenFolder(folder, pki.key, 0644);
    EXPECT_EQ(-1, window.InitSZCAOcx()) << "a key others can read is refused";
    // The certificate of one key with the private key of another, and file rights that are in
    // order, so the mismatch alone is the cause.
    casign::testing::WriteTokenFolder(folder, {pki.key.certPem, pki.otherKey.keyPem, ""}, 0600);
    EXPECT_EQ(-1, window.InitSZCAOcx()) << "a key of another certificate is refused";
    casign::testing::WriteTokenFolder(folder, pki.key, 0600);
    ASSERT_EQ(1, window.InitSZCAOcx());
    EXPECT_TRUE(window.GetUKeyState());
    // This token's conversion leaves the text as it is, unlike the fake's brackets.
    EXPECT_EQ(u"XYZSF1Q", window.GetUKeyID());
    EXPECT_EQ(U(pki.key.certBase64), window.GetCertData());
    EXPECT_EQ(u"0MS15828", window.GetBase64Encode(u"心电图")) << "base64 of the GB18030 bytes";
    EXPECT_TRUE(window.UninitSZCAOcx());

    // The host window draws nothing of its own: the token has no visible part.
    window.resize(240, 80);
    // The folder must exist, as saving a picture does not create it; an existing one is no error.
    std::filesystem::create_directories(QUENTA_ARTEFACTS_DIR);
    EXPECT_TRUE(window.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/CSZCACwnd.png"))));

    // A certificate without the extension gives no identity.
    casign::testing::WriteTokenFolder(folder, pki.otherKey, 0600);
    // Starting again after UninitSZCAOcx works and picks up the new files. The start succeeds, so
    // the empty identity below comes from the certificate and not from a missing token.
    ASSERT_EQ(1, window.InitSZCAOcx());
    EXPECT_TRUE(window.GetUKeyID().empty());
}

TEST(CaSignConversions, EmptyAndNonAsciiTexts)
{
    // The conversions return arrays made with new[], so they are held by the array form of
    // unique_ptr, which uses delete[].
    std::unique_ptr<char[]> ansi(CSZCACwnd::UnicodeToANSI(u""));
    ASSERT_NE(nullptr, ansi);
    EXPECT_EQ('\0', ansi[0]);
    // The spare byte after the terminator is zero too and may be read.
    EXPECT_EQ('\0', ansi[1]);
    std::unique_ptr<char[]> utf8(CSZCACwnd::unicodeToUtf8(u""));
    ASSERT_NE(nullptr, utf8);
    EXPECT_EQ('\0', utf8[0]);

    std::unique_ptr<char[]> chinese(CSZCACwnd::UnicodeToANSI(u"心电"));
    EXPECT_EQ(platform::Utf16ToLegacy(u"心电"), std::string(chinese.get()));
    std::unique_ptr<char[]> chineseUtf8(CSZCACwnd::unicodeToUtf8(u"心电"));
    EXPECT_STREQ("心电", chineseUtf8.get());
    // Half of a surrogate pair, which has no UTF-8 form; the conversion answers null and not a
    // replacement character.
    const char16_t lone[] = {0xD800, 0};
    EXPECT_EQ(nullptr, std::unique_ptr<char[]>(CSZCACwnd::unicodeToUtf8(lone)));
    // A null text counts as an empty one, so the caller still gets a buffer to release.
    EXPECT_NE(nullptr, std::unique_ptr<char[]>(CSZCACwnd::UnicodeToANSI(nullptr)));
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Qt needs the application object before any widget exists, and the fixture creates its window
    // inside RUN_ALL_TESTS. GoogleTest has taken its own arguments out by then.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
