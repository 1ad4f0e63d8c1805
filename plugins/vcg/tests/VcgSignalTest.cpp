// Record loading: the three kinds with their refusals, the Z sign, the ".vcg" rescaling, the
// representative beat and fiducials from an analysed record, and PTB s0010_re through restcore
// as a packed ".ecg" (Frank X, Y, Z as extra leads) and as a ".vcg" (in channels 9 to 11).
#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include "VcgPtbRecord.h"

#include <EcgRecordFile/EcgRecordFile.h>
#include <TwelveLeadRecord.h>
#include <Wfdb.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects the message boxes Load shows.
class MessageLog {
public:
  // The hook captures `this`, so the log must outlive every box shown and two logs must not
  // overlap: the destructor clears the hook instead of putting an earlier one back. Returning IDOK
  // answers each box at once, so a load that shows one does not wait for a user.
  MessageLog() {
    platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
      texts.push_back(r.text);
      captions.push_back(r.caption);
      return platform::ui::IDOK;
    });
  }
  ~MessageLog() { platform::ui::SetMessageBoxHook({}); }
  std::vector<QString> texts;
  std::vector<QString> captions;
};

// A fresh directory for one test, removed with its contents at the end of the scope. The process
// id keeps parallel test processes apart, the counter keeps directories within one process apart.
class TempDir {
public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("vcgsignal-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // Entries can be removed only from a directory its owner may write, so the owner's rights are
    // added back first. Both calls take an error code because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

private:
  fs::path path_;
  static inline int counter_ = 0;
};

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

void WriteBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
void Put(std::vector<unsigned char>& b, T v) {
  // Copies the value's bytes in host order with no padding, so consecutive calls build a packed
  // head whatever the alignment.
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

// A ".txt" file: head, then `values` samples (default: c x n of them, sample k = k).
std::vector<unsigned char> TxtFile(int16_t rate, int16_t channels, int32_t duration, std::vector<int32_t> fid,
                                   long values = -1) {
  // With five fiducials the head takes 2 + 2 + 4 + 5 * 4 = 28 bytes, which is why a 20-byte file
  // counts as a cut head.
  std::vector<unsigned char> b;
  Put(b, rate);
  Put(b, channels);
  Put(b, duration);
  for (int32_t f : fid) Put(b, f);
  // The duration is in milliseconds: 500 Hz for 2000 ms gives 1000 samples per channel, 3000 for
  // three channels. Cases whose head states an absurd size pass their own count, so that no huge
  // block is built.
  if (values < 0) values = static_cast<long>(rate) * duration / 1000 * channels;
  // The remainder keeps each value inside the 16-bit range; below 30000 samples the value equals
  // the position, which lets a test read the channel layout off a sample.
  for (long k = 0; k < values; ++k) Put(b, static_cast<int16_t>(k % 30000));
  return b;
}

template <typename T>
void PutAt(ECGRECORD* r, std::size_t offset, T v) {
  // `offset` counts bytes from the start of the record, and the copy works at unaligned offsets
  // too. The caller must keep offset plus size inside the record.
  std::memcpy(reinterpret_cast<unsigned char*>(r) + offset, &v, sizeof v);
}

void WriteImage(const fs::path& p, const ECGRECORD* r) {
  std::ofstream out(p, std::ios::binary);
  // Writes the whole structure whatever its frame count says, so an image with a bad count still
  // has the full file size.
  out.write(reinterpret_cast<const char*>(r), sizeof(ECGRECORD));
}

void ExpectOrdered(const CVecEcgSignal& s) {
  // Neighbours may be equal, since clamping can put two fiducials on the same sample. With the
  // order proved, checking the last one against the sample count bounds them all.
  for (int k = 1; k < kVcgFiducialCount; ++k) EXPECT_LE(s.m_nFiducials[k - 1], s.m_nFiducials[k]) << k;
  EXPECT_LT(s.m_nFiducials[kVcgTOffset], s.m_nSamples);
}

}  // namespace

TEST(VcgTxt, ReadsCountsFiducialsAndTheFixedTOnset) {
  TempDir dir;
  WriteBytes(dir / "beat.txt", TxtFile(500, 3, 2000, {100, 140, 200, 260, 600}));
  MessageLog log;
  CVecEcgSignal s;
  ASSERT_EQ(s.Load(Q(dir / "beat.txt")), kVcgLoaded);
  EXPECT_TRUE(log.texts.empty());
  EXPECT_EQ(s.m_nSamples, 1000);
  EXPECT_EQ(s.m_nSampleRate, 500);
  EXPECT_EQ(s.m_nChannels, 3);
  // The file holds five fiducials and the signal six: the T onset is put in at index 4, and the
  // file's fifth value, 600, moves to index 5.
  const int expected[6] = {100, 140, 200, 260, kVcgTxtTOnset, 600};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.m_nFiducials[k], expected[k]) << k;
    EXPECT_EQ(s.m_nLoadedFiducials[k], expected[k]) << k;
  }
  EXPECT_EQ(s.Sample(0, 0), 0);
  EXPECT_EQ(s.Sample(1, 0), 1000);  // channel after channel
  EXPECT_EQ(s.Sample(2, 999), 2999);
  EXPECT_STREQ(s.m_szName, "NoName");
  EXPECT_STREQ(s.m_szRecordNumber, "Velmora00001");
}

