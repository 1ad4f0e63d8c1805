// Command packets of ECG machines: the decoder, the zlib payload and the 16-byte reply.
#include <WorkstationBackend/DevicePackets.h>

#include "LittleEndian.h"

#include <LinkSocket.h>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace workstation {

namespace {

static_assert(kRecordPrefixOffset + kRecordPrefixBytes <= kCommandHeaderBytes);
static_assert(kCompressionFlagOffset + 4 <= kCommandHeaderBytes);

// A record of `size` bytes, not yet filled; null when the memory cannot be had.
DeviceRecordPtr NewRecord(size_t size)
{
    DeviceRecordPtr record(new (std::nothrow) DeviceRecordMessage);
    if (!record)
        return nullptr;
    if (size > 0) {
        record->data = new (std::nothrow) uint8_t[size];
        if (!record->data)
            return nullptr;
    }
    record->length = static_cast<uint32_t>(size);
    return record;
}

// Inflates a complete zlib stream into `out`, at most kMaxInflatedPayload bytes. The output
// grows with what the stream really holds instead of taking the full limit up front. False
// for a corrupt or truncated stream, or one that inflates past the limit. Bytes after the end
// of the stream are ignored.
bool InflatePayload(const uint8_t* in, size_t size, std::vector<uint8_t>& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in);
    size_t inLeft = size;
    out.clear();
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            if (inLeft == 0)
                break;  // the stream ended before its end marker
            stream.avail_in = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
            inLeft -= stream.avail_in;
        }
        if (out.size() == kMaxInflatedPayload) {
            // Full: the stream may still end here (its trailer needs no output room); one more
            // byte of output would be past the limit.
            uint8_t probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0)
                status = Z_BUF_ERROR;
            break;
        }
        const size_t have = out.size();
        const size_t grow = std::min<size_t>(std::max<size_t>(have, 64 * 1024), kMaxInflatedPayload - have);
        out.resize(have + grow);
        stream.next_out = out.data() + have;
        stream.avail_out = static_cast<uInt>(grow);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(have + (grow - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

}  // namespace

std::array<uint8_t, kReplyBytes> BuildReply(uint32_t typeWord, uint8_t firstByte, uint8_t replyCode)
{
    std::array<uint8_t, kReplyBytes> reply{};
    WriteLe32(&reply[0], kReplyBytes);
    WriteLe32(&reply[4], typeWord);
    reply[8] = firstByte;
    reply[9] = replyCode;
    WriteLe32(&reply[12], 1);
    const uint16_t checksum = ReplyChecksum(reply);
    reply[10] = static_cast<uint8_t>(checksum);
    reply[11] = static_cast<uint8_t>(checksum >> 8);
    return reply;
}

uint16_t ReplyChecksum(const std::array<uint8_t, kReplyBytes>& reply)
{
    uint32_t sum = 0;
    for (int i = 0; i < kReplyBytes; ++i)
        sum += (i == 10 || i == 11) ? 0u : reply[static_cast<size_t>(i)];
    uint32_t folded = (sum >> 16) + (sum & 0xFFFF);
    folded += folded >> 16;
    return static_cast<uint16_t>(~folded & 0xFFFF);
}

bool SendReply(IWs2_32* ws, int socket, uint32_t typeWord, uint8_t firstByte, uint8_t replyCode)
{
    if (!ws)
        return false;
    const auto reply = BuildReply(typeWord, firstByte, replyCode);
    return ws->Send(socket, reply.data(), kReplyBytes) > 0;
}

DecodedPacket DecodeNetworkPacket(const uint8_t* data, size_t size)
{
    DecodedPacket packet;
    if (!data || size < static_cast<size_t>(kCommandMinBytes))
        return packet;
    packet.firstByte = data[0];
    packet.command = data[1];
    if (packet.command == kCommandReset) {
        packet.result = kPacketReset;
        return packet;
    }
    if (packet.command != kCommandEcgData || size < static_cast<size_t>(kCommandHeaderBytes))
        return packet;

    const uint8_t* payload = data + kCommandHeaderBytes;
    const size_t payloadSize = size - kCommandHeaderBytes;
    try {
        if (ReadLe32(data + kCompressionFlagOffset) == 1) {
            std::vector<uint8_t> inflated;
            if (!InflatePayload(payload, payloadSize, inflated)) {
                packet.result = kPacketBadPayload;
                return packet;
            }
            packet.record = NewRecord(kRecordPrefixBytes + inflated.size());
            if (packet.record && !inflated.empty())
                std::memcpy(packet.record->data + kRecordPrefixBytes, inflated.data(), inflated.size());
        } else {
            packet.record = NewRecord(kRecordPrefixBytes + payloadSize);
            if (packet.record && payloadSize > 0)
                std::memcpy(packet.record->data + kRecordPrefixBytes, payload, payloadSize);
        }
    } catch (const std::bad_alloc&) {
        packet.record.reset();
        packet.result = kPacketBadPayload;
        return packet;
    }
    if (!packet.record) {
        packet.result = kPacketBadPayload;  // no memory for the record
        return packet;
    }
    std::memcpy(packet.record->data, data + kRecordPrefixOffset, kRecordPrefixBytes);
    packet.result = kPacketRecord;
    return packet;
}

}  // namespace workstation
