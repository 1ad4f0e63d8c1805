// The record reader's images, writers, packing and device-format converters, on the hostile sizes
// and counts the device files bring, and a real recording (s0010_re) through the resting analysis.
#include <PluginFrame/RecordReader.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <TwelveLeadRecord.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds a T on the heap and gives each of its bytes the same value. With 0 it stands for an empty
// record. With a pattern such as 0x5A an untouched 32-bit field still reads 0x5A5A5A5A, which is
// how the refusal tests tell that nothing was written. T must be trivially copyable, since memset
// bypasses its constructors; the cast to void* states that this is intended.
template <class T>
std::unique_ptr<T> Filled(unsigned char byte) {
  auto p = std::make_unique<T>();
  std::memset(static_cast<void*>(p.get()), byte, sizeof(T));
  return p;
}

// The image as plain bytes, sized by kAnalysisImageBytes and not by sizeof(RESTECG_RECORD), so a
// test can compare whole images, look at the last byte and poke single offsets.
std::vector<unsigned char> AnalysisBuffer(unsigned char byte = 0) {
  return std::vector<unsigned char>(kAnalysisImageBytes, byte);
}
// Only a view of the vector's own storage: it copies nothing, and the pointer is good as long as
// the vector is neither resized nor destroyed.
RESTECG_RECORD* AsAnalysis(std::vector<unsigned char>& b) { return reinterpret_cast<RESTECG_RECORD*>(b.data()); }

// Reads a value at a raw byte offset. The memcpy makes any alignment and any underlying type
// acceptable; the offset is not checked against the size of the buffer. The checks use it to pin
// the layout by number, apart from the field names.
template <class T>
T At(const void* base, std::size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
  return v;
}
// The counterpart of At. Name T explicitly when passing a literal: PutAt<int16_t> writes two
// bytes, while a deduced int would write four and spill into the next field.
template <class T>
void PutAt(void* base, std::size_t offset, T v) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &v, sizeof v);
}

// A file that cannot be opened gives an empty vector, so callers assert the size before they
// compare contents through data().
std::vector<unsigned char> FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
// Truncation matters because the tests reuse names such as "short" with smaller sizes. The stream
// is flushed and closed on return, so the file can be read back at once.
void WriteBytes(const fs::path& p, const void* data, std::size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Gives each test an empty folder and a fresh reader. The process id in the folder name keeps test
// processes running at the same time apart; within one process the tests run in turn and reuse the
// name.
class ReaderFiles : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("plugin-convert-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  // Runs after a failed ASSERT as well, so a broken test leaves no files for the next one to find.
  void TearDown() override { fs::remove_all(folder_); }
  QString Path(const char* name) const { return QString::fromStdString((folder_ / name).string()); }
  fs::path folder_;
  CMyReadFile reader_;
};

// ---- small cases -------------------------------------------------------------------------

TEST(RecordReaderSmallCases, TextsDeviceNamesAndFilterWords) {
  CMyReadFile r;
  // Time is packed as hour, minute and second in bits 16, 8 and 0, and date as year, month and day
  // in the same way. The two leading blanks of the time text are part of the expected result.
  EXPECT_EQ(r.FormatTime(14u << 16 | 30u << 8 | 5u), QStringLiteral("  14:30:05"));
  EXPECT_EQ(r.FormatDate(2016u << 16 | 8u << 8 | 18u), QStringLiteral("2016-08-18"));

  // The table pins which name wins: "Sarvo" gives 2 even with MirelKF behind it, the KF names give
  // 1, KC and KA give 0 and QJ gives 3. The model need not stand at the start, as "xMirelKA"
  // shows, and a name without a known model falls back to 2.
  const struct {
    const char* name;
    int format;
  } names[] = {{"MirelKF-x", 1}, {"Sarvo MirelKF", 2}, {"", 2},         {"Mirel-KC", 0}, {"MirelQJ", 3},
               {"SARVO", 2},     {"Mirel-KF", 1},      {"xMirelKA", 0}, {"Mirel", 2}};
  auto head = Filled<ECGRECORD>(0);
  for (const auto& c : names) {
    std::memset(head->deviceName, 0, sizeof head->deviceName);
    std::strncpy(head->deviceName, c.name, sizeof head->deviceName);
    EXPECT_EQ(r.GetDeviceFormat(head.get()), c.format) << c.name;
  }
  // A full field without a terminator is searched within its 16 bytes only.
  std::memcpy(head->deviceName, "0123456789ABCDEF", 16);
  // The little-endian store puts 0x65 first, so memory holds the letters e, l, K, F in that order
  // directly after the 16 name bytes.
  head->examDate = 0x464B6C65;  // "elKF" right behind the field must not be found
  EXPECT_EQ(r.GetDeviceFormat(head.get()), 2);

  // Narrow texts: the field cleared whole, at most size - 1 bytes in the legacy code page.
  char field[8];
  std::memset(field, 'x', sizeof field);
  r.SetNarrowText(QStringLiteral("ABCDEFGHIJ"), field, sizeof field);
  // Compared with an explicit length, so the terminator and the bytes behind it count too: ten
  // letters in a field of 8 leave seven and one zero.
  EXPECT_EQ(std::string(field, sizeof field), std::string("ABCDEFG") + '\0');
  std::memset(field, 'x', sizeof field);
  r.SetNarrowText(QStringLiteral("AB"), field, sizeof field);
  EXPECT_EQ(std::string(field, sizeof field), std::string("AB") + std::string(6, '\0'));

  // Codes 0 and 4 share the word 20, and the codes tried above 7 give 0. Just the low byte of the
  // code counts: 0x104 acts as 4 and 0x101 as 1.
  const int codes[][2] = {{1, 1}, {2, 13}, {3, 73}, {4, 20}, {0, 20}, {5, 2},   {6, 14},
                          {7, 10}, {8, 0}, {9, 0},  {255, 0}, {0x104, 20}, {0x101, 1}};
  for (const auto& c : codes) EXPECT_EQ(CMyReadFile::FilterCodeToWord(c[0]), c[1]) << c[0];

  // 1965 is 7 x 256 + 5 x 32 + 3 x 4 + 1: the extra argument on top, then the third setting, the
  // second and the first. The third setting is translated on the way, its value 2 being stored as
  // 5, so the word cannot be read by shifting alone.
  const uint16_t settings[3] = {1, 3, 2};
  EXPECT_EQ(CMyReadFile::PackFilterWord(settings, 7), 1965);
  uint16_t back[3] = {9, 9, 9};
  CMyReadFile::UnpackFilterWord(1965, back);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 3);
  EXPECT_EQ(back[2], 2);
  // Types 0 to 6 must survive the translation in both directions. The start value 99 shows that
  // unpacking really writes the type, and 0x1FF, wider than the eight bits left above the type
  // field, must not disturb it.
  for (uint16_t type = 0; type <= 6; ++type) {
    const uint16_t s[3] = {2, 5, type};
    uint16_t u[3] = {0, 0, 99};
    CMyReadFile::UnpackFilterWord(CMyReadFile::PackFilterWord(s, 0x1FF), u);
    EXPECT_EQ(u[2], type);
  }
  // A third setting field of 7 is no type: the caller's value stays.
  uint16_t kept[3] = {0, 0, 42};
  // 0xE0 is 7 x 32, the one value of the three-bit field that no type maps to.
  CMyReadFile::UnpackFilterWord(0xE0, kept);
  EXPECT_EQ(kept[2], 42);
}

