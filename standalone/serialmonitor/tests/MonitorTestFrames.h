// Monitor frames for the tests, built byte by byte as the recorder sends them.
#pragma once

#include <VelmoraSerialPort/MonitorFrame.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace monitortest {

using Frame = std::array<uint8_t, serialmon::kMonitorFrameBytes>;

// A frame with I, II, V1..V6 from leads[0], [1], [6..11] (12-lead layout; a 3-channel frame
// takes leads[0..2]) and the flags byte. Unused bytes carry a pattern the decoder must ignore.
inline Frame MakeFrame(const std::array<int16_t, 12>& leads, uint8_t flags, bool threeChannel = false)
{
  Frame f{};
  f[0] = 0xA5;
  f[1] = 0x5A;
  f[2] = flags;
  f[3] = 0xEE;
  auto put = [&](int at, int16_t v) {
    f[static_cast<size_t>(at)] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
    f[static_cast<size_t>(at + 1)] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  };
  put(4, leads[0]);
  put(6, leads[1]);
  if (threeChannel) {
    put(8, leads[2]);
  } else {
    for (int k = 0; k < 6; ++k) put(8 + 2 * k, leads[static_cast<size_t>(6 + k)]);
  }
  f[20] = 0x11;
  f[21] = 0x22;
  f[22] = 0x33;
  return f;
}

// The known signal of the simulated recorder at frame n (500 frames a second): lead I a 1 mV
// square wave (3495 units high, 0.4 s per level), II a 2 Hz sine of 1000 units, V1..V6 steps of
// the frame number; a pace mark every 500th frame.
inline Frame KnownSignalFrame(int n)
{
  std::array<int16_t, 12> leads{};
  leads[0] = static_cast<int16_t>((n / 200) % 2 ? serialmon::kAdUnitsPerMillivolt : 0);
  leads[1] = static_cast<int16_t>(std::lround(1000.0 * std::sin(2.0 * 3.14159265358979 * 2.0 * n / 500.0)));
  for (int k = 0; k < 6; ++k) leads[static_cast<size_t>(6 + k)] = static_cast<int16_t>((n % 100) * (k + 1));
  return MakeFrame(leads, n % 500 == 0 ? serialmon::kPaceFlagBit : 0);
}

inline std::vector<uint8_t> KnownSignalStream(int first, int count)
{
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(count) * serialmon::kMonitorFrameBytes);
  for (int n = first; n < first + count; ++n) {
    const Frame f = KnownSignalFrame(n);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

}  // namespace monitortest
