// Frame decoding, block parsing, the draw ring's positions and copies, and the capture file.
#include <VelmoraSerialPort/HolterDataMgr.h>
#include <VelmoraSerialPort/MonitorFrame.h>

#include "MonitorTestFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace serialmon {
namespace {

using monitortest::Frame;
using monitortest::MakeFrame;

// Builds 23-byte monitor frames in memory and checks what the decoder and the CHolterDataMgr
// singleton make of them. The first two tests call DecodeMonitorFrame directly. The ring tests
// pass frames through Deliver or DeliverInBlocks into OnReceiveData, then compare positions and
// copied arrays with the frame number carried in lead I. The manager is one shared instance, so
// the fixture releases its buffer and turns the filter off before each test, and each test sizes
// the ring with InitBuffer before delivering.
struct DecodeCase {
  const char* what;
  int16_t i, ii;
  uint8_t flags;
  int16_t iii, avr, avl, avf, pace;
};

TEST(MonitorFrame, DerivesTheLimbLeadsIn16BitsAndTheMarkFromBit2)
{
  // The second row tells truncating division from a right shift: -3 / 2 is -1, so aVR is 1 and aVF
  // is 0 - (-1) = 1, where a shift would give -2 and make both of them 2.
  const DecodeCase cases[] = {
      {"plain", 100, 300, 0x00, 200, -200, -50, 250, 0},
      {"sum halves toward 0", -3, 0, 0x04, 3, 1, -3, 1, 4},
      {"other flag bits are no pace", 0, 0, 0x03, 0, 0, 0, 0, 0},
      {"pace with other bits", 0, 0, 0xFF, 0, 0, 0, 0, 4},
      // I + II = 40000 wraps to -25536 in 16 bits: aVR = 12768; III = 0.
      {"16-bit wrap", 20000, 20000, 0, 0, 12768, 10000, 10000, 0},
      // II - I = 65535 wraps to -1; I - II / 2 = -49151 to 16385; II - I / 2 = 49151 to -16385.
      {"difference wraps", -32768, 32767, 0, -1, 0, 16385, -16385, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int16_t, 12> leads{};
    leads[0] = c.i;
    leads[1] = c.ii;
    // Entries 2 to 5 stay 0 and MakeFrame does not send them in the 12-lead layout, so the values
    // expected at record[2..5] can only come from the derivation.
    for (int k = 0; k < 6; ++k) leads[static_cast<size_t>(6 + k)] = static_cast<int16_t>(1000 + k);
    const Frame frame = MakeFrame(leads, c.flags);
    std::array<int16_t, kMaxRecordValues> record{};
    ASSERT_EQ(DecodeMonitorFrame(frame, kTwelveLeads, record), 13);
    EXPECT_EQ(record[0], c.i);
    EXPECT_EQ(record[1], c.ii);
    EXPECT_EQ(record[2], c.iii);
    EXPECT_EQ(record[3], c.avr);
    EXPECT_EQ(record[4], c.avl);
    EXPECT_EQ(record[5], c.avf);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(record[static_cast<size_t>(6 + k)], 1000 + k);
    EXPECT_EQ(record[12], c.pace);
  }
}

TEST(MonitorFrame, ThreeChannelModeReadsThreeWordsAndRefusesShortInput)
{
  std::array<int16_t, 12> leads{-7, 300, -32768};
  const Frame frame = MakeFrame(leads, 0x04, true);
  std::array<int16_t, kMaxRecordValues> record{};
  ASSERT_EQ(DecodeMonitorFrame(frame, kThreeChannels, record), 4);
  EXPECT_EQ(record[0], -7);
  EXPECT_EQ(record[1], 300);
  EXPECT_EQ(record[2], -32768);
  EXPECT_EQ(record[3], 4);
  // The three words end at byte 9, yet 22 bytes are refused: the whole 23-byte frame has to be
  // present.
  EXPECT_EQ(DecodeMonitorFrame(std::span(frame).first(22), kThreeChannels, record), 0);
  // Room for twelve values is one short of the 13 a 12-lead record needs, because the pace value
  // follows the leads.
  std::array<int16_t, 12> small{};
  EXPECT_EQ(DecodeMonitorFrame(frame, kTwelveLeads, small), 0);
}


// Frames whose lead I carries the frame number, for following frames through the ring.
std::vector<uint8_t> NumberedFrames(int first, int count)
{
  std::vector<uint8_t> bytes;
  for (int n = first; n < first + count; ++n) {
    std::array<int16_t, 12> leads{};
    leads[0] = static_cast<int16_t>(n);
    leads[1] = static_cast<int16_t>(2 * n);
    const Frame f = MakeFrame(leads, n % 7 == 0 ? kPaceFlagBit : 0);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

// Hands bytes over as the host does: a new[] copy and a new count, owned by OnReceiveData.
void Deliver(CHolterDataMgr* mgr, const std::vector<uint8_t>& bytes, int offset = 0)
{
  auto* data = new unsigned char[bytes.size()];
  std::memcpy(data, bytes.data(), bytes.size());
  mgr->OnReceiveData(data, new int(static_cast<int>(bytes.size())), offset);
}

void DeliverInBlocks(CHolterDataMgr* mgr, const std::vector<uint8_t>& bytes)
{
  // A block is 736 bytes, exactly 32 frames, so input that starts on a frame boundary is never cut
  // inside a frame. For example, 1005 frames go out as 31 full blocks and a last one of 13 frames.
  for (size_t at = 0; at < bytes.size(); at += kReceiveBlockBytes) {
    const size_t n = std::min<size_t>(kReceiveBlockBytes, bytes.size() - at);
    Deliver(mgr, std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(at + n)));
  }
}

class MonitorRing : public testing::Test {
 protected:
  void SetUp() override
  {
    mgr = CHolterDataMgr::GetInstance();
    mgr->ReleaseBuffer();
    mgr->SetFilter(kFilterOff);
  }
  void TearDown() override
  {
    mgr->ReleaseBuffer();
    mgr->SetFilter(kFilter50Hz);
  }
  std::vector<int16_t> Copy(int mode, int length, int* index = nullptr, int* total = nullptr)
  {
    // The fill of -9 makes a refused copy visible, since the entries keep it when nothing is
    // written.
    std::vector<std::vector<int16_t>> arrays(kMaxRecordValues, std::vector<int16_t>(static_cast<size_t>(length), -9));
    std::array<int16_t*, kMaxRecordValues> out{};
    for (int a = 0; a < kMaxRecordValues; ++a) out[static_cast<size_t>(a)] = arrays[static_cast<size_t>(a)].data();
    int t = 0, i = 0;
    copied = mgr->CopyData(length, kTwelveLeads, mode, out, t, i);
    if (index) *index = i;
    if (total) *total = t;
    pace = arrays[12];
    return arrays[0];
  }
  CHolterDataMgr* mgr = nullptr;
  int copied = 0;
  std::vector<int16_t> pace;
};

TEST_F(MonitorRing, BlocksParseWholeFramesOnlyAndFreeTheirArrays)
{
  struct Case {
    const char* what;
    int bytes, offset, frames;
  } cases[] = {
      {"one block", 736, 0, 32},     {"750 bytes: 14 dropped", 750, 0, 32}, {"less than a frame", 22, 0, 0},
      {"one frame", 23, 0, 1},       {"offset skips a frame", 736, 23, 31}, {"offset past the end", 736, 800, 0},
      {"offset at the end", 736, 736, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // InitBuffer keeps the positions, so without this release the counts would add up over the
    // cases: the second would see 64 frames instead of 32.
    mgr->ReleaseBuffer();
    mgr->InitBuffer(100, 500, kTwelveLeads);
    // Rounds up to whole frames, then cuts: 750 bytes need 33 frames (759 bytes), and the resize
    // leaves 32 whole ones plus 14 bytes of the last.
    std::vector<uint8_t> bytes = NumberedFrames(0, (c.bytes + 22) / 23);
    bytes.resize(static_cast<size_t>(c.bytes));
    Deliver(mgr, bytes, c.offset);
    EXPECT_EQ(mgr->GetTotalFrames(), c.frames);
    EXPECT_EQ(mgr->GetDrawPos(), c.frames);
  }
  // Null arrays are ignored.
  mgr->OnReceiveData(nullptr, new int(23), 0);
  mgr->OnReceiveData(new unsigned char[23](), nullptr, 0);
  // The last table row already left the total at 0, so this shows that neither null call added a
  // frame.
  EXPECT_EQ(mgr->GetTotalFrames(), 0);
}

TEST_F(MonitorRing, PositionsWrapAtOneAndTwoRingLengths)
{
  mgr->InitBuffer(1000, 500, kTwelveLeads);
  DeliverInBlocks(mgr, NumberedFrames(0, 1000));
  // The draw position counts modulo the ring length and the read position modulo twice that
  // length, so they differ after the first lap (0 and 1000) and meet again at 0 after the second.
  EXPECT_EQ(mgr->GetDrawPos(), 0);
  EXPECT_EQ(mgr->GetReadPos(), 1000);
  EXPECT_EQ(mgr->GetTotalFrames(), 1000);
  DeliverInBlocks(mgr, NumberedFrames(1000, 1000));
  EXPECT_EQ(mgr->GetDrawPos(), 0);
  EXPECT_EQ(mgr->GetReadPos(), 0);
  EXPECT_EQ(mgr->GetTotalFrames(), 2000);
  // InitBuffer again keeps the positions; ReleaseBuffer zeroes them.
  DeliverInBlocks(mgr, NumberedFrames(2000, 3));
  mgr->InitBuffer(1000, 500, kTwelveLeads);
  EXPECT_EQ(mgr->GetDrawPos(), 3);
  EXPECT_EQ(mgr->GetTotalFrames(), 2003);
  mgr->ReleaseBuffer();
  EXPECT_EQ(mgr->GetDrawPos(), 0);
  EXPECT_EQ(mgr->GetReadPos(), 0);
  EXPECT_EQ(mgr->GetTotalFrames(), 0);
}

TEST_F(MonitorRing, CopiesForDrawingByMode)
{
  mgr->InitBuffer(1000, 500, kTwelveLeads);
  // Five frames beyond one lap: ring indices 0 to 4 now hold frames 1000 to 1004, while 5 to 999
  // still hold the frames of the same number.
  DeliverInBlocks(mgr, NumberedFrames(0, 1005));
  int index = 0, total = 0;

  const std::vector<int16_t> rotated = Copy(kCopyRotated, 1000, &index, &total);
  ASSERT_EQ(copied, 1);
  // The index is that of the newest frame, (1005 - 1) % 1000 = 4, and the rotated copy begins
  // there: entry k is ring index (4 + k) % 1000.
  EXPECT_EQ(index, 4);
  EXPECT_EQ(total, 1005);
  EXPECT_EQ(rotated[0], 1004);  // ring index 4 first
  EXPECT_EQ(rotated[1], 5);
  EXPECT_EQ(rotated[995], 999);
  EXPECT_EQ(rotated[996], 1000);  // then ring index 0 to 3
  EXPECT_EQ(rotated[999], 1003);
  // Both conditions are constant: entry 997 is ring index 1, which holds frame 1001 = 7 * 143, so
  // a mark of 4 is expected.
  EXPECT_EQ(pace[1001 % 1000 == 1 ? 996 + 1 : 0], 1001 % 7 == 0 ? 4 : 0);

  const std::vector<int16_t> plain = Copy(kCopyPlain, 1000, &index);
  EXPECT_EQ(plain[0], 1000);
  EXPECT_EQ(plain[4], 1004);
  EXPECT_EQ(plain[5], 5);
  EXPECT_EQ(pace[7], 4);
  EXPECT_EQ(pace[8], 0);

  const std::vector<int16_t> cleared = Copy(kCopyClear, 1000, &index);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(cleared, std::vector<int16_t>(1000, 0));

  // A length of 999 against a ring of 1000 is refused as a whole rather than copied in part.
  const std::vector<int16_t> untouched = Copy(kCopyPlain, 999, &index);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(untouched[0], -9);
}

TEST_F(MonitorRing, CopyingFromTheStagingRingStaysInsideIt)
{
  mgr->InitBuffer(100, 500, kTwelveLeads);
  DeliverInBlocks(mgr, NumberedFrames(0, 150));  // read position 150: past the staging ring
  ASSERT_EQ(mgr->GetReadPos(), 150);
  mgr->CopyData(60);  // reads wrap into the 100 staged frames
  EXPECT_EQ(mgr->GetTotalFrames(), 210);
  // 150 + 60 = 210 frames: modulo 200 for the read position and modulo 100 for the draw position,
  // both give 10.
  EXPECT_EQ(mgr->GetReadPos(), 10);
  EXPECT_EQ(mgr->GetDrawPos(), 10);
  // The staging ring holds only the newest parsed frame (frame 149, at index 0): the 50 reads at
  // 150..199 take its empty entries 50..99, the 10 after the wrap entries 0..9.
  const std::vector<int16_t> plain = Copy(kCopyPlain, 100);
  EXPECT_EQ(plain[0], 149);
  EXPECT_EQ(plain[1], 0);
  EXPECT_EQ(plain[50], 0);
  EXPECT_EQ(plain[10], 110);  // not overwritten: frame 110 as parsed
}

TEST_F(MonitorRing, PowerLineFilterRemoves50HzButNeverThePaceValue)
{
  mgr->InitBuffer(1000, 500, kTwelveLeads);
  mgr->SetFilter(kFilter50Hz);
  std::vector<uint8_t> bytes;
  // Ten laps of the ring, of which only the last 1000 frames remain to be measured, so the stretch
  // where the filter is still adapting does not count towards the peak.
  for (int n = 0; n < 10000; ++n) {
    std::array<int16_t, 12> leads{};
    leads[0] = static_cast<int16_t>(std::lround(60.0 * std::sin(2.0 * 3.14159265358979 * 50.0 * n / 500.0 + 0.3)));
    const Frame f = MakeFrame(leads, n % 7 == 0 ? kPaceFlagBit : 0);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  DeliverInBlocks(mgr, bytes);
  int index = 0;
  const std::vector<int16_t> lead1 = Copy(kCopyPlain, 1000, &index);
  int peak = 0;
  for (int16_t v : lead1) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 15) << "the 60-unit 50 Hz hum should be cancelled once the filter has adapted";
  // Ring index i holds frame 9000 + i.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(pace[static_cast<size_t>(i)], (9000 + i) % 7 == 0 ? 4 : 0) << i;
}

}  // namespace
}  // namespace serialmon