TEST(RecordReaderSmallCases, ScaleClampsStopsAtTheCapacityAndRoundsTheGainUp) {
  CMyReadFile r;
  auto rec = Filled<ECGRECORD>(0);
  // Samples are cut toward zero and then limited to 16 bits: 437 x 0.5 = 218.5 gives 218, -3 x 0.5
  // gives -1, and 20000 x 2.5 = 50000 gives 32767. The gain goes the other way, 218.5 to 219 and
  // 1092.5 to 1093, and a negative product becomes 0 because the field is unsigned.
  const struct {
    float factor;
    int16_t in;
    int16_t out;
    uint32_t gain;
    uint32_t scaledGain;
  } cases[] = {{0.5f, 437, 218, 437, 219},   {0.5f, -3, -1, 437, 219},       {2.5f, 20000, 32767, 437, 1093},
               {2.5f, -20000, -32768, 10, 25}, {-1.0f, -32768, 32767, 437, 0}, {1.0f, 5, 5, 437, 437}};
  for (const auto& c : cases) {
    rec->frameCount = 2;
    // Set again on each pass, since scaling replaces the gain in the record along with the
    // samples.
    rec->countsPerMillivolt = c.gain;
    // Frame 1 is the last of the two, and 11 and 5 are the last lead and the last extra lead, so a
    // loop that stops one too early fails here.
    rec->samples[1][11] = c.in;
    rec->extraSamples[1][5] = c.in;
    rec->samples[2][0] = c.in;  // beyond frameCount: untouched
    EXPECT_EQ(r.ScaleEcgRecord(rec.get(), c.factor), 0);
    EXPECT_EQ(rec->samples[1][11], c.out) << c.factor << " " << c.in;
    EXPECT_EQ(rec->extraSamples[1][5], c.out);
    EXPECT_EQ(rec->samples[2][0], c.in);
    EXPECT_EQ(rec->countsPerMillivolt, c.scaledGain);
  }
  // A lying frame count stops at the record's last frame (ASan watches the bounds).
  rec->frameCount = 0xFFFFFFFFu;
  rec->samples[kEcgRecordMaxFrames - 1][3] = 100;
  EXPECT_EQ(r.ScaleEcgRecord(rec.get(), 2.0f), 0);
  EXPECT_EQ(rec->samples[kEcgRecordMaxFrames - 1][3], 200);
}

TEST(RecordReaderSmallCases, PackAndUnpackKeepEveryBlockAndRefuseWhatTheBufferCannotHold) {
  CMyReadFile r;
  auto rec = Filled<ECGRECORD>(0);
  // Sized for the largest record, so this one buffer serves every count packed below.
  std::vector<unsigned char> buffer(PackedEcgRecordSize(kEcgRecordMaxFrames));
  int32_t length = -1;
  // With no frames the packed form is just its fixed blocks, 70740 bytes. The length comes back
  // twice, as the result and through the pointer; a result of 0 means that nothing was packed.
  EXPECT_EQ(r.PackEcgRecord(rec.get(), buffer.data(), &length), 70740);
  EXPECT_EQ(length, 70740);
  EXPECT_EQ(r.PackEcgRecord(nullptr, buffer.data(), &length), 0);

  // Marks are spread over the header, the last stored frame, the extra leads, the texts and the
  // beat table, so a block that is packed or restored at the wrong place shows up.
  rec->frameCount = 1234;
  std::strcpy(rec->patientName, "Ann Lee");
  rec->samples[1233][7] = -77;
  rec->extraSamples[0][5] = 55;
  rec->texts.adviceDoctor[0] = 'D';
  rec->beatTable[3].qrsWidth = 99;
  ASSERT_EQ(r.PackEcgRecord(rec.get(), buffer.data(), &length), static_cast<int>(PackedEcgRecordSize(1234)));
  auto back = Filled<ECGRECORD>(0x5A);
  ASSERT_EQ(r.UnpackEcgRecord(buffer.data(), PackedEcgRecordSize(1234), back.get()), 0);
  // Compared piece by piece because the frames beyond 1234 differ by design: zero in the source,
  // 0x5A in the target. The blocks behind the frame arrays move up in the packed form and must
  // return to their fixed place in the record.
  EXPECT_EQ(std::memcmp(back.get(), rec.get(), offsetof(ECGRECORD, samples)), 0);
  EXPECT_EQ(std::memcmp(back->samples, rec->samples, 1234 * sizeof rec->samples[0]), 0);
  EXPECT_EQ(std::memcmp(back->extraSamples, rec->extraSamples, 1234 * sizeof rec->extraSamples[0]), 0);
  EXPECT_EQ(std::memcmp(&back->beatTable, &rec->beatTable, sizeof(ECGRECORD) - offsetof(ECGRECORD, beatTable)), 0);
  EXPECT_EQ(back->samples[1234][0], 0x5A5A);  // frames beyond the count keep what was there

  // The packed file written by the record file module is the same bytes.
  const fs::path file = fs::temp_directory_path() / ("pack-" + std::to_string(::getpid()) + ".ecg");
  ASSERT_EQ(WritePackedEcgRecord(file.c_str(), rec.get()), 0);
  const auto onDisk = FileBytes(file);
  fs::remove(file);
  ASSERT_EQ(onDisk.size(), PackedEcgRecordSize(1234));
  EXPECT_EQ(std::memcmp(onDisk.data(), buffer.data(), onDisk.size()), 0);

  // Refusals leave the record untouched.
  auto untouched = Filled<ECGRECORD>(0x5A);
  // In turn: one byte less than the count needs, a count beyond the record's capacity, a count
  // whose size in bytes would wrap in 32 bits, and no frames but fewer bytes than the fixed 70740.
  const struct {
    uint32_t count;
    std::size_t length;
  } bad[] = {{1234, PackedEcgRecordSize(1234) - 1}, {400000, buffer.size()}, {0xFFFFFFFFu, buffer.size()}, {0, 100}};
  for (const auto& b : bad) {
    // The packed form starts with the header as it stands in memory, so the offset of frameCount
    // in the record is valid in the buffer too.
    PutAt<uint32_t>(buffer.data(), offsetof(ECGRECORD, frameCount), b.count);
    EXPECT_EQ(r.UnpackEcgRecord(buffer.data(), b.length, untouched.get()), -1) << b.count;
    EXPECT_EQ(untouched->frameCount, 0x5A5A5A5Au);
  }
  rec->frameCount = 400000;
  EXPECT_EQ(r.PackEcgRecord(rec.get(), buffer.data(), &length), 0);
}

// ---- files ---------------------------------------------------------------------------------

TEST_F(ReaderFiles, LatePotentialFileWritesItsArrayOffsetsAndReadsBack) {
  auto rec = Filled<VLPRECORD>(0);
  rec->Put<uint32_t>(vlprec::kSampleCount, 3);
  rec->Put<uint16_t>(vlprec::kSampleRate, 1000);
  rec->Put<uint32_t>(vlprec::kArrayWords, 0xDEADBEEF);  // pointer slots in memory are not written
  const std::vector<int32_t> x = {1, 2, 3}, y = {-4, -5, -6}, z = {7, 8, 9};
  ASSERT_EQ(reader_.WriteVlpFile(Path("a.vlp"), rec.get(), x, y, z), 0);
  const auto bytes = FileBytes(folder_ / "a.vlp");
  // Three leads of three 4-byte samples follow the fixed part of 56432 bytes, which makes the 36.
  ASSERT_EQ(bytes.size(), 56432u + 36u);
  // Offsets count from the start of the file, and each lead takes 12 bytes: 56432, 56444, 56456.
  // The fourth slot has no array and stays 0. The value -6 is the third of y, so it lies at 56444
  // + 8.
  const uint32_t expected[4] = {56432, 56444, 56456, 0};
  EXPECT_EQ(std::memcmp(bytes.data() + 56416, expected, 16), 0);
  EXPECT_EQ(At<int32_t>(bytes.data(), 56444 + 8), -6);

  auto back = Filled<VLPRECORD>(0x5A);
  std::vector<int32_t> bx, by, bz;
  ASSERT_EQ(reader_.ReadVlpFile(Path("a.vlp"), back.get(), &bx, &by, &bz), kRecordRead);
  EXPECT_EQ(bx, x);
  EXPECT_EQ(by, y);
  EXPECT_EQ(bz, z);
  EXPECT_EQ(back->Get<uint16_t>(vlprec::kSampleRate), 1000);

  // A count the file does not hold is refused, nothing allocated.
  auto lying = bytes;
  // A million samples would need 12,000,000 bytes where the file has 36. The vectors still hold
  // the samples of the read before, so the empty bx also shows that a refused read clears its
  // outputs.
  PutAt<uint32_t>(lying.data(), vlprec::kSampleCount, 1000000);
  WriteBytes(folder_ / "lying.vlp", lying.data(), lying.size());
  EXPECT_EQ(reader_.ReadVlpFile(Path("lying.vlp"), back.get(), &bx, &by, &bz), kRecordRefused);
  EXPECT_TRUE(bx.empty());

  // No samples: four zero offsets, and leads shorter than the count are refused.
  rec->Put<uint32_t>(vlprec::kSampleCount, 0);
  ASSERT_EQ(reader_.WriteVlpFile(Path("zero.vlp"), rec.get(), {}, {}, {}), 0);
  const auto zero = FileBytes(folder_ / "zero.vlp");
  ASSERT_EQ(zero.size(), 56432u);
  const uint32_t zeros[4] = {0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(zero.data() + 56416, zeros, 16), 0);
  // The count now says 4 while the leads hold 3. The check comes before the file is opened, so not
  // even an empty file is left behind.
  rec->Put<uint32_t>(vlprec::kSampleCount, 4);
  EXPECT_EQ(reader_.WriteVlpFile(Path("short.vlp"), rec.get(), x, y, z), -1);
  EXPECT_FALSE(fs::exists(folder_ / "short.vlp"));
}

TEST_F(ReaderFiles, HrvFileWrittenBesideItsReader) {
  std::vector<unsigned char> rec(kHrvRecordBytes, 0);
  PutAt<int32_t>(rec.data(), kHrvSampleCountOffset, 2500);
  // The last of the 2500 samples, two bytes each, so that a reader or writer that stops early is
  // noticed.
  PutAt<int16_t>(rec.data(), kHrvSamplesOffset + 2 * 2499, -1234);
  ASSERT_EQ(reader_.WriteHrvFile(Path("a.hrv"), rec.data()), 0);
  std::vector<unsigned char> back(kHrvRecordBytes, 0x5A);
  ASSERT_EQ(reader_.ReadHrvFile(Path("a.hrv"), back.data()), kRecordRead);
  EXPECT_EQ(back, rec);
  EXPECT_EQ(reader_.WriteHrvFile(QString(), rec.data()), -1);
  EXPECT_EQ(reader_.WriteHrvFile(Path("b.hrv"), nullptr), -1);
}

