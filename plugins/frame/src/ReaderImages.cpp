// The record reader's whole-file images, the late-potential and HRV writers, packing of a record
// into memory, the gain rescaling, the date and time texts and the device-name classification.
#include <PluginFrame/RecordReader.h>
#include <PluginFrame/ReportLines.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <platform/Folders.h>
#include <platform/Text.h>

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads `size` bytes from `offset` of the regular file at `path` into `out`. The bytes are
// staged first, so a missing, short or failing file leaves `out` as it was.
int ImageReadAt(const QString& path, uint64_t offset, void* out, std::size_t size)
{
    if (path.isEmpty() || !out) return -1;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The size test uses the opened descriptor, so the check and the read concern the same file. A
    // file longer than offset + size is accepted and its extra bytes are ignored.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) < offset + size) {
        ::close(fd);
        return -1;
    }
    std::vector<unsigned char> staged(size);
    const bool whole = platform::ReadFileAt(fd, staged.data(), size, static_cast<long long>(offset));
    ::close(fd);
    if (!whole) return -1;
    std::memcpy(out, staged.data(), size);
    return 0;
}

// Writes `size` bytes as the whole file at `path`, replacing any earlier file only once all of
// it is written.
int ImageWrite(const QString& path, const void* data, std::size_t size)
{
    if (path.isEmpty() || !data) return -1;
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    // The view carries its own length, so zero bytes inside the data do not end the write early.
    return platform::WriteFileAtomically(target, std::string_view(static_cast<const char*>(data), size)) ? 0 : -1;
}

// Packed layout: everything before the samples, the two sample areas cut to n frames, then the
// tail blocks from the beat table on.
constexpr std::size_t kPackHeadBytes = offsetof(ECGRECORD, samples);
// The tail is measured to the end of the struct, so padding after the last member counts as well.
// The assertion below stops the build if a layout change moves the sum away from the fixed size
// used by the pack and unpack checks.
constexpr std::size_t kPackTailBytes = sizeof(ECGRECORD) - offsetof(ECGRECORD, beatTable);
static_assert(kPackHeadBytes + kPackTailBytes == kPackedEcgRecordFixedBytes);

// Fractions are cut towards zero: 100.9 gives 100 and -100.9 gives -100. NaN and out-of-range
// values are settled first, because converting them to int16_t would be undefined; 40000 becomes
// 32767.
int16_t ImageClampSample(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<int16_t>(v);
}

}  // namespace

// Builds the complete file in memory as head, x, y, z, then hands it over in one write. The sample
// count comes from the record, so longer vectors are cut to it and a shorter one is refused.
int CMyReadFile::WriteVlpFile(const QString& path, const VLPRECORD* record, const std::vector<int32_t>& x,
                              const std::vector<int32_t>& y, const std::vector<int32_t>& z)
{
    if (path.isEmpty() || !record) return -1;
    const uint64_t n = record->Get<uint32_t>(vlprec::kSampleCount);
    if (x.size() < n || y.size() < n || z.size() < n) return -1;
    // Three leads of n four-byte samples make 12 * n bytes. The vector starts zeroed, so head
    // bytes that no later copy touches go out as zero.
    std::vector<unsigned char> file(vlprec::kHeadBytes + 12 * n);
    std::memcpy(file.data(), record->bytes, vlprec::kFixedBytes);
    // With no samples all the offset words stay zero, and the fourth word is zero in either case.
    // ReadVlpFile refuses a file whose count is zero.
    uint32_t words[4] = {0, 0, 0, 0};
    if (n != 0) {
        const std::vector<int32_t>* leads[3] = {&x, &y, &z};
        for (int k = 0; k < 3; ++k) {
            // The leads follow one another without gaps. With n = 1000, x starts at kHeadBytes, y
            // 4000 bytes later and z 8000 bytes later.
            words[k] = static_cast<uint32_t>(vlprec::kHeadBytes + 4 * n * k);
            std::memcpy(file.data() + words[k], leads[k]->data(), 4 * n);
        }
    }
    // The offsets are written after the fixed block has been copied, so they win wherever the two
    // overlap. ReadVlpFile finds the leads through these words.
    std::memcpy(file.data() + vlprec::kArrayWords, words, sizeof words);
    return ImageWrite(path, file.data(), file.size());
}

// The record must offer kHrvRecordBytes readable bytes; ReadHrvFile expects a block of that same
// size.
int CMyReadFile::WriteHrvFile(const QString& path, const unsigned char* record)
{
    return ImageWrite(path, record, kHrvRecordBytes);
}

