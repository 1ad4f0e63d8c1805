// The late-potential data side: the reader on the workstation's own files and on hostile ones,
// the detection run with a scripted detector (gates, RR series, mean RR, beat capacity) and with
// the real libraries on synthetic leads, the spectra's segments, the RR window, the scroll rules
// and the language rule.
#include <VelmoraVLP/VlpAnalysis.h>
#include <VelmoraVLP/VlpPlot.h>

#include <PluginFrame/RecordReader.h>
#include <SaecgCalc/DetectSAECG.h>
#include <SyntheticXyz.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vlp::VlpAnalysisState;

// The process id in the directory name keeps test processes that run at the same time apart. The
// directory is created on demand, so callers need no setup. An empty name yields the directory
// itself, which the reader test uses as a path that is not a file.
fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("vlp-record-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Copies the value's bytes as the host holds them, so the result is little-endian on a
// little-endian host. Callers name T explicitly because it sets the field's width, and offset +
// sizeof(T) has to lie inside the vector, as nothing checks it here.
template <class T>
void PutLe(std::vector<unsigned char>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// A record file as the workstation writes it, with the leads at the offsets given (0: the usual
// ones) and `extra` bytes of padding between the head and the first lead.
std::vector<unsigned char> RecordFile(uint32_t n, uint16_t rate, uint32_t gap = 0) {
  // Twelve bytes per sample are three leads of int32_t. The ull factor makes the product 64 bits
  // wide, so a large n cannot wrap the size.
  std::vector<unsigned char> bytes(vlprec::kHeadBytes + gap + 12ull * n, 0);
  PutLe<uint32_t>(bytes, 0, vlprec::kKind);
  PutLe<uint32_t>(bytes, vlprec::kGain, 1000);
  PutLe<uint16_t>(bytes, vlprec::kSampleRate, rate);
  PutLe<uint32_t>(bytes, vlprec::kSampleCount, n);
  // Z first, then X, then Y: the words decide.
  const uint32_t base = vlprec::kHeadBytes + gap;
  // The three words hold the offsets of X, Y and Z in that order, while the data lies as Z, X, Y.
  // With n = 500 and a gap of 64, Z starts 64 bytes after the head, X 2064 and Y 4064. A reader
  // that assumed a fixed order would return the wrong lead.
  PutLe<uint32_t>(bytes, vlprec::kArrayWords, base + 4 * n);
  PutLe<uint32_t>(bytes, vlprec::kArrayWords + 4, base + 8 * n);
  PutLe<uint32_t>(bytes, vlprec::kArrayWords + 8, base);
  for (uint32_t i = 0; i < n; ++i) {
    // The leads get separate value ranges, so one taken for another shows at once: for n = 500, X
    // runs from 1000 to 1499, Y from 2000 to 2499 and Z from -3000 down to -3499.
    PutLe<int32_t>(bytes, base + 4 * n + 4 * i, static_cast<int32_t>(1000 + i));   // X
    PutLe<int32_t>(bytes, base + 8 * n + 4 * i, static_cast<int32_t>(2000 + i));   // Y
    PutLe<int32_t>(bytes, base + 4 * i, static_cast<int32_t>(-3000 - static_cast<int>(i)));  // Z
  }
  return bytes;
}

fs::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
  const fs::path path = Scratch(name);
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before the path reaches a reader.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(VlpReader, TakesTheLeadsFromTheOffsetsTheFileNames) {
  const fs::path path = Write("moved.vlp", RecordFile(500, 1000, 64));
  auto record = std::make_unique<VLPRECORD>();
  std::vector<int32_t> x, y, z;
  CMyReadFile reader;
  // The size checks below are ASSERTs because the element checks after them would index past the
  // end of a short vector.
  ASSERT_EQ(reader.ReadVlpFile(QString::fromStdString(path.string()), record.get(), &x, &y, &z), kRecordRead);
  ASSERT_EQ(x.size(), 500u);
  ASSERT_EQ(y.size(), 500u);
  ASSERT_EQ(z.size(), 500u);
  EXPECT_EQ(x[0], 1000);
  EXPECT_EQ(x[499], 1499);
  EXPECT_EQ(y[7], 2007);
  EXPECT_EQ(z[499], -3499);
  EXPECT_EQ(record->Get<uint16_t>(vlprec::kSampleRate), 1000);
}

// Every file that does not hold its leads is refused, and nothing of it (nor of the record read
// before) is left behind; no allocation larger than the file is made (the sample count 2^32 - 1
// would ask for 48 GiB).
TEST(VlpReader, RefusesFilesThatDoNotHoldTheirLeads) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // One byte less than the head is the largest file that cannot hold a head.
  cases.push_back({"head-short-by-one", std::vector<unsigned char>(vlprec::kHeadBytes - 1, 0)});
  {
    // With no samples the head is complete and the three offsets all point at the end of the file,
    // so the zero count alone has to cause the refusal.
    auto b = RecordFile(0, 1000);
    cases.push_back({"no-samples", b});
  }
  {
    // The leads are whole here; only the rate is unusable.
    auto b = RecordFile(100, 0);
    cases.push_back({"rate-zero", b});
  }
  {
    // Y lies last in the file, so dropping one byte leaves it 399 of its 400 bytes.
    auto b = RecordFile(100, 1000);
    b.pop_back();
    cases.push_back({"last-lead-short-by-a-byte", b});
  }
  {
    // Four bytes times this count needs more than 32 bits, so the size has to be compared with the
    // file in wider arithmetic.
    auto b = RecordFile(100, 1000);
    PutLe<uint32_t>(b, vlprec::kSampleCount, 0xFFFFFFFFu);
    cases.push_back({"huge-count", b});
  }
  {
    // Y starts four bytes before the end of the head. Its 400 bytes still lie inside the file, so
    // a check against the file's end alone would accept it.
    auto b = RecordFile(100, 1000);
    PutLe<uint32_t>(b, vlprec::kArrayWords + 4, vlprec::kHeadBytes - 4);
    cases.push_back({"lead-inside-the-head", b});
  }
  {
    // The sum of this offset and the lead's 400 bytes wraps in 32 bits: 0xFFFFFFF0 + 400 becomes
    // 384, which would look like a place inside the file.
    auto b = RecordFile(100, 1000);
    PutLe<uint32_t>(b, vlprec::kArrayWords + 8, 0xFFFFFFF0u);
    cases.push_back({"lead-past-the-end", b});
  }
  {
    // X begins inside the file, but 396 bytes remain for its 400, so its last sample lies beyond
    // the end. Checking only where a lead starts would miss this.
    auto b = RecordFile(100, 1000);
    PutLe<uint32_t>(b, vlprec::kArrayWords, static_cast<uint32_t>(b.size() - 396));
    cases.push_back({"lead-overlapping-the-end", b});
  }
  // Each case reads this file first into the same record and vectors, so that the refusal after it
  // has something to clear.
  const fs::path good = Write("good.vlp", RecordFile(100, 1000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write(std::string(c.name) + ".vlp", c.bytes);
    auto record = std::make_unique<VLPRECORD>();
    std::vector<int32_t> x, y, z;
    CMyReadFile reader;
    ASSERT_EQ(reader.ReadVlpFile(QString::fromStdString(good.string()), record.get(), &x, &y, &z), kRecordRead);
    EXPECT_EQ(reader.ReadVlpFile(QString::fromStdString(path.string()), record.get(), &x, &y, &z), kRecordRefused);
    EXPECT_TRUE(x.empty() && y.empty() && z.empty());
    // Zero capacity asks for more than clear(), which keeps the buffers: a refusal has to release
    // the memory of the earlier leads too.
    EXPECT_EQ(x.capacity() + y.capacity() + z.capacity(), 0u);
    // The whole record is compared, so a head copied in before the refusal would be noticed.
    const std::vector<unsigned char> zero(sizeof(record->bytes), 0);
    EXPECT_EQ(std::memcmp(record->bytes, zero.data(), zero.size()), 0);
  }
  auto record = std::make_unique<VLPRECORD>();
  std::vector<int32_t> x, y, z;
  CMyReadFile reader;
  EXPECT_EQ(reader.ReadVlpFile(QString::fromStdString(Scratch("missing.vlp").string()), record.get(), &x, &y, &z),
            kRecordNoFile);
  // This path is the scratch directory, which exists but is no file; the answer is the same as for
  // a missing one.
  EXPECT_EQ(reader.ReadVlpFile(QString::fromStdString(Scratch("").string()), record.get(), &x, &y, &z),
            kRecordNoFile);
  EXPECT_EQ(reader.ReadVlpFile(QString(), record.get(), &x, &y, &z), kRecordNoFile);
}

// ---- the detection run with a scripted detector ----

struct Script {
  // The calls below this count get a negative index and report nothing.
  int learning = 0;           // calls of the learning pass
  std::set<int> beats;        // detection-pass indices at which a beat is confirmed
  // Handed back with each beat as its detectionDelay; the analysis subtracts it from the index to
  // get the R position.
  int delay = 0;
  int calls = 0;
  // A set, so one single element at the end shows that the rate was the same in all calls.
  std::set<int> rates;
};
// The detector is passed as a plain function and can carry no state, so it finds its script here.
// A test has to point this at its own live Script before it calls AnalyseRecord.
Script* g_script = nullptr;

int ScriptedDetector(int, int rate, QRSINFO* info) {
  Script& s = *g_script;
  // Taken before the count goes up, so the first call after the learning pass has index 0: with
  // learning = 8000 that is the 8001st call.
  const int index = s.calls - s.learning;
  ++s.calls;
  s.rates.insert(rate);
  *info = QRSINFO{};
  if (index >= 0 && s.beats.count(index)) {
    info->beatDetected = 1;
    info->detectionDelay = s.delay;
  }
  return 0;
}

// The state over synthetic leads at 1000 Hz whose R waves are where the script reports them.
void LoadSynthetic(VlpAnalysisState& s, int beats, saecgtest::QrsEnd end, Script& script) {
  // Reset comes first because several cases may share one state. The script is also overwritten
  // below, so a test that wants other beats or another learning length has to set them after this
  // call.
  s.Reset();
  saecgtest::SyntheticXyz xyz = saecgtest::MakeXyz(1000, 1000, beats, end);
  const auto n = static_cast<std::size_t>(xyz.stride);
  // The samples hold X, Y and Z one after the other, each `stride` values long.
  s.x.assign(xyz.samples.begin(), xyz.samples.begin() + static_cast<std::ptrdiff_t>(n));
  s.y.assign(xyz.samples.begin() + static_cast<std::ptrdiff_t>(n), xyz.samples.begin() + 2 * static_cast<std::ptrdiff_t>(n));
  s.z.assign(xyz.samples.begin() + 2 * static_cast<std::ptrdiff_t>(n), xyz.samples.end());
  s.record.Put<uint32_t>(vlprec::kSampleCount, static_cast<uint32_t>(n));
  s.record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  s.record.Put<uint32_t>(vlprec::kGain, 1000);
  script = Script{};
  script.learning = 8000;
  script.delay = 30;
  // A beat is confirmed `delay` calls after its R wave. With a delay of 30, an R at 1000 is
  // reported at index 1030 and comes back as 1000.
  for (const int32_t r : xyz.r) script.beats.insert(r + script.delay);
}

TEST(VlpDetection, RefusesShortRecordsAndTooFewBeats) {
  struct Case {
    int seconds;       // 0: exactly 8 s less one sample
    int beats;         // beats the detector reports
    int result;
    bool detectorCalled;
  } cases[] = {
      {0, 30, -1, false},
      {8, 8, -1, true},    // exactly 8 s runs both passes
      {20, 21, -1, true},
      {20, 22, 0, true},
  };
  auto state = std::make_unique<VlpAnalysisState>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.beats << " beats");
    Script script;
    LoadSynthetic(*state, 40, saecgtest::QrsEnd::Sharp, script);
    // Keep the first `beats` reported R waves.
    std::set<int> kept;
    // The set iterates in ascending order, so the earliest beats are the ones kept.
    for (const int b : script.beats) {
      if (static_cast<int>(kept.size()) < c.beats) kept.insert(b);
    }
    script.beats = kept;
    const uint32_t n = c.seconds == 0 ? 7999 : static_cast<uint32_t>(c.seconds * 1000);
    // Only the count in the record changes while the vectors keep their length; the call count
    // checked below shows that the run goes by the record.
    state->record.Put<uint32_t>(vlprec::kSampleCount, n);
    g_script = &script;
    EXPECT_EQ(vlp::AnalyseRecord(*state, &ScriptedDetector), c.result);
    EXPECT_EQ(script.calls > 0, c.detectorCalled);
    if (c.detectorCalled) {
      // The learning pass takes 8 s, which is 8000 samples at 1000 Hz, and the detection pass then
      // starts again from the first sample and covers the whole record.
      EXPECT_EQ(script.calls, 8000 + static_cast<int>(n));
      EXPECT_EQ(script.rates, std::set<int>{1000});
    }
    const bool analysed = state->record.Get<int32_t>(vlprec::kAveragedBeats) > 0;
    EXPECT_EQ(analysed, c.result == 0);
  }
}

