// The receive framing of the ABP recorder link (CVelmoraAbpPortMgr): the 1024-byte receive
// buffer its read thread fills from the line and hands over block by block.
#pragma once

#include <VelmoraAbpDataMgr/VelmoraAbpDataMgrExport.h>

#include <array>
#include <cstdint>

// The receive buffer's framing. A block is complete when the count reaches the expected length;
// bytes beyond it stay queued for the next block. With no block expected the bytes are read and
// dropped whenever the buffer fills, so the line never stays full.
class VELMORAABPDATAMGR_EXPORT CAbpReceiveBlock {
public:
    static constexpr int kCapacity = 1024;

    // Expects blocks of `length` bytes (0: none; more than the buffer holds is cut to it) and
    // starts the count afresh.
    void Expect(int length);
    int Expected() const { return m_expected; }
    // How many of `queued` waiting bytes to read now into Tail().
    int Room(int queued) const;
    uint8_t* Tail() { return m_bytes.data() + m_count; }
    // Counts `n` bytes read into Tail(). True when a block is complete (Data, Count); the caller
    // hands it over and calls Clear. A full buffer that holds no block is dropped here.
    bool Added(int n);
    const uint8_t* Data() const { return m_bytes.data(); }
    int Count() const { return m_count; }
    void Clear();

private:
    std::array<uint8_t, kCapacity> m_bytes{};
    int m_count = 0;
    int m_expected = 0;
};
