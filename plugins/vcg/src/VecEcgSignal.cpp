#include <VelmoraVcgEx/VecEcgSignal.h>

#include <VelmoraVcgEx/VcgLanguage.h>

#include <platform/Folders.h>
#include <platform/ui/MessageBox.h>
#include <restcore/RestCore.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Byte offsets inside the record's measurement block (record offset 360) of the eight values
// the plug-in keeps: heart rate first.
constexpr std::size_t kVecSignalMeasurementOffsets[8] = {0, 2, 6, 8, 10, 734, 736, 738};
// Offsets inside the first lead record of the wave boundaries.
constexpr std::size_t kVecSignalPOnset = 8;
constexpr std::size_t kVecSignalPOffset = 12;
constexpr std::size_t kVecSignalTOnset = 148;
constexpr std::size_t kVecSignalTOffset = 152;
constexpr std::size_t kVecSignalQrsOnset = 188;
constexpr std::size_t kVecSignalQrsOffset = 190;

// Representative-beat channels of X, Y and Z.
constexpr int kVecSignalXChannel = 9;

template <typename T>
T VecSignalRead(const unsigned char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void VecSignalCopyText(char* out, std::size_t size, const char* text)
{
    std::memset(out, 0, size);
    std::strncpy(out, text, size - 1);
}

// The whole of a regular file, opened for reading only; false when it cannot be opened or read.
bool VecSignalReadFile(const QString& path, std::vector<unsigned char>* out)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return false;
    }
    out->resize(static_cast<std::size_t>(st.st_size));
    const long long got = platform::ReadUpTo(fd, out->data(), out->size());
    ::close(fd);
    if (got < 0) return false;
    out->resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace

CVecEcgSignal::CVecEcgSignal() : record_(std::make_unique<ECGRECORD>())
{
    std::memset(static_cast<void*>(record_.get()), 0, sizeof(ECGRECORD));
}

CVecEcgSignal::~CVecEcgSignal() = default;

void CVecEcgSignal::Reset()
{
    samples_.clear();
    samples_.shrink_to_fit();
    m_nSampleRate = 0;
    m_nChannels = 0;
    m_nSamples = 0;
    std::fill(std::begin(m_nFiducials), std::end(m_nFiducials), 0);
    std::fill(std::begin(m_nReadFiducials), std::end(m_nReadFiducials), 0);
}

double CVecEcgSignal::UnitsPerMv() const
{
    return record_->countsPerMillivolt == 0 ? 1000.0 : static_cast<double>(record_->countsPerMillivolt);
}

void CVecEcgSignal::ShowReadError() const
{
    platform::ui::MessageBox(nullptr, LoadResString(11126), LoadResString(11125), platform::ui::MB_OK);
}

int CVecEcgSignal::Load(const QString& path)
{
    Reset();
    std::memset(static_cast<void*>(record_.get()), 0, sizeof(ECGRECORD));
    // The kind is the file's own extension: a folder named like another kind does not count.
    const QString kind = QFileInfo(path).suffix().toLower();
    int result = kVcgLoadFailed;
    if (kind == QLatin1String("vcg")) {
        result = LoadVcg(path);
    } else if (kind == QLatin1String("ecg")) {
        result = LoadEcg(path);
    } else if (kind == QLatin1String("txt")) {
        result = LoadTxtFile(path);
    } else {
        ShowReadError();
    }
    if (result != kVcgLoaded) {
        Reset();
        return kVcgLoadFailed;
    }
    std::copy(std::begin(m_nFiducials), std::end(m_nFiducials), std::begin(m_nLoadedFiducials));
    return kVcgLoaded;
}