TEST(VlpDetection, RrSeriesAndMeanOverTheFormedIntervals) {
  auto state = std::make_unique<VlpAnalysisState>();
  Script script;
  LoadSynthetic(*state, 40, saecgtest::QrsEnd::Sharp, script);
  // 22 beats with intervals 700, 710, ... : the interval into the last beat is not formed.
  std::set<int> beats;
  int r = 1000;
  std::vector<int> positions;
  for (int i = 0; i < 22; ++i) {
    positions.push_back(r);
    beats.insert(r + script.delay);
    // The intervals grow by 10, so a shift by one entry shows. The 20 formed ones run from 700 to
    // 890 and sum to 15900, a mean of 795; with the interval of 900 into the last beat the mean
    // would be 800.
    r += 700 + 10 * i;
  }
  // A beat confirmed at an index not beyond its delay is dropped.
  beats.insert(script.delay);
  script.beats = beats;
  g_script = &script;
  vlp::AnalyseRecord(*state, &ScriptedDetector);
  ASSERT_EQ(state->beatCount, 22);
  EXPECT_EQ(state->rPositions[0], 1000);
  // The first entry has no beat before it and holds the first position itself, so the mean,
  // minimum and maximum start from entry 1.
  EXPECT_EQ(state->rr[0], 1000);
  int sum = 0;
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(state->rr[i], positions[static_cast<std::size_t>(i)] - positions[static_cast<std::size_t>(i) - 1]) << i;
    sum += state->rr[i];
  }
  EXPECT_EQ(state->rr[21], 0);
  EXPECT_EQ(state->meanRR, sum / 20);
  EXPECT_EQ(state->minRR, 700);
  EXPECT_EQ(state->maxRR, 700 + 10 * 19);
}

