// Device records arriving from ECG machines over TCP and over a COM port.
//
// TCP framing (little-endian): an 8-byte prefix {length, type word}, then the data. "ECG0" and
// "ECG1" carry a whole device record of `length` bytes; "JPEG" and "XML " carry `length` bytes
// that the workstation skips; type words from 0x01010000 up carry a command packet of
// `length` − 8 bytes (396-byte header, then an optionally zlib-compressed payload), answered
// with a 16-byte reply. A serial record is exactly 191,352 bytes with no framing.
//
// Complete records and progress reach the owning window as messages 0x464 (TCP) and 0x46E
// (serial) through its platform::WindowPoster (DeviceRecordMessage.h tells what they carry).
#pragma once

#include <WorkstationBackend/DeviceRecordMessage.h>

#include <platform/WindowPoster.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class IWs2_32;
class ISerialPort;

namespace workstation {

// Type words of the TCP prefix (the four characters as little-endian 32-bit constants).
inline constexpr uint32_t kTypeEcg0 = 0x45434730;   // "ECG0"
inline constexpr uint32_t kTypeEcg1 = 0x45434731;   // "ECG1"
inline constexpr uint32_t kTypeJpeg = 0x4A504547;   // "JPEG"
inline constexpr uint32_t kTypeXml = 0x584D4C20;    // "XML "
inline constexpr uint32_t kTypeCommandFirst = 0x01010000;  // this and above: command packets

inline constexpr int kPrefixBytes = 8;
// Longest data a prefix may announce (bytes). Device records are a few MiB at most; a larger
// length is refused before anything is allocated.
inline constexpr uint32_t kMaxFrameLength = 64u * 1024u * 1024u;

// Command packets.
inline constexpr int kCommandHeaderBytes = 396;       // data bytes before the payload
inline constexpr int kCommandMinBytes = 4;            // first byte, command, two unused
inline constexpr int kRecordPrefixOffset = 4;         // 32 bytes kept in front of the record
inline constexpr int kRecordPrefixBytes = 32;
inline constexpr int kCompressionFlagOffset = 136;    // 32-bit; 1 = the payload is a zlib stream
inline constexpr uint32_t kMaxInflatedPayload = 32450496;  // bytes
inline constexpr uint8_t kCommandReset = 1;
inline constexpr uint8_t kCommandEcgData = 7;

// Reply to a command packet.
inline constexpr int kReplyBytes = 16;
inline constexpr uint8_t kReplyReset = 0x41;
inline constexpr uint8_t kReplyEcgData = 0x47;

// A serial device record, bytes.
inline constexpr int kSerialRecordBytes = 191352;

// A complete device record before it is posted. A posted record belongs to the window, which
// frees it with FreeDeviceRecordMessage; one that is not delivered is freed by the poster.
struct DeviceRecordDeleter {
    void operator()(DeviceRecordMessage* record) const { FreeDeviceRecordMessage(record); }
};
using DeviceRecordPtr = std::unique_ptr<DeviceRecordMessage, DeviceRecordDeleter>;

// The 16-byte reply: {16, type word, first data byte, reply code, checksum, 1}, little-endian.
std::array<uint8_t, kReplyBytes> BuildReply(uint32_t typeWord, uint8_t firstByte, uint8_t replyCode);
// Ones'-complement checksum of a 16-byte reply taken with its checksum field (bytes 10-11) as 0.
uint16_t ReplyChecksum(const std::array<uint8_t, kReplyBytes>& reply);
// Sends the reply to a command packet; true when more than 0 bytes were sent.
bool SendReply(IWs2_32* ws, int socket, uint32_t typeWord, uint8_t firstByte, uint8_t replyCode);

// Results of DecodeNetworkPacket.
inline constexpr int kPacketReset = 1;        // command 1: answer 0x41, no record
inline constexpr int kPacketRecord = 7;       // command 7: `record` is filled, answer 0x47
inline constexpr int kPacketRefused = -1;     // unknown command, or shorter than its command needs
inline constexpr int kPacketBadPayload = -2;  // the zlib stream is corrupt or inflates past the limit

// A read step of CRecvBufferTable that read nothing and ended its entry (TCP) or left it (serial).
inline constexpr int kRecvStepFailed = -1;

struct DecodedPacket {
    int result = kPacketRefused;
    uint8_t firstByte = 0;   // echoed in the reply
    uint8_t command = 0;
    DeviceRecordPtr record;  // command 7: the 32-byte prefix, then the payload
};

// Decodes the data of a command packet (`size` bytes, the prefix not included). Command 7 keeps
// the 32 bytes at offset 4 and appends the payload after the 396-byte header, inflated when the
// flag at offset 136 is 1 (at most 32,450,496 bytes; the record is sized to what was inflated).
// Reads nothing past `size`.
DecodedPacket DecodeNetworkPacket(const uint8_t* data, size_t size);

// The receive buffers of every TCP connection and serial port. One read step at a time runs
// per connection or port; steps of different connections run in parallel.
class CRecvBufferTable {
public:
    // The program's table, reading sockets through the socket library's IWs2_32 (the binder
    // CLinkSocketLib of DeviceReceivers.h).
    static CRecvBufferTable& GetInstance();

    // A table reading sockets through `ws` (null: TCP steps fail with -1).
    explicit CRecvBufferTable(IWs2_32* ws);
    ~CRecvBufferTable();
    CRecvBufferTable(const CRecvBufferTable&) = delete;
    CRecvBufferTable& operator=(const CRecvBufferTable&) = delete;

    // One read step of a TCP connection: receives either prefix bytes or data bytes, and posts
    // progress (0x464, wParam 0) or a complete record (0x464, lParam 100, wParam the
    // DeviceRecordMessage) to `window`; answers
    // command packets. Returns the bytes received, 0 when nothing was read, kRecvStepFailed when
    // the connection's entry was removed (the connection ended or failed). `flag` is unused.
    // The pool task that runs it has no use for the result.
    int Process(const platform::WindowPoster& window, int socket, int flag = 1);

    // One read step of a serial port: reads up to `available` bytes into the port's 191,352-byte
    // record and posts progress (0x46E, wParam 0) or the full record (0x46E, lParam 100).
    // 0 when bytes were read, kRecvStepFailed when nothing could be read (the entry is unchanged).
    // The serial library's callback reports only that the bytes were handed on.
    int Append(const platform::WindowPoster& window, ISerialPort* port, int portNumber, int available);

    // Number of TCP connections and serial ports that have an entry.
    size_t SocketEntryCount() const;
    size_t SerialEntryCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation
