// What goes on the wire and how replies are read: the request envelope and its HTTP head, text
// escaping, the lenient reader, and the codes of faults and transport failures.
#include "EcgTeleconsult.h"
#include "LoopbackConsultService.h"
#include "ServiceNamespaces.h"

#include "envH.h"
#include "EcgSoapEcgTeleconsultSoapProxy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using teleconsult::CEcgTeleconsult;
using teleconsult::ExchangeLimits;
using teleconsult::testing::Behaviour;
using teleconsult::testing::LoopbackConsultService;

namespace {

std::u16string WireWide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A client pointed at the loopback service, with short time-outs.
struct WireConnected {
    // Declared before the client, so it is constructed first and destroyed last: the client goes
    // away while the service it points at still exists.
    LoopbackConsultService service;
    // The fourth value caps the length of a reply. At 16 MiB it leaves room for the longest one
    // sent through this fixture, about 300,000 characters.
    CEcgTeleconsult client{ExchangeLimits{2, 2, 2, 16 * 1024 * 1024}};
    WireConnected() { client.SetWebServiceURL(WireWide(service.Url()).c_str()); }
};

// Compared byte for byte with what the client sends, so the newline after the XML declaration and
// the order of the namespace declarations both matter. Envelope12 below builds replies, which are
// parsed rather than compared, and so does without the newline and the SOAP-ENC prefix.
constexpr const char* kEnvelopeHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns1=\"http://tempuri.org/\">";

// Hands the text to the external xmllint program and takes exit status 0 as well-formed. Where
// xmllint is not installed the shell returns a non-zero status, so the result is false, just as
// for bad XML.
bool XmlWellFormed(const std::string& xml)
{
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path()
                      / ("teleconsult-envelope-" + std::to_string(::getpid()) + ".xml");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before xmllint opens the file.
    std::ofstream(path, std::ios::binary) << xml;
    const std::string command = "xmllint --noout '" + path.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    return status == 0;
}

}  // namespace

TEST(TeleconsultWire, ValidateUserRequestIsExactlyTheSpecifiedEnvelope)
{
    WireConnected c;
    tagUserInfo user{};
    // No reply is queued and the result is not looked at: this test is about the request alone,
    // which is recorded whatever the login gives.
    c.client.ValidateUser(u"u", u"p", user);
    const auto requests = c.service.Requests();
    // Fatal on purpose, since the next line indexes the list and would be undefined on an empty
    // one.
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];

    EXPECT_EQ(r.requestLine, "POST /EcgTeleconsult.asmx HTTP/1.1");
    EXPECT_EQ(r.headers.at("host"), "127.0.0.1:" + std::to_string(c.service.Port()));
    // SOAP 1.2 carries the action as a parameter of the content type. The client sends a separate
    // SOAPAction header as well, and both must name the same action.
    EXPECT_EQ(r.headers.at("content-type"),
              "application/soap+xml; charset=utf-8; action=\"http://tempuri.org/ValidateUser\"");
    EXPECT_EQ(r.headers.at("soapaction"), "\"http://tempuri.org/ValidateUser\"");
    EXPECT_EQ(r.headers.at("connection"), "keep-alive");
    EXPECT_EQ(r.headers.count("authorization"), 0u);
    // The stated length counts the CR LF that follows the closing envelope tag, because that is
    // part of the body compared below.
    EXPECT_EQ(r.headers.at("content-length"), std::to_string(r.body.size()));

    // A login carries no header; children in the service namespace, literal style.
    EXPECT_EQ(r.body, std::string(kEnvelopeHead)
                          + "<SOAP-ENV:Body><ns1:ValidateUser><ns1:username>u</ns1:username>"
                            "<ns1:password>p</ns1:password></ns1:ValidateUser></SOAP-ENV:Body>"
                            "</SOAP-ENV:Envelope>\r\n");
    // The exact comparison above already rules these out. Searching for each one names the culprit
    // when the envelope changes. The space in " id=" keeps it from matching a longer attribute
    // name that ends in id.
    for (const char* attribute : {"xsi:type", " id=", "href", "encodingStyle", "SOAP-ENV:Header"})
        EXPECT_EQ(r.body.find(attribute), std::string::npos) << attribute;
    EXPECT_TRUE(XmlWellFormed(r.body));
}

