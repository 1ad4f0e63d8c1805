// Receive buffers per TCP connection and per serial port, and the read steps that fill them.
//
// Every connection has an entry; a read step holds the entry's own lock from start to end, so
// two steps of one connection never overlap (the socket library re-arms the read event inside
// Recv, so the next step's task can start while this one is still completing). The table lock
// only guards finding, adding and removing entries.
#include <WorkstationBackend/DevicePackets.h>

#include "LittleEndian.h"

#include <WorkstationBackend/DeviceReceivers.h>

#include <LinkSerial.h>
#include <LinkSocket.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace workstation {

namespace {

// Bytes read per step from data that is thrown away.
constexpr int kScratchBytes = 16 * 1024;
// First room of a record buffer. The room then doubles as bytes arrive, up to the announced
// length: a prefix alone never makes the workstation hold the memory it announces.
constexpr uint32_t kFirstRoom = 64 * 1024;

// What the data after a prefix is.
enum class FrameKind {
    kRecord,    // "ECG0"/"ECG1": collected and posted whole
    kCommand,   // command packet: collected and decoded
    kSkip,      // "JPEG"/"XML ": read by its length and dropped, so the stream stays aligned
    kRefused,   // the connection sent what cannot be framed: everything it sends is dropped
};

struct Entry {
    std::mutex step;        // held by the read step running on this entry
    uintptr_t key = 0;      // socket number or serial port object
    bool removed = false;   // set (under `step`) when the entry left the table

    // Guarded by `step`.
    uint8_t prefix[kPrefixBytes] = {};
    int prefixCount = 0;
    uint32_t typeWord = 0;
    FrameKind kind = FrameKind::kRecord;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t room = 0;      // bytes `buffer` holds
    uint32_t dataSize = 0;
    uint32_t received = 0;

    void ClearFrame()
    {
        prefixCount = 0;
        buffer.reset();
        room = 0;
        dataSize = 0;
        received = 0;
    }

    // Makes room for more of the frame's data: doubles the buffer (keeping what was received),
    // at most to the frame's length. False when the memory cannot be had.
    bool Grow()
    {
        const uint32_t wanted = std::min(dataSize, std::max(kFirstRoom, room * 2));
        std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[wanted]);
        if (!larger)
            return false;
        if (received > 0)
            std::memcpy(larger.get(), buffer.get(), received);
        buffer = std::move(larger);
        room = wanted;
        return true;
    }
};

using EntryPtr = std::shared_ptr<Entry>;

// An entry with its step lock held. The lock is released before the reference goes: a removed
// entry dies with its last reference, its lock with it.
struct HeldEntry {
    EntryPtr entry;
    std::unique_lock<std::mutex> step;
    Entry* operator->() const { return entry.get(); }
    Entry& operator*() const { return *entry; }
};

intptr_t Percent(uint32_t received, uint32_t size)
{
    return size == 0 ? 0 : static_cast<intptr_t>(static_cast<uint64_t>(received) * 100 / size);
}

void DropRecord(uintptr_t wParam)
{
    FreeDeviceRecordMessage(reinterpret_cast<DeviceRecordMessage*>(wParam));
}

// Posts progress (no record) or a complete record; the record goes to the window, or is freed
// when the message does not reach it. A poster that fails never takes a worker or the read thread
// down.
void Post(const platform::WindowPoster& window, uint32_t message, DeviceRecordPtr record, intptr_t lParam)
{
    if (!window)
        return;
    try {
        if (record)
            window(message, reinterpret_cast<uintptr_t>(record.release()), lParam, DropRecord);
        else
            window(message, 0, lParam, nullptr);
    } catch (...) {
    }
}

// A record made of a filled buffer of `length` bytes; the buffer is taken over (also when no
// record can be made: it is then freed).
DeviceRecordPtr AdoptRecord(std::unique_ptr<uint8_t[]> bytes, uint32_t length)
{
    DeviceRecordPtr record(new (std::nothrow) DeviceRecordMessage);
    if (!record)
        return nullptr;
    record->data = bytes.release();
    record->length = length;
    return record;
}

