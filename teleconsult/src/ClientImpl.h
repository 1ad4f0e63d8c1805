// The inside of the client object, shared by the source files of its operations.
//
// Every operation on the main context runs through Impl::MainExchange: it takes the recursive
// lock, binds (or leaves out) the token header, sends with the main proxy and, when the exchange
// succeeded, lets the operation copy out what it needs before the context releases the reply.
#pragma once

#include "EcgTeleconsult.h"
#include "ServiceNamespaces.h"

// Envelope parts (token header, faults) first: they live in the global namespace.
#include "envH.h"
#include "EcgSoapEcgTeleconsultSoapProxy.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace teleconsult {

using Proxy = EcgSoap::EcgTeleconsultSoapProxy;

namespace client_detail {

// Code of an operation that failed inside the client (memory, an unexpected exception): the SOAP
// runtime's "out of memory" code, which no exchange that reached the server gives.
constexpr int kInternalFailure = SOAP_EOM;

// Releases what the runtime read into a context during one exchange, when the operation has
// copied out what it needs: replies never accumulate in a context.
class ExchangeCleanup {
public:
    explicit ExchangeCleanup(struct soap* context) : context_(context) {}
    ~ExchangeCleanup()
    {
        soap_destroy(context_);
        soap_end(context_);
    }
    ExchangeCleanup(const ExchangeCleanup&) = delete;
    ExchangeCleanup& operator=(const ExchangeCleanup&) = delete;

private:
    struct soap* context_;
};

// Runs an operation body; no exception leaves the interface.
template <typename Result, typename Body>
inline Result Guarded(Result onFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

// Ends the read of a reply where its stated length ends. The runtime reads a reply body until the
// XML is complete, so a body cut short inside the XML would wait for bytes that never come (and
// hold the context's lock) for the whole receive time-out, and bytes sent behind the body would be
// taken for part of it. The runtime's own receive and HTTP-head parse are wrapped: once the head
// has stated a Content-Length (and no chunked transfer), the receive hands out at most that many
// body bytes and then reports the end of the input.
struct ReplyFraming {
    int (*parseHead)(struct soap*) = nullptr;
    std::size_t (*receive)(struct soap*, char*, std::size_t) = nullptr;
    int (*send)(struct soap*, const char*, std::size_t) = nullptr;
    bool limited = false;
    uint64_t remaining = 0;  // body bytes still to come, while limited

    static ReplyFraming& Of(struct soap* context) { return *static_cast<ReplyFraming*>(context->user); }

    static int ParseHead(struct soap* context)
    {
        ReplyFraming& framing = Of(context);
        framing.limited = false;
        const int status = framing.parseHead(context);
        if (context->length > 0 && (context->imode & SOAP_IO) != SOAP_IO_CHUNK) {
            // Part of the body may already be in the runtime's buffer behind the head; bytes beyond
            // the stated length are no part of this reply and leave the buffer.
            const uint64_t buffered = context->buflen > context->bufidx ? context->buflen - context->bufidx : 0;
            if (buffered > context->length) {
                context->buflen = context->bufidx + static_cast<std::size_t>(context->length);
                context->keep_alive = 0;
            }
            framing.remaining = context->length > buffered ? context->length - buffered : 0;
            framing.limited = true;
        }
        return status;
    }

    static std::size_t Receive(struct soap* context, char* buffer, std::size_t size)
    {
        ReplyFraming& framing = Of(context);
        if (!framing.limited)
            return framing.receive(context, buffer, size);
        if (framing.remaining == 0) {
            // The reply ended inside its XML: whatever the peer sends after it on this connection
            // cannot be read as the next reply, so the connection closes with this exchange.
            context->keep_alive = 0;
            return 0;
        }
        const std::size_t wanted = static_cast<std::size_t>(std::min<uint64_t>(size, framing.remaining));
        const std::size_t got = framing.receive(context, buffer, wanted);
        framing.remaining -= std::min<uint64_t>(got, framing.remaining);
        return got;
    }

    // A request going out starts a new exchange: its reply is framed by its own head.
    static int Send(struct soap* context, const char* data, std::size_t size)
    {
        Of(context).limited = false;
        return Of(context).send(context, data, size);
    }

    void Install(struct soap& context)
    {
        parseHead = context.fparse;
        receive = context.frecv;
        send = context.fsend;
        context.user = this;
        context.fparse = &ParseHead;
        context.frecv = &Receive;
        context.fsend = &Send;
    }
};

inline void InitContext(struct soap& context, ReplyFraming& framing, const ExchangeLimits& limits)
{
    // Texts pass through as UTF-8 both ways; the HTTP connection is kept between exchanges.
    soap_init2(&context, SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE,
               SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE);
    context.connect_timeout = limits.connectSeconds;
    context.send_timeout = limits.sendSeconds;
    context.recv_timeout = limits.receiveSeconds;
    context.recv_maxlength = limits.maxReplyBytes;
    soap_set_namespaces(&context, kServiceNamespaceTable);
    framing.Install(context);
}

inline void EndContext(struct soap& context)
{
    soap_destroy(&context);
    soap_end(&context);
    soap_done(&context);
}

// Releases the runtime's working buffers of the reply just read (its look-aside buffer keeps a
// second copy of the longest text read), before the operation converts the reply; what the reply
// holds stays until the exchange ends.
inline void ReleaseReadBuffers(struct soap& context) { soap_free_temp(&context); }

// The next request on a context goes out in the SOAP version of the last reply read on it.
inline void FollowReplyVersion(struct soap& context)
{
    if (context.version == 1)
        soap_set_namespaces(&context, kServiceNamespaceTable11);
    else if (context.version == 2)
        soap_set_namespaces(&context, kServiceNamespaceTable);
}

// Writable copy of a text for a request child; the request refers to it during the exchange.
inline char* Child(std::string& text) { return text.data(); }

// Reads one page of case-list rows (the reply text of GetApplicationList or TSGetApplicationList)
// into the caller's arrays, at most condition.PageSize rows; 1 when the text is no list.
int ReadCaseListPage(const char* reply, int total, const tagQueryConditon& condition,
                     tagQueryResult& result);

}  // namespace client_detail

using namespace client_detail;

struct CEcgTeleconsult::Impl {
    ExchangeLimits limits;

