// A complete device record on its way from a receive buffer to the main window.
//
// A receive buffer posts message kMsgNetDeviceRecord (TCP) or kMsgComDeviceRecord (serial) to
// the main window. With lParam kDeviceRecordComplete, wParam points to a DeviceRecordMessage made
// by NewDeviceRecordMessage: from the post on, record and bytes belong to the window, which
// frees them once with FreeDeviceRecordMessage. Any other lParam is a progress percentage and
// wParam carries nothing. The record lives in memory only (it never leaves the process), so it
// keeps a native pointer.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

namespace workstation {

inline constexpr uint32_t kMsgNetDeviceRecord = 0x464;
inline constexpr uint32_t kMsgComDeviceRecord = 0x46E;
inline constexpr intptr_t kDeviceRecordComplete = 100;

// Posted by the TCP listener when it refuses a sender (the peer list NET_AllowedPeers does not
// name it): wParam is the sender's IPv4 address in host byte order, lParam 0; nothing is owned.
inline constexpr uint32_t kMsgDevicePeerRefused = 0x465;

struct DeviceRecordMessage {
    uint32_t length = 0;      // bytes at `data`
    uint8_t* data = nullptr;  // the received record
};

// A record holding a copy of `length` bytes; null when the memory cannot be had.
inline DeviceRecordMessage* NewDeviceRecordMessage(const uint8_t* bytes, uint32_t length)
{
    auto* record = new (std::nothrow) DeviceRecordMessage;
    if (!record) return nullptr;
    if (length > 0) {
        record->data = new (std::nothrow) uint8_t[length];
        if (!record->data) {
            delete record;
            return nullptr;
        }
        if (bytes) std::memcpy(record->data, bytes, length);
        else std::memset(record->data, 0, length);
    }
    record->length = length;
    return record;
}

// Frees the bytes and the record (null is allowed).
inline void FreeDeviceRecordMessage(DeviceRecordMessage* record)
{
    if (!record) return;
    delete[] record->data;
    delete record;
}

}  // namespace workstation