// Sets the entry's frame from its complete prefix. Lengths the connection could not have meant
// (above the limit, a command packet without its first four data bytes) and unknown type words
// leave the stream without a known next frame: the connection is refused.
void StartFrame(Entry& e)
{
    const uint32_t length = ReadLe32(e.prefix);
    e.typeWord = ReadLe32(e.prefix + 4);
    e.received = 0;
    if (e.typeWord == kTypeEcg0 || e.typeWord == kTypeEcg1) {
        e.kind = FrameKind::kRecord;
        e.dataSize = length;
    } else if (e.typeWord == kTypeJpeg || e.typeWord == kTypeXml) {
        e.kind = FrameKind::kSkip;
        e.dataSize = length;
    } else if (e.typeWord >= kTypeCommandFirst && length >= kPrefixBytes + kCommandMinBytes) {
        e.kind = FrameKind::kCommand;
        e.dataSize = length - kPrefixBytes;
    } else {
        e.kind = FrameKind::kRefused;
        return;
    }
    if (e.dataSize > kMaxFrameLength)
        e.kind = FrameKind::kRefused;
}

}  // namespace

struct CRecvBufferTable::Impl {
    IWs2_32* ws = nullptr;
    mutable std::mutex socketLock;
    std::vector<EntryPtr> socketEntries;
    mutable std::mutex serialLock;
    std::vector<EntryPtr> serialEntries;

    // Finds or creates the entry of `key` and returns it with its step lock held.
    static HeldEntry Acquire(std::mutex& listLock, std::vector<EntryPtr>& list, uintptr_t key)
    {
        for (;;) {
            EntryPtr entry;
            {
                std::lock_guard guard(listLock);
                auto it = std::find_if(list.begin(), list.end(), [key](const EntryPtr& e) { return e->key == key; });
                if (it != list.end()) {
                    entry = *it;
                } else {
                    entry = std::make_shared<Entry>();
                    entry->key = key;
                    list.push_back(entry);
                }
            }
            std::unique_lock step(entry->step);
            if (!entry->removed)
                return HeldEntry{std::move(entry), std::move(step)};
            // Removed while this step waited: start over with a fresh entry.
        }
    }

    // Removes an entry whose step lock the caller holds, freeing any partial record.
    void RemoveSocketEntry(const EntryPtr& entry)
    {
        {
            std::lock_guard guard(socketLock);
            auto it = std::find(socketEntries.begin(), socketEntries.end(), entry);
            if (it != socketEntries.end())
                socketEntries.erase(it);
        }
        entry->removed = true;
        entry->ClearFrame();
    }

    int ReadPrefix(const platform::WindowPoster& window, int socket, Entry& e);
    int ReadData(const platform::WindowPoster& window, int socket, Entry& e);
    void Complete(const platform::WindowPoster& window, int socket, Entry& e);
};

CRecvBufferTable& CRecvBufferTable::GetInstance()
{
    static CRecvBufferTable table(CLinkSocketLib::GetInstance().Ws2());
    return table;
}

CRecvBufferTable::CRecvBufferTable(IWs2_32* ws) : d(std::make_unique<Impl>())
{
    d->ws = ws;
}

CRecvBufferTable::~CRecvBufferTable() = default;

int CRecvBufferTable::Process(const platform::WindowPoster& window, int socket, int)
{
    if (!d->ws)
        return kRecvStepFailed;
    const HeldEntry held = Impl::Acquire(d->socketLock, d->socketEntries, static_cast<uintptr_t>(socket));
    Entry& e = *held;

    int result;
    if (e.kind == FrameKind::kRefused) {
        uint8_t scratch[kScratchBytes];
        result = d->ws->Recv(socket, scratch, kScratchBytes);
    } else if (e.prefixCount < kPrefixBytes) {
        // A receive that fails or finds nothing between frames ends the entry. A partial prefix
        // is kept through a read that found nothing, so the stream stays aligned.
        const bool between = e.prefixCount == 0;
        result = d->ReadPrefix(window, socket, e);
        if (result < 0 || (result == 0 && between))
            result = kRecvStepFailed;
    } else {
        result = d->ReadData(window, socket, e);
    }
    if (result < 0)
        d->RemoveSocketEntry(held.entry);
    return result;
}

