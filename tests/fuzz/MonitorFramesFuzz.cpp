// The serial monitor's received blocks: the input picks the channel count, the power-line filter,
// the ring length and the block offset, then is handed over block by block as the port delivers
// it (whole frames parsed, the rest dropped), decoded frame by frame at every byte offset, and
// copied out of the rings in every mode.
#include "FuzzSupport.h"

#include <VelmoraSerialPort/HolterDataMgr.h>
#include <VelmoraSerialPort/MonitorFrame.h>

#include <array>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
  using namespace serialmon;
  quenta::fuzz::InputReader input(data, size);
  const uint8_t pick = input.Take<uint8_t>();
  const int channels = (pick & 1) ? kTwelveLeads : kThreeChannels;
  const int16_t filter = static_cast<int16_t>((pick >> 1) % 4);  // 3 is no known mode
  const int length = 1 + input.Take<uint8_t>() % 64;
  const int offset = static_cast<int8_t>(input.Take<uint8_t>());
  const uint8_t* rest = input.RestData();
  const std::size_t restSize = input.RestSize();

  std::array<int16_t, kMaxRecordValues> record{};
  for (std::size_t at = 0; at < restSize; ++at)
    DecodeMonitorFrame(std::span(rest + at, restSize - at), channels, record);

  CHolterDataMgr* mgr = CHolterDataMgr::GetInstance();
  mgr->ReleaseBuffer();
  mgr->SetFilter(filter);
  mgr->InitBuffer(length, 500, channels);
  for (std::size_t at = 0; at < restSize; at += kReceiveBlockBytes) {
    const std::size_t n = std::min<std::size_t>(kReceiveBlockBytes, restSize - at);
    auto* block = new unsigned char[n];
    std::memcpy(block, rest + at, n);
    mgr->OnReceiveData(block, new int(static_cast<int>(n)), offset);
  }
  mgr->CopyData(2 * length + 3);
  std::vector<std::vector<int16_t>> arrays(kMaxRecordValues, std::vector<int16_t>(static_cast<std::size_t>(length)));
  std::array<int16_t*, kMaxRecordValues> out{};
  for (int a = 0; a < kMaxRecordValues; ++a) out[static_cast<std::size_t>(a)] = arrays[static_cast<std::size_t>(a)].data();
  for (int mode = -1; mode <= 4; ++mode) {
    int total = 0, index = 0;
    mgr->CopyData(length, channels, mode, out, total, index);
  }
  const int pos = mgr->GetDrawPos();
  if (pos < 0 || pos >= length || mgr->GetReadPos() >= 2 * length) __builtin_trap();
  mgr->ReleaseBuffer();
  return 0;
}
