// The acquisition box's frame: 40 bytes sent 1000 times a second, carrying one sample of the
// eight electrode leads (I, II, V1..V6) and of the six extra inputs E0..E5, the lead-off and
// overflow status, between the sync bytes A5 C3 and the trailer 0D 0A. Every value is a signed
// 16-bit big-endian number in the box's own units (no scaling on this side).
//
//   bytes  0-1   sync A5 C3           bytes 30     lead-off tag: 'F' flags follow, 'Z' none off
//   bytes  2-17  I, II, V1..V6        bytes 31-32  lead-off flags R L C1..C6 | F C7 C8 C9 C3R C4R C5R
//   bytes 18-29  E0..E5               bytes 34     overflow tag: above 'V' flags follow
//   bytes 38-39  trailer 0D 0A        bytes 35-36  overflow flags I II C1..C6 | C7 C8 C9 C3R C4R C5R
//
// The decoder writes one sample of each channel of the check type into the caller's channel
// buffers (lead numbers 0..17: I, II, III, aVR, aVL, aVF, V1..V6, then the extra channels).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace workstation {

inline constexpr int kAcqFrameBytes = 40;
inline constexpr int kAcqFramesPerBlock = 20;
inline constexpr int kAcqBlockBytes = kAcqFrameBytes * kAcqFramesPerBlock;  // 20 ms of signal
inline constexpr int kAcqSamplesPerSecond = 1000;
inline constexpr int kAcqChannelCount = 18;

// Check types (DefCheckType).
inline constexpr int kCheck12Lead = 0;
inline constexpr int kCheck15Lead = 1;
inline constexpr int kCheck12LeadVcg = 2;
inline constexpr int kCheck16Lead = 3;
inline constexpr int kCheck18Lead = 4;
inline constexpr int kCheckVcg = 5;
inline constexpr int kCheckLatePotentials = 6;
inline constexpr int kCheckHrv = 7;

// Results of DecodeAcqFrame and DecodeExtraLeads.
inline constexpr int kAcqFrameDecoded = 1;
inline constexpr int kAcqFrameRefused = 0;  // bad framing, unknown check type or no room

// The channel buffers: channel[k] holds `length` samples of lead number k. Only the channels the
// check type writes need a buffer; the others may be null.
struct AcqChannels {
    std::array<int16_t*, kAcqChannelCount> channel{};
    int length = 0;  // samples in every buffer
};

// The extra-lead picks of a 15-lead set: the lead numbers shown in channels 12, 13 and 14.
using AcqExtraLeadPicks = std::array<int, 3>;

// True when `frame` holds at least 40 bytes, starts with A5 C3 and has 0D 0A at bytes 38-39.
bool IsAcqFrame(std::span<const uint8_t> frame);

// The extra input chosen by a lead number: 13 (V8) gives 1 (E1), 14 gives 2, ... 17 gives 5;
// any other lead gives 0 (E0).
int MapExtraLeadSelector(int lead);

// Decodes one frame into the channels at `sampleIndex` for `checkType`. `picks` (may be null)
// chooses the extra inputs of check type 1. Derived leads are computed in 32 bits and wrap to 16
// (III = II - I, aVR = -((I + II) >> 1), aVL = I - (II >> 1), aVF = II - (I >> 1)); the three
// vectorcardiogram channels of check type 5 are computed in double and truncated toward zero.
// Returns kAcqFrameDecoded, or kAcqFrameRefused when the frame is shorter than 40 bytes or badly
// framed, the check type is unknown, the index is outside the buffers or a buffer the check type
// writes is missing; nothing is written then.
int DecodeAcqFrame(std::span<const uint8_t> frame, const AcqChannels& channels, int sampleIndex, int checkType,
                   const AcqExtraLeadPicks* picks);

// Writes the extra channels 12.. of `checkType` from E0..E5 at `sampleIndex`: type 0 none; type 1
// with picks the chosen inputs, without picks and type 2 E0..E2; type 3 E0..E3; type 4 E0..E5.
// Returns kAcqFrameDecoded, or kAcqFrameRefused for any other check type, a frame shorter than
// 40 bytes, an index outside the buffers or a missing buffer (nothing written then). The framing
// is not checked here.
int DecodeExtraLeads(std::span<const uint8_t> frame, const AcqChannels& channels, int sampleIndex, int checkType,
                     const AcqExtraLeadPicks* picks);

// Spreads two status bytes over 16 one-byte flags (0 or 1): `low` to flags 0..7 and `high` to
// flags 8..15, bit 0 first.
void UnpackBitFlags(uint8_t low, uint8_t high, std::array<uint8_t, 16>& flags);

// The electrode status as the live view keeps it.
struct AcqStatusFlags {
    std::array<uint8_t, 16> leadOff{};   // R, L, C1..C6, F, C7, C8, C9, C3R, C4R, C5R
    std::array<uint8_t, 16> overflow{};  // I, II, C1..C6, C7, C8, C9, C3R, C4R, C5R
};

// Applies the status of a decoded frame: lead-off tag 'F' unpacks bytes 31-32, 'Z' clears every
// lead-off flag, any other tag keeps them; an overflow tag above 'V' unpacks bytes 35-36, else
// the overflow flags stay. A frame shorter than 40 bytes changes nothing.
void ApplyAcqStatus(std::span<const uint8_t> frame, AcqStatusFlags& flags);

// Where the frame that continues after a block of 800 bytes begins, for a block that failed
// framing: a frame start in [760, 800] (800: the next block starts on a frame). A byte lost or
// added on the line shifts every later frame; starting the next block at the returned position
// (the 800 - start bytes after it are the beginning of the next frame) brings the stream back
// onto frame boundaries. The start is taken, in this order of preference, where a complete good
// frame ends right before it and its first bytes are the sync; where the trailer 0D 0A ends right
// before it and its first bytes are the sync; after the last complete good frame of the block;
// 800 when the block holds no good frame.
int NextAcqFrameStart(std::span<const uint8_t, kAcqBlockBytes> block);

}  // namespace workstation
