// PTB s0010_re as a resting record with its Frank leads X, Y, Z, for the VCG tests.
#pragma once

#include <VelmoraVcgEx/VecEcgSignal.h>

#include <EcgRecord.h>
#include <EcgRecordFile/EcgRecordFile.h>
#include <TwelveLeadRecord.h>
#include <Wfdb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include <QString>

// The PTB record with Frank X, Y, Z (its signals 13 to 15): as extra leads 0 to 2 or, with
// `inChannels`, in channels 9 to 11 as the workstation's own VCG files hold them. Resampled
// when `rate` differs from the record's 1000 Hz.
inline std::unique_ptr<ECGRECORD> PtbWithFrankLeads(bool inChannels, double rate = 1000.0) {
  std::string error;
  auto record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
  if (!record) return nullptr;
  wfdb::Header header;
  std::vector<std::vector<int32_t>> signals;
  const std::filesystem::path hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
  if (!wfdb::ReadSignals(hea, &header, &signals, &error) || signals.size() < 15) return nullptr;
  if (rate != header.frequency) {
    for (auto& s : signals) s = wfdb::Resample(s, header.frequency, rate);
    record->sampleRate = static_cast<uint16_t>(rate);
    record->frameCount = static_cast<uint32_t>(std::min<std::size_t>(signals[0].size(), kEcgRecordMaxFrames));
  }
  for (uint32_t f = 0; f < record->frameCount; ++f) {
    for (int lead = 0; lead < 15; ++lead) {
      const int32_t v = std::clamp(signals[lead][f] - header.signals[lead].baseline, -32768, 32767);
      if (lead < 12) {
        record->samples[f][lead] = static_cast<int16_t>(v);
      } else if (inChannels) {
        record->samples[f][9 + lead - 12] = static_cast<int16_t>(v);
      } else {
        record->extraSamples[f][lead - 12] = static_cast<int16_t>(v);
      }
    }
  }
  std::memcpy(record->patientName, "Test Patient", 13);
  std::memcpy(record->recordNumber, "S0010", 6);
  record->examDate = (2024u << 16) | (3u << 8) | 7u;
  record->examTime = (9u << 16) | (15u << 8) | 30u;
  record->sex = 1;
  return record;
}

// Loads PTB s0010_re into `signal` as the workstation's packed ".ecg" record, through the
// plug-in's own loader and analysis. False when the record or the loading fails.
inline bool LoadPtbAsPackedEcg(CVecEcgSignal& signal) {
  auto record = PtbWithFrankLeads(false);
  if (!record) return false;
  const auto dir = std::filesystem::temp_directory_path() / ("vcgptb-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "s0010.ecg";
  const bool ok = WritePackedEcgRecord(path.string().c_str(), record.get()) == 0 &&
                  signal.Load(QString::fromStdString(path.string())) == kVcgLoaded;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ok;
}