TEST(VcgTxt, FiducialsAreClampedToTheChannels) {
  CVecEcgSignal s;
  // The five values are P onset, P offset, QRS onset, QRS offset and T offset. -5 rises to 0,
  // while 50000 and 99999 fall to the last index, 199.
  const auto b = TxtFile(500, 3, 400, {-5, 10, 20, 50000, 99999});  // n = 200
  ASSERT_TRUE(s.LoadTxt(b.data(), b.size()));
  EXPECT_EQ(s.m_nFiducials[kVcgPOnset], 0);
  EXPECT_EQ(s.m_nFiducials[kVcgQrsOffset], 199);
  EXPECT_EQ(s.m_nFiducials[kVcgTOnset], 199);  // 252 lies past a 200-sample beat
  EXPECT_EQ(s.m_nFiducials[kVcgTOffset], 199);
}

TEST(VcgTxt, BadCountsAndShortFilesFailWithTheReadError) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  // Each entry spoils one thing, apart from the last, which joins a huge duration to 32767
  // channels so that the size computed from the head far exceeds the few samples present. The
  // first lacks a single sample: 2999 of 3000.
  const Case cases[] = {
      {"short sample block", TxtFile(500, 3, 2000, {1, 2, 3, 4, 5}, 2999)},
      {"head only", TxtFile(500, 3, 2000, {1, 2, 3, 4, 5}, 0)},
      {"cut head", std::vector<unsigned char>(20, 0)},
      {"rate 99", TxtFile(99, 3, 2000, {1, 2, 3, 4, 5})},
      {"rate 2001", TxtFile(2001, 3, 100, {1, 2, 3, 4, 5})},
      {"two channels", TxtFile(500, 2, 2000, {1, 2, 3, 4, 5})},
      {"negative channels", TxtFile(500, -3, 2000, {1, 2, 3, 4, 5}, 0)},
      {"zero duration", TxtFile(500, 3, 0, {1, 2, 3, 4, 5})},
      {"negative duration", TxtFile(500, 3, -2000, {1, 2, 3, 4, 5}, 0)},
      {"huge duration", TxtFile(2000, 32767, INT32_MAX, {1, 2, 3, 4, 5}, 10)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteBytes(dir / "bad.txt", c.bytes);
    // A new log for each case, so a size of 1 means exactly one box for this file.
    MessageLog log;
    CVecEcgSignal s;
    EXPECT_EQ(s.Load(Q(dir / "bad.txt")), kVcgLoadFailed) << c.what;
    ASSERT_EQ(log.texts.size(), 1u) << c.what;
    EXPECT_EQ(log.texts[0], QStringLiteral("读取数据错误")) << c.what;
    EXPECT_EQ(log.captions[0], QStringLiteral("提示")) << c.what;
    // A refused file must leave no half-filled signal: the counts read from its head may not stay
    // behind.
    EXPECT_FALSE(s.HasSamples()) << c.what;
    EXPECT_EQ(s.m_nSamples, 0) << c.what;
    EXPECT_EQ(s.m_nSampleRate, 0) << c.what;
  }
}

