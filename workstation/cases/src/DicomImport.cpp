// DICOM import: a 12-lead resting ECG waveform file, as the record exporter writes it (explicit
// VR little endian, sequences and items of undefined length), becomes the case record.
//
// The reader walks data elements and acts on a fixed set of tags; everything else is passed
// over. The file comes from anywhere, so every read is bounded by what is left of the file: a
// length that claims more than is left is cut to the end, values are cut to their fields (the
// 404-byte value field, the 512-character diagnosis, the 32-character name fields) and nested
// sequences end the walk below a fixed depth. The imported case always has the fixed geometry of
// the program's exports (12 leads, 1000 samples a second, 10000 samples a lead): a waveform is
// placed lead after lead at that stride, a shorter one is padded with zeros, frames beyond the
// 10000th are dropped (a record of 10000 samples a lead cannot reach them), and a file without a
// waveform gives a silent one.
#include <WorkstationCases/ItCaseRecord.h>

#include <WorkstationCommon/TextHelpers.h>

#include "WholeFile.h"

#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace workstation {

namespace {

constexpr std::size_t kDicomPreambleBytes = 132;  // 128-byte preamble and "DICM", not looked at
constexpr std::size_t kValueFieldBytes = 404;     // the element record's value field
constexpr std::size_t kPrivateTextBytes = 512;    // at most this much of the private diagnosis
constexpr std::size_t kImportDiagnosisChars = 512;  // the imported diagnosis, terminator included
constexpr uint32_t kUndefinedLength = 0xFFFFFFFFu;
// Element lengths are 32-bit: a longer file cannot be one data set of ours.
constexpr uint64_t kMaxDicomFileBytes = 0xFFFFFFFFu;
// Sequences nest two to three levels deep in the program's exports; deeper nesting ends the walk.
constexpr int kMaxSequenceDepth = 16;

// Fixed geometry and header template of an imported case.
constexpr uint32_t kImportLeads = 12;
constexpr uint32_t kImportSamplesPerLead = 10000;
constexpr uint32_t kImportAdcPerMv = 437;
constexpr uint16_t kImportSampleRate = 1000;  // Hz
constexpr int16_t kImportDeviceWord = 24;
constexpr uint32_t kImportRecordSize = 298304;
constexpr uint8_t kImportFormatBytes[4] = {0x00, 0x00, 0x00, 0x04};

constexpr uint32_t Tag(uint16_t group, uint16_t element)
{
    return uint32_t(group) << 16 | element;
}

constexpr uint16_t kItemGroup = 0xFFFE;
constexpr uint32_t kSequenceDelimiter = Tag(0xFFFE, 0xE0DD);
constexpr uint32_t kSpecificCharacterSet = Tag(0x0008, 0x0005);
constexpr uint32_t kPatientName = Tag(0x0010, 0x0010);
constexpr uint32_t kPatientId = Tag(0x0010, 0x0020);
constexpr uint32_t kPatientSex = Tag(0x0010, 0x0040);
constexpr uint32_t kPatientAge = Tag(0x0010, 0x1010);
constexpr uint32_t kWaveformAnnotationSequence = Tag(0x0040, 0xB020);
constexpr uint32_t kUnformattedTextValue = Tag(0x0070, 0x0006);
constexpr uint32_t kNumericValue = Tag(0x0040, 0xA30A);
constexpr uint32_t kPrivateDiagnosis = Tag(0x1455, 0x1006);

// The reader's one element record: cleared before each element.
struct DicomElement {
    uint32_t tag = 0;
    char vr[2] = {};
    uint32_t length = 0;
    uint8_t value[kValueFieldBytes] = {};
    std::size_t valueBytes = 0;  // bytes of `value` filled

    bool Is(const char* code) const { return vr[0] == code[0] && vr[1] == code[1]; }
    bool IsItemTag() const { return (tag >> 16) == kItemGroup; }
    // The value up to its terminator, without the trailing blanks that pad DICOM values.
    std::string_view Text() const
    {
        std::string_view text(reinterpret_cast<const char*>(value), valueBytes);
        text = text.substr(0, text.find('\0'));
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        return text;
    }
};

bool HasLongLength(const DicomElement& e)
{
    return e.Is("OB") || e.Is("OW") || e.Is("OF") || e.Is("SQ") || e.Is("UT") || e.Is("UN");
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    return text;
}

// The leading decimal number of a text (blanks and a sign before it allowed), held within
// [-limit, limit]; 0 when the text does not begin with one.
int64_t LeadingInteger(std::string_view text, int64_t limit)
{
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<int64_t>(value * 10 + (c - '0'), limit);
    }
    return negative ? -value : value;
}

