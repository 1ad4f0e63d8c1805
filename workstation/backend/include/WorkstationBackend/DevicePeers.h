// Which hosts may send device records to the workstation's TCP listener.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workstation {

// A set of IPv4 addresses and CIDR blocks. Addresses are in host byte order (127.0.0.1 is
// 0x7F000001).
class CDevicePeerFilter {
public:
    // The filter the setting NET_AllowedPeers describes: a comma-separated list of addresses
    // ("192.168.1.20") and CIDR blocks ("10.20.0.0/16"; host bits are ignored), the way a site
    // narrows who may send. An empty or blank setting allows every peer. Otherwise exactly the well-formed entries are allowed;
    // each malformed entry is left out and appended to `malformed` when given (a list with no
    // well-formed entry allows no peer).
    static CDevicePeerFilter FromSetting(std::string_view setting, std::vector<std::string>* malformed = nullptr);

    bool Allows(uint32_t address) const;

    // "a.b.c.d" of a host-order address.
    static std::string AddressText(uint32_t address);

private:
    struct Block {
        uint32_t network;
        uint32_t mask;
    };
    std::vector<Block> m_blocks;
};

}  // namespace workstation