TEST(VcgKinds, TheFinalExtensionInAnyCaseChoosesTheReader) {
  TempDir dir;
  fs::create_directories(dir / "study.vcg");
  const auto txt = TxtFile(500, 3, 2000, {100, 140, 200, 260, 600});
  WriteBytes(dir / "upper.TXT", txt);
  // The folder's name ends in ".vcg", so a reader chosen by searching the whole path for an
  // extension would pick the wrong kind.
  WriteBytes(dir / "study.vcg" / "inside.txt", txt);
  MessageLog log;
  CVecEcgSignal s;
  EXPECT_EQ(s.Load(Q(dir / "upper.TXT")), kVcgLoaded);
  EXPECT_EQ(s.m_nSamples, 1000);
  EXPECT_EQ(s.Load(Q(dir / "study.vcg" / "inside.txt")), kVcgLoaded);
  EXPECT_EQ(s.m_nSamples, 1000);
  EXPECT_TRUE(log.texts.empty());
  // No known kind, no extension, a missing file: the read error, never a silent empty signal.
  WriteBytes(dir / "beat.dat", txt);
  // The signal still holds the beat loaded above, so the check for no samples also proves that a
  // failed load drops the earlier data. "beat.dat" has valid contents and is refused for its
  // extension alone.
  for (const char* name : {"beat.dat", "beat", "missing.txt", "missing.vcg", "missing.ecg"}) {
    log.texts.clear();
    EXPECT_EQ(s.Load(Q(dir / name)), kVcgLoadFailed) << name;
    ASSERT_EQ(log.texts.size(), 1u) << name;
    EXPECT_EQ(log.texts[0], QStringLiteral("读取数据错误")) << name;
    EXPECT_FALSE(s.HasSamples());
  }
}

// An analysed record as restcore leaves it: heart rate, boundaries in the first lead record
// and a representative beat in channels 9 to 11.
std::unique_ptr<ECGRECORD> AnalysedRecord() {
  auto r = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof(ECGRECORD));
  r->sampleRate = 500;
  r->medianLength = 1000;
  r->sex = 1;
  // Date and time are packed alike: the first part from bit 16 up, the second in bits 8 to 15, the
  // third in the low byte. December 31, 2023 is 2023, 12, 31.
  r->examDate = (2023u << 16) | (12u << 8) | 31u;
  r->examTime = (23u << 16) | (59u << 8) | 58u;
  // Seven bytes are six characters and the terminating zero.
  std::memcpy(r->patientName, "Li Lei", 7);
  std::memcpy(r->recordNumber, "R123", 5);
  const int16_t m[8] = {72, 160, 90, 380, 410, 55, 60, -30};
  // Byte offsets of the eight measurements, in the order in which the signal lists them; m[0] is
  // the heart rate.
  const std::size_t offs[8] = {360, 362, 366, 368, 370, 1094, 1096, 1098};
  for (int k = 0; k < 8; ++k) PutAt(r.get(), offs[k], m[k]);
  // The boundaries lie at 1532 plus an offset, in mixed widths: P and T as 32-bit values, QRS as
  // 16-bit ones. Writing the wrong width would spill into the neighbouring field.
  PutAt<int32_t>(r.get(), 1532 + 8, 101);
  PutAt<int32_t>(r.get(), 1532 + 12, 151);
  PutAt<int16_t>(r.get(), 1532 + 188, 201);
  PutAt<int16_t>(r.get(), 1532 + 190, 261);
  PutAt<int32_t>(r.get(), 1532 + 148, 401);
  PutAt<int32_t>(r.get(), 1532 + 152, 601);
  for (int i = 0; i < 1000; ++i) {
    // Three different ramps, so that a swapped channel or a wrong sign shows in any sample but the
    // first.
    r->medianBeats[i][9] = static_cast<int16_t>(i);
    r->medianBeats[i][10] = static_cast<int16_t>(-i);
    r->medianBeats[i][11] = static_cast<int16_t>(2 * i);
  }
  r->medianBeats[5][11] = 100;
  // The one 16-bit value without a positive counterpart: its negation, 32768, wraps back to
  // -32768.
  r->medianBeats[6][11] = -32768;
  return r;
}