// A raw CR would reach the other side as LF, because XML parsers normalise line ends, so it has to
// travel as a reference. Tab and LF inside element text survive as they are.
TEST(TeleconsultWire, TextsAreEscapedAsXmlCharacterData)
{
    WireConnected c;
    tagUserInfo user{};
    // <, &, >, CR, other controls and DEL become references; tab, LF, quotes and UTF-8 pass.
    c.client.ValidateUser(u"a<b&c\r\t\n\"'>\x7f\x01\x1f\u00e9", u"<x>", user);
    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& body = requests[0].body;
    // The whole element is matched, so order and neighbours count too. The last character, U+00E9,
    // goes out as its two UTF-8 bytes C3 A9 and not as a reference.
    EXPECT_NE(body.find("<ns1:username>a&lt;b&amp;c&#xD;\t\n\"'&gt;&#x7F;&#x1;&#x1F;\xC3\xA9"
                        "</ns1:username>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<ns1:password>&lt;x&gt;</ns1:password>"), std::string::npos) << body;
}

namespace {

// Declares xsi and xsd so that a case body can use xsi:type and xsi:nil. The body is inserted
// unescaped and must itself be well-formed markup using these prefixes.
std::string Envelope12(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns1=\"http://tempuri.org/\">"
           "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The envelope namespace is what marks this as SOAP 1.1. Neither xsi nor xsd is declared, so a
// body passed here must not use those prefixes.
std::string Envelope11(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ns1=\"http://tempuri.org/\"><SOAP-ENV:Body>" + body
           + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Reads one message from an in-memory envelope the way the proxies read a reply.
class MessageReader {
public:
    MessageReader()
    {
        // With SOAP_C_UTFSTRING the char strings of a message hold UTF-8.
        soap_init1(&context_, SOAP_C_UTFSTRING);
        // The table ties the ns1 prefix in the tags to the service's namespace URI. Elements are
        // matched by URI, which is why a reply using it as the default namespace, with no prefix
        // at all, is still recognised.
        soap_set_namespaces(&context_, teleconsult::kServiceNamespaceTable);
    }
    // Frees what the context allocated while parsing, including the strings, byte arrays and lists
    // a message points to. A message's pointers are therefore good only as long as its reader
    // lives. Objects go first, then the remaining data, then the context itself.
    ~MessageReader()
    {
        soap_destroy(&context_);
        soap_end(&context_);
        soap_done(&context_);
    }

    // Returns SOAP_OK or the code of the first step that failed. After a failure the message may
    // be partly filled, so callers look at its fields only when the code is 0.
    template <typename Message>
    int Read(const std::string& envelope, Message& message, const char* tag)
    {
        input_.str(envelope);
        // Replacing the text does not reset the stream's state. Without this, an end-of-file flag
        // left by an earlier read would make the next one fail at once.
        input_.clear();
        context_.is = &input_;
        // Sets the fields to their defaults before parsing, so a child missing from the envelope
        // shows up as 0, false or null and not as an indeterminate value.
        message.soap_default(&context_);
        // The steps must run in this order, and the short-circuit stops at the first one that
        // fails, leaving its code in the context.
        if (soap_begin_recv(&context_) || soap_envelope_begin_in(&context_)
            || soap_recv_header(&context_) || soap_body_begin_in(&context_))
            return context_.error;
        // The returned pointer is not needed, since the message is filled in place. Failure is
        // read from the context's error on the next line.
        message.soap_get(&context_, tag, nullptr);
        if (context_.error)
            return context_.error;
        // Reading on to the closing tags makes an envelope that breaks off after the message count
        // as an error too.
        if (soap_body_end_in(&context_) || soap_envelope_end_in(&context_)
            || soap_end_recv(&context_))
            return context_.error;
        return SOAP_OK;
    }

private:
    struct soap context_;
    std::istringstream input_;
};

}  // namespace

TEST(TeleconsultWire, IntegerChildrenAreReadLeniently)
{
    struct Case {
        const char* body;
        int code;
        // Compared only when the expected code is 0. In the failing rows it is just a filler.
        int value;
    } cases[] = {
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult> 42 </ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 0, 42},
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult>-7</ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 0, -7},
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult>42a</ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 4, 0},
        // The runtime reports an empty number as SOAP_EMPTY.
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult></ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", SOAP_EMPTY, 0},
        // A missing required child keeps its default.
        {"<ns1:ModifyCheckResponse></ns1:ModifyCheckResponse>", 0, 0},
        // Unknown children are skipped with their content; a repeated child keeps its first value.
        {"<ns1:ModifyCheckResponse><ns1:junk><a>1</a></ns1:junk><ns1:ModifyCheckResult>5</ns1:ModifyCheckResult>"
         "<ns1:ModifyCheckResult>6</ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 0, 5},
        // The service namespace as the default namespace, without prefixes.
        {"<ModifyCheckResponse xmlns=\"http://tempuri.org/\"><ModifyCheckResult>9</ModifyCheckResult></ModifyCheckResponse>", 0, 9},
        // An xsi:type naming another type.
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult xsi:type=\"xsd:string\">5</ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 4, 0},
        {"<ns1:ModifyCheckResponse><ns1:ModifyCheckResult xsi:type=\"xsd:int\">5</ns1:ModifyCheckResult></ns1:ModifyCheckResponse>", 0, 5},
    };
    for (const auto& c : cases) {
        // A new context for each row, so an error left by one case cannot decide the next.
        MessageReader reader;
        EcgSoap::_ns1__ModifyCheckResponse response;
        EXPECT_EQ(reader.Read(Envelope12(c.body), response, "ns1:ModifyCheckResponse"), c.code) << c.body;
        if (c.code == 0)
            EXPECT_EQ(response.ModifyCheckResult, c.value) << c.body;
    }
}

