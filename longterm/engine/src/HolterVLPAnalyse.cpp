// The late-potential runner.
#include <HolterEngine/HolterVLPAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>

#include <VelmoraZip/Saecg.h>

#include <algorithm>

CHolterVLPAnalyse::CHolterVLPAnalyse() : m_result(std::make_unique<SAECG_OUT>())
{
    for (auto& table : m_spectra)
        table = std::make_unique<SpectrumTable>();
    // Either binding may come back null, and Analyse tests both before use: without the detection
    // the run fails, without the spectrum function it still succeeds and only the spectra are left
    // out.
    m_pfnDetect = BindAlgorithm<DetectFn>(holter_alg::kSAECG_Detect);
    m_pfnSpectrum = BindAlgorithm<SpectrumFn>(holter_alg::kPowerSpectrum);
}

CHolterVLPAnalyse::~CHolterVLPAnalyse() = default;

void CHolterVLPAnalyse::SetRPositions(const std::vector<int>& positions, const std::vector<int>& accept)
{
    m_rPositions = positions;
    m_accept = accept;
    // The library reads both arrays by the one beat count, so the flags must be exactly as many as
    // the positions: five positions with three flags get two zeros appended, surplus flags are cut
    // off.
    m_accept.resize(positions.size(), 0);
}