TEST_F(ReaderFiles, ImageReadsRefuseShortFilesAndLeaveTheBufferAsItWas) {
  // Different fill bytes for the two images, so that a head or patient block taken from the wrong
  // file would be seen below.
  auto kf = Filled<MIRELKF_RECORD>(0x11);
  auto ke = Filled<MIRELKE_RECORD>(0x22);
  ASSERT_EQ(reader_.WriteMirelKfImage(Path("kf"), kf.get()), 0);
  ASSERT_EQ(reader_.WriteMirelKeImage(Path("ke"), ke.get()), 0);
  EXPECT_EQ(fs::file_size(folder_ / "kf"), kMirelKfRecordSize);
  EXPECT_EQ(fs::file_size(folder_ / "ke"), kMirelKeRecordSize);
  auto kfBack = Filled<MIRELKF_RECORD>(0);
  auto keBack = Filled<MIRELKE_RECORD>(0);
  ASSERT_EQ(reader_.ReadMirelKfImage(Path("kf"), kfBack.get()), 0);
  ASSERT_EQ(reader_.ReadMirelKeImage(Path("ke"), keBack.get()), 0);
  EXPECT_EQ(std::memcmp(kfBack.get(), kf.get(), sizeof *kf), 0);
  EXPECT_EQ(std::memcmp(keBack.get(), ke.get(), sizeof *ke), 0);

  // The patient block of 208 bytes follows the head of 72. Reading it therefore needs a file of
  // 280 bytes, the size given for it in the table below.
  unsigned char head[72], patient[208];
  ASSERT_EQ(reader_.ReadRecordHead(Path("kf"), head), 0);
  ASSERT_EQ(reader_.ReadPatientBlock(Path("ke"), patient), 0);
  EXPECT_EQ(head[71], 0x11);
  EXPECT_EQ(patient[207], 0x22);

  // Every image read on a file one byte short of its form: -1, the buffer as it was.
  std::vector<unsigned char> big(kAnalysisImageBytes + 1, 0x33);
  // The lambdas bring the five reads to one signature, so a single loop can try the same sizes and
  // missing names on all of them.
  const struct {
    const char* what;
    std::size_t size;
    std::function<int(const QString&, unsigned char*)> read;
  } reads[] = {
      {"analysis", kAnalysisImageBytes,
       [&](const QString& p, unsigned char* b) { return reader_.ReadAnalysisImage(p, reinterpret_cast<RESTECG_RECORD*>(b)); }},
      {"kf", kMirelKfRecordSize,
       [&](const QString& p, unsigned char* b) { return reader_.ReadMirelKfImage(p, reinterpret_cast<MIRELKF_RECORD*>(b)); }},
      {"ke", kMirelKeRecordSize,
       [&](const QString& p, unsigned char* b) { return reader_.ReadMirelKeImage(p, reinterpret_cast<MIRELKE_RECORD*>(b)); }},
      {"head", 72, [&](const QString& p, unsigned char* b) { return reader_.ReadRecordHead(p, b); }},
      {"patient", 280, [&](const QString& p, unsigned char* b) { return reader_.ReadPatientBlock(p, b); }},
  };
  for (const auto& c : reads) {
    WriteBytes(folder_ / "short", big.data(), c.size - 1);
    std::vector<unsigned char> buffer(c.size, 0x44);
    EXPECT_EQ(c.read(Path("short"), buffer.data()), -1) << c.what;
    EXPECT_EQ(buffer, std::vector<unsigned char>(c.size, 0x44)) << c.what;
    EXPECT_EQ(c.read(Path("missing"), buffer.data()), -1) << c.what;
    EXPECT_EQ(c.read(QString(), buffer.data()), -1) << c.what;
    // The exact size must succeed. Together with the refusal at one byte less this fixes the limit
    // to the byte.
    WriteBytes(folder_ / "exact", big.data(), c.size);
    EXPECT_EQ(c.read(Path("exact"), buffer.data()), 0) << c.what;
  }
  auto rec = Filled<ECGRECORD>(0);
  rec->frameCount = 5;
  // The image form is written at its full size whatever the frame count, which is why
  // kEcgRecordSize - 1 bytes can be cut from it. The packed form written at the end depends on the
  // count of 5.
  ASSERT_EQ(reader_.WriteEcgImage(Path("whole"), rec.get()), 0);
  WriteBytes(folder_ / "whole-short", FileBytes(folder_ / "whole").data(), kEcgRecordSize - 1);
  auto kept = Filled<ECGRECORD>(0x5A);
  EXPECT_EQ(reader_.ReadEcgImage(Path("whole-short"), kept.get()), -1);
  EXPECT_EQ(kept->frameCount, 0x5A5A5A5Au);
  EXPECT_EQ(reader_.ReadEcgImage(Path("whole"), kept.get()), 0);
  EXPECT_EQ(kept->frameCount, 5u);
  ASSERT_EQ(reader_.WriteEcgRecord(Path("packed"), rec.get()), 0);
  EXPECT_EQ(fs::file_size(folder_ / "packed"), PackedEcgRecordSize(5));
}

// ---- converters ----------------------------------------------------------------------------

TEST(DeviceConverters, MirelKfFrameCountsLeadCodesAndScale) {
  CMyReadFile r;
  auto kf = Filled<MIRELKF_RECORD>(0);
  auto rec = Filled<ECGRECORD>(0x5A);
  // From 200 to 437 counts per millivolt the factor is 2.185: 1000 becomes 2185, -7 becomes
  // -15.295 and is cut to -15, and 30000 becomes 65550 and is limited to 32767.
  PutAt<uint32_t>(kf.get(), offsetof(ECGRECORD, countsPerMillivolt), 200);
  // On the way in the converter takes 12 off each code: 13 becomes 1, 30 becomes 18 and 12 becomes
  // 0.
  const uint8_t codes[6] = {13, 14, 15, 24, 30, 12};
  std::memcpy(reinterpret_cast<unsigned char*>(kf.get()) + offsetof(ECGRECORD, extraLeadCodes), codes, 6);
  PutAt<uint8_t>(kf.get(), offsetof(ECGRECORD, sex), 2);
  kf->samples[11999][11] = 1000;
  kf->samples[0][0] = -7;
  kf->extraSamples[5][5] = 30000;
  // Counts of 0 and 10000 come out 10 higher while 10001 stays as it is, and anything above the
  // 12000 frames of the device image is cut to that.
  const uint32_t counts[][2] = {{10000, 10010}, {10001, 10001}, {0, 10}, {12000, 12000}, {500000, 12000}};
  for (const auto& c : counts) {
    PutAt<uint32_t>(kf.get(), kMirelKfFrameCountOffset, c[0]);
    // The same source is converted again for each count. The checks after the loop see the last
    // pass, the one limited to 12000 frames.
    ASSERT_EQ(r.MirelKfToEcgRecord(rec.get(), kf.get()), 0);
    EXPECT_EQ(rec->frameCount, c[1]) << c[0];
  }
  EXPECT_EQ(rec->countsPerMillivolt, 437u);
  EXPECT_EQ(rec->recordSize, kEcgRecordSize);
  EXPECT_STREQ(rec->deviceName, "Sarvo");
  EXPECT_STREQ(rec->patientName, "NoName");
  EXPECT_EQ(rec->ageUnit, 'Y');
  EXPECT_EQ(rec->sex, 0);
  const uint8_t dropped[6] = {1, 2, 3, 12, 18, 0};
  EXPECT_EQ(std::memcmp(rec->extraLeadCodes, dropped, 6), 0);
    EXPECT_EQ(rec->samples[11999][11], 2185);
  EXPECT_EQ(rec->samples[0][0], -15);  // -15.295 toward zero
  EXPECT_EQ(rec->extraSamples[5][5], 32767);
  EXPECT_EQ(rec->samples[12000][0], 0);  // nothing beyond what the record holds

  // Back: 12000 frames at most, the samples as they stand, the codes unchanged.
  auto out = Filled<MIRELKF_RECORD>(0x5A);
  // More frames than the device image has room for, though the ECGRECORD itself can hold them; the
  // converter must cut the count and the copy alike.
  rec->frameCount = 300000;
  ASSERT_EQ(r.EcgRecordToMirelKf(out.get(), rec.get()), 0);
  EXPECT_EQ(At<uint32_t>(out.get(), kMirelKfFrameCountOffset), 12000u);
  EXPECT_EQ(At<uint32_t>(out.get(), 4), kMirelKfRecordSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->head) + 8), "Mirel-KF");
  EXPECT_EQ(out->samples[11999][11], 2185);
  EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(out.get()) + 303, dropped, 6), 0);
  // The target was filled with 0x5A, so a zero here means that the converter cleared what it does
  // not set.
  EXPECT_EQ(out->unused471908[0], 0);
}

