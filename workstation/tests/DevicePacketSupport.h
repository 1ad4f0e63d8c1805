// Building device frames and collecting what the receiver posts, for the device-input tests.
#pragma once

#include <WorkstationBackend/DevicePackets.h>

#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace workstation::test {

using Bytes = std::vector<uint8_t>;

inline void PutLe32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 8-byte prefix {length, type word} followed by `data`.
inline Bytes Frame(uint32_t typeWord, const Bytes& data, uint32_t length)
{
    Bytes out;
    PutLe32(out, length);
    PutLe32(out, typeWord);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A whole device record: the length is the data's size.
inline Bytes RecordFrame(const Bytes& data, uint32_t typeWord = kTypeEcg0)
{
    return Frame(typeWord, data, static_cast<uint32_t>(data.size()));
}

// Recognisable record content: every byte depends on a tag and its position.
inline Bytes Pattern(size_t size, uint32_t tag)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>((i * 131 + tag * 7 + (i >> 8)) & 0xFF);
    return out;
}

// The 32 bytes a command 7 keeps in front of its record (a device id text).
inline Bytes DevicePrefix()
{
    Bytes prefix(kRecordPrefixBytes, 0);
    const char* id = "ECG-DEVICE-0042";
    std::memcpy(prefix.data(), id, std::strlen(id));
    return prefix;
}

// The data of a command packet: the 396-byte header (first byte, command, the record prefix at
// offset 4, the compression flag at 136, the rest filled with 0xEE) and the payload.
inline Bytes CommandData(uint8_t firstByte, uint8_t command, uint32_t flag, const Bytes& payload)
{
    Bytes data(kCommandHeaderBytes, 0xEE);
    data[0] = firstByte;
    data[1] = command;
    const Bytes prefix = DevicePrefix();
    std::memcpy(data.data() + kRecordPrefixOffset, prefix.data(), prefix.size());
    for (int i = 0; i < 4; ++i)
        data[kCompressionFlagOffset + i] = static_cast<uint8_t>(flag >> (8 * i));
    data.insert(data.end(), payload.begin(), payload.end());
    return data;
}

// A command packet on the wire: its length counts the prefix.
inline Bytes CommandFrame(uint32_t typeWord, const Bytes& data)
{
    return Frame(typeWord, data, static_cast<uint32_t>(data.size() + kPrefixBytes));
}

inline Bytes Compress(const Bytes& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_SPEED);
    out.resize(size);
    return out;
}

// One message the receiver posted.
struct Posted {
    uint32_t message = 0;
    intptr_t lParam = 0;
    std::shared_ptr<DeviceRecordMessage> record;  // null for progress

    Bytes Content() const
    {
        if (!record || record->length == 0)
            return {};
        return Bytes(record->data, record->data + record->length);
    }
};

// A window that records every message, from any thread, and takes the records it is handed
// (freeing them with FreeDeviceRecordMessage, as the main window does).
class MessageLog {
public:
    platform::WindowPoster Poster()
    {
        return [this](uint32_t message, uintptr_t wParam, intptr_t lParam, platform::MessageDrop) {
            std::lock_guard guard(lock_);
            std::shared_ptr<DeviceRecordMessage> record;
            if (wParam != 0)
                record.reset(reinterpret_cast<DeviceRecordMessage*>(wParam), FreeDeviceRecordMessage);
            messages_.push_back({message, lParam, std::move(record)});
            changed_.notify_all();
            return true;
        };
    }

    std::vector<Posted> Messages() const
    {
        std::lock_guard guard(lock_);
        return messages_;
    }

    std::vector<Posted> Records() const
    {
        std::vector<Posted> out;
        for (const Posted& p : Messages())
            if (p.record)
                out.push_back(p);
        return out;
    }

    std::vector<intptr_t> Progress() const
    {
        std::vector<intptr_t> out;
        for (const Posted& p : Messages())
            if (!p.record)
                out.push_back(p.lParam);
        return out;
    }

    // Waits until `done` holds for the messages so far (at most `timeoutMs`).
    template <typename Predicate>
    bool WaitFor(Predicate done, int timeoutMs = 20000)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return done(messages_); });
    }

    size_t RecordCount() const { return Records().size(); }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Posted> messages_;
};

}  // namespace workstation::test