void CHolterVLPAnalyse::SetLeads(const std::vector<int>& x, const std::vector<int>& y, const std::vector<int>& z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

// A 500 Hz recording with cutoff index 1 gives 3 * 1 + 1 = 4, the 30 Hz set of that rate. A rate
// not in the table keeps index 0 and so takes the 1000 Hz sets; a cutoff index outside 0 to 2 goes
// to the nearer end.
int CHolterVLPAnalyse::FilterCode(int rate, int cutoffIndex)
{
    // The library's sets come three per rate (25, 30, 40 Hz) in the rate order 1000, 500, 1024, 256.
    constexpr int kRates[] = {1000, 500, 1024, 256};
    int rateIndex = 0;
    for (int k = 0; k < 4; ++k)
        if (kRates[k] == rate)
            rateIndex = k;
    return 3 * rateIndex + std::clamp(cutoffIndex, 0, 2);
}

// Recorder type 2 is analysed at 1000 Hz whatever rate was recorded. The filter code must come
// from the rate chosen here, not from the recorded one. The window is 800 ms in whole samples: 800
// at 1000 Hz, 204 at 256 Hz.
SVlpSetup CHolterVLPAnalyse::Setup(int recorderType, int recordingRate)
{
    SVlpSetup setup;
    setup.sampleRate = recorderType == 2 ? 1000 : recordingRate;
    setup.filterCode = FilterCode(setup.sampleRate, 0);
    setup.window = setup.sampleRate * 800 / 1000;
    return setup;
}

// Needs the device type and the recorded rate in place, and must run before Analyse, which takes
// the rate, filter code and window from these members.
void CHolterVLPAnalyse::InitParam()
{
    const SVlpSetup setup = Setup(m_diagnosis.Record.DeviceType, m_nSampleRate);
    m_nSampleRate = setup.sampleRate;
    m_nFilterType = setup.filterCode;
    m_nWindow = setup.window;
}

long CHolterVLPAnalyse::Analyse()
{
    if (m_rPositions.empty())
        return 1;
    m_avgX.clear();
    m_avgY.clear();
    m_avgZ.clear();
    m_vectorMagnitude.clear();
    m_nLowest = 1000000;

    m_nBeatCount = static_cast<int>(m_rPositions.size());
    SAECG_IN input;
    input.sampleRate = m_nSampleRate;
    input.gain = m_nADGain;
    input.beatCount = m_nBeatCount;
    input.rPositions = m_rPositions.data();
    input.acceptFlags = m_accept.data();
    input.filterCode = m_nFilterType;
    // The packed block holds all of X, then all of Y, then all of Z, cut to the shortest lead:
    // lengths 1000, 1000 and 990 give n = 990 and 2970 values. With m_bGetBeat unset an existing
    // block is reused, so leads set since then are not taken up.
    if (m_bGetBeat || m_packed.empty()) {
        const size_t n = std::min({m_x.size(), m_y.size(), m_z.size()});
        m_packed.resize(3 * n);
        std::copy_n(m_x.begin(), n, m_packed.begin());
        std::copy_n(m_y.begin(), n, m_packed.begin() + static_cast<std::ptrdiff_t>(n));
        std::copy_n(m_z.begin(), n, m_packed.begin() + static_cast<std::ptrdiff_t>(2 * n));
    }
    input.samples = m_packed.data();
    input.stride = static_cast<int32_t>(m_packed.size() / 3);

    // Only a result the library has just given is converted: a refused or missing detection
    // leaves the figures of no earlier run in place.
    if (m_pfnDetect == nullptr || m_nADGain <= 0 || m_nSampleRate <= 0 || input.stride == 0 ||
        m_pfnDetect(m_result.get(), &input) != 0)
        return 1;

    const SAECG_OUT& r = *m_result;
    const auto ms = [this](int samples) { return Milliseconds(samples, m_nSampleRate); };
    m_bLate = r.lateVerdict == 1;
    m_nQRSms = ms(r.qrsDuration);
    m_nFQRSms = ms(r.fqrsDuration);
    m_nLAS40ms = r.las40;  // the library gives LAS40 in milliseconds already
    m_nFOnsetMs = ms(r.fqrsOnset);
    m_nFOffsetMs = ms(r.fqrsOffset);
    // These two tables keep the library's sample counts unconverted, unlike the millisecond
    // members above. Slots 0, 1 and 3 are duration, onset and offset in both; slot 2 differs.
    m_standard[0] = r.qrsDuration;
    m_standard[1] = r.qrsOnset;
    m_standard[2] = r.flatAfterX;
    m_standard[3] = r.qrsOffset;
    m_filtered[0] = r.fqrsDuration;
    m_filtered[1] = r.fqrsOnset;
    m_filtered[2] = r.rIndex;
    m_filtered[3] = r.fqrsOffset;
    m_dRMS40 = r.rms40;
    m_dNoise = r.noise;

    // The window follows the sample rate, so it is capped at kSaecgPoints before it indexes the
    // result's curves.
    const int points = std::min(m_nWindow, kSaecgPoints);
    for (int k = 0; k < points; ++k) {
        const int x = Microvolts(r.avgX[k], m_nADGain);
        const int y = Microvolts(r.avgY[k], m_nADGain);
        const int z = Microvolts(r.avgZ[k], m_nADGain);
        m_avgX.push_back(x);
        m_avgY.push_back(y);
        m_avgZ.push_back(z);
        m_nLowest = std::min({m_nLowest, x, y, z});
        m_vectorMagnitude.push_back(Microvolts(r.vectorMagnitude[k], m_nADGain));
    }

    if (m_pfnSpectrum != nullptr) {
        // The segment spectra are of the filtered averages.
        const double* curves[3] = {r.filtX, r.filtY, r.filtZ};
        for (int lead = 0; lead < 3; ++lead) {
            SPowerSpectrumIn spectrum;
            spectrum.signal = curves[lead];
            spectrum.start = points;
            // Milliseconds become whole samples, rounded down: a 3 ms step at 500 Hz gives 1500 /
            // 1000 = 1.
            spectrum.stride = m_nSpectrumStepMs * m_nSampleRate / 1000;
            spectrum.count = m_nSpectrumSegments;
            spectrum.length = m_nSegmentLength;
            // The library writes rows of 1024 doubles, so SpectrumTable has to stay one contiguous
            // block of that row length.
            auto* rows = reinterpret_cast<double (*)[1024]>(m_spectra[static_cast<size_t>(lead)]->data());
            m_pfnSpectrum(&spectrum, rows);
        }
    }
    return 0;
}
