// The device listener's peer filter: parsing of the allowed-peer list and the address match.
#include <WorkstationBackend/DevicePeers.h>

#include <optional>

namespace workstation {

namespace {

// The result is a view into the caller's text, so it must not outlive that text; all-blank input
// gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number of 1..maxDigits digits, at most `maxValue`; nothing else.
std::optional<uint32_t> Decimal(std::string_view text, std::size_t maxDigits, uint32_t maxValue)
{
    // The length limit also keeps the sum below from overflowing: three digits reach 999 at most.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > maxValue)
        return std::nullopt;
    return value;
}

// Dotted-decimal "a.b.c.d", each part 0..255.
std::optional<uint32_t> ParseAddress(std::string_view text)
{
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.');
        const bool last = part == 3;
        // The first three parts need a dot after them and the last must have none, so "10.0.0" and
        // "10.0.0.1.5" both fail here.
        if (last != (dot == std::string_view::npos))
            return std::nullopt;
        const auto value = Decimal(text.substr(0, dot), 3, 255);
        if (!value)
            return std::nullopt;
        address = address << 8 | *value;
        text = last ? std::string_view{} : text.substr(dot + 1);
    }
    return address;
}

uint32_t MaskOfPrefix(uint32_t prefix)
{
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 is handled apart; 24 gives
    // 0xFFFFFF00.
    return prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
}

}  // namespace

CDevicePeerFilter CDevicePeerFilter::FromSetting(std::string_view setting, std::vector<std::string>* malformed)
{
    CDevicePeerFilter filter;
    // Only a blank setting admits everyone. A list without one valid entry leaves no blocks, and
    // Allows then refuses every address.
    if (Trimmed(setting).empty()) {
        filter.m_blocks = {{0, 0}};  // 0.0.0.0/0: every peer
        return filter;
    }
    while (true) {
        const std::size_t comma = setting.find(',');
        const std::string_view entry = Trimmed(setting.substr(0, comma));
        // Empty entries, as in "a,,b" or after a trailing comma, are skipped and not reported.
        if (!entry.empty()) {
            const std::size_t slash = entry.find('/');
            const auto address = ParseAddress(entry.substr(0, slash));
            // An address without a slash is a single host; a slash with nothing after it makes the
            // entry malformed.
            const auto prefix = slash == std::string_view::npos ? std::optional<uint32_t>(32)
                                                                : Decimal(entry.substr(slash + 1), 2, 32);
            if (address && prefix) {
                const uint32_t mask = MaskOfPrefix(*prefix);
                filter.m_blocks.push_back({*address & mask, mask});
            } else if (malformed) {
                malformed->emplace_back(entry);
            }
        }
        if (comma == std::string_view::npos)
            break;
        setting.remove_prefix(comma + 1);
    }
    return filter;
}

// The address must have its first part in the top byte, as ParseAddress builds it.
bool CDevicePeerFilter::Allows(uint32_t address) const
{
    for (const Block& block : m_blocks)
        if ((address & block.mask) == block.network)
            return true;
    return false;
}

std::string CDevicePeerFilter::AddressText(uint32_t address)
{
    return std::to_string(address >> 24) + '.' + std::to_string(address >> 16 & 0xFF) + '.' +
           std::to_string(address >> 8 & 0xFF) + '.' + std::to_string(address & 0xFF);
}

}  // namespace workstation
