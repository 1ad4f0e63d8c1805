// The HRV plug-in's data side: RR series from a scripted detector, the length check, the derived
// values, the limits of the working area, the record reader, and the real detector and analysis
// on the first five minutes of MIT-BIH record 100.
#include <Wfdb.h>

#include <VelmoraHRV/HrvRecord.h>

#include <PluginFrame/RecordReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace hrvrec;

// A zeroed record buffer with fields addressed by byte offset. Neither accessor checks bounds, so
// the offset plus the size of T must stay within kRecordBytes.
struct Record {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(kRecordBytes, 0);
  unsigned char* data() { return bytes.data(); }
  // Copying bytes avoids alignment trouble at odd offsets. Callers name T explicitly because it
  // sets the field's width: a uint16_t writes two bytes whatever the argument's type.
  template <typename T>
  void Put(int offset, T value) { std::memcpy(bytes.data() + offset, &value, sizeof(T)); }
  template <typename T>
  T Get(int offset) const {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
  }
};

// A detector that reports beats at given positions of the detection pass. Beat k fires at sample
// fireAt[k] with a delay that puts its R wave at position[k] (positions may lie before the
// recording: the delay is what the detector says it is).
struct Script {
  // Calls made before the detection pass; Scripted subtracts them, so fireAt counts from the first
  // detection sample.
  int learnCalls = 0;
  // Must be in ascending order, since only the entry at next is compared with the current sample.
  std::vector<int64_t> fireAt;
  std::vector<int64_t> position;
  int64_t calls = 0;
  std::size_t next = 0;
};
// Global because the detector is a plain function without a context argument. ScriptRecord resets
// it, so one script is active at a time.
Script g_script;

// During learning i is negative and no beat is reported. The delay is chosen so that i minus the
// delay is the scripted position: firing at 10 for position -30 gives a delay of 40.
int Scripted(int, int, QRSINFO* info) {
  const int64_t i = g_script.calls++ - g_script.learnCalls;
  info->beatDetected = 0;
  info->detectionDelay = 0;
  if (i >= 0 && g_script.next < g_script.fireAt.size() && g_script.fireAt[g_script.next] == i) {
    info->beatDetected = 1;
    info->detectionDelay = static_cast<int32_t>(i - g_script.position[g_script.next]);
    ++g_script.next;
  }
  return 0;
}

// A record of `samples` samples at `rate` whose detector finds beats at `positions` (fired one
// sample apart from 10, so any span of positions fits in a short recording).
Record ScriptRecord(int rate, int samples, const std::vector<int64_t>& positions) {
  Record r;
  r.Put<uint16_t>(kSampleRate, static_cast<uint16_t>(rate));
  r.Put<int32_t>(kSampleCount, samples);
  g_script = Script{};
  // Has to equal the number of learning calls DetectBeats makes, 4000 at 500 Hz, or the beats
  // would fire at the wrong samples.
  g_script.learnCalls = std::min(8 * rate, kMaxSamples);
  // Moves the last beat to -(10 + n), so each delay is positive while the intervals stay the same.
  // Five beats ending at 1323 shift by 1338: the last lies at -15 and fires at 14 with a delay of
  // 29.
  const int64_t shift = positions.empty() ? 0 : positions.back() + 10 + static_cast<int64_t>(positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k) {
    g_script.fireAt.push_back(10 + static_cast<int64_t>(k));
    g_script.position.push_back(positions[k] - shift);
  }
  return r;
}

// Beat positions (in samples) whose intervals are `intervals`.
std::vector<int64_t> Positions(const std::vector<int64_t>& intervals) {
  // Starts with a beat at 0, so n intervals give n + 1 beats.
  std::vector<int64_t> p{0};
  for (int64_t d : intervals) p.push_back(p.back() + d);
  return p;
}

// At 360 Hz, 361 samples are 1002.78 ms and must give 1002, where rounding would give 1003. At 500
// Hz the first distance, 123, is dropped and 401 becomes 802.
TEST(HrvBeats, IntervalsDropTheFirstAndTruncateToWholeMilliseconds) {
  struct Case {
    int rate;
    std::vector<int64_t> distances;  // between successive beats, in samples
    std::vector<int16_t> rr;         // expected series
  } cases[] = {
      {500, {123, 401, 400, 399}, {802, 800, 798}},
      {300, {50, 301, 300}, {1003, 1000}},
      {360, {1, 361}, {1002}},
  };
  for (const Case& c : cases) {
    Record r = ScriptRecord(c.rate, 100, Positions(c.distances));
    const int n = DetectBeats(r.data(), &Scripted);
    // An assertion, because the loop below uses n to index the expected values.
    ASSERT_EQ(n, static_cast<int>(c.rr.size())) << c.rate;
    EXPECT_EQ(r.Get<int16_t>(kRrCount), n);
    for (int k = 0; k < n; ++k) EXPECT_EQ(r.Get<int16_t>(kRrSeries + 2 * k), c.rr[k]) << c.rate << " " << k;
  }
}