TEST(TeleconsultWire, BooleanAndTextChildrenAreReadLeniently)
{
    // White space is treated differently by type: " 1 " is accepted as true, while the text row
    // keeps its outer spaces. That row also decodes &lt; and joins the CDATA section to the text
    // before it, giving " a<b&c ".
    struct Case {
        const char* body;
        int code;
        bool result;
        const char* info;  // nullptr: absent
    } cases[] = {
        {"<ns1:ValidateUserResponse><ns1:ValidateUserResult>true</ns1:ValidateUserResult></ns1:ValidateUserResponse>", 0, true, nullptr},
        {"<ns1:ValidateUserResponse><ns1:ValidateUserResult> 1 </ns1:ValidateUserResult></ns1:ValidateUserResponse>", 0, true, nullptr},
        {"<ns1:ValidateUserResponse><ns1:ValidateUserResult>0</ns1:ValidateUserResult></ns1:ValidateUserResponse>", 0, false, nullptr},
        {"<ns1:ValidateUserResponse><ns1:ValidateUserResult>yes</ns1:ValidateUserResult></ns1:ValidateUserResponse>", 4, false, nullptr},
        {"<ns1:ValidateUserResponse><ns1:ValidateUserResult></ns1:ValidateUserResult></ns1:ValidateUserResponse>", SOAP_EMPTY, false, nullptr},
        // Children in reverse order are all read.
        {"<ns1:ValidateUserResponse><ns1:token>T</ns1:token><ns1:info>{}</ns1:info>"
         "<ns1:ValidateUserResult>true</ns1:ValidateUserResult></ns1:ValidateUserResponse>", 0, true, "{}"},
        {"<ns1:ValidateUserResponse><ns1:info xsi:nil=\"true\"/></ns1:ValidateUserResponse>", 0, false, nullptr},
        {"<ns1:ValidateUserResponse><ns1:info></ns1:info></ns1:ValidateUserResponse>", 0, false, ""},
        {"<ns1:ValidateUserResponse><ns1:info> a&lt;b<![CDATA[&c]]> </ns1:info></ns1:ValidateUserResponse>", 0, false, " a<b&c "},
    };
    for (const auto& c : cases) {
        MessageReader reader;
        EcgSoap::_ns1__ValidateUserResponse response;
        EXPECT_EQ(reader.Read(Envelope12(c.body), response, "ns1:ValidateUserResponse"), c.code) << c.body;
        if (c.code != 0)
            continue;
        EXPECT_EQ(response.ValidateUserResult, c.result) << c.body;
        // Absent and empty are distinct results: a missing or xsi:nil child leaves a null pointer,
        // an empty element gives an empty string.
        if (c.info == nullptr)
            EXPECT_EQ(response.info, nullptr) << c.body;
        else
            EXPECT_STREQ(response.info, c.info) << c.body;
    }
}

