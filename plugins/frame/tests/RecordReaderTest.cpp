// The plug-ins' record reader on a real recording (patient A, ten seconds of s0010_re) and on
// files that must leave nothing of it behind.
// The WFDB reader names a member "signals": it comes before any Qt header.
#include <Wfdb.h>

#include <PluginFrame/RecordReader.h>

#include <EcgRecordFile/EcgRecordFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::unique_ptr<ECGRECORD> ZeroRecord() {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  return record;
}

bool AllZero(const ECGRECORD& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = 0; i < sizeof(ECGRECORD); ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

class RecordReader : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("plugin-reader-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Patient A: the first ten seconds of the twelve standard leads of s0010_re.
  fs::path WritePatientA(ECGRECORD* written) {
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    EXPECT_TRUE(wfdb::ReadSignals(hea, &header, &samples, &error, 0, 10000)) << error;
    EXPECT_GE(samples.size(), 12u);
    std::memset(static_cast<void*>(written), 0, sizeof(ECGRECORD));
    written->kind = kEcgRecordKindEcg;
    written->recordSize = kEcgRecordSize;
    written->examDate = 2026u << 16 | 12u << 8 | 17u;
    std::strcpy(written->recordNumber, "A-0010");
    std::strcpy(written->patientName, "Patient A");
    written->countsPerMillivolt = 2000;
    written->sampleRate = static_cast<uint16_t>(header.frequency);
    written->frameCount = static_cast<uint32_t>(samples[0].size());
    for (std::size_t f = 0; f < samples[0].size(); ++f) {
      for (int lead = 0; lead < 12; ++lead) written->samples[f][lead] = static_cast<int16_t>(samples[lead][f]);
    }
    const fs::path file = folder_ / "patientA.ecg";
    EXPECT_EQ(WritePackedEcgRecord(file.c_str(), written), 0);
    return file;
  }

  fs::path folder_;
};

TEST_F(RecordReader, ReadsPatientAThenLeavesNothingOfItForAFileThatCannotBeRead) {
  auto written = ZeroRecord();
  const fs::path fileA = WritePatientA(written.get());
  auto record = ZeroRecord();
  CMyReadFile reader;
  ASSERT_EQ(reader.ReadEcgRecord(QString::fromStdString(fileA.string()), record.get()), kRecordRead);
  ASSERT_EQ(record->frameCount, 10000u);
  EXPECT_EQ(std::memcmp(record.get(), written.get(), sizeof(ECGRECORD)), 0);

  // An empty path is no read: the record stays as it was.
  EXPECT_EQ(reader.ReadEcgRecord(QString(), record.get()), kRecordNoFile);
  EXPECT_EQ(record->frameCount, 10000u);

  // A frame count above what the record holds: refused, nothing written past it (run under
  // AddressSanitizer), nothing of patient A left.
  std::string bytes(PackedEcgRecordSize(2), '\0');
  const uint32_t tooMany = kEcgRecordMaxFrames + 1;
  std::memcpy(bytes.data() + offsetof(ECGRECORD, frameCount), &tooMany, sizeof tooMany);
  std::strcpy(bytes.data() + offsetof(ECGRECORD, recordNumber), "B-0020");
  const fs::path tooLong = folder_ / "300001.ecg";
  std::ofstream(tooLong, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const fs::path shortFile = folder_ / "short.ecg";
  std::ofstream(shortFile, std::ios::binary).write(bytes.data(), 1000);

  struct Case {
    fs::path path;
    int result;
  };
  for (const Case& c : {Case{folder_ / "missing.ecg", kRecordNoFile}, Case{folder_, kRecordNoFile},
                        Case{tooLong, kRecordRefused}, Case{shortFile, kRecordRefused}}) {
    ASSERT_EQ(reader.ReadEcgRecord(QString::fromStdString(fileA.string()), record.get()), kRecordRead);
    EXPECT_EQ(reader.ReadEcgRecord(QString::fromStdString(c.path.string()), record.get()), c.result)
        << c.path;
    EXPECT_TRUE(AllZero(*record)) << c.path;
  }
}

}  // namespace