TEST(VcgRecord, BuildFromRecordTakesBeatFiducialsAndHeader) {
  CVecEcgSignal s;
  auto r = AnalysedRecord();
  // BuildFromRecord works on the signal's own record, so filling that record directly tests the
  // step without a file or an analysis.
  std::memcpy(s.GetRecord(), r.get(), sizeof(ECGRECORD));
  ASSERT_TRUE(s.BuildFromRecord());
  EXPECT_EQ(s.m_nSamples, 1000);
  EXPECT_EQ(s.m_nSampleRate, 500);
  // 1000 samples at 500 Hz last 1000 * 1000 / 500 = 2000 ms.
  EXPECT_EQ(s.m_nDurationMs, 2000);
  EXPECT_EQ(s.m_nChannels, 3);
  const int f[6] = {101, 151, 201, 261, 401, 601};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.m_nFiducials[k], f[k]) << k;
  const int m[8] = {72, 160, 90, 380, 410, 55, 60, -30};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.m_nMeasurements[k], m[k]) << k;
  EXPECT_STREQ(s.m_szName, "Li Lei");
  EXPECT_STREQ(s.m_szRecordNumber, "R123");
  EXPECT_EQ(s.m_bMale, 1);
  EXPECT_EQ(s.Sample(0, 7), 7);
  EXPECT_EQ(s.Sample(1, 7), -7);
  EXPECT_EQ(s.Sample(2, 7), -14);
  EXPECT_EQ(s.Sample(2, 5), -100);     // Z is stored negated
  EXPECT_EQ(s.Sample(2, 6), -32768);   // and the 16-bit negation keeps -32768
  EXPECT_EQ(s.GetExamTime(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
  // February 30 does not exist. The record is changed without another build, so this also shows
  // that the exam time is read from the record at each call.
  s.GetRecord()->examDate = (2023u << 16) | (2u << 8) | 30u;
  EXPECT_FALSE(s.GetExamTime().isValid());
}

TEST(VcgRecord, FiducialsPastTheBeatAreClampedAndRateZeroIsRefused) {
  CVecEcgSignal s;
  auto r = AnalysedRecord();
  PutAt<int32_t>(r.get(), 1532 + 152, 9999);
  // This 16-bit field is the QRS onset; -40 must be read as signed to end at 0 and not at the last
  // sample.
  PutAt<int16_t>(r.get(), 1532 + 188, -40);
  std::memcpy(s.GetRecord(), r.get(), sizeof(ECGRECORD));
  ASSERT_TRUE(s.BuildFromRecord());
  EXPECT_EQ(s.m_nFiducials[kVcgTOffset], 999);
  EXPECT_EQ(s.m_nFiducials[kVcgQrsOnset], 0);
  // The build before this one succeeded, so the refusal must also clear the samples it left.
  s.GetRecord()->sampleRate = 0;
  EXPECT_FALSE(s.BuildFromRecord());
  EXPECT_FALSE(s.HasSamples());
}

// A ".vcg" image at 400 units per mV with the beat's channels: written, loaded, rescaled.
TEST(VcgRecord, VcgImageIsRescaledToThousandUnitsPerMv) {
  auto r = PtbWithFrankLeads(true);
  ASSERT_TRUE(r) << "PTB s0010_re with Frank leads";
  // The PTB record is 2000 units per mV; halve it to 1000 and state 400, as a device at
  // 400 units per mV would (the rescaling then multiplies by 2.5).
  for (uint32_t f = 0; f < r->frameCount; ++f)
    for (int c = 0; c < 12; ++c) r->samples[f][c] = static_cast<int16_t>(r->samples[f][c] / 5);
  // The division by 5 took 2000 units per mV down to 400, so this value agrees with the samples,
  // and loading scales them by 1000 / 400 = 2.5.
  r->countsPerMillivolt = 400;
  // -3 * 2.5 = -7.5 pins the rounding: the result must be -7, where rounding down or half away
  // from zero would give -8. The same value goes into an extra lead to show that both arrays are
  // scaled alike.
  r->samples[0][0] = -3;
  r->extraSamples[0][0] = -3;
  TempDir dir;
  WriteImage(dir / "S0010.VCG", r.get());
  MessageLog log;
  CVecEcgSignal s;
  ASSERT_EQ(s.Load(Q(dir / "S0010.VCG")), kVcgLoaded) << (log.texts.empty() ? "" : log.texts[0].toStdString());
  EXPECT_EQ(s.GetRecord()->countsPerMillivolt, 1000u);
  EXPECT_EQ(s.GetRecord()->samples[0][0], -7);
  EXPECT_EQ(s.GetRecord()->extraSamples[0][0], -7);
  EXPECT_EQ(s.GetRecord()->medianLength, 1000);
}

TEST(VcgRecord, RefusedRecordsFailWithTheReadError) {
  TempDir dir;
  auto r = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof(ECGRECORD));
  r->sampleRate = 1000;
  r->frameCount = 10000;
  // With zero units per mV there is no factor that leads to 1000, so the image must be refused.
  r->countsPerMillivolt = 0;
  WriteImage(dir / "zero.vcg", r.get());
  r->countsPerMillivolt = 1000;
  r->frameCount = 400000;
  WriteImage(dir / "long.vcg", r.get());
  // The packed form of a 400000-frame record cannot be written by the writer; patch its count.
  r->frameCount = 10;
  ASSERT_EQ(WritePackedEcgRecord((dir / "long.ecg").string().c_str(), r.get()), 0);
  {
    // Opening for both input and output keeps the existing contents, where output alone would
    // empty the file. The enclosing block closes the stream, so the patched count is on disk
    // before Load reads it.
    std::fstream f(dir / "long.ecg", std::ios::in | std::ios::out | std::ios::binary);
    const uint32_t n = 400000;
    f.seekp(292);
    f.write(reinterpret_cast<const char*>(&n), sizeof n);
  }
  for (const char* name : {"zero.vcg", "long.vcg", "long.ecg"}) {
    MessageLog log;
    CVecEcgSignal s;
    EXPECT_EQ(s.Load(Q(dir / name)), kVcgLoadFailed) << name;
    ASSERT_EQ(log.texts.size(), 1u) << name;
    EXPECT_EQ(log.texts[0], QStringLiteral("读取数据错误")) << name;
    EXPECT_FALSE(s.HasSamples()) << name;
  }
}