TEST(DeviceConverters, MirelKeDerivesTheLimbLeadsAndLeavesItsSourceUnchanged) {
  CMyReadFile r;
  auto ke = Filled<MIRELKE_RECORD>(0);
  auto rec = Filled<ECGRECORD>(0);
  ke->frameCount = 4;
  ke->millivoltsPerUnit = 0.0023f;  // x 437: a little over 1 per unit
  const int16_t pairs[][2] = {{3, 2}, {-3, 2}, {1, -5}, {0, 0}};
  // Halves are cut toward zero before they are subtracted. For I 3 and II 2: III = 2 - 3 = -1, aVR
  // = III/2 - II = 0 - 2 = -2, aVL = I - II/2 = 3 - 1 = 2, aVF = II - I/2 = 2 - 1 = 1. Rounding
  // the final value instead would change some of these by one.
  const int16_t derived[][4] = {{-1, -2, 2, 1}, {5, 0, -4, 3}, {-6, 2, 3, -5}, {0, 0, 0, 0}};  // III, aVR, aVL, aVF
  for (int i = 0; i < 4; ++i) {
    ke->samples[i][0] = pairs[i][0];
    ke->samples[i][1] = pairs[i][1];
    // The device stores eight leads, I, II and the six chest leads. Its lead 7 therefore lands in
    // lead 11, behind the four derived ones.
    ke->samples[i][7] = 100;  // V6
  }
  // Goes through the same table as FilterCodeToWord, where code 6 gives the word 14.
  ke->filterCode = 6;
  ASSERT_EQ(r.MirelKeToEcgRecord(rec.get(), ke.get()), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rec->samples[i][0], pairs[i][0]);
    EXPECT_EQ(rec->samples[i][1], pairs[i][1]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(rec->samples[i][2 + k], derived[i][k]) << i << " " << k;
    EXPECT_EQ(rec->samples[i][11], static_cast<int16_t>(100 * 0.0023f * 437.0f));
  }
  EXPECT_EQ(rec->filterWord, 14);
  EXPECT_EQ(rec->countsPerMillivolt, 437u);
  EXPECT_STREQ(rec->patientName, "NoName");

  // A missing factor takes the default without writing it into the source.
  ke->millivoltsPerUnit = 0.0f;
  ke->samples[0][0] = 1000;
  ke->frameCount = 70000;  // no more than the record holds
  // A full copy, so that the default factor and the shortened frame count are both proven to stay
  // out of the source.
  const auto copy = std::make_unique<MIRELKE_RECORD>(*ke);
  ASSERT_EQ(r.MirelKeToEcgRecord(rec.get(), ke.get()), 0);
  EXPECT_EQ(std::memcmp(copy.get(), ke.get(), sizeof *ke), 0);
  EXPECT_EQ(rec->samples[0][0], static_cast<int16_t>(1000.0f * 0.002469136f * 437.0f));
  // The literal backs up the line before, which repeats the converter's own arithmetic:
  // 0.002469136 x 437 is about 1.079.
  EXPECT_EQ(rec->samples[0][0], 1079);
  EXPECT_EQ(rec->frameCount, 12000u);

  // Back: the eight leads, the factor 1 / gain, the filter code from the low byte.
  rec->filterWord = 0x1234;
  auto out = Filled<MIRELKE_RECORD>(0x5A);
  ASSERT_EQ(r.EcgRecordToMirelKe(out.get(), rec.get()), 0);
  EXPECT_FLOAT_EQ(out->millivoltsPerUnit, 1.0f / 437.0f);
  EXPECT_EQ(out->filterCode, 0x34);
  EXPECT_EQ(out->samples[0][0], 1079);
  EXPECT_EQ(out->samples[1][7], rec->samples[1][11]);
  EXPECT_EQ(out->frameCount, 12000u);
}