// Stores the packed form, the one ReadEcgRecord reads back. Every failure code of the file module
// is folded into -1.
int CMyReadFile::WriteEcgRecord(const QString& path, const ECGRECORD* record)
{
    if (path.isEmpty() || !record) return -1;
    return WritePackedEcgRecord(QFile::encodeName(path).constData(), record) == 0 ? 0 : -1;
}

// Counterpart of WriteEcgImage for the whole, unpacked form. Unlike ReadEcgRecord it does not
// clear the record beforehand and does not tell a missing file from a refused one.
int CMyReadFile::ReadEcgImage(const QString& path, ECGRECORD* record)
{
    if (path.isEmpty() || !record) return -1;
    return ReadWholeEcgRecord(QFile::encodeName(path).constData(), record) == 0 ? 0 : -1;
}

int CMyReadFile::WriteEcgImage(const QString& path, const ECGRECORD* record)
{
    if (path.isEmpty() || !record) return -1;
    return WriteWholeEcgRecord(QFile::encodeName(path).constData(), record) == 0 ? 0 : -1;
}

// Copies the first kAnalysisImageBytes of the file, so the record must have room for that many
// bytes.
int CMyReadFile::ReadAnalysisImage(const QString& path, RESTECG_RECORD* record)
{
    return ImageReadAt(path, 0, record, kAnalysisImageBytes);
}

// The file is the raw bytes of the struct, so a change to the struct's layout changes the file
// format too.
int CMyReadFile::ReadMirelKfImage(const QString& path, MIRELKF_RECORD* record)
{
    return ImageReadAt(path, 0, record, sizeof(MIRELKF_RECORD));
}

int CMyReadFile::WriteMirelKfImage(const QString& path, const MIRELKF_RECORD* record)
{
    return ImageWrite(path, record, sizeof(MIRELKF_RECORD));
}

int CMyReadFile::ReadMirelKeImage(const QString& path, MIRELKE_RECORD* record)
{
    return ImageReadAt(path, 0, record, sizeof(MIRELKE_RECORD));
}

int CMyReadFile::WriteMirelKeImage(const QString& path, const MIRELKE_RECORD* record)
{
    return ImageWrite(path, record, sizeof(MIRELKE_RECORD));
}

// The head is everything in front of patientId, and the caller's buffer must hold that many bytes.
// It is read from the file's start without loading the samples.
int CMyReadFile::ReadRecordHead(const QString& path, unsigned char* head)
{
    return ImageReadAt(path, 0, head, offsetof(ECGRECORD, patientId));
}

// Covers the bytes from patientId up to, but not including, countsPerMillivolt. It continues
// exactly where ReadRecordHead stops.
int CMyReadFile::ReadPatientBlock(const QString& path, unsigned char* patient)
{
    return ImageReadAt(path, offsetof(ECGRECORD, patientId), patient,
                       offsetof(ECGRECORD, countsPerMillivolt) - offsetof(ECGRECORD, patientId));
}

// Returns the packed size, or 0 when it refuses, in which case length is left untouched. The
// buffer must hold PackedEcgRecordSize(frameCount) bytes, since its capacity cannot be checked
// here.
int CMyReadFile::PackEcgRecord(const ECGRECORD* record, unsigned char* buffer, int32_t* length)
{
    if (!record || !buffer || record->frameCount > static_cast<uint32_t>(kEcgRecordMaxFrames)) return 0;
    const std::size_t n = record->frameCount;
    const auto* from = reinterpret_cast<const unsigned char*>(record);
    unsigned char* to = buffer;
    std::memcpy(to, from, kPackHeadBytes);
    to += kPackHeadBytes;
    std::memcpy(to, record->samples, n * sizeof record->samples[0]);
    to += n * sizeof record->samples[0];
    std::memcpy(to, record->extraSamples, n * sizeof record->extraSamples[0]);
    to += n * sizeof record->extraSamples[0];
    // The tail is taken from its fixed place in the struct but lands right behind the last copied
    // frame, so its position in the buffer depends on n.
    std::memcpy(to, from + offsetof(ECGRECORD, beatTable), kPackTailBytes);
    const auto size = static_cast<int32_t>(PackedEcgRecordSize(n));
    if (length) *length = size;
    return size;
}

