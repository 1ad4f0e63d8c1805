// The device listener's peer list: which setting allows which host, and which entries are
// rejected as malformed.
#include <WorkstationBackend/DevicePeers.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

namespace workstation {
namespace {

uint32_t Address(const char* text)
{
    in_addr address{};
    EXPECT_EQ(inet_pton(AF_INET, text, &address), 1) << text;
    return ntohl(address.s_addr);
}

struct PeerCase {
    const char* setting;
    std::vector<const char*> allowed;
    std::vector<const char*> refused;
    std::vector<std::string> malformed;
};

TEST(DevicePeers, SettingsAllowExactlyTheirPeers)
{
    const PeerCase cases[] = {
        // Empty, blank: every peer, routable addresses included.
        {"",
         {"127.0.0.1", "127.0.0.2", "10.0.0.1", "192.168.0.1", "8.8.8.8", "1.2.3.4", "100.64.0.1", "0.0.0.0",
          "255.255.255.255"},
         {},
         {}},
        {" \t ", {"127.0.0.1", "203.0.113.7"}, {}, {}},
        // An explicit list replaces the local networks, loopback included.
        {"192.168.1.20", {"192.168.1.20"}, {"192.168.1.21", "127.0.0.1", "10.0.0.1"}, {}},
        {" 10.20.0.0/16 , 203.0.113.7,127.0.0.1 ",
         {"10.20.0.0", "10.20.255.255", "203.0.113.7", "127.0.0.1"},
         {"10.21.0.0", "10.19.255.255", "203.0.113.8", "127.0.0.2"},
         {}},
        // Host bits of a block are ignored; /0 is every host, /32 one.
        {"10.1.2.3/8", {"10.200.0.1"}, {"11.0.0.0"}, {}},
        {"0.0.0.0/0", {"8.8.8.8", "0.0.0.0", "255.255.255.255"}, {}, {}},
        {"198.51.100.9/32", {"198.51.100.9"}, {"198.51.100.8"}, {}},
        {"172.16.0.0/12", {"172.31.1.1"}, {"172.32.0.1"}, {}},
        // Malformed entries are left out and named; the well-formed ones still count.
        {"256.1.1.1, 1.2.3, 1.2.3.4.5, 1.2.3.4/33, 1.2.3.4/, /8, a.b.c.d, 1.2.3.-4, 1..2.3, 1.2.3.4/8x, "
         "1.2.3.4/-1, 0001.2.3.4, 10.0.0.0/008, 192.168.7.7",
         {"192.168.7.7"},
         {"127.0.0.1", "1.2.3.4", "10.0.0.1", "192.168.7.8"},
         {"256.1.1.1", "1.2.3", "1.2.3.4.5", "1.2.3.4/33", "1.2.3.4/", "/8", "a.b.c.d", "1.2.3.-4", "1..2.3",
          "1.2.3.4/8x", "1.2.3.4/-1", "0001.2.3.4", "10.0.0.0/008"}},
        // A list with nothing well-formed allows nobody (it does not fall back to every peer:
        // the administrator meant to restrict).
        {"localhost, *", {}, {"127.0.0.1", "192.168.0.1"}, {"localhost", "*"}},
        // Empty entries between commas are not entries.
        {",,127.0.0.1,,", {"127.0.0.1"}, {"10.0.0.1"}, {}},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(std::string("setting \"") + c.setting + "\"");
        std::vector<std::string> malformed;
        const CDevicePeerFilter filter = CDevicePeerFilter::FromSetting(c.setting, &malformed);
        for (const char* peer : c.allowed)
            EXPECT_TRUE(filter.Allows(Address(peer))) << peer;
        for (const char* peer : c.refused)
            EXPECT_FALSE(filter.Allows(Address(peer))) << peer;
        EXPECT_EQ(malformed, c.malformed);
    }
}

TEST(DevicePeers, AddressTextIsDottedDecimal)
{
    EXPECT_EQ(CDevicePeerFilter::AddressText(0x7F000001u), "127.0.0.1");
    EXPECT_EQ(CDevicePeerFilter::AddressText(0xC0A8FF0Au), "192.168.255.10");
    EXPECT_EQ(CDevicePeerFilter::AddressText(0u), "0.0.0.0");
}

}  // namespace
}  // namespace workstation