int CVecEcgSignal::LoadVcg(const QString& path)
{
    ECGRECORD* r = record_.get();
    // A resolution of 0 has no scale to 1000 units per mV, and a frame count past the record's
    // room would be scaled and analysed beyond it.
    if (reader_.ReadEcgImage(path, r) != 0 || r->countsPerMillivolt == 0 || r->frameCount > kVcgMaxFrames) {
        std::memset(static_cast<void*>(r), 0, sizeof(ECGRECORD));
        ShowReadError();
        return kVcgLoadFailed;
    }
    r->medianLength = kVcgBeatFrames;
    reader_.ScaleEcgRecord(r, 1000.0f / static_cast<float>(r->countsPerMillivolt));
    RestEcgAnalysis(r, 0);
    return FinishRecordLoad();
}

int CVecEcgSignal::LoadEcg(const QString& path)
{
    ECGRECORD* r = record_.get();
    if (reader_.ReadEcgRecord(path, r) != kRecordRead || r->frameCount > kVcgMaxFrames) {
        std::memset(static_cast<void*>(r), 0, sizeof(ECGRECORD));
        ShowReadError();
        return kVcgLoadFailed;
    }
    // The three orthogonal leads stand in for channels 9 to 11 in the analysis.
    for (uint32_t f = 0; f < r->frameCount; ++f) {
        for (int k = 0; k < 3; ++k)
            r->samples[f][kVecSignalXChannel + k] = r->extraSamples[f][k];
    }
    RestEcgAnalysis(r, 0);
    r->medianLength = kVcgBeatFrames;
    return FinishRecordLoad();
}

int CVecEcgSignal::FinishRecordLoad()
{
    const ECGRECORD* r = record_.get();
    const int16_t heartRate = VecSignalRead<int16_t>(r->measurements);
    if (heartRate == 0) {
        const QString text = QStringLiteral("%1!\r\nErrorCode:%2").arg(LoadResString(11124)).arg(r->statements[0].code);
        platform::ui::MessageBox(nullptr, text, LoadResString(11125), platform::ui::MB_OK);
        return kVcgLoadFailed;
    }
    if (!BuildFromRecord()) {
        ShowReadError();
        return kVcgLoadFailed;
    }
    return kVcgLoaded;
}

bool CVecEcgSignal::BuildFromRecord()
{
    const ECGRECORD* r = record_.get();
    const int beat = r->medianLength;
    // A rate of 0 gives the beat no duration; a beat longer than the median room has no samples.
    if (r->sampleRate == 0 || r->sampleRate > 32767 || beat < 2 || beat > kEcgRecordMedianFrames) {
        Reset();
        return false;
    }
    for (int k = 0; k < 8; ++k)
        m_nMeasurements[k] = VecSignalRead<int16_t>(r->measurements + kVecSignalMeasurementOffsets[k]);
    std::memcpy(m_szName, r->patientName, sizeof m_szName);
    std::memcpy(m_szRecordNumber, r->recordNumber, sizeof m_szRecordNumber);
    m_szName[sizeof m_szName - 1] = '\0';
    m_szRecordNumber[sizeof m_szRecordNumber - 1] = '\0';
    m_nSampleRate = static_cast<int16_t>(r->sampleRate);
    m_bMale = r->sex == 1 ? 1 : 0;
    m_nChannels = 3;
    m_nSamples = beat;
    m_nDurationMs = beat * 1000 / m_nSampleRate;

    const unsigned char* lead = r->leadRecords[0];
    m_nFiducials[kVcgPOnset] = VecSignalRead<int32_t>(lead + kVecSignalPOnset);
    m_nFiducials[kVcgPOffset] = VecSignalRead<int32_t>(lead + kVecSignalPOffset);
    m_nFiducials[kVcgQrsOnset] = VecSignalRead<int16_t>(lead + kVecSignalQrsOnset);
    m_nFiducials[kVcgQrsOffset] = VecSignalRead<int16_t>(lead + kVecSignalQrsOffset);
    m_nFiducials[kVcgTOnset] = VecSignalRead<int32_t>(lead + kVecSignalTOnset);
    m_nFiducials[kVcgTOffset] = VecSignalRead<int32_t>(lead + kVecSignalTOffset);
    ClampFiducials();

    samples_.assign(static_cast<std::size_t>(3 * beat), 0);
    int16_t* x = samples_.data();
    int16_t* y = x + beat;
    int16_t* z = y + beat;
    for (int i = 0; i < beat; ++i) {
        x[i] = r->medianBeats[i][kVecSignalXChannel];
        y[i] = r->medianBeats[i][kVecSignalXChannel + 1];
        // Z is stored with the opposite sign; the 16-bit negation keeps -32768.
        z[i] = static_cast<int16_t>(
            static_cast<uint16_t>(0u - static_cast<uint16_t>(r->medianBeats[i][kVecSignalXChannel + 2])));
    }
    return true;
}