TEST(VlpDetection, StoresNoMoreThanItsCapacityOfBeats) {
  auto state = std::make_unique<VlpAnalysisState>();
  const uint32_t n = 200000;
  state->x.assign(n, 0);
  state->y.assign(n, 0);
  state->z.assign(n, 0);
  state->record.Put<uint32_t>(vlprec::kSampleCount, n);
  state->record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  state->record.Put<uint32_t>(vlprec::kGain, 1000);
  Script script;
  script.learning = 8000;
  // The delay is 0 here, so position k is 50 * (k + 1). The loop starts at 50 because a beat at
  // index 0 would be dropped as not beyond its delay.
  for (int i = 50; i < static_cast<int>(n); i += 50) script.beats.insert(i);  // 3999 beats
  g_script = &script;
  vlp::AnalyseRecord(*state, &ScriptedDetector);
  EXPECT_EQ(state->beatCount, vlp::kBeatCapacity);
  // The last stored position shows that the first beats are kept and the later ones discarded,
  // with no overwriting of earlier entries.
  EXPECT_EQ(state->rPositions[vlp::kBeatCapacity - 1], 50 * vlp::kBeatCapacity);
}

// The real libraries on 150 s of synthetic leads: the result block is SaecgCalc's own output
// for the plug-in's beats, verdict included, and a late tail turns the verdict positive.
TEST(VlpDetection, ResultBlockIsTheLibrarysOutputForThePluginsBeats) {
  for (const auto end : {saecgtest::QrsEnd::Sharp, saecgtest::QrsEnd::LateTail}) {
    auto state = std::make_unique<VlpAnalysisState>();
    Script script;
    LoadSynthetic(*state, 180, end, script);
    g_script = &script;
    ASSERT_EQ(vlp::AnalyseRecord(*state, &ScriptedDetector), 0);
    // The library takes the three leads as one block, X, Y and Z in turn. `in` holds raw pointers
    // into `samples`, `flags` and the state, so these have to stay alive and unresized until
    // SAECG_Detect returns.
    std::vector<int32_t> samples = state->x;
    samples.insert(samples.end(), state->y.begin(), state->y.end());
    samples.insert(samples.end(), state->z.begin(), state->z.end());
    std::vector<int32_t> flags(static_cast<std::size_t>(state->beatCount), 0);
    saecgcalc::SAECG_IN in{samples.data(), static_cast<int32_t>(state->x.size()), 1000, 1000, state->beatCount,
                           state->rPositions, flags.data(), 0};
    auto out = std::make_unique<saecgcalc::SAECG_OUT>();
    CDetectSAECG saecg;
    // This call has to precede SAECG_Detect, since it works on the beat flags, which start out as
    // zeros.
    saecg.GetBeatAccFlag(&in);
    ASSERT_EQ(saecg.SAECG_Detect(out.get(), &in), saecgcalc::kSaecgDone);
    const VLPRECORD& rec = state->record;
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kFqrsDuration), out->fqrsDuration);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kFqrsOnset), out->fqrsOnset);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kFqrsOffset), out->fqrsEnd);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kLas40), out->las40);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kLowAmplitude), out->lowAmplitudeStart);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kAveragedBeats), out->averagedBeats);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kVerdict), out->lateVerdict);
    // Exact comparison of doubles is right here, because both values come from the same library
    // code on the same input.
    EXPECT_EQ(rec.Get<double>(vlprec::kRms40), out->rms40);
    EXPECT_EQ(rec.Get<double>(vlprec::kNoise), out->noiseLevel);
    // Both ends and one inner entry of the 800 filled ones are sampled.
    for (const int k : {0, 120, 799}) {
      for (int lead = 0; lead < 3; ++lead) EXPECT_EQ(rec.Average(lead)[k], out->averageBeat[lead][k]);
      for (int c = 0; c < 7; ++c) EXPECT_EQ(rec.Curve(c)[k], out->curves[c][k]);
    }
    // Entry 800 is the first behind the filled ones and has to stay zero, so a copy that runs too
    // far is seen.
    EXPECT_EQ(rec.Curve(6)[800], 0.0);
    EXPECT_GT(out->averagedBeats, 100);
    EXPECT_EQ(out->lateVerdict, end == saecgtest::QrsEnd::LateTail ? 1 : 0);
  }
}