    // Token header of the main context; TokenId refers to sessionToken while bound.
    ::SOAP_ENV__Header header{};
    ::ns1__SecurityToken securityToken{};
    // The message context gets a header of its own with a copy of the token taken under the lock,
    // so polling never touches the main context's binding while an exchange runs there.
    ::SOAP_ENV__Header messageHeader{};
    ::ns1__SecurityToken messageToken{};
    std::string messageTokenCopy;

    struct soap mainContext;
    struct soap messageContext;
    ReplyFraming mainFraming;
    ReplyFraming messageFraming;
    std::unique_ptr<Proxy> mainProxy;
    std::unique_ptr<Proxy> messageProxy;

    std::string sessionToken;       // bytes as received (UTF-8); never logged
    std::mutex tokenLock;           // held while sessionToken changes and while it is copied for
                                    // the message context (which never waits for `lock`)
    std::string serviceToken = kDefaultServiceToken;  // see kDefaultServiceToken; never logged
    bool loggedIn = false;
    std::u16string storedUserName;
    std::u16string storedPassword;  // in memory only, for the silent re-login; never logged
    std::string endpointUrl;        // main proxy's URL
    std::string messageEndpointUrl; // message proxy's URL (own copy: it is read without the lock)

    std::recursive_mutex lock;      // exchanges of mainContext and the session state
    std::mutex messageLock;         // the message context's URL and header

    void CreateProxies()
    {
        if (!mainProxy) {
            mainProxy = std::make_unique<Proxy>(&mainContext);
            soap_set_namespaces(&mainContext, kServiceNamespaceTable);
            if (!endpointUrl.empty())
                mainProxy->soap_endpoint = endpointUrl.c_str();
        }
        if (!messageProxy) {
            messageProxy = std::make_unique<Proxy>(&messageContext);
            soap_set_namespaces(&messageContext, kServiceNamespaceTable);
            if (!messageEndpointUrl.empty())
                messageProxy->soap_endpoint = messageEndpointUrl.c_str();
        }
    }

    // Binds the token header of the main context to the current session token. Held: lock.
    void BindMainHeader()
    {
        CreateProxies();
        securityToken.TokenId = sessionToken.data();
        header.ns1__SecurityToken_ = &securityToken;
        mainContext.header = &header;
    }

    // The operations that send no token unbind it explicitly, so a binding left over from an
    // exchange that failed before its reply never goes out with them. Held: lock.
    void UnbindMainHeader()
    {
        CreateProxies();
        mainContext.header = nullptr;
    }

    // One exchange on the main context under the lock: binds the token header (or sends none),
    // runs `call` with the main proxy, and when it succeeded runs `read`, which copies out what
    // the operation needs; then the context releases what it read. Returns the exchange's code
    // or what `read` returns.
    template <typename Call, typename Read>
    int MainExchange(bool sendToken, Call&& call, Read&& read)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (sendToken)
            BindMainHeader();
        else
            UnbindMainHeader();
        ExchangeCleanup cleanup(&mainContext);
        const int code = call(*mainProxy);
        FollowReplyVersion(mainContext);
        if (code != SOAP_OK)
            return code;
        ReleaseReadBuffers(mainContext);
        return read();
    }

    // Replaces the session token. Held: lock.
    void SetSessionToken(std::string token)
    {
        std::lock_guard<std::mutex> guard(tokenLock);
        sessionToken = std::move(token);
    }

    // One exchange on the main context under `token` instead of the session token. Whatever
    // happens, the main context is bound to the session token again before the lock is left, so
    // no later exchange goes out with `token`.
    template <typename Call, typename Read>
    int MainExchangeAs(std::string& token, Call&& call, Read&& read)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        struct Rebind {
            Impl& impl;
            ~Rebind() { impl.BindMainHeader(); }
        } rebind{*this};
        CreateProxies();
        securityToken.TokenId = token.data();
        header.ns1__SecurityToken_ = &securityToken;
        mainContext.header = &header;
        ExchangeCleanup cleanup(&mainContext);
        const int code = call(*mainProxy);
        FollowReplyVersion(mainContext);
        if (code != SOAP_OK)
            return code;
        ReleaseReadBuffers(mainContext);
        return read();
    }

    // Binds the message context's header to a copy of the current token. Takes only tokenLock,
    // never the main lock, so polling does not wait for an exchange on the main context.
    // Held: messageLock.
    void BindMessageHeader()
    {
        {
            std::lock_guard<std::mutex> guard(tokenLock);
            messageTokenCopy = sessionToken;
        }
        messageToken.TokenId = messageTokenCopy.data();
        messageHeader.ns1__SecurityToken_ = &messageToken;
        messageContext.header = &messageHeader;
    }

    // One exchange on the message context, one at a time (messageLock), without the main lock.
    template <typename Call, typename Read>
    int MessageExchange(Call&& call, Read&& read)
    {
        std::lock_guard<std::mutex> guard(messageLock);
        BindMessageHeader();
        ExchangeCleanup cleanup(&messageContext);
        const int code = call(*messageProxy);
        FollowReplyVersion(messageContext);
        if (code != SOAP_OK)
            return code;
        ReleaseReadBuffers(messageContext);
        return read();
    }
};

}  // namespace teleconsult
