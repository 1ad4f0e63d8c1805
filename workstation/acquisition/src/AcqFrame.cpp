// Decoding of the acquisition box's 40-byte frames.
#include <WorkstationAcquisition/AcqFrame.h>

namespace workstation {
namespace {

constexpr uint8_t kSync0 = 0xA5;
constexpr uint8_t kSync1 = 0xC3;
constexpr uint8_t kTrailer0 = 0x0D;
constexpr uint8_t kTrailer1 = 0x0A;
constexpr uint8_t kLeadOffFlagsFollow = 'F';
constexpr uint8_t kNoLeadOff = 'Z';
constexpr uint8_t kOverflowTagAbove = 'V';

constexpr int kLeadOffset = 2;   // I, II, V1..V6
constexpr int kExtraOffset = 18; // E0..E5

// Signed big-endian 16-bit value at `offset` (the caller has checked the frame's length).
int16_t ReadValue(std::span<const uint8_t> frame, int offset)
{
    const auto high = static_cast<uint16_t>(frame[static_cast<size_t>(offset)]);
    const auto low = static_cast<uint16_t>(frame[static_cast<size_t>(offset) + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

// Keeps the low 16 bits of a 32-bit result, as the box's derived leads wrap.
int16_t Wrap16(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

// A double truncated toward zero, kept as 16 bits.
int16_t Truncate16(double value)
{
    return Wrap16(static_cast<int32_t>(value));
}

struct Leads {
    int32_t i, ii, v1, v2, v3, v4, v5, v6;
};

Leads ReadLeads(std::span<const uint8_t> frame)
{
    int32_t v[8];
    for (int k = 0; k < 8; ++k)
        v[k] = ReadValue(frame, kLeadOffset + 2 * k);
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

int16_t ExtraInput(std::span<const uint8_t> frame, int input)
{
    return ReadValue(frame, kExtraOffset + 2 * input);
}

// Channel mask of the leads DecodeAcqFrame writes for a check type before the extra channels.
uint32_t LeadChannels(int checkType)
{
    switch (checkType) {
    case kCheck12Lead:
    case kCheck15Lead:
    case kCheck12LeadVcg:
    case kCheck16Lead:
    case kCheck18Lead:
        return 0xFFFu;  // 0..11
    case kCheckVcg:
        return 0x7FC3u;  // 0, 1, 6..14
    case kCheckLatePotentials:
        return 0x7u;
    case kCheckHrv:
        return 0x1u;
    default:
        return 0;
    }
}

// Channel mask of the extra channels; 0 with `known` false for a type without extra channels.
uint32_t ExtraChannels(int checkType, bool& known)
{
    known = true;
    switch (checkType) {
    case kCheck12Lead:
        return 0;
    case kCheck15Lead:
    case kCheck12LeadVcg:
        return 0x7000u;  // 12..14
    case kCheck16Lead:
        return 0xF000u;  // 12..15
    case kCheck18Lead:
        return 0x3F000u; // 12..17
    default:
        known = false;
        return 0;
    }
}

// True when every channel of `mask` has a buffer and the index lies inside the buffers.
bool HasRoom(const AcqChannels& channels, uint32_t mask, int sampleIndex)
{
    if (sampleIndex < 0 || sampleIndex >= channels.length)
        return false;
    for (int k = 0; k < kAcqChannelCount; ++k)
        if ((mask >> k & 1u) && !channels.channel[static_cast<size_t>(k)])
            return false;
    return true;
}

void Store(const AcqChannels& channels, int channel, int sampleIndex, int16_t value)
{
    channels.channel[static_cast<size_t>(channel)][sampleIndex] = value;
}

void StoreExtraLeads(std::span<const uint8_t> frame, const AcqChannels& channels, int sampleIndex, int checkType,
                     const AcqExtraLeadPicks* picks)
{
    int count = 0;
    switch (checkType) {
    case kCheck15Lead:
        if (picks) {
            for (int k = 0; k < 3; ++k)
                Store(channels, 12 + k, sampleIndex, ExtraInput(frame, MapExtraLeadSelector((*picks)[static_cast<size_t>(k)])));
            return;
        }
        count = 3;
        break;
    case kCheck12LeadVcg:
        count = 3;
        break;
    case kCheck16Lead:
        count = 4;
        break;
    case kCheck18Lead:
        count = 6;
        break;
    default:
        return;
    }
    for (int k = 0; k < count; ++k)
        Store(channels, 12 + k, sampleIndex, ExtraInput(frame, k));
}

}  // namespace

bool IsAcqFrame(std::span<const uint8_t> frame)
{
    return frame.size() >= static_cast<size_t>(kAcqFrameBytes) && frame[0] == kSync0 && frame[1] == kSync1 &&
           frame[38] == kTrailer0 && frame[39] == kTrailer1;
}

int MapExtraLeadSelector(int lead)
{
    return lead >= 13 && lead <= 17 ? lead - 12 : 0;
}

int DecodeExtraLeads(std::span<const uint8_t> frame, const AcqChannels& channels, int sampleIndex, int checkType,
                     const AcqExtraLeadPicks* picks)
{
    bool known = false;
    const uint32_t mask = ExtraChannels(checkType, known);
    if (!known || frame.size() < static_cast<size_t>(kAcqFrameBytes) || !HasRoom(channels, mask, sampleIndex))
        return kAcqFrameRefused;
    StoreExtraLeads(frame, channels, sampleIndex, checkType, picks);
    return kAcqFrameDecoded;
}

int DecodeAcqFrame(std::span<const uint8_t> frame, const AcqChannels& channels, int sampleIndex, int checkType,
                   const AcqExtraLeadPicks* picks)
{
    if (!IsAcqFrame(frame))
        return kAcqFrameRefused;
    const uint32_t leads = LeadChannels(checkType);
    bool known = false;
    const uint32_t extra = ExtraChannels(checkType, known);
    // Every buffer is checked before the first write, so a refusal leaves all of them as they were.
    if (leads == 0 || !HasRoom(channels, leads | extra, sampleIndex))
        return kAcqFrameRefused;

    const Leads l = ReadLeads(frame);
    switch (checkType) {
    case kCheckLatePotentials:
        Store(channels, 0, sampleIndex, Wrap16(l.v1 - l.v2));
        Store(channels, 1, sampleIndex, Wrap16(l.v3 - l.v4));
        Store(channels, 2, sampleIndex, Wrap16(l.v5 - l.v6));
        return kAcqFrameDecoded;
    case kCheckHrv:
        Store(channels, 0, sampleIndex, Wrap16(l.ii));
        return kAcqFrameDecoded;
    default:
        break;
    }

    const int32_t chest[6] = {l.v1, l.v2, l.v3, l.v4, l.v5, l.v6};
    Store(channels, 0, sampleIndex, Wrap16(l.i));
    Store(channels, 1, sampleIndex, Wrap16(l.ii));
    for (int k = 0; k < 6; ++k)
        Store(channels, 6 + k, sampleIndex, Wrap16(chest[k]));

    if (checkType == kCheckVcg) {
        // The frontal leads III..aVF are not written for a vectorcardiogram.
        const double i = l.i, ii = l.ii, v1 = l.v1, v2 = l.v2, v3 = l.v3, v4 = l.v4, v5 = l.v5, v6 = l.v6;
        Store(channels, 12, sampleIndex, Truncate16(v3 * 0.171 - v1 * 0.781 + v4 * 0.61));
        Store(channels, 13, sampleIndex, Truncate16((2 * ii - i) * 0.21833333333333335 + v5 * 0.345 - v6));
        Store(channels, 14, sampleIndex, Truncate16(v4 * 0.133 - (v2 * 0.374 + v1 * 0.264 + v3 * 0.231) + v5 * 0.736));
        return kAcqFrameDecoded;
    }

    // Right shifts of negative values are arithmetic (sign-keeping).
    Store(channels, 2, sampleIndex, Wrap16(l.ii - l.i));
    Store(channels, 3, sampleIndex, Wrap16(-((l.i + l.ii) >> 1)));
    Store(channels, 4, sampleIndex, Wrap16(l.i - (l.ii >> 1)));
    Store(channels, 5, sampleIndex, Wrap16(l.ii - (l.i >> 1)));
    StoreExtraLeads(frame, channels, sampleIndex, checkType, picks);
    return kAcqFrameDecoded;
}

void UnpackBitFlags(uint8_t low, uint8_t high, std::array<uint8_t, 16>& flags)
{
    for (int bit = 0; bit < 8; ++bit) {
        flags[static_cast<size_t>(bit)] = static_cast<uint8_t>(low >> bit & 1u);
        flags[static_cast<size_t>(bit) + 8] = static_cast<uint8_t>(high >> bit & 1u);
    }
}

void ApplyAcqStatus(std::span<const uint8_t> frame, AcqStatusFlags& flags)
{
    if (frame.size() < static_cast<size_t>(kAcqFrameBytes))
        return;
    if (frame[30] == kLeadOffFlagsFollow)
        UnpackBitFlags(frame[31], frame[32], flags.leadOff);
    else if (frame[30] == kNoLeadOff)
        flags.leadOff.fill(0);
    if (frame[34] > kOverflowTagAbove)
        UnpackBitFlags(frame[35], frame[36], flags.overflow);
}

int NextAcqFrameStart(std::span<const uint8_t, kAcqBlockBytes> block)
{
    constexpr int kLastWhole = kAcqBlockBytes - kAcqFrameBytes;  // 760: start of the last whole frame
    auto syncStartsAt = [&](int start) {
        return block[static_cast<size_t>(start)] == kSync0 &&
               (start + 1 >= kAcqBlockBytes || block[static_cast<size_t>(start) + 1] == kSync1);
    };
    auto goodFrameAt = [&](int start) {
        return IsAcqFrame(block.subspan(static_cast<size_t>(start), static_cast<size_t>(kAcqFrameBytes)));
    };
    // A good frame ending right before the start, and the sync after it.
    for (int start = kAcqBlockBytes; start > kLastWhole; --start)
        if (goodFrameAt(start - kAcqFrameBytes) && (start == kAcqBlockBytes || syncStartsAt(start)))
            return start;
    // A trailer (of a frame that lost or gained a byte) ending right before the sync.
    for (int start = kAcqBlockBytes - 1; start > kLastWhole; --start)
        if (block[static_cast<size_t>(start) - 2] == kTrailer0 && block[static_cast<size_t>(start) - 1] == kTrailer1 &&
            syncStartsAt(start))
            return start;
    // The frames that follow the last good one.
    for (int good = kLastWhole; good >= 0; --good) {
        if (!goodFrameAt(good))
            continue;
        int start = good + kAcqFrameBytes;
        while (start + kAcqFrameBytes <= kAcqBlockBytes)
            start += kAcqFrameBytes;
        return start;
    }
    return kAcqBlockBytes;
}

}  // namespace workstation