// A rate the averaging cannot take (0, above 1280 Hz) is refused as such before any detection; the
// highest rate it takes runs.
TEST(VlpDetection, RatesTheAveragingRefusesAreNotAnalysed) {
  struct Case {
    int rate;
    int result;
  } cases[] = {{2000, vlp::kVlpRateOutOfRange}, {1281, vlp::kVlpRateOutOfRange}, {0, vlp::kVlpRateOutOfRange},
               {1280, vlp::kVlpAnalysed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    auto state = std::make_unique<VlpAnalysisState>();
    Script script;
    LoadSynthetic(*state, 40, saecgtest::QrsEnd::Sharp, script);
    state->record.Put<uint16_t>(vlprec::kSampleRate, static_cast<uint16_t>(c.rate));
    // The learning pass lasts 8 s at the rate in the record, so 1280 Hz makes it 10240 calls. With
    // the 8000 set by LoadSynthetic the beats would be reported 2240 calls too early.
    script.learning = 8 * c.rate;
    g_script = &script;
    EXPECT_EQ(vlp::AnalyseRecord(*state, &ScriptedDetector), c.result);
    EXPECT_EQ(script.calls > 0, c.result == vlp::kVlpAnalysed);
    EXPECT_EQ(state->record.Get<int32_t>(vlprec::kAveragedBeats) > 0, c.result == vlp::kVlpAnalysed);
  }
}

// ---- spectra, RR window, scrolling, language ----

TEST(VlpSpectrum, SegmentsStayInsideTheFilledEntries) {
  // The expected length is 80 ms of samples rounded down, as in 1280 * 80 / 1000 = 102. The
  // segments are those that fit in 800 entries, at most 200: onset 650 gives (800 - 650 - 80) / 1
  // + 1 = 71, and onset 700 at 1280 Hz gives none because 700 + 102 exceeds 800. A negative onset
  // counts as 0.
  struct Case {
    int rate, mode, onset;
    vlp::SpectrumPlan plan;
  } cases[] = {
      {1000, 1, 100, {100, 1, 80, 200}},
      {1000, 2, 100, {0, 2, 80, 200}},
      {1000, 0, 100, {0, 0, 0, 0}},
      {1280, 1, 96, {96, 1, 102, 200}},
      {1280, 1, 700, {700, 1, 102, 0}},
      {1280, 2, 0, {0, 2, 102, 200}},
      {2000, 2, 0, {0, 4, 160, 161}},
      {1000, 1, 650, {650, 1, 80, 71}},
      {1000, 1, -5, {0, 1, 80, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, mode " << c.mode << ", onset " << c.onset);
    auto state = std::make_unique<VlpAnalysisState>();
    state->record.Put<uint16_t>(vlprec::kSampleRate, static_cast<uint16_t>(c.rate));
    state->record.Put<int32_t>(vlprec::kFqrsOnset, c.onset);
    const vlp::SpectrumPlan plan = vlp::PlanSpectrum(state->record, c.mode);
    EXPECT_EQ(plan.start, c.plan.start);
    EXPECT_EQ(plan.step, c.plan.step);
    EXPECT_EQ(plan.length, c.plan.length);
    EXPECT_EQ(plan.segments, c.plan.segments);
    // For onset 650 the last segment ends exactly at 650 + 70 + 80 = 800. A plan without segments
    // is left out, since its start and length may exceed the limit.
    if (plan.segments > 0) {
      EXPECT_LE(plan.start + (plan.segments - 1) * plan.step + plan.length, 800);
    }
    // The spectra themselves (the filled entries are handed over alone, so a read past them
    // is an AddressSanitizer report).
    for (int k = 0; k < 800; ++k) state->record.Put<double>(vlprec::kVectorMagnitude + 8 * k, k % 7);
    state->displayMode = c.mode;
    vlp::ComputeSpectrum(*state);
    const auto spectrum = state->Spectrum();
    EXPECT_EQ(spectrum[0][0] != 0.0, plan.segments > 0);
    // Rows beyond the planned segments have to stay zero, and the last row is the first to show a
    // wrong count.
    if (plan.segments < vlp::kSegments) {
      EXPECT_EQ(spectrum[vlp::kSegments - 1][0], 0.0);
    }
  }
}

TEST(VlpRrWindow, BoundsAreExcluded) {
  auto state = std::make_unique<VlpAnalysisState>();
  // Ten percent either side of 800 gives bounds of 720 and 880. Those two values are outside,
  // while 721 and 879 are inside.
  const int rr[] = {0, 720, 721, 800, 879, 880, 1000, 0};
  state->beatCount = 8;
  for (int i = 0; i < 8; ++i) state->rr[i] = rr[i];
  state->meanRR = 800;
  state->lowerPercent = state->upperPercent = 10;
  EXPECT_EQ(vlp::ComputeRrWindow(*state), 3);
  const int inside[] = {0, 0, 1, 1, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state->rrWindow[i], inside[i]) << rr[i];
  EXPECT_EQ(state->insideWindow, 3);
}

// In these cases a lead page is 10 positions and the last position is 90. A page that would
// overshoot does not move at all: 5 stays 5 going back and 81 stays 81 going forward, with no
// clamping to the limit.
TEST(VlpScroll, PagesAndLinesKeepTheRowInsideTheRecord) {
  struct Case {
    vlp::ScrollCode code;
    int p, m, n, expected;
  } cases[] = {
      {vlp::kPageBack, 5, 1000, 100000, 5},   {vlp::kPageBack, 12, 1000, 100000, 2},
      {vlp::kLineBack, 0, 1000, 100000, 0},   {vlp::kLineBack, 3, 1000, 100000, 2},
      {vlp::kLineForward, 89, 1000, 10000, 90}, {vlp::kLineForward, 90, 1000, 10000, 90},
      {vlp::kPageForward, 80, 1000, 10000, 90}, {vlp::kPageForward, 81, 1000, 10000, 81},
  };
  for (const Case& c : cases) EXPECT_EQ(vlp::LeadScroll(c.code, c.p, 0, c.m, c.n), c.expected) << c.code << " " << c.p;
  // With 5000 and 1000 the strip's last position is 4, so a line forward from there stays. The
  // thumb value 9 lies beyond it and leaves the position at 2.
  EXPECT_EQ(vlp::StripScroll(vlp::kLineForward, 3, 0, 1000, 5000), 4);
  EXPECT_EQ(vlp::StripScroll(vlp::kLineForward, 4, 0, 1000, 5000), 4);
  EXPECT_EQ(vlp::StripScroll(vlp::kThumb, 2, 9, 1000, 5000), 2);
}

TEST(VlpLanguage, TableNamesAndTheWorkstationsSpellings) {
  // A name that is not known falls back to index 0, and the match is case-sensitive, so "russian"
  // is unknown. The section keeps the name as it was given even then.
  struct Case {
    const char* name;
    int index;
    const char* ms;
  } cases[] = {{"Chinese", 0, "ms"}, {"English", 1, "ms"}, {"German", 2, "ms"},    {"Italian", 3, "ms"},
               {"Itanian", 3, "ms"}, {"Polish", 4, "ms"},  {"Russian", 5, "мс"},   {"Portuguese", 6, "ms"},
               {"Czech", 7, "ms"},   {"France", 0, "ms"},  {"russian", 0, "ms"}};
  for (const Case& c : cases) {
    const vlp::VlpLanguage language = vlp::SelectVlpLanguage(QString::fromLatin1(c.name));
    EXPECT_EQ(language.index, c.index) << c.name;
    EXPECT_EQ(language.section, QString::fromLatin1(c.name));
    EXPECT_EQ(vlp::UnitsFor(language).ms, QString::fromUtf8(c.ms)) << c.name;
  }
  const vlp::VlpUnits russian = vlp::UnitsFor(vlp::SelectVlpLanguage(QStringLiteral("Russian")));
  EXPECT_EQ(russian.uV, QStringLiteral("мкВ"));
  EXPECT_EQ(russian.hz, QStringLiteral("Гц"));
  EXPECT_EQ(russian.s, QStringLiteral("с"));
}

}  // namespace