TEST(DeviceConverters, AnalysisRecordFieldsBothWays) {
  CMyReadFile r;
  auto rec = Filled<ECGRECORD>(0);
  std::strcpy(rec->patientName, "Ann Lee");
  std::strcpy(rec->patientId, "P-7");
  rec->ageDays = 365;
  rec->age = 40;
  rec->ageUnit = 'M';
  rec->height = 170;
  rec->weight = 65;
  rec->countsPerMillivolt = 437;
  rec->sampleRate = 500;
  rec->frameCount = 5000;
  rec->filterWord = 1965;
  rec->extraLeadCodes[0] = 1;
  rec->samples[4999][6] = 100;
  rec->extraSamples[0][0] = -437;
  rec->medianBeats[1499][11] = 437;
  // The measurement block starts at byte 360 of the record, so the trailing numbers, and the "-
  // 360" below, give positions counted from the start of the record.
  PutAt<int16_t>(rec->measurements, 0, 72);        // 360: heart rate
  PutAt<int16_t>(rec->measurements, 2, 160);       // 362
  PutAt<int16_t>(rec->measurements, 4, 833);       // 364
  PutAt<int16_t>(rec->measurements, 10, 410);      // 370
  // A value too wide for 16 bits: the analysis record keeps this table in 16-bit slots, so
  // 0x00011234 must arrive as 0x1234.
  PutAt<int32_t>(rec->measurements, 12 + 4 * 99, 0x00011234);
  PutAt<int16_t>(rec->measurements, 1098 - 360, -30);
  PutAt<float>(rec->measurements, 1108 - 360, 1.5f);

  auto a = AnalysisBuffer(0x5A);
  ASSERT_EQ(r.EcgRecordToAnalysis(AsAnalysis(a), rec.get()), 0);
  const RESTECG_RECORD* ar = AsAnalysis(a);
  EXPECT_EQ(At<uint32_t>(a.data(), 4), kAnalysisImageBytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data()) + 8), "MirelQJ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data()) + 184), "Ann Lee");
  // An age of 365 days is stored as 372 here and must come back as 365 below.
  EXPECT_EQ(ar->AgeDays, 372);
  EXPECT_EQ(At<uint32_t>(a.data(), 252), 40u);
  EXPECT_EQ(ar->AgeUnit, 1);
  // Height and weight are stored in tenths, 170 as 1700 and 65 as 650. The way back does not
  // divide again.
  EXPECT_EQ(At<uint16_t>(a.data(), 260), 1700);
  EXPECT_EQ(At<uint16_t>(a.data(), 262), 650);
  // The analysis record has its own scale of 3495 units per millivolt, so samples are multiplied
  // by 3495 / 437 and cut toward zero.
  EXPECT_EQ(ar->Resolution, 3495u);
  EXPECT_EQ(ar->SampleCount, 5000);
  // The filter word 1965 taken apart: settings 1, 3 and 2, and the 7 from its upper bits.
  EXPECT_EQ(At<uint16_t>(a.data(), 1744), 1);
  EXPECT_EQ(At<uint16_t>(a.data(), 1746), 3);
  EXPECT_EQ(At<uint16_t>(a.data(), 1748), 2);
  EXPECT_EQ(At<uint16_t>(a.data(), 1752), 7);
  EXPECT_EQ(At<uint8_t>(a.data(), 1767), 13);
  // The ECGRECORD is ordered by frame and then lead, the analysis record by lead and then sample,
  // so indices swap here and in the median beats. The extra leads follow as leads 12 and up, and
  // their codes are stored 12 higher, 1 as 13.
  EXPECT_EQ(RestEcgLeadSamples(ar, 6, 5000)[4999], 799);  // 799.77 toward zero
  EXPECT_EQ(RestEcgLeadSamples(ar, 12, 5000)[0], -3495);
  EXPECT_EQ(ar->MedianBeats[11][1499], 3495);
  EXPECT_EQ(ar->Global.HeartRate, 72);
  EXPECT_EQ(ar->Global.PrInterval, 160);
  EXPECT_EQ(ar->Global.RrMedian, 833);
  EXPECT_EQ(ar->Global.QtcInterval, 410);
  EXPECT_EQ(At<uint16_t>(a.data(), 1828 + 2 * 99), 0x1234);  // the low half of 372 + 4 x 99
  EXPECT_EQ(ar->Global.TAxis, -30);                            // 2034
  EXPECT_EQ(At<float>(a.data(), 2044), 1.5f);
  EXPECT_EQ(a.back(), 0);  // the whole record cleared first

  // Back: the name joined, the scale 437, ageDays rounded up, height and weight as stored.
  auto back = Filled<ECGRECORD>(0x5A);
  ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
  EXPECT_STREQ(back->patientName, "Ann Lee");
  EXPECT_EQ(back->ageDays, 365);
  EXPECT_EQ(back->ageUnit, 'M');
  EXPECT_EQ(back->height, 1700);
  EXPECT_EQ(back->countsPerMillivolt, 437u);
  EXPECT_EQ(back->filterWord, 1965);
  EXPECT_EQ(back->extraLeadCodes[0], 1);
  EXPECT_EQ(back->frameCount, 5000u);
  // Cut twice: 100 becomes 799, and 799 x 437 / 3495 = 99.9 becomes 99. Values that are whole in
  // both scales, such as 437 and 3495, return exactly.
  EXPECT_NEAR(back->samples[4999][6], 100, 1);
  EXPECT_EQ(back->extraSamples[0][0], -437);
  EXPECT_EQ(back->medianBeats[1499][11], 437);
  EXPECT_EQ(back->samples[5000][0], 0);

  // The two names of the analysis record joined by one blank, trimmed.
  const struct {
    const char* first;
    const char* second;
    const char* joined;
  } names[] = {{"Ann", "Lee", "Ann Lee"}, {"", "Lee", "Lee"}, {"Ann", "", "Ann"}, {" Ann", "Lee ", "Ann Lee"}};
  for (const auto& n : names) {
    // The two names are 32-byte fields at 184 and 216. Clearing both first supplies the
    // terminators that the memcpy calls leave out.
    std::memset(a.data() + 184, 0, 64);
    std::memcpy(a.data() + 184, n.first, std::strlen(n.first));
    std::memcpy(a.data() + 216, n.second, std::strlen(n.second));
    ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
    EXPECT_STREQ(back->patientName, n.joined);
  }
  // Two full 32-byte names without terminators stay within the 64-byte field.
  std::memset(a.data() + 184, 'x', 64);
  ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
  // 32 letters, the blank and 31 letters fill the 64 bytes, and the last letter is dropped. The
  // field then has no terminator, so it is compared by length.
  EXPECT_EQ(std::string(back->patientName, 64), std::string(32, 'x') + " " + std::string(31, 'x'));

  // Sex both ways: 1 -> 1, 0 -> 2 -> 0, not given -> 0 -> 2.
  const uint8_t sexes[][3] = {{1, 1, 1}, {0, 2, 0}, {2, 0, 2}, {7, 0, 2}};
  for (const auto& s : sexes) {
    rec->sex = s[0];
    ASSERT_EQ(r.EcgRecordToAnalysis(AsAnalysis(a), rec.get()), 0);
    EXPECT_EQ(AsAnalysis(a)->Sex, s[1]);
    ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
    EXPECT_EQ(back->sex, s[2]);
  }

  // The split-name variant: clears nothing, splits at the first blank, age in years.
  auto split = AnalysisBuffer(0);
  PutAt<uint32_t>(split.data(), 4, 1234);
  rec->sex = 0;
  ASSERT_EQ(r.EcgRecordToAnalysisSplitName(rec.get(), AsAnalysis(split)), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(split.data()) + 184), "Ann");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(split.data()) + 216), "Lee");
  EXPECT_EQ(AsAnalysis(split)->Sex, 2);
  // Takes the 40 of the age field as years, at 372 days each, and pays no heed to ageDays or to
  // the unit 'M' set above.
  EXPECT_EQ(AsAnalysis(split)->AgeDays, 40 * 372);
  EXPECT_EQ(AsAnalysis(split)->Global.HeartRate, 72);
  EXPECT_EQ(AsAnalysis(split)->Resolution, 3495u);
}