// Reverses PackEcgRecord. All checks come before the first copy, so a refusal leaves the record as
// it was. On success, frames from n on keep their earlier contents, and buffer bytes beyond the
// packed size are ignored.
int CMyReadFile::UnpackEcgRecord(const unsigned char* buffer, std::size_t length, ECGRECORD* record)
{
    if (!buffer || !record || length < kPackedEcgRecordFixedBytes) return -1;
    uint32_t n = 0;
    // The count is copied out because the byte buffer need not be aligned for a uint32_t. The
    // fixed-length test above has to come first, so that these bytes are known to exist.
    std::memcpy(&n, buffer + offsetof(ECGRECORD, frameCount), sizeof n);
    if (n > static_cast<uint32_t>(kEcgRecordMaxFrames) || length < PackedEcgRecordSize(n)) return -1;
    auto* to = reinterpret_cast<unsigned char*>(record);
    const unsigned char* from = buffer;
    std::memcpy(to, from, kPackHeadBytes);
    from += kPackHeadBytes;
    std::memcpy(record->samples, from, n * sizeof record->samples[0]);
    from += n * sizeof record->samples[0];
    std::memcpy(record->extraSamples, from, n * sizeof record->extraSamples[0]);
    from += n * sizeof record->extraSamples[0];
    std::memcpy(to + offsetof(ECGRECORD, beatTable), from, kPackTailBytes);
    return 0;
}

// Rescales both sample areas and the counts per millivolt by the same factor, in place. Samples
// are cut towards zero while the gain is rounded up: a factor of 0.5 turns sample 101 into 50 and
// gain 201 into 101.
int CMyReadFile::ScaleEcgRecord(ECGRECORD* record, float factor)
{
    if (!record) return 0;
    // A frame count above the array size is limited for the loop, and the stored count is not
    // changed.
    const uint32_t n = std::min<uint32_t>(record->frameCount, kEcgRecordMaxFrames);
    for (uint32_t f = 0; f < n; ++f) {
        for (int16_t& v : record->samples[f])
            v = ImageClampSample(static_cast<float>(v) * factor);
        for (int16_t& v : record->extraSamples[f])
            v = ImageClampSample(static_cast<float>(v) * factor);
    }
    const float gain = std::ceil(static_cast<float>(record->countsPerMillivolt) * factor);
    // The negated comparison sends NaN to 0 along with zero and negative gains. 4294967040 is the
    // largest float below 2^32, so the final cast stays in range.
    record->countsPerMillivolt = !(gain > 0.0f)          ? 0u
                                 : gain >= 4294967040.0f ? 4294967040u
                                                         : static_cast<uint32_t>(gain);
    return 0;
}

QString CMyReadFile::FormatDate(uint32_t packed) const
{
    return plugin::FormatPackedDate(packed);
}

// Hours sit above bit 16, minutes and seconds in the two low bytes: 0x0D1E05 gives 13:30:05. Two
// spaces lead the text, where plugin::FormatPackedTime puts one.
QString CMyReadFile::FormatTime(uint32_t packed) const
{
    return QString::asprintf("  %02d:%02d:%02d", static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & 0xFF),
                             static_cast<int>(packed & 0xFF));
}

void CMyReadFile::SetNarrowText(const QString& text, char* field, int size) const
{
    if (!field || size <= 0) return;
    // Clearing the whole field first keeps the end of an earlier, longer text from surviving
    // behind the new one.
    std::memset(field, 0, static_cast<std::size_t>(size));
    platform::Utf8ToLegacyField(text.toStdString(), field, static_cast<std::size_t>(size));
}

// Sorts the device by case-sensitive substrings of its name, and the first match wins. A null head
// and an unknown name both give 2, the same result as the first test.
int CMyReadFile::GetDeviceFormat(const ECGRECORD* head) const
{
    if (!head) return 2;
    // strnlen bounds the name by its field, so a name that fills it without a terminator is still
    // usable.
    const std::string_view name(head->deviceName, strnlen(head->deviceName, sizeof head->deviceName));
    auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (has("Sarvo") || has("SARVO")) return 2;
    if (has("Mirel-KF") || has("MirelKF")) return 1;
    // These five families share result 0, each spelled with and without the hyphen.
    for (const char* ke : {"Mirel-KE", "MirelKE", "Mirel-KD", "MirelKD", "Mirel-KC", "MirelKC", "Mirel-KB", "MirelKB",
                           "Mirel-KA", "MirelKA"}) {
        if (has(ke)) return 0;
    }
    if (has("MirelQJ")) return 3;
    return 2;
}
