// The late-potential runner (signal-averaged ECG): from the X, Y and Z leads of an averaging
// span, the R positions of its beats and a flag per beat telling whether it may be averaged,
// the algorithm library averages and filters the beats; the runner converts the averaged
// beats to microvolts and the QRS figures to milliseconds, and computes sliding power spectra
// of the three filtered leads. A large object (the detection result and three spectrum
// tables): create it on the heap.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <CaseRecords.h>

#include <array>
#include <memory>
#include <vector>

struct SAECG_OUT;

// The working set-up of a late-potential analysis for a recorder type and the recording's rate.
struct SVlpSetup {
    int sampleRate = 0;  // rate the leads are averaged at (recorder type 2 always works at 1000 Hz)
    int filterCode = 0;  // high-pass set of the algorithm library
    int window = 0;      // samples of the 0.8-s beat window
};

class HOLTERENGINE_EXPORT CHolterVLPAnalyse : public CHolterAnalyseInterface {
public:
    static constexpr int kSpectrumRows = 200;
    static constexpr int kSpectrumBins = 1024;
    using SpectrumTable = std::array<double, kSpectrumRows * kSpectrumBins>;

    // The working rate (recorder type 2 at 1000 Hz, other types at the recording's rate), its
    // beat window and the 25 Hz high-pass set designed for that rate.
    static SVlpSetup Setup(int recorderType, int recordingRate);
    // The library's high-pass set for a rate (1000, 500, 1024 or 256 Hz) and a cut-off index
    // (0 = 25 Hz, 1 = 30 Hz, 2 = 40 Hz): a set designed for another rate would move the
    // cut-off by the ratio of the rates (the 256 Hz set at 1000 Hz cuts at about 98 Hz). A rate
    // the library does not take gets the 1000 Hz sets; the library refuses the rate anyway.
    static int FilterCode(int rate, int cutoffIndex);
    // The unit conversions of the results: a sample count in milliseconds (truncated), an
    // averaged-beat value in microvolts (the product in 32-bit integers, divided in float, as the
    // averages have always been shown) and a vector-magnitude value in microvolts.
    static int Milliseconds(int samples, int rate) { return rate > 0 ? samples * 1000 / rate : 0; }
    static int Microvolts(int32_t value, int gain)
    {
        return gain > 0 ? static_cast<int>(static_cast<float>(value * 1000) / static_cast<float>(gain)) : 0;
    }
    static int Microvolts(double value, int gain)
    {
        return gain > 0 ? static_cast<int>(value * 1000.0 / gain) : 0;
    }
    // An amplitude the library gives in AD units (RMS40) in microvolts, for display.
    static double MicrovoltsOfAd(double value, int gain) { return gain > 0 ? value * 1000.0 / gain : 0.0; }

    CHolterVLPAnalyse();
    ~CHolterVLPAnalyse() override;

    void SetDiagnosisInof(const SDiagnosisInfo& info) { m_diagnosis = info; }
    // Pack the X, Y and Z leads afresh before the next detection (off: reuse the last packing,
    // when only the acceptance flags changed).
    void SetGetBeatFlag(bool flag) { m_bGetBeat = flag; }
    // A filter chosen by the user after InitParam (the next InitParam chooses again).
    void SetFilterType(int code) { m_nFilterType = code; }
    // The beats to average (sample positions in the X, Y, Z span) and their acceptance flags
    // (1 = may be averaged; missing flags count as 0).
    void SetRPositions(const std::vector<int>& positions, const std::vector<int>& accept);
    // The leads of the averaging span (equal lengths; the shortest length counts).
    void SetLeads(const std::vector<int>& x, const std::vector<int>& y, const std::vector<int>& z);
    // Beat count := number of R positions.
    void ReadData() { m_nBeatCount = static_cast<int>(m_rPositions.size()); }

    // Filter type and window from the case's recorder type and the sample rate (recorder type
    // 2 works at 1000 Hz).
    void InitParam() override;
    // 1 when there are no R positions or the library gave no result, else 0.
    long Analyse() override;

    int GetWindow() const { return m_nWindow; }
    int GetFilterType() const { return m_nFilterType; }
    int GetSampleRate() const { return m_nSampleRate; }
    int GetSpectrumStep() const { return m_nSpectrumStepMs * m_nSampleRate / 1000; }
    int GetSpectrumStepMs() const { return m_nSpectrumStepMs; }
    int GetSpectrumSegments() const { return m_nSpectrumSegments; }
    const std::vector<int>& GetAveragedX() const { return m_avgX; }
    const std::vector<int>& GetAveragedY() const { return m_avgY; }
    const std::vector<int>& GetAveragedZ() const { return m_avgZ; }
    const std::vector<int>& GetVectorMagnitude() const { return m_vectorMagnitude; }
    int GetLowestValue() const { return m_nLowest; }
    int GetQRSDuration() const { return m_nQRSms; }
    int GetFilteredQRSDuration() const { return m_nFQRSms; }
    int GetLAS40() const { return m_nLAS40ms; }
    double GetRMS40() const { return m_dRMS40; }
    double GetNoise() const { return m_dNoise; }
    int GetFilteredOnset() const { return m_nFOnsetMs; }
    int GetFilteredOffset() const { return m_nFOffsetMs; }
    bool LatePotentials() const { return m_bLate; }
    const SpectrumTable& GetSpectrum(int lead) const { return *m_spectra[static_cast<size_t>(lead)]; }
    // Filtered-QRS duration, onset, R index and offset; QRS duration, onset, end of the first
    // flat stretch after it and offset (samples of the beat window).
    std::array<int, 4> GetFilteredPoints() const { return {m_filtered[0], m_filtered[1], m_filtered[2], m_filtered[3]}; }
    std::array<int, 4> GetStandardPoints() const { return {m_standard[0], m_standard[1], m_standard[2], m_standard[3]}; }

private:
    using DetectFn = int32_t (*)(void*, void*);
    using SpectrumFn = int32_t (*)(const void*, double (*)[1024]);

    DetectFn m_pfnDetect = nullptr;
    SpectrumFn m_pfnSpectrum = nullptr;
    SDiagnosisInfo m_diagnosis;
    std::vector<int> m_rPositions;
    std::vector<int> m_accept;
    int m_nBeatCount = 0;
    int m_nWindow = 0;
    int m_nFilterType = 0;
    bool m_bGetBeat = true;
    std::vector<int> m_x, m_y, m_z;
    std::vector<int> m_packed;
    std::vector<int> m_avgX, m_avgY, m_avgZ;
    int m_nLowest = 1000000;
    std::vector<int> m_vectorMagnitude;
    int m_filtered[4] = {};
    int m_standard[4] = {};
    int m_nQRSms = 0;
    int m_nFQRSms = 0;
    int m_nLAS40ms = 0;
    double m_dRMS40 = 0;
    double m_dNoise = 0;
    int m_nFOnsetMs = 0;
    int m_nFOffsetMs = 0;
    bool m_bLate = false;
    int m_nSpectrumStepMs = 2;
    int m_nSpectrumSegments = 25;
    int m_nSegmentLength = 80;
    std::unique_ptr<SAECG_OUT> m_result;
    std::array<std::unique_ptr<SpectrumTable>, 3> m_spectra;
};