TEST(DeviceConverters, AnalysisRecordHoldsOnlyWhatItHasRoomFor) {
  CMyReadFile r;
  auto rec = Filled<ECGRECORD>(0);
  auto a = AnalysisBuffer();
  // One minute at the rate, and never more than 60000 samples per lead (ASan watches).
  const struct {
    uint16_t rate;
    uint32_t frames;
    int32_t stored;
  } cases[] = {{500, 300000, 30000}, {1000, 300000, 60000}, {2000, 300000, 60000}, {1000, 400000, 60000},
               {1000, 1234, 1234},   {0, 5000, 0}};
  for (const auto& c : cases) {
    rec->sampleRate = c.rate;
    rec->frameCount = c.frames;
    ASSERT_EQ(r.EcgRecordToAnalysis(AsAnalysis(a), rec.get()), 0);
    EXPECT_EQ(AsAnalysis(a)->SampleCount, c.stored) << c.rate << " " << c.frames;
  }
  rec->sampleRate = 1000;
  rec->frameCount = 20000;
  rec->countsPerMillivolt = 437;
  rec->samples[15000][0] = 437;
  // The start frame becomes sample 0 and the count is what remains, 20000 - 15000 = 5000. A start
  // past the frame count or below zero is refused with -1.
  ASSERT_EQ(r.EcgRecordToAnalysisFrom(AsAnalysis(a), rec.get(), 15000), 0);
  EXPECT_EQ(AsAnalysis(a)->SampleCount, 5000);
  EXPECT_EQ(RestEcgLeadSamples(AsAnalysis(a), 0, 5000)[0], 3495);
  EXPECT_EQ(r.EcgRecordToAnalysisFrom(AsAnalysis(a), rec.get(), 20001), -1);
  EXPECT_EQ(r.EcgRecordToAnalysisFrom(AsAnalysis(a), rec.get(), -1), -1);

  // An analysis record with a lying sample count fills no more than it holds.
  PutAt<int32_t>(a.data(), 1756, 2000000000);
  auto back = Filled<ECGRECORD>(0);
  ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
  EXPECT_EQ(back->frameCount, 60000u);
  // A negative count must end as 0; carried over into the unsigned frame count it would become a
  // huge one.
  PutAt<int32_t>(a.data(), 1756, -5);
  ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
  EXPECT_EQ(back->frameCount, 0u);
}

// Handed to the stream converters in place of the real clock, so the examination date and time
// they fill in can be compared. The packing is the one FormatDate and FormatTime read.
ReaderDateTime FixedClock() { return {2026u << 16 | 12u << 8 | 19u, 14u << 16 | 30u << 8 | 5u}; }

// A valid stream: the six signature bytes at the start, text fields filled to the brim without
// terminators, and marks in the first or last sample of some channels. Tests copy it and spoil one
// thing at a time.
std::vector<unsigned char> MakeStream() {
  std::vector<unsigned char> s(kDeviceStreamSize, 0);
  auto* d = reinterpret_cast<DEVICE_STREAM*>(s.data());
  const unsigned char sig[6] = {0xFF, 0x00, 0xAA, 0x55, 'O', 'K'};
  std::memcpy(s.data(), sig, 6);
  d->age = 61;
  d->sex = 1;
  std::strcpy(d->patientId, "ID-9");
  // Runs across two neighbouring fields on purpose. A converter that looked for a terminator would
  // read on into the second; the expected name stops at 63 letters.
  std::memset(d->patientName, 'N', sizeof d->patientName + sizeof d->patientText);  // no terminator
  std::memcpy(d->recordNumber, "REC-0123456789", 14);
  d->sampleRate = 1000;
  d->channels[0][10239] = 7;    // I
  d->channels[1][10239] = -3;   // II
  d->channels[7][0] = 99;       // V6
  d->beats[11][1023] = 55;
  // Each value names its own slot, 1000 + 10 x index, so the results below show which slot was
  // read: 1090 is slot 9, and 104 is slot 4 divided by 10.
  for (int i = 0; i < 10; ++i) d->measurements[i] = static_cast<int16_t>(1000 + 10 * i);
  return s;
}