void CVecEcgSignal::ClampFiducials()
{
    // Every reader of the fiducials indexes the channels with them.
    const int last = std::max(0, m_nSamples - 1);
    // The values as the file gave them stay for the dialog's repair, which tells missing points
    // (9999) and points out of order from real ones.
    std::copy(std::begin(m_nFiducials), std::end(m_nFiducials), std::begin(m_nReadFiducials));
    for (int32_t& f : m_nFiducials)
        f = std::clamp(f, 0, last);
}

int CVecEcgSignal::LoadTxtFile(const QString& path)
{
    std::vector<unsigned char> bytes;
    if (!VecSignalReadFile(path, &bytes) || !LoadTxt(bytes.data(), bytes.size())) {
        ShowReadError();
        return kVcgLoadFailed;
    }
    return kVcgLoaded;
}

bool CVecEcgSignal::LoadTxt(const unsigned char* data, std::size_t size)
{
    Reset();
    if (data == nullptr || size < kVcgTxtHeadBytes) return false;
    const int rate = VecSignalRead<int16_t>(data);
    const int channels = VecSignalRead<int16_t>(data + 2);
    const int32_t duration = VecSignalRead<int32_t>(data + 4);
    // Counts are checked before anything is allocated: the samples must lie inside the file.
    if (rate < kVcgTxtMinRate || rate > kVcgTxtMaxRate || channels < kVcgTxtMinChannels || duration <= 0) return false;
    const int64_t n = static_cast<int64_t>(rate) * duration / 1000;
    if (n < 1 || n > INT32_MAX) return false;
    const uint64_t values = static_cast<uint64_t>(n) * static_cast<uint64_t>(channels);
    if (values > (size - kVcgTxtHeadBytes) / 2) return false;

    m_nSampleRate = static_cast<int16_t>(rate);
    m_nChannels = static_cast<int16_t>(channels);
    m_nDurationMs = duration;
    m_nSamples = static_cast<int32_t>(n);
    m_nFiducials[kVcgPOnset] = VecSignalRead<int32_t>(data + 8);
    m_nFiducials[kVcgPOffset] = VecSignalRead<int32_t>(data + 12);
    m_nFiducials[kVcgQrsOnset] = VecSignalRead<int32_t>(data + 16);
    m_nFiducials[kVcgQrsOffset] = VecSignalRead<int32_t>(data + 20);
    // The file's fifth value is the T offset; it carries no T onset.
    m_nFiducials[kVcgTOffset] = VecSignalRead<int32_t>(data + 24);
    m_nFiducials[kVcgTOnset] = kVcgTxtTOnset;
    ClampFiducials();
    samples_.resize(static_cast<std::size_t>(values));
    std::memcpy(samples_.data(), data + kVcgTxtHeadBytes, samples_.size() * sizeof(int16_t));
    VecSignalCopyText(m_szName, sizeof m_szName, "NoName");
    VecSignalCopyText(m_szRecordNumber, sizeof m_szRecordNumber, "Velmora00001");
    return true;
}

QDateTime CVecEcgSignal::GetExamTime() const
{
    const uint32_t d = record_->examDate;
    const uint32_t t = record_->examTime;
    const QDate date(static_cast<int>(d >> 16), static_cast<int>((d >> 8) & 0xFF), static_cast<int>(d & 0xFF));
    const QTime time(static_cast<int>(t >> 16), static_cast<int>((t >> 8) & 0xFF), static_cast<int>(t & 0xFF));
    if (!date.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(date, time);
}