TEST(TeleconsultWire, Base64AndIntegerListsAreRead)
{
    {
        MessageReader reader;
        EcgSoap::_ns1__GetFileResponse response;
        // The line break and space inside the data are skipped: QUJD decodes to ABC and REVG to
        // DEF, so eight characters give six bytes.
        ASSERT_EQ(reader.Read(Envelope12("<ns1:GetFileResponse><ns1:fileContent>QUJD\n REVG\r\n</ns1:fileContent>"
                                         "</ns1:GetFileResponse>"),
                              response, "ns1:GetFileResponse"),
                  0);
        ASSERT_NE(response.fileContent, nullptr);
        // The length comes from __size, because decoded bytes are binary data with no terminator
        // to rely on.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(response.fileContent->__ptr),
                              response.fileContent->__size),
                  "ABCDEF");
    }
    {
        MessageReader reader;
        EcgSoap::_ns1__GetFileResponse response;
        ASSERT_EQ(reader.Read(Envelope12("<ns1:GetFileResponse><ns1:fileContent></ns1:fileContent>"
                                         "</ns1:GetFileResponse>"),
                              response, "ns1:GetFileResponse"),
                  0);
        // An empty element still creates the object, with size 0. Null would mean that the element
        // was absent.
        ASSERT_NE(response.fileContent, nullptr);
        EXPECT_EQ(response.fileContent->__size, 0);
    }
    {
        MessageReader reader;
        EcgSoap::_ns1__ViewMessage request;
        // The unknown element stands between the third and fourth numbers, so the list has to go
        // on growing after a skipped child: five entries, 5 down to 1, not three.
        ASSERT_EQ(reader.Read(Envelope12("<ns1:ViewMessage><ns1:userId>3</ns1:userId><ns1:messageIds>"
                                         "<ns1:int>5</ns1:int><ns1:int>4</ns1:int><ns1:int>3</ns1:int>"
                                         "<ns1:other>x</ns1:other><ns1:int>2</ns1:int><ns1:int>1</ns1:int>"
                                         "</ns1:messageIds></ns1:ViewMessage>"),
                              request, "ns1:ViewMessage"),
                  0);
        ASSERT_NE(request.messageIds, nullptr);
        ASSERT_EQ(request.messageIds->__sizeint, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(request.messageIds->int_[i], 5 - i);
    }
    {
        MessageReader reader;
        EcgSoap::_ns1__ViewMessage request;
        ASSERT_EQ(reader.Read(Envelope12("<ns1:ViewMessage><ns1:messageIds></ns1:messageIds></ns1:ViewMessage>"),
                              request, "ns1:ViewMessage"),
                  0);
        ASSERT_NE(request.messageIds, nullptr);
        // As with the empty file content, an empty list is an object with no entries rather than a
        // null pointer.
        EXPECT_EQ(request.messageIds->__sizeint, 0);
    }
}

