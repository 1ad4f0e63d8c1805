// Device records as ECG machines send them over TCP: the bytes of one connection through the
// receive-buffer table (prefix framing, records, skipped attachments, command packets and their
// replies), delivered in the chunk sizes the input chooses, or one command packet's data straight
// through the decoder. Input: a mode byte (bit 0: the rest is a command packet's data), four
// chunk-size bytes, then the bytes.
#include "FuzzSupport.h"

#include <WorkstationBackend/DevicePackets.h>

#include <LinkSocket.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace workstation;

// A socket library whose one connection delivers the input: each Recv gives at most the next
// chunk size, and -1 (the peer closed) once the bytes are used up. Replies are checked as sent.
class InputSocket final : public IWs2_32 {
public:
    InputSocket(const uint8_t* data, std::size_t size, std::array<uint8_t, 4> chunks)
        : data_(data), size_(size), chunks_(chunks)
    {
    }

    void Release() override {}
    int Startup(int, int) override { return 0; }
    int Cleanup() override { return 0; }
    ISocket* CreateSocket(int, SocketEventCallback) override { return nullptr; }
    int GetLocalAddresses(char*, int) override { return 0; }

    int Recv(int, uint8_t* buffer, int length) override
    {
        if (length <= 0)
            __builtin_trap();  // the table never asks for nothing
        if (used_ == size_)
            return -1;
        const uint8_t c = chunks_[calls_++ % chunks_.size()];
        const std::size_t chunk = c == 0 ? size_ : 1 + std::size_t(c) * c;
        const std::size_t n = std::min({size_ - used_, std::size_t(length), chunk});
        std::copy_n(data_ + used_, n, buffer);
        used_ += n;
        return static_cast<int>(n);
    }

    int Send(int, const uint8_t* buffer, int length) override
    {
        // Every reply is one whole 16-byte reply with its checksum.
        if (length != kReplyBytes)
            __builtin_trap();
        std::array<uint8_t, kReplyBytes> reply;
        std::copy_n(buffer, kReplyBytes, reply.begin());
        const uint16_t stated = static_cast<uint16_t>(reply[10] | (reply[11] << 8));
        if (stated != ReplyChecksum(reply))
            __builtin_trap();
        return length;
    }

    std::size_t Used() const { return used_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::array<uint8_t, 4> chunks_;
    std::size_t used_ = 0;
    std::size_t calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    quenta::fuzz::InputReader in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    const std::array<uint8_t, 4> chunks{in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>()};

    if (mode & 1) {
        DecodedPacket packet = DecodeNetworkPacket(in.RestData(), in.RestSize());
        if (packet.result == kPacketRecord) {
            if (!packet.record || packet.record->length < kRecordPrefixBytes
                || packet.record->length > kRecordPrefixBytes + kMaxInflatedPayload)
                __builtin_trap();
        } else if (packet.record) {
            __builtin_trap();  // a record only with a decoded command 7
        }
        return 0;
    }

    InputSocket socket(in.RestData(), in.RestSize(), chunks);
    CRecvBufferTable table(&socket);
    const std::size_t streamBytes = in.RestSize();
    const platform::WindowPoster window = [&](uint32_t message, uintptr_t wParam, intptr_t lParam,
                                              platform::MessageDrop) {
        if (message != kMsgNetDeviceRecord)
            __builtin_trap();
        if (lParam == kDeviceRecordComplete) {
            auto* record = reinterpret_cast<DeviceRecordMessage*>(wParam);
            // A framed record is no longer than what arrived; a command record no longer than
            // its prefix and the inflation limit.
            if (!record || (record->length > streamBytes && record->length > kRecordPrefixBytes + kMaxInflatedPayload))
                __builtin_trap();
            FreeDeviceRecordMessage(record);
        } else if (wParam != 0 || lParam < 0 || lParam > 100) {
            __builtin_trap();
        }
        return true;
    };
    // Every step reads at least one byte or ends the connection; a few steps more than bytes
    // means the table stopped reading.
    const std::size_t maxSteps = streamBytes + 16;
    std::size_t steps = 0;
    while (table.Process(window, 1) >= 0) {
        if (++steps > maxSteps)
            __builtin_trap();
    }
    if (socket.Used() != streamBytes || table.SocketEntryCount() != 0)
        __builtin_trap();
    return 0;
}