TEST(HrvBeats, FewerThanThreeBeatsGiveNoSeries) {
  for (int beats : {0, 1, 2}) {
    std::vector<int64_t> positions;
    for (int b = 0; b < beats; ++b) positions.push_back(b * 500);
    Record r = ScriptRecord(500, 100, positions);
    // The result is the beat count less two, so it goes negative for none or one: -2, -1 and 0
    // here.
    EXPECT_EQ(DetectBeats(r.data(), &Scripted), beats - 2);
    HrvAnalysisState state;
    // The first call used up the script, so it is built again before the second one.
    r = ScriptRecord(500, 100, positions);
    EXPECT_EQ(PrepareRecord(r.data(), &state, &Scripted), 0) << beats;
  }
}

// The limits apply to whole seconds: 390999 ms counts as 390 s and passes, while 249999 ms counts
// as 249 s and is refused.
TEST(HrvPrepare, AcceptsTotalsFrom250To390WholeSeconds) {
  struct Case {
    int64_t totalMs;
    int accepted;
    const char* length;
  } cases[] = {
      {249999, 0, ""}, {250000, 1, "00:04:10"}, {300000, 1, "00:05:00"},
      {390999, 1, "00:06:30"}, {391000, 0, ""},
  };
  for (const Case& c : cases) {
    // 1000 Hz: samples are milliseconds; 300 intervals of about a second, the last one takes the rest.
    std::vector<int64_t> d(301, 0);
    // The interval before the series starts; it is dropped, so its 700 ms must not count towards
    // the total.
    d[0] = 700;
    const int64_t each = c.totalMs / 300;
    for (int k = 1; k < 300; ++k) d[k] = each;
    // Makes the sum exact despite the integer division: 249999 gives 299 intervals of 833 and a
    // last one of 932.
    d[300] = c.totalMs - each * 299;
    HrvAnalysisState state;
    // A marker that shows a refused record leaves the old length text in place.
    state.lengthText = "kept";
    Record r = ScriptRecord(1000, 1000, Positions(d));
    ASSERT_EQ(PrepareRecord(r.data(), &state, &Scripted), c.accepted) << c.totalMs;
    EXPECT_EQ(state.lengthText, c.accepted ? QString(c.length) : QString("kept")) << c.totalMs;
    if (c.accepted) {
      EXPECT_EQ(state.rrCount, 300);
    }
  }
}

TEST(HrvPrepare, FillsTheFrequencyAxisAndNonOverlappingPoincarePairs) {
  // 301 intervals: an odd count leaves the last one out of the pairs.
  std::vector<int64_t> d{900};
  // Neighbouring intervals differ, so a swapped or shifted pair would show.
  for (int k = 0; k < 301; ++k) d.push_back(980 + k % 7);
  HrvAnalysisState state;
  Record r = ScriptRecord(1000, 1000, Positions(d));
  ASSERT_EQ(PrepareRecord(r.data(), &state, &Scripted), 1);
  ASSERT_EQ(state.rrCount, 301);
  EXPECT_EQ(state.poincareCount, 150);
  for (int j = 0; j < 150; ++j) {
    // d[0] is the dropped interval, so the series starts at d[1]: pair 0 is d[1] and d[2], 980 and
    // 981.
    EXPECT_EQ(state.poincareX[j], d[1 + 2 * j]);
    EXPECT_EQ(state.poincareY[j], d[2 + 2 * j]);
  }
  // The slot after the last pair stays zero, which shows the odd interval was not stored as half a
  // pair.
  EXPECT_EQ(state.poincareX[150], 0);
  for (int i = 0; i <= 256; ++i) EXPECT_FLOAT_EQ(state.freqAxis[i], i / 512.0f);
}

int g_every50 = 0;
// Fires on every 50th call. The constant delay cancels between beats, so the intervals are 50
// samples, or 50 ms at 1000 Hz.
int Every50(int, int, QRSINFO* info) {
  info->beatDetected = (++g_every50 % 50) == 0;
  info->detectionDelay = 3;
  return 0;
}

