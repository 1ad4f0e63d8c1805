// Per-socket event state shared between the event threads and IWs2_32::Recv.
//
// A read event is reported once and not again until the owner has called Recv on the
// socket (the receive re-enables it), so a callback that hands the read to another thread
// is not called again and again for the same bytes. Recv finds the socket's state here by
// socket number and wakes the event thread that watches it.
#pragma once

#include <atomic>
#include <memory>

namespace linksocket {

struct SocketState {
    std::atomic<bool> readArmed{true};
    std::atomic<bool> peerClosed{false};
    int wakeFd = -1;  // eventfd of the event thread watching the socket
};

void RegisterSocket(int socket, std::shared_ptr<SocketState> state);
void UnregisterSocket(int socket);
// Re-enables read events of the socket and wakes its event thread.
void RearmRead(int socket);

// eventfd helpers: a counter the event thread polls together with its sockets.
int MakeWakeFd();
void Wake(int wakeFd);
void DrainWake(int wakeFd);

}  // namespace linksocket