int16_t LeadingInt16(std::string_view text)
{
    const int64_t value = LeadingInteger(text, std::numeric_limits<int16_t>::max() + int64_t(1));
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

float LeadingFloat(std::string_view text)
{
    text = SkipBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    static_cast<void>(end);
    return error == std::errc() ? value : 0.0f;
}

template <std::size_t N>
void DicomImportSetField(char16_t (&field)[N], const std::u16string& text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// Walks the data elements of a file image into a case record.
class DicomWalker {
public:
    DicomWalker(CItCaseRecord& record, const uint8_t* bytes, std::size_t length)
        : record_(record), bytes_(bytes), length_(length)
    {
    }

    void Walk(std::size_t start)
    {
        position_ = std::min(start, length_);
        ParseDicomElements(0);
    }

private:
    std::size_t Left() const { return length_ - position_; }

    uint16_t U16(std::size_t at) const { return uint16_t(bytes_[at] | bytes_[at + 1] << 8); }
    uint32_t U32(std::size_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }

    // Walks one level (the top level or a sequence's contents) up to its sequence delimiter or
    // the end of the data. The read position is shared with the levels around it.
    void ParseDicomElements(int depth)
    {
        while (!stopped_ && position_ < length_) {
            DicomElement element;
            if (!ReadElementHeader(element)) {
                stopped_ = true;
                break;
            }
            const bool item = element.IsItemTag();
            if (!item && element.length != kUndefinedLength)
                TakeValue(element);
            if (!item && element.Is("SQ")) {
                if (element.tag == kWaveformAnnotationSequence)
                    record_.AnnotationSeen = 1;
                if (element.length == kUndefinedLength) {
                    if (depth + 1 >= kMaxSequenceDepth) {
                        stopped_ = true;
                        break;
                    }
                    ParseDicomElements(depth + 1);
                }
            }
            Apply(element);
            if (element.tag == kSequenceDelimiter)
                break;
        }
    }

    // Tag, VR and length; false when the file ends inside them.
    bool ReadElementHeader(DicomElement& e)
    {
        if (Left() < 4)
            return false;
        e.tag = uint32_t(U16(position_)) << 16 | U16(position_ + 2);
        position_ += 4;
        if (e.IsItemTag()) {
            if (Left() < 4)
                return false;
            e.length = U32(position_);
            position_ += 4;
            return true;
        }
        if (Left() < 2)
            return false;
        e.vr[0] = static_cast<char>(bytes_[position_]);
        e.vr[1] = static_cast<char>(bytes_[position_ + 1]);
        position_ += 2;
        if (HasLongLength(e)) {
            if (Left() < 6)
                return false;
            e.length = U32(position_ + 2);
            position_ += 6;
        } else {
            if (Left() < 2)
                return false;
            e.length = U16(position_);
            position_ += 2;
        }
        return true;
    }

    // The value of an element with a defined length: text and numbers into the value field, an
    // OW value as the private diagnosis or the waveform. The position moves past the whole value,
    // or to the end of the file when the length claims more than is left.
    void TakeValue(DicomElement& e)
    {
        const std::size_t available = std::min<std::size_t>(e.length, Left());
        const uint8_t* value = bytes_ + position_;
        if (!e.Is("OW")) {
            e.valueBytes = std::min(available, kValueFieldBytes);
            std::memcpy(e.value, value, e.valueBytes);
        } else if (e.tag == kPrivateDiagnosis) {
            const std::size_t n = std::min(available, kPrivateTextBytes);
            std::string_view text(reinterpret_cast<const char*>(value), n);
            SetDiagnosis(AnsiToWString(text.substr(0, text.find('\0'))));
        } else {
            ReadWaveform(value, available);
        }
        position_ += available;
    }

    // 12 channels of 16-bit little-endian samples, interleaved frame by frame: channel j of frame
    // k becomes sample k of lead j.
    void ReadWaveform(const uint8_t* value, std::size_t bytes)
    {
        int16_t* samples = AllocRecordSamples(kImportLeads * kImportSamplesPerLead);
        const std::size_t frames = std::min<std::size_t>(bytes / 2 / kImportLeads, kImportSamplesPerLead);
        for (std::size_t k = 0; k < frames; ++k)
            for (std::size_t j = 0; j < kImportLeads; ++j) {
                const uint8_t* at = value + (k * kImportLeads + j) * 2;
                samples[j * kImportSamplesPerLead + k] = static_cast<int16_t>(at[0] | at[1] << 8);
            }
        delete[] record_.Wave.Samples;
        record_.Wave.Samples = samples;
    }

    std::u16string TextOf(const DicomElement& e) const
    {
        return utf8_ ? platform::Utf8ToUtf16(e.Text()) : AnsiToWString(e.Text());
    }

    // A new diagnosis buffer replaces the old one; the text is cut to 512 characters with the
    // terminator and the length set to 512. The buffer has the result's full capacity, as every
    // reader of a result expects.
    void SetDiagnosis(const std::u16string& text)
    {
        tagECGResult& result = record_.Result;
        delete[] reinterpret_cast<int16_t*>(result.Diagnosis);
        result.Diagnosis = reinterpret_cast<char16_t*>(AllocRecordSamples(kEcgDiagnosisCapacity));
        std::copy_n(text.begin(), std::min(text.size(), kImportDiagnosisChars - 1), result.Diagnosis);
        result.DiagnosisLength = static_cast<int32_t>(kImportDiagnosisChars);
    }

    void SetMeasurement(uint32_t n, std::string_view text)
    {
        tagECGMeasurements& m = record_.Result.Measurements;
        int16_t* const integers[] = {&m.Rate,        &m.PDuration, &m.PRInterval, &m.QRSDuration, &m.QTInterval,
                                     &m.QTcInterval, &m.PAxes,     &m.QRSAxes,    &m.TAxes};
        if (n < std::size(integers))
            *integers[n] = LeadingInt16(text);
        else if (n == 9)
            m.RV5 = LeadingFloat(text);
        else if (n == 10)
            m.SV1 = LeadingFloat(text);
    }

    void Apply(const DicomElement& e)
    {
        if (e.IsItemTag() || e.Is("OW"))
            return;
        switch (e.tag) {
        case kSpecificCharacterSet:
            // The record exporter writes UTF-8 and says so; other files are in the code page.
            utf8_ = e.Text().find("ISO_IR 192") != std::string_view::npos;
            break;
        case kPatientName: DicomImportSetField(record_.Patient.FirstName, TextOf(e)); break;
        case kPatientId: DicomImportSetField(record_.Check.MedicalRecordNo, TextOf(e)); break;
        case kPatientSex: {
            const char first = static_cast<char>(e.value[0]);
            record_.Patient.Sex = first == 'F' || first == 'f' ? 2 : first == 'M' || first == 'm' ? 1 : 0;
            break;
        }
        case kPatientAge:
            record_.Patient.Age = static_cast<uint32_t>(
                std::max<int64_t>(0, LeadingInteger(e.Text(), std::numeric_limits<int32_t>::max())));
            break;
        case kUnformattedTextValue:
            if (record_.AnnotationSeen != 0)
                SetDiagnosis(TextOf(e));
            break;
        case kNumericValue:
            if (record_.AnnotationSeen != 0) {
                SetMeasurement(record_.NumericCount, e.Text());
                if (record_.NumericCount < std::numeric_limits<uint32_t>::max())
                    ++record_.NumericCount;
            }
            break;
        default: break;
        }
    }

    CItCaseRecord& record_;
    const uint8_t* bytes_;
    std::size_t length_;
    std::size_t position_ = 0;
    bool stopped_ = false;
    bool utf8_ = false;
};

}  // namespace

int CItCaseRecord::LoadDicomFile(const std::filesystem::path& path)
{
    if (Codec == nullptr)
        return kCaseFailed;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxDicomFileBytes))
        return kCaseFailed;

    AnnotationSeen = 0;
    NumericCount = 0;
    FreeBuffers();
    Reset();
    SetDicomTemplate();
    DicomWalker(*this, bytes.data(), bytes.size()).Walk(kDicomPreambleBytes);
    Check.State = 1;
    return kCaseOk;
}

void CItCaseRecord::SetDicomTemplate()
{
    Wave.Resolution = kImportAdcPerMv;
    Wave.LeadSet = 0;
    Wave.SampleRate = kImportSampleRate;
    Wave.DeviceWord = kImportDeviceWord;
    Wave.SampleCount = static_cast<int32_t>(kImportSamplesPerLead);
    Wave.Samples = AllocRecordSamples(kImportLeads * kImportSamplesPerLead);

    Header = {};
    std::memcpy(&Header.FormatWord, kImportFormatBytes, sizeof kImportFormatBytes);
    Header.RecordSize = kImportRecordSize;
    Header.RecordType = EcgRecordType_Ecg;
    std::memcpy(Header.Model, "MirelQJ", 7);
    std::memcpy(Header.Maker, "Velmora", 7);
    Header.Crc = 0;
    Header.Crc = Codec->Crc32(&Header, sizeof Header);
}

}  // namespace workstation