TEST(HrvBeats, MoreBeatsThanTheWorkingAreaHoldsAreRefusedWithoutWritingPastIt) {
  Record r;
  r.Put<uint16_t>(kSampleRate, 1000);
  r.Put<int32_t>(kSampleCount, kMaxSamples);
  // Acts as a guard value: an interval written past the series would overwrite it.
  r.Put<int16_t>(kSamples, 1234);  // the first sample sits right after the interval count
  g_every50 = 0;
  // One more than the capacity is how too many beats are reported. The last valid slot is still
  // filled, as the check for 50 shows.
  EXPECT_EQ(DetectBeats(r.data(), &Every50), kRrCapacity + 1);
  EXPECT_EQ(r.Get<int16_t>(kRrCount), kRrCapacity + 1);
  EXPECT_EQ(r.Get<int16_t>(kSamples), 1234);
  EXPECT_EQ(r.Get<int16_t>(kRrSeries + 2 * (kRrCapacity - 1)), 50);
  // The counter also runs through learning, so it is reset to give the second call the same beats.
  g_every50 = 0;
  HrvAnalysisState state;
  EXPECT_EQ(PrepareRecord(r.data(), &state, &Every50), 0);
}

TEST(HrvBeats, SampleRatesAndCountsOutsideTheRecordFindNothing) {
  struct Case {
    int rate;
    int32_t count;
  } cases[] = {{0, 1000}, {500, -1}, {500, kMaxSamples + 1}};
  for (const Case& c : cases) {
    Record r;
    r.Put<uint16_t>(kSampleRate, static_cast<uint16_t>(c.rate));
    r.Put<int32_t>(kSampleCount, c.count);
    g_every50 = 0;
    // Any result below 1 means no usable series, so the exact value is left open.
    EXPECT_LT(DetectBeats(r.data(), &Every50), 1) << c.rate << " " << c.count;
  }
  // The learning pass of a high rate stops at the record's room for samples.
  Record r;
  r.Put<uint16_t>(kSampleRate, 65535);
  r.Put<int32_t>(kSampleCount, 10);
  g_every50 = 0;
  DetectBeats(r.data(), &Every50);
  // Eight seconds at 65535 Hz would take 524280 learning calls; the count shows learning ended at
  // kMaxSamples, followed by one call for each of the 10 samples.
  EXPECT_EQ(g_every50, kMaxSamples + 10);
}

class HrvFile : public testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("hrv-reader-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path Write(const std::vector<unsigned char>& bytes) {
    const fs::path p = folder_ / "Tmp.hrv";
    // The stream is a temporary, so it is closed and flushed at the end of the statement, before
    // the reader opens the file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  fs::path folder_;
};

TEST_F(HrvFile, ReadsOneWholeRecordAndRefusesShortOrOverfullOnes) {
  Record good;
  good.Put<uint32_t>(0, 0x48525630u);
  good.Put<uint16_t>(kSampleRate, 360);
  good.Put<int32_t>(kSampleCount, kMaxSamples);
  // Fills the last sample slot, so the comparison below also covers data far into the record.
  good.Put<int16_t>(kSamples + 2 * (kMaxSamples - 1), -77);
  struct Case {
    std::size_t size;
    int32_t count;
    int result;
  } cases[] = {
      {kRecordBytes, kMaxSamples, kRecordRead},
      {kRecordBytes + 100, 1000, kRecordRead},
      {kRecordBytes - 1, 1000, kRecordRefused},
      {100, 1000, kRecordRefused},
      {0, 0, kRecordRefused},
      {kRecordBytes, kMaxSamples + 1, kRecordRefused},
      {kRecordBytes, -5, kRecordRefused},
  };
  CMyReadFile reader;
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good.bytes;
    // Written before the resize, while the buffer still has full length; at 100 or 0 bytes the
    // field might no longer exist.
    std::memcpy(bytes.data() + kSampleCount, &c.count, 4);
    bytes.resize(c.size, 0x5a);
    const fs::path p = Write(bytes);
    Record into;
    // A non-zero fill proves that the reader itself wrote each byte, including the zeros expected
    // after a refusal.
    std::fill(into.bytes.begin(), into.bytes.end(), 0xee);
    ASSERT_EQ(reader.ReadHrvFile(QString::fromStdString(p.string()), into.data()), c.result) << c.size;
    if (c.result == kRecordRead) {
      EXPECT_TRUE(std::equal(into.bytes.begin(), into.bytes.end(), bytes.begin())) << c.size;
    } else {
      EXPECT_TRUE(std::all_of(into.bytes.begin(), into.bytes.end(), [](unsigned char b) { return b == 0; }));
    }
  }
  // When there is no file to read, the buffer must stay as it was, unlike after a refusal, which
  // clears it. An empty path, a missing file and a folder all count as no file.
  Record untouched;
  untouched.bytes[5] = 9;
  EXPECT_EQ(reader.ReadHrvFile(QString(), untouched.data()), kRecordNoFile);
  EXPECT_EQ(reader.ReadHrvFile(QString::fromStdString((folder_ / "none.hrv").string()), untouched.data()),
            kRecordNoFile);
  EXPECT_EQ(reader.ReadHrvFile(QString::fromStdString(folder_.string()), untouched.data()), kRecordNoFile);
  EXPECT_EQ(untouched.bytes[5], 9);
}