TEST(TeleconsultWire, FaultCodesMapToTheRuntimeCodes)
{
    // Pairs a fault code and SOAP version with the HTTP status it is sent under and the result
    // expected from the client. Sender in 1.2 and Client in 1.1 both give 1, Receiver and Server
    // both give 2.
    struct Case {
        int version;
        const char* code;
        int status;
        int expected;
    } cases[] = {
        {2, "Sender", 400, 1},           {2, "Receiver", 500, 2},
        {2, "MustUnderstand", 500, 8},   {2, "VersionMismatch", 500, 39},
        {2, "DataEncodingUnknown", 500, 12},
        {1, "Client", 500, 1},           {1, "Server", 500, 2},
    };
    for (const auto& c : cases) {
        WireConnected connected;
        Behaviour fault;
        fault.kind = Behaviour::Kind::Fault;
        fault.faultCode = c.code;
        fault.soapVersion = c.version;
        // The fault in the body takes precedence over the status: the Sender row is sent with 400
        // and must still come back as 1.
        fault.httpStatus = c.status;
        connected.service.Push(fault);
        tagUserInfo user{};
        // A marker value: finding 55 again after the call shows that a failed login leaves the
        // caller's record alone.
        user.UserId = 55;
        EXPECT_EQ(connected.client.ValidateUser(u"u", u"p", user), c.expected) << c.code;
        EXPECT_EQ(user.UserId, 55) << c.code;
        EXPECT_FALSE(connected.client.IsLoggedIn()) << c.code;
    }
}

TEST(TeleconsultWire, TransportFailuresGiveTheirCodes)
{
    {
        WireConnected c;
        Behaviour notFound;
        notFound.kind = Behaviour::Kind::HttpError;
        notFound.httpStatus = 404;
        c.service.Push(notFound);
        tagUserInfo user{};
        // Here the HTTP status itself is the result, in contrast to a fault reply, whose code
        // comes from the envelope.
        EXPECT_EQ(c.client.ValidateUser(u"u", u"p", user), 404);
    }
    {
        WireConnected c;
        Behaviour drop;
        drop.kind = Behaviour::Kind::Drop;
        c.service.Push(drop);
        tagUserInfo user{};
        EXPECT_EQ(c.client.ValidateUser(u"u", u"p", user), SOAP_EOF);
    }
    {
        // Nobody listens on the port any more.
        std::string url;
        {
            // The service lives just long enough to supply a URL with a real port. It is destroyed
            // at the end of this block, before the client makes its call, so the connection
            // attempt fails.
            LoopbackConsultService gone;
            url = gone.Url();
        }
        CEcgTeleconsult client{ExchangeLimits{2, 2, 2, 1024 * 1024}};
        client.SetWebServiceURL(WireWide(url).c_str());
        tagUserInfo user{};
        user.UserId = 9;
        EXPECT_EQ(client.ValidateUser(u"u", u"p", user), SOAP_TCP_ERROR);
        EXPECT_EQ(user.UserId, 9);
    }
}

// The client takes over the SOAP version of the last reply: its first request goes out before any
// reply is known, and the second must follow the 1.1 envelope it has just read.
TEST(TeleconsultWire, SoapOneOneRepliesAreReadAndAnsweredInKind)
{
    WireConnected c;
    Behaviour reply;
    reply.kind = Behaviour::Kind::Raw;
    reply.httpStatus = 200;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = Envelope11("<ns1:ValidateUserResponse><ns1:ValidateUserResult>true</ns1:ValidateUserResult>"
                            "<ns1:info>{\"UserId\":4}</ns1:info><ns1:token>T11</ns1:token>"
                            "</ns1:ValidateUserResponse>");
    c.service.Push(reply);
    tagUserInfo user{};
    EXPECT_EQ(c.client.ValidateUser(u"u", u"p", user), 0);
    // The number comes from the JSON text in the info element, so this also shows that the 1.1
    // body was read through to the user record.
    EXPECT_EQ(user.UserId, 4);

    // Nothing is queued for this second call and its result is ignored; it is made only to have
    // its request recorded.
    c.client.ValidateUser(u"u", u"p", user);
    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A 1.1 content type is plain text/xml with no action parameter, unlike the 1.2 form.
    EXPECT_EQ(requests[1].headers.at("content-type"), "text/xml; charset=utf-8");
    EXPECT_NE(requests[1].body.find("http://schemas.xmlsoap.org/soap/envelope/"), std::string::npos);
}

TEST(TeleconsultWire, ElementsAfterTheResponseAreIgnored)
{
    WireConnected c;
    Behaviour reply;
    reply.kind = Behaviour::Kind::Raw;
    reply.httpStatus = 200;
    reply.contentType = "application/soap+xml; charset=utf-8";
    reply.body = Envelope12("<ns1:ValidateUserResponse><ns1:ValidateUserResult>true</ns1:ValidateUserResult>"
                            "</ns1:ValidateUserResponse><ns1:Trailing>x</ns1:Trailing>");
    c.service.Push(reply);
    tagUserInfo user{};
    EXPECT_EQ(c.client.ValidateUser(u"u", u"p", user), 0);
}