// PTB s0010_re through the real restcore, in both record kinds.
class VcgPtb : public ::testing::Test {
protected:
  // Runs once for the suite, since both records are costly to make and the tests only read them.
  // If the PTB data cannot be read, `dir_` stays null, and each test checks that first.
  static void SetUpTestSuite() {
    auto ecg = PtbWithFrankLeads(false);
    auto vcg = PtbWithFrankLeads(true);
    if (!ecg || !vcg) return;
    dir_ = new TempDir;
    // The packed record sits in a folder named like a whole image: its own extension counts.
    fs::create_directories(*dir_ / "exam.vcg");
    ecgPath_ = Q(*dir_ / "exam.vcg" / "s0010.ecg");
    vcgPath_ = Q(*dir_ / "study.vcg");
    ASSERT_EQ(WritePackedEcgRecord((*dir_ / "exam.vcg" / "s0010.ecg").string().c_str(), ecg.get()), 0);
    WriteImage(*dir_ / "study.vcg", vcg.get());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static inline TempDir* dir_ = nullptr;
  static inline QString ecgPath_;
  static inline QString vcgPath_;
};

// The QRS maximum vector of the frontal, horizontal and sagittal planes computed here from the
// signal's channels, with no help from the class.
std::vector<VcgVector> OwnMaxVectors(const CVecEcgSignal& s) {
  // Channel numbers of the horizontal and vertical axis per plane: frontal X and Y, horizontal X
  // and Z, sagittal Z and Y. They are written out here so that a wrong axis table in the class
  // cannot hide.
  const int hc[3] = {0, 0, 2}, vc[3] = {1, 2, 1};
  std::vector<VcgVector> out(3);
  const double scale = s.UnitsPerMv();
  for (int p = 0; p < 3; ++p) {
    // The range is half-open: the sample at the QRS offset is left out.
    for (int i = s.m_nFiducials[kVcgQrsOnset]; i < s.m_nFiducials[kVcgQrsOffset]; ++i) {
      const double h = s.Sample(hc[p], i) / scale, v = s.Sample(vc[p], i) / scale;
      const double a = std::hypot(h, v);
      if (a > out[p].amplitude) out[p] = {a, std::atan2(v, h) * 180.0 / M_PI};
    }
  }
  return out;
}

TEST_F(VcgPtb, BothKindsLoadWithHeartRateFiducialsAndAgreeingVectors) {
  ASSERT_NE(dir_, nullptr) << "PTB s0010_re not readable";
  MessageLog log;
  CVecEcgSignal ecg, vcg;
  ASSERT_EQ(ecg.Load(ecgPath_), kVcgLoaded) << (log.texts.empty() ? "" : log.texts[0].toStdString());
  ASSERT_EQ(vcg.Load(vcgPath_), kVcgLoaded) << (log.texts.empty() ? "" : log.texts[0].toStdString());
  EXPECT_TRUE(log.texts.empty());
  RecordProperty("heartRateEcg", ecg.m_nMeasurements[0]);
  RecordProperty("heartRateVcg", vcg.m_nMeasurements[0]);
  for (const CVecEcgSignal* s : {&ecg, &vcg}) {
    EXPECT_GE(s->m_nMeasurements[0], 80);
    EXPECT_LE(s->m_nMeasurements[0], 84);
    EXPECT_EQ(s->m_nSamples, 1000);
    EXPECT_EQ(s->m_nSampleRate, 1000);
    ExpectOrdered(*s);
    // ExpectOrdered allows equal neighbours, but the maximum vectors below need a QRS range that
    // is not empty.
    EXPECT_LT(s->m_nFiducials[kVcgQrsOnset], s->m_nFiducials[kVcgQrsOffset]);
    EXPECT_STREQ(s->m_szName, "Test Patient");
    EXPECT_EQ(s->GetExamTime(), QDateTime(QDate(2024, 3, 7), QTime(9, 15, 30)));
  }
  EXPECT_EQ(ecg.GetRecord()->countsPerMillivolt, 2000u);  // ".ecg" keeps its resolution
  EXPECT_EQ(vcg.GetRecord()->countsPerMillivolt, 1000u);  // ".vcg" is rescaled

  VcgVector ve[3], vv[3];
  ASSERT_TRUE(CAnalysisVcg(&ecg).GetMaxVectors(ve, ecg.m_nFiducials[kVcgQrsOnset], ecg.m_nFiducials[kVcgQrsOffset]));
  ASSERT_TRUE(CAnalysisVcg(&vcg).GetMaxVectors(vv, vcg.m_nFiducials[kVcgQrsOnset], vcg.m_nFiducials[kVcgQrsOffset]));
  const auto own = OwnMaxVectors(ecg);
  for (int p = 0; p < 3; ++p) {
    RecordProperty("qrsMaxMv" + std::to_string(p), std::to_string(ve[p].amplitude));
    // A floor against loops of zeros, which would pass the comparisons below by agreeing with each
    // other.
    EXPECT_GT(ve[p].amplitude, 0.2) << p;
    // The two kinds differ in resolution and are analysed separately, hence the wider tolerance;
    // the comparison with the own computation uses the same samples and can be tighter.
    EXPECT_NEAR(ve[p].amplitude, vv[p].amplitude, 0.01) << p;
    EXPECT_NEAR(ve[p].amplitude, own[p].amplitude, 1e-3) << p;
    EXPECT_NEAR(ve[p].angle, own[p].angle, 1.0) << p;
  }
}

// Shoelace area with the vertical axis upward: positive for a counter-clockwise loop.
double SignedArea(const CVecEcgSignal& s, int plane, int begin, int end) {
  const int h = CAnalysisVcg::GetPlaneAxisX(plane), v = CAnalysisVcg::GetPlaneAxisY(plane);
  double a = 0;
  for (int i = begin; i < end; ++i) {
    // The last sample is joined to the first, which closes the loop; without that edge the area
    // would depend on where the origin lies.
    const int j = i + 1 < end ? i + 1 : begin;
    // Twice the signed triangle between the origin and one edge. For the square (0,0), (1,0),
    // (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is 1 and the turn counter-clockwise.
    a += static_cast<double>(s.Sample(h, i)) * s.Sample(v, j) - static_cast<double>(s.Sample(h, j)) * s.Sample(v, i);
  }
  return a / 2;
}

TEST_F(VcgPtb, RotationFollowsADominantSignedArea) {
  ASSERT_NE(dir_, nullptr);
  MessageLog log;
  CVecEcgSignal s;
  ASSERT_EQ(s.Load(ecgPath_), kVcgLoaded);
  CAnalysisVcg a(&s);
  int checked = 0;
  for (int loop = 0; loop < 3; ++loop) {
    const auto [b, e] = a.GetLoopRange(loop);
    for (int plane = 0; plane < 3; ++plane) {
      // Ranges of fewer than four samples are skipped, being too short to judge a turn by.
      if (e - b < 4) continue;
      // Only loops whose signed area is most of their absolute area have a clear sense.
      double absolute = 0;
      const double area = SignedArea(s, plane, b, e);
      const int h = CAnalysisVcg::GetPlaneAxisX(plane), v = CAnalysisVcg::GetPlaneAxisY(plane);
      for (int i = b; i < e; ++i) {
        const int j = i + 1 < e ? i + 1 : b;
        // The same triangles without their sign, so parts that turn opposite ways add up here but
        // cancel in `area`.
        absolute += std::abs(static_cast<double>(s.Sample(h, i)) * s.Sample(v, j) -
                             static_cast<double>(s.Sample(h, j)) * s.Sample(v, i)) / 2;
      }
      // A ratio of 0.8 means at least nine tenths of the area turns one way: 0.9 - 0.1 = 0.8.
      // Below that the loop is left unchecked.
      if (std::abs(area) < 0.8 * absolute) continue;
      EXPECT_EQ(a.GetRotation(plane, b, e), area > 0 ? 1 : 0) << "loop " << loop << " plane " << plane;
      ++checked;
    }
  }
  // On this record the horizontal QRS loop is the one with a clear sense (about 90 % of its
  // area turns one way); the others are figure-of-eight-like.
  RecordProperty("dominantLoops", checked);
  // Without this the test would pass when every loop had been skipped.
  EXPECT_GE(checked, 1);
}

TEST(VcgPtbRates, RatesOutsideTheAnalysisGiveItsErrorCode) {
  auto slow = PtbWithFrankLeads(false, 500.0);
  auto fast = PtbWithFrankLeads(false, 1200.0);
  ASSERT_TRUE(slow && fast);
  TempDir dir;
  ASSERT_EQ(WritePackedEcgRecord((dir / "slow.ecg").string().c_str(), slow.get()), 0);
  ASSERT_EQ(WritePackedEcgRecord((dir / "fast.ecg").string().c_str(), fast.get()), 0);
  MessageLog log;
  CVecEcgSignal s;
  EXPECT_EQ(s.Load(Q(dir / "slow.ecg")), kVcgLoadFailed);
  ASSERT_EQ(log.texts.size(), 1u);
  // At 500 Hz the analysis itself refuses the record, and its code is shown in place of the
  // general read error.
  EXPECT_EQ(log.texts[0], QStringLiteral("该文件不能分析!\r\nErrorCode:982"));
  EXPECT_EQ(log.captions[0], QStringLiteral("提示"));
  EXPECT_FALSE(s.HasSamples());
  log.texts.clear();
  EXPECT_EQ(s.Load(Q(dir / "fast.ecg")), kVcgLoaded) << (log.texts.empty() ? "" : log.texts[0].toStdString());
  EXPECT_EQ(s.m_nSampleRate, 1200);
  // Above 1000 Hz the whole milliseconds per sample would be 0: the exact quotient is taken.
  EXPECT_NEAR(CAnalysisVcg(&s).GetMsPerSample(), 833.0 / 999.0, 1e-9);
}

// While it lives, the calling thread may not write where the permissions forbid it, also as root
// (CI runs as root): the thread's capability to override file permissions is set aside.
class NoPermissionOverride {
public:
  NoPermissionOverride() {
    // If the capabilities cannot be read, `changed_` stays false and the destructor leaves the
    // thread as it is.
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // Only the effective set loses the bit. The permitted set keeps it, and that is what lets the
    // destructor raise it again.
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~NoPermissionOverride() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }

private:
  // Process id 0 means the calling thread. Version 3 of the interface passes 64 capability bits in
  // two structures, hence the arrays of two.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
};

TEST(VcgPtbRates, AReadOnlyRecordLoads) {
  auto r = PtbWithFrankLeads(false);
  ASSERT_TRUE(r);
  TempDir dir;
  const fs::path p = dir / "archive.ecg";
  ASSERT_EQ(WritePackedEcgRecord(p.string().c_str(), r.get()), 0);
  // Replaces the permissions, which takes the owner's write right away; it has to come after the
  // record has been written.
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Declared after `dir`, so it is destroyed first and the capability is back before the directory
  // is removed.
  const NoPermissionOverride readOnly;
  // The file really cannot be opened for writing here.
  std::FILE* writable = std::fopen(p.string().c_str(), "r+b");
  if (writable) std::fclose(writable);
  // A precondition, not the check itself: if the file could be written here, loading it would say
  // nothing about read-only records.
  ASSERT_EQ(writable, nullptr) << "the record can still be written: the check would prove nothing";
  MessageLog log;
  CVecEcgSignal s;
  EXPECT_EQ(s.Load(Q(p)), kVcgLoaded);
  EXPECT_TRUE(log.texts.empty());
}

TEST(VcgPtbRates, AnEcgWithoutFrankLeadsLoadsWithEmptyLoops) {
  auto r = PtbWithFrankLeads(false);
  ASSERT_TRUE(r);
  // Clears the Frank leads and leaves the twelve others, from which a heart rate can still be
  // found.
  for (uint32_t f = 0; f < r->frameCount; ++f)
    for (int k = 0; k < kEcgRecordExtraLeads; ++k) r->extraSamples[f][k] = 0;
  TempDir dir;
  ASSERT_EQ(WritePackedEcgRecord((dir / "twelve.ecg").string().c_str(), r.get()), 0);
  MessageLog log;
  CVecEcgSignal s;
  ASSERT_EQ(s.Load(Q(dir / "twelve.ecg")), kVcgLoaded);
  EXPECT_GT(s.m_nMeasurements[0], 0);
  VcgVector v[3];
  // Over the whole beat, all-zero channels must give success with amplitude 0, not a failure.
  ASSERT_TRUE(CAnalysisVcg(&s).GetMaxVectors(v, 0, s.m_nSamples));
  for (int p = 0; p < 3; ++p) EXPECT_EQ(v[p].amplitude, 0.0) << p;
}