// The first 300 s of record 100's MLII lead, with the real detector and analysis.
TEST(HrvRealData, Mitbih100FiveMinutesGiveTheAnnotatedRhythm) {
  const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
  wfdb::Header header;
  std::vector<std::vector<int32_t>> samples;
  std::string error;
  const int rate = 360;
  const int count = 300 * rate;
  ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &samples, &error, 0, count)) << error;
  ASSERT_EQ(static_cast<int>(samples[0].size()), count);
  std::vector<wfdb::Annotation> annotations;
  ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.atr", &annotations, &error));
  std::vector<int64_t> beats;
  for (const auto& a : annotations) {
    // The annotation file also marks events that are not beats, and those would split intervals.
    if (wfdb::IsBeatCode(a.code) && a.sample < count) beats.push_back(a.sample);
  }
  ASSERT_GT(beats.size(), 300u);
  double annotatedMean = 0;
  for (std::size_t k = 1; k < beats.size(); ++k) annotatedMean += beats[k] - beats[k - 1];
  // Turns the mean distance from samples into milliseconds, to compare with the detector's series.
  annotatedMean = annotatedMean / static_cast<double>(beats.size() - 1) * 1000.0 / rate;

  Record r;
  r.Put<uint32_t>(0, 0x48525630u);
  r.Put<uint16_t>(kSampleRate, rate);
  r.Put<int32_t>(kSampleCount, count);
  // Subtracts the recording's baseline of 1024, so the stored samples are centred near zero.
  for (int i = 0; i < count; ++i) r.Put<int16_t>(kSamples + 2 * i, static_cast<int16_t>(samples[0][i] - 1024));
  auto state = std::make_unique<HrvAnalysisState>();
  ASSERT_EQ(PrepareRecord(r.data(), state.get()), 1);
  // The series holds two entries fewer than there are beats; the tolerance allows for a few beats
  // missed or added.
  EXPECT_NEAR(state->rrCount, static_cast<int>(beats.size()) - 2, 2);
  double mean = 0;
  for (int k = 0; k < state->rrCount; ++k) mean += state->rr[k];
  mean /= state->rrCount;
  EXPECT_NEAR(mean, annotatedMean, annotatedMean * 0.01);

  CHrvana calc;
  RunAnalysis(&calc, state.get(), 0, true);
  // A copy, because each later run overwrites state->params.
  const HRV_parameter first = state->params;
  EXPECT_NEAR(first.meanRR, mean, 0.5);
  EXPECT_EQ(state->trendCount, 0);
  EXPECT_EQ(state->hist.binCount, 15);
  for (int order = 1; order <= 3; ++order) {
    RunAnalysis(&calc, state.get(), order, false);
    const HRV_parameter& p = state->params;
    // Exact equality is meant: detrending must leave these values as the first run computed them,
    // not merely close.
    EXPECT_EQ(p.meanRR, first.meanRR) << order;
    EXPECT_EQ(p.meanHR, first.meanHR) << order;
    EXPECT_EQ(p.NN50, first.NN50) << order;
    EXPECT_EQ(p.NN20, first.NN20) << order;
    EXPECT_EQ(p.pNN50, first.pNN50) << order;
    EXPECT_EQ(p.pNN20, first.pNN20) << order;
    // SD1 to the correlation dimension: the nonlinear block, fields 27 to 39.
    EXPECT_EQ(std::memcmp(&p.SD1, &first.SD1, 13 * 4), 0) << order;
    EXPECT_GT(state->trendCount, 1000) << order;
    EXPECT_EQ(state->detrendOrder, order);
  }
}

}  // namespace