TEST(TeleconsultWire, ReadEndsWhereTheStatedLengthEnds)
{
    // A 200 reply whose stated length ends inside the envelope fails as soon as that length has
    // arrived: the rest of the envelope, sent behind it on the open connection, is never read
    // into the reply. Both SOAP versions, a cut inside the head of the envelope too, and a reply
    // long enough that its end arrives in a later read than its head.
    auto response = [](const std::string& padding) {
        return "<ns1:ValidateUserResponse><ns1:ValidateUserResult>true</ns1:ValidateUserResult>"
               "<ns1:info>{\"UserId\":4,\"Note\":\"" + padding + "\"}</ns1:info><ns1:token>T11</ns1:token>"
               "</ns1:ValidateUserResponse>";
    };
    // Three envelopes with three cuts each, nine runs in all. The 300,000 padding characters make
    // up the long reply.
    for (const std::string& envelope : {Envelope11(response("")), Envelope12(response("")),
                                        Envelope12(response(std::string(300000, 'x')))}) {
        // Character 30 lies inside the XML declaration, the second cut falls after the complete
        // info element, and the last one leaves off the final three characters of the closing
        // envelope tag.
        for (const std::size_t cut : {std::size_t(30), envelope.find("<ns1:token>"), envelope.size() - 3}) {
            SCOPED_TRACE(cut);
            WireConnected c;
            Behaviour reply;
            reply.kind = Behaviour::Kind::Raw;
            reply.httpStatus = 200;
            // The version is recognised by the envelope's namespace, so that the content type
            // agrees with the body and the cut remains the only thing wrong with the reply.
            reply.contentType = envelope.find("www.w3.org/2003") != std::string::npos
                                    ? "application/soap+xml; charset=utf-8"
                                    : "text/xml; charset=utf-8";
            // The two parts add up to the complete envelope. A client that read past the stated
            // length would find a valid reply and wrongly succeed.
            reply.body = envelope.substr(0, cut);
            reply.beyondBody = envelope.substr(cut);
            c.service.Push(reply);
            tagUserInfo user{};
            // Any non-zero code will do, because where the cut falls may decide which error is met
            // first.
            EXPECT_NE(c.client.ValidateUser(u"u", u"p", user), 0);
            // With the later cuts the info text holding UserId 4 has already arrived, yet none of
            // it may reach the caller's record when the reply as a whole fails.
            EXPECT_EQ(user.UserId, 0);
            EXPECT_FALSE(c.client.IsLoggedIn());

            // The connection that carried the cut reply is not used again: the next exchange
            // reads its own reply.
            reply.body = envelope;
            reply.beyondBody.clear();
            // Queued for the same client, which must now succeed. Had it kept the old connection,
            // the leftover bytes of the cut envelope would come ahead of this reply.
            c.service.Push(reply);
            EXPECT_EQ(c.client.ValidateUser(u"u", u"p", user), 0);
            EXPECT_EQ(user.UserId, 4);
        }
    }
}

TEST(TeleconsultWire, RepliesLongerThanTheLimitFail)
{
    LoopbackConsultService service;
    // The credentials match those used in the call, so the login would succeed but for its size:
    // the name alone has 8000 characters against a limit of 4096 bytes.
    service.AddUser("u", "p", "{\"RealName\":\"" + std::string(8000, 'x') + "\"}", "T");
    CEcgTeleconsult client{ExchangeLimits{2, 2, 2, 4096}};
    client.SetWebServiceURL(WireWide(service.Url()).c_str());
    tagUserInfo user{};
    EXPECT_NE(client.ValidateUser(u"u", u"p", user), 0);
    EXPECT_FALSE(client.IsLoggedIn());
    // The oversized reply must be dropped whole, not cut down to a shortened name.
    EXPECT_TRUE(user.RealName.empty());
}
