// TCP transport library interface (library "LinkSocket", factory GetWs2_32).
//
// A client socket and a listening server socket, each with its own event thread that reports
// network events to a plain callback. Socket numbers passed to the callback are the ones
// IWs2_32::Recv and IWs2_32::Send take.
#pragma once

#include <cstdint>

// Network events reported to the callback.
inline constexpr int kSocketEventRead = 1;   // data can be read
inline constexpr int kSocketEventWrite = 2;  // the socket can be written again

// Results of the socket entries (the integers they return). Each refusal also writes a line
// naming the check that refused to stderr.
inline constexpr int kSocketDone = 0;              // Open: opened; Startup: granted as asked
inline constexpr int kSocketNotConnected = -1;     // Connect: not connected (refused)
inline constexpr int kSocketConnecting = 0;        // Connect: under way
inline constexpr int kSocketConnected = 1;         // Connect: connected
inline constexpr int kSocketNoSocket = -2;         // Open: already open, or no socket can be made
inline constexpr int kSocketBindFailed = -3;       // Open: the local address cannot be bound
inline constexpr int kSocketListenFailed = -4;     // Open: the server cannot listen
inline constexpr int kSocketStartupRefused = -1;   // Startup: the version is not granted as asked
inline constexpr int kSocketPeerClosed = -1;       // Recv: the peer closed, reset or aborted
inline constexpr int kSocketNothingRead = 0;       // Recv: nothing to read now (or another error)
inline constexpr int kSocketNoAddresses = -1;      // GetLocalAddresses: the interfaces cannot be listed

// Event callback: (socket, event) → int. The client leaves its event loop when the callback
// returns 0 for a read event; the server ignores the result. Runs on the socket's event
// thread: it must return quickly.
using SocketEventCallback = int (*)(int socket, int event);

// Peer filter of a server: (context, peer IPv4 address in host byte order, e.g. 0x7F000001 for
// 127.0.0.1) → non-zero to take the connection, 0 to refuse it. Runs on the server's event
// thread for every new connection, before anything of it is read.
using SocketPeerFilter = int (*)(void* context, uint32_t address);

class ISocket {
public:
    // Frees the object; does not close anything (call Close first).
    virtual void Release() = 0;
    // Client: connects to ip:port. Returns the connection state: -1 not connected,
    // 0 under way, 1 connected (a client not at -1 returns its state unchanged).
    // Server: returns 0.
    virtual int Connect(const char* ip, int port) = 0;
    // Client: creates a TCP socket bound to the local ip:port and starts the event thread.
    // Server: listens on any local address at `port` (ip unused), backlog 5.
    // 0 on success, -2 no socket, -3 bind failed, -4 listen failed.
    virtual int Open(const char* ip, int port) = 0;
    // Stops the event thread and closes every socket of the object.
    virtual void Close() = 0;
    virtual ~ISocket() = default;
    // Body of the event thread; not for users.
    virtual int RunLoop() = 0;
    // Server: every new connection is first shown to `filter` (with `context`); a refused one
    // is closed at once, before any byte of it is read, and never reaches the callback. A null
    // filter (the default) takes every peer. Client: ignored.
    virtual void SetPeerFilter(SocketPeerFilter filter, void* context) { (void)filter, (void)context; }
};

class IWs2_32 {
public:
    // Frees the object.
    virtual void Release() = 0;
    // Start-up with the version (major = low, minor = high, as the Winsock version word is
    // read); 0 when the granted version equals the requested one, -1 otherwise.
    virtual int Startup(int high, int low) = 0;
    virtual int Cleanup() = 0;
    // A new server (server != 0) or client socket object; the caller owns it.
    virtual ISocket* CreateSocket(int server, SocketEventCallback callback) = 0;
    // One receive: bytes received (> 0); -1 when the peer closed the connection or it was
    // reset/aborted; 0 when nothing can be read now or on any other error.
    virtual int Recv(int socket, uint8_t* buffer, int length) = 0;
    // Sends the whole buffer; returns the number of bytes sent (0 for an empty buffer).
    virtual int Send(int socket, const uint8_t* buffer, int length) = 0;
    // Appends "a.b.c.d#" for each IPv4 interface (at most 10) to `text`, bounded by
    // `textSize` bytes (NUL included). Returns the number of interfaces; -2 or -1 on failure.
    virtual int GetLocalAddresses(char* text, int textSize) = 0;
    virtual ~IWs2_32() = default;
};

extern "C" {
// Factory exported by LinkSocket: a new IWs2_32 owned by the caller (free with Release).
using GetWs2_32Fn = IWs2_32* (*)();
}
