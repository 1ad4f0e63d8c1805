// The VCG plug-in's data source: one recording read from a ".vcg" whole-image record, a packed
// ".ecg" record or a ".txt" sample file, analysed by the resting analysis (restcore) for its
// representative beat, and kept as three vector channels X, Y, Z of that beat with six fiducial
// points, the patient header and the first measurements.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <EcgRecord.h>
#include <PluginFrame/RecordReader.h>

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Results of CVecEcgSignal::Load.
inline constexpr int kVcgLoaded = 0;
// Failed; the read-error or analysis-error message was shown.
inline constexpr int kVcgLoadFailed = -1;

// Fiducial slots.
enum VcgFiducial : int {
    kVcgPOnset = 0,
    kVcgPOffset = 1,
    kVcgQrsOnset = 2,
    kVcgQrsOffset = 3,
    kVcgTOnset = 4,
    kVcgTOffset = 5,
    kVcgFiducialCount = 6,
};

// Length in frames of the representative beat taken from the analysed record.
inline constexpr int kVcgBeatFrames = 1000;
// T onset of a ".txt" file, which carries none.
inline constexpr int kVcgTxtTOnset = 252;
// Most frames a record may hold.
inline constexpr uint32_t kVcgMaxFrames = 300000;
// ".txt" counts accepted.
inline constexpr int kVcgTxtMinRate = 100;
inline constexpr int kVcgTxtMaxRate = 2000;
inline constexpr int kVcgTxtMinChannels = 3;
// Fixed head of a ".txt" file: rate, channels, duration and five fiducials.
inline constexpr std::size_t kVcgTxtHeadBytes = 28;

class VELMORAVCGEX_EXPORT CVecEcgSignal {
public:
    CVecEcgSignal();
    virtual ~CVecEcgSignal();
    CVecEcgSignal(const CVecEcgSignal&) = delete;
    CVecEcgSignal& operator=(const CVecEcgSignal&) = delete;

    // Frees the samples; rate, channel count, samples per channel and fiducials become 0.
    void Reset();
    // Reads the file at `path`, chosen by its final extension in any letter case (".vcg", ".ecg",
    // ".txt"). kVcgLoaded, or kVcgLoadFailed after the read-error message (an unknown kind, a file
    // that cannot be opened or is refused) or the analysis-error message (the analysis found no
    // heart rate; its error code is shown). The file is only read. On failure the signal is empty.
    int Load(const QString& path);
    // Reads a ".txt" sample file from memory: the same checks as Load, no message. True when the
    // signal now holds the file's channels.
    bool LoadTxt(const unsigned char* data, std::size_t size);
    // Fills the signal from the analysed record: measurements, patient fields, rate, the
    // representative beat's channels 9, 10 and the negated 11 as X, Y, Z and the six fiducials of
    // the first lead record, each clamped to the channels. False, with the signal empty, when the
    // record's rate is 0 or its beat length lies outside the record's median-beat room.
    bool BuildFromRecord();

    ECGRECORD* GetRecord() { return record_.get(); }
    const ECGRECORD* GetRecord() const { return record_.get(); }
    // Examination date and time of the record; invalid when they are no real date and time.
    QDateTime GetExamTime() const;

    // The sample of `channel` (0 X, 1 Y, 2 Z, more for a ".txt" file) at `index`.
    int16_t Sample(int channel, int index) const
    {
        return samples_[static_cast<std::size_t>(channel) * static_cast<std::size_t>(m_nSamples) +
                        static_cast<std::size_t>(index)];
    }
    const int16_t* Channel(int channel) const
    {
        return samples_.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(m_nSamples);
    }
    bool HasSamples() const { return !samples_.empty(); }
    // Record units per mV (the record's resolution; 0 counts as 1000).
    double UnitsPerMv() const;

    int16_t m_nSampleRate = 0;
    int16_t m_nChannels = 0;
    int32_t m_nDurationMs = 0;
    int32_t m_nSamples = 0;
    int32_t m_nFiducials[kVcgFiducialCount] = {};
    int32_t m_nLoadedFiducials[kVcgFiducialCount] = {};
    // The six fiducials as the file or the analysis gave them, before they were clamped.
    int32_t m_nReadFiducials[kVcgFiducialCount] = {};
    int32_t m_bMale = 0;
    char m_szName[64] = {};
    char m_szRecordNumber[32] = {};
    int32_t m_nMeasurements[8] = {};
    QString m_strConclusion;

private:
    int LoadVcg(const QString& path);
    int LoadEcg(const QString& path);
    int LoadTxtFile(const QString& path);
    int FinishRecordLoad();
    void ClampFiducials();
    void ShowReadError() const;

    std::vector<int16_t> samples_;
    std::unique_ptr<ECGRECORD> record_;
    CMyReadFile reader_;
};