TEST(DeviceConverters, StreamSignatureLengthRateAndFields) {
  CMyReadFile r;
  auto rec = Filled<ECGRECORD>(0x5A);
  auto stream = MakeStream();
  // Refused: 1 and the target untouched.
  const struct {
    std::size_t byte;
    unsigned char value;
    std::size_t length;
  } bad[] = {{2, 0xAB, kDeviceStreamSize}, {0, 0xFE, kDeviceStreamSize}, {5, 'k', kDeviceStreamSize},
             {6, 0, kDeviceStreamSize - 1}, {6, 0, 6}};
  for (const auto& b : bad) {
    auto s = stream;
    s[b.byte] = b.value == 0 ? s[b.byte] : b.value;
    EXPECT_EQ(r.StreamToEcgRecord(rec.get(), s.data(), b.length, &FixedClock), 1) << b.byte;
    EXPECT_EQ(rec->frameCount, 0x5A5A5A5Au);
    auto a = AnalysisBuffer(0x5A);
    EXPECT_EQ(r.StreamToAnalysis(AsAnalysis(a), s.data(), b.length, &FixedClock), 1);
    EXPECT_EQ(a, AnalysisBuffer(0x5A));
  }
  EXPECT_EQ(r.StreamToEcgRecord(rec.get(), nullptr, kDeviceStreamSize), 1);

  // Rates of 800, 960 and 1000 are taken as they are. Any other rate tried here becomes 960 if the
  // top bit of the flags is set and 800 if not; 0x7F shows that the lower bits have no say.
  const struct {
    uint16_t rate;
    uint8_t flags;
    uint16_t taken;
  } rates[] = {{900, 0x00, 800}, {900, 0x80, 960}, {1000, 0x80, 1000}, {960, 0, 960}, {800, 0x80, 800}, {0, 0x7F, 800}};
  // Points into the stream itself, so setting a field here changes the bytes that are converted
  // next.
  auto* d = reinterpret_cast<DEVICE_STREAM*>(stream.data());
  for (const auto& c : rates) {
    d->sampleRate = c.rate;
    d->flags = c.flags;
    ASSERT_EQ(r.StreamToEcgRecord(rec.get(), stream.data(), stream.size(), &FixedClock), 0);
    EXPECT_EQ(rec->sampleRate, c.taken) << c.rate;
    auto a = AnalysisBuffer();
    ASSERT_EQ(r.StreamToAnalysis(AsAnalysis(a), stream.data(), stream.size(), &FixedClock), 0);
    EXPECT_EQ(AsAnalysis(a)->SampleRate, c.taken);
  }
  EXPECT_EQ(rec->examDate, FixedClock().date);
  EXPECT_EQ(rec->examTime, FixedClock().time);
  EXPECT_EQ(rec->birthDate, 0u);
  EXPECT_EQ(rec->frameCount, 10240u);
  EXPECT_EQ(rec->countsPerMillivolt, 437u);
  EXPECT_EQ(std::memcmp(rec->deviceName, stream.data(), 8), 0);
  EXPECT_EQ(std::string(rec->patientName), std::string(63, 'N'));
  EXPECT_EQ(std::string(rec->recordNumber), "REC-0123456789");
  EXPECT_EQ(rec->age, 61);
  EXPECT_EQ(rec->ageUnit, 'Y');
  EXPECT_EQ(rec->acquisitionTail[8], 1);
  EXPECT_EQ(rec->acquisitionTail[9], 0);
  // I 7, II -3: III -10, aVR -5 - (-3) = -2, aVL 7 - (-1) = 8, aVF -3 - 3 = -6.
  const int16_t frame[6] = {7, -3, -10, -2, 8, -6};
  EXPECT_EQ(std::memcmp(rec->samples[10239], frame, sizeof frame), 0);
  EXPECT_EQ(rec->samples[0][11], 99);
  EXPECT_EQ(rec->medianBeats[1023][11], 55);
  EXPECT_EQ(At<int16_t>(rec->measurements, 0), 1090);           // m[9]
  EXPECT_EQ(At<int16_t>(rec->measurements, 2), 108);            // m[8] / 10
  EXPECT_EQ(At<int16_t>(rec->measurements, 1098 - 360), 104);   // m[4] / 10
  // Slots 0 and 1 are divided by 100 and kept as fractions: 1000 gives 10.0 and 1010 gives 10.1.
  EXPECT_FLOAT_EQ(At<float>(rec->measurements, 1100 - 360), 10.0f);
  EXPECT_FLOAT_EQ(At<float>(rec->measurements, 1104 - 360), 10.1f);

  auto a = AnalysisBuffer();
  ASSERT_EQ(r.StreamToAnalysis(AsAnalysis(a), stream.data(), stream.size(), &FixedClock), 0);
  EXPECT_EQ(At<uint32_t>(a.data(), 4), kAnalysisImageBytes);
  // Unlike the conversion from an ECGRECORD, the stream's samples are stored unscaled, so the
  // resolution stays at 437 and aVR is still -2.
  EXPECT_EQ(AsAnalysis(a)->Resolution, 437u);
  EXPECT_EQ(AsAnalysis(a)->SampleCount, 10240);
  EXPECT_EQ(RestEcgLeadSamples(AsAnalysis(a), 3, 10240)[10239], -2);
  EXPECT_EQ(AsAnalysis(a)->MedianBeats[11][1023], 55);
  EXPECT_EQ(AsAnalysis(a)->Global.HeartRate, 1090);
  EXPECT_EQ(AsAnalysis(a)->Global.TAxis, 104);
  EXPECT_EQ(At<uint32_t>(a.data(), 24), FixedClock().date);
}

// ---- a real recording through the resting analysis ---------------------------------------

TEST(DeviceConverters, RealRecordingThroughTheRestingAnalysis) {
  std::string error;
  const auto rec = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
  ASSERT_TRUE(rec) << error;
  // The sample comparison at the end has 2000 built into its expected values, and at 1000 samples
  // a second the one-minute limit is 60000 frames. A recording with other values would make the
  // later checks meaningless.
  ASSERT_EQ(rec->sampleRate, 1000);
  ASSERT_EQ(rec->countsPerMillivolt, 2000u);

  // The resting analysis of the workstation, loaded by name as its callers load it, and the
  // older entry over the ECGRECORD; both share one analysis, each in its own library.
  platform::Library interp("EcgInterp");
  platform::Library core("restcore");
  ASSERT_TRUE(interp);
  ASSERT_TRUE(core);
  const auto analyse = interp.Function<RestEcgAnalysisFn>("RestEcgAnalysis");
  // Both libraries use the same function name with different parameters. The look-up goes by name
  // alone, so the signature written here has to match the library.
  const auto analyseRecord = core.Function<int (*)(ECGRECORD*, int)>("RestEcgAnalysis");
  ASSERT_TRUE(analyse);
  ASSERT_TRUE(analyseRecord);

  CMyReadFile r;
  auto a = AnalysisBuffer();
  ASSERT_EQ(r.EcgRecordToAnalysis(AsAnalysis(a), rec.get()), 0);
  EXPECT_EQ(AsAnalysis(a)->SampleCount, static_cast<int32_t>(rec->frameCount));  // under a minute
  // Works in place: the measurements appear in the same image that holds the samples, and that
  // image is converted back further down.
  ASSERT_EQ(analyse(AsAnalysis(a), nullptr), kRestEcgAnalysed);
  const int rate = AsAnalysis(a)->Global.HeartRate;

  // This entry writes its measurements into the record it is given, so it gets a copy and the
  // loaded record stays as the reference for the samples.
  auto copy = std::make_unique<ECGRECORD>(*rec);
  ASSERT_EQ(analyseRecord(copy.get(), 0), 1);
  const int coreRate = At<int16_t>(copy->measurements, kEcgMeasHeartRate);
  RecordProperty("analysisRate", rate);
  RecordProperty("recordRate", coreRate);
  // The comparison of the two rates would also pass if both were 0; this bound rules that out.
  EXPECT_GT(rate, 30);
  EXPECT_NEAR(rate, coreRate, 1);

  auto back = Filled<ECGRECORD>(0x5A);
  ASSERT_EQ(r.AnalysisToEcgRecord(back.get(), AsAnalysis(a)), 0);
  ASSERT_EQ(back->frameCount, rec->frameCount);
  // value x 437 / 2000 in whole units; the two truncations toward zero (to 3495, then to 437
  // units) differ from it by at most one unit.
  double worst = 0;
  for (uint32_t f = 0; f < back->frameCount; ++f) {
    for (int l = 0; l < kEcgRecordLeads; ++l) {
      // The division is done in integers and so cuts toward zero. Sample 119 shows the one unit of
      // play: 119 x 437 / 2000 gives 26, but by way of the analysis record it becomes 207 and then
      // 207 x 437 / 3495 = 25.
      const double expected = rec->samples[f][l] * 437 / 2000;
      worst = std::max(worst, std::fabs(back->samples[f][l] - expected));
    }
  }
  // Recorded before the check, so the test report carries the figure whether or not the limit
  // holds.
  RecordProperty("worstSampleError", std::to_string(worst));
  EXPECT_LE(worst, 1.0);
}

}  // namespace