// Receives prefix bytes only; a completed prefix sets the frame, and a frame without data is
// completed at once (no later read event would come for it).
int CRecvBufferTable::Impl::ReadPrefix(const platform::WindowPoster& window, int socket, Entry& e)
{
    const int n = ws->Recv(socket, e.prefix + e.prefixCount, kPrefixBytes - e.prefixCount);
    if (n <= 0)
        return n;
    e.prefixCount += n;
    if (e.prefixCount == kPrefixBytes) {
        StartFrame(e);
        if (e.kind != FrameKind::kRefused && e.dataSize == 0)
            Complete(window, socket, e);
    }
    return n;
}

int CRecvBufferTable::Impl::ReadData(const platform::WindowPoster& window, int socket, Entry& e)
{
    const int wanted = static_cast<int>(e.dataSize - e.received);  // at most kMaxFrameLength
    int n;
    if (e.kind == FrameKind::kSkip) {
        uint8_t scratch[kScratchBytes];
        n = ws->Recv(socket, scratch, std::min(wanted, kScratchBytes));
    } else {
        if (e.received == e.room && !e.Grow()) {
            e.kind = FrameKind::kRefused;
            return 0;
        }
        n = ws->Recv(socket, e.buffer.get() + e.received, static_cast<int>(e.room - e.received));
    }
    if (n > 0)
        e.received += static_cast<uint32_t>(n);
    if (e.received == e.dataSize)
        Complete(window, socket, e);
    else if (n > 0 && e.kind != FrameKind::kSkip)
        Post(window, kMsgNetDeviceRecord, nullptr, Percent(e.received, e.dataSize));
    return n;
}

void CRecvBufferTable::Impl::Complete(const platform::WindowPoster& window, int socket, Entry& e)
{
    if (e.kind == FrameKind::kRecord) {
        DeviceRecordPtr record = AdoptRecord(std::move(e.buffer), e.dataSize);
        e.ClearFrame();
        if (record)
            Post(window, kMsgNetDeviceRecord, std::move(record), kDeviceRecordComplete);
        return;
    }
    if (e.kind != FrameKind::kCommand) {
        e.ClearFrame();
        return;
    }
    DecodedPacket packet = DecodeNetworkPacket(e.buffer.get(), e.dataSize);
    e.ClearFrame();
    switch (packet.result) {
        case kPacketReset:
            SendReply(ws, socket, e.typeWord, packet.firstByte, kReplyReset);
            break;
        case kPacketRecord:
            Post(window, kMsgNetDeviceRecord, std::move(packet.record), kDeviceRecordComplete);
            SendReply(ws, socket, e.typeWord, packet.firstByte, kReplyEcgData);
            break;
        case kPacketBadPayload:
            break;  // nothing posted and nothing acknowledged; the next frame follows as usual
        default:
            e.kind = FrameKind::kRefused;  // a command this system does not know
            break;
    }
}

int CRecvBufferTable::Append(const platform::WindowPoster& window, ISerialPort* port, int, int available)
{
    if (!port || available <= 0)
        return kRecvStepFailed;
    const HeldEntry held = Impl::Acquire(d->serialLock, d->serialEntries, reinterpret_cast<uintptr_t>(port));
    Entry& e = *held;
    if (!e.buffer) {
        e.buffer.reset(new (std::nothrow) uint8_t[kSerialRecordBytes]);
        if (!e.buffer)
            return kRecvStepFailed;
        e.dataSize = kSerialRecordBytes;
        e.received = 0;
    }
    const int wanted = std::min(kSerialRecordBytes - static_cast<int>(e.received), available);
    const int n = port->Read(e.buffer.get() + e.received, wanted);
    if (n < 1)
        return kRecvStepFailed;
    e.received += static_cast<uint32_t>(std::min(n, wanted));
    if (e.received < e.dataSize) {
        Post(window, kMsgComDeviceRecord, nullptr, Percent(e.received, e.dataSize));
        return 0;
    }
    DeviceRecordPtr record = AdoptRecord(std::move(e.buffer), e.dataSize);
    e.ClearFrame();
    if (record)
        Post(window, kMsgComDeviceRecord, std::move(record), kDeviceRecordComplete);
    return 0;
}

size_t CRecvBufferTable::SocketEntryCount() const
{
    std::lock_guard guard(d->socketLock);
    return d->socketEntries.size();
}

size_t CRecvBufferTable::SerialEntryCount() const
{
    std::lock_guard guard(d->serialLock);
    return d->serialEntries.size();
}

}  // namespace workstation
