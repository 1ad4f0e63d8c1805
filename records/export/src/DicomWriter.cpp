// DICOM 12-lead ECG waveform writer: file meta information, patient, study, series and
// equipment elements, the acquisition context, the waveform annotations and the waveform.
//
// Every sequence and item has undefined length and is closed by its delimitation element.
// Texts are written in UTF-8 and the data set says so (Specific Character Set "ISO_IR 192"):
// the record holds them in the legacy code page, whose double-byte characters can carry a
// backslash byte that DICOM would read as a value separator.
#include "DicomWriter.h"

#include "ExportRecord.h"
#include "Log.h"

#include <IEcgRecord.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/Time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace ecgrecord {

namespace {

// The code turns one twelve-lead ECG record into a DICOM waveform object in memory and then writes
// it to disk. WriteDicomEcg drives it: it checks the lead count, flattens the input structures
// into an SEcgExportRecord, converts the interpretation to UTF-8, makes the UIDs, has
// BuildDicomFile build the image and writes the file last. BuildDicomFile and the Write helpers
// append to one byte vector through DicomBuffer, so the order of the calls is the order of the
// elements, and DICOM wants tags ascending within a data set or item. The lead and measurement
// tables are matched to the record's values by position.
constexpr const char* kSopClassUid = "1.2.840.10008.5.1.4.1.1.9.1.1";  // 12-lead ECG Waveform Storage
// Ties the file to DicomBuffer: this syntax means a VR in each element header and low bytes first.
// Changing the UID without changing U16, U32, Header and WriteWaveformData would make the file
// unreadable.
constexpr const char* kTransferSyntaxUid = "1.2.840.10008.1.2.1";      // explicit VR little endian
// Implementation class when no root is configured: a UUID-derived UID of this writer.
constexpr const char* kDefaultImplementationClassUid = "2.25.18614714195189344513515895472471007347";
constexpr const char* kPrivateCreator = "TavrinNET ECG";

// Largest value of each text VR in characters (the standard's limits).
std::size_t MaxChars(std::string_view vr)
{
    if (vr == "AE" || vr == "CS" || vr == "DS" || vr == "SH")
        return 16;
    if (vr == "AS")
        return 4;
    if (vr == "DA")
        return 8;
    if (vr == "DT")
        return 26;
    if (vr == "IS")
        return 12;
    if (vr == "TM")
        return 16;
    if (vr == "LO" || vr == "UI" || vr == "PN")
        return 64;
    if (vr == "ST")
        return 1024;
    if (vr == "LT")
        return 10240;
    return 0xFFFE;  // UT and the long forms: only the two-byte length of short forms matters
}

// These VRs have a header with two reserved bytes and a 32-bit length; the other VRs written here
// have a 16-bit length. A VR missing from this list would get the wrong header size, and a reader
// would lose its place from there on.
bool IsLongForm(std::string_view vr)
{
    return vr == "OB" || vr == "OW" || vr == "OF" || vr == "SQ" || vr == "UT" || vr == "UN";
}

// Cuts UTF-8 text to at most `maxChars` code points, on a character boundary.
std::string CutUtf8(std::string_view text, std::size_t maxChars)
{
    // Counts code points but returns bytes, since DICOM limits text in characters. With maxChars
    // 2, a three-character text whose first character takes two bytes gives three bytes.
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == maxChars)
            break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is 14,
        // so three. A byte that cannot start a sequence counts as one character, so the scan still
        // moves on.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence that runs past the end of the text is dropped whole, so no partial character
        // is written.
        if (i + n > text.size())
            break;
        i += n;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

// Appends encoded elements to a vector it does not own; the vector must outlive it. BuildDicomFile
// and WriteWaveformData also change that vector directly, so positions are kept as indexes, which
// stay valid when it grows.
class DicomBuffer {
public:
    explicit DicomBuffer(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    void U16(uint16_t v)
    {
        bytes_.push_back(uint8_t(v & 0xFF));
        bytes_.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        // The low half goes first, and U16 puts the low byte first, so 0x12345678 becomes 78 56 34
        // 12.
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    void Raw(const void* data, std::size_t n)
    {
        auto p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

    // Element header of an explicit-VR element.
    void Header(uint16_t group, uint16_t element, std::string_view vr, uint32_t length)
    {
        // The caller must append exactly `length` bytes afterwards, and an even number of them, as
        // DICOM values have even length. The undefined length 0xFFFFFFFF fits only a long-form VR.
        U16(group);
        U16(element);
        Raw(vr.data(), 2);
        if (IsLongForm(vr)) {
            U16(0);
            U32(length);
        } else {
            U16(uint16_t(length));
        }
    }

    // A text element, cut to its VR's limit and padded to even length (NUL for UI, else space).
    // Values of single-valued text VRs lose control characters and backslashes, which would
    // otherwise end the value or start a second one.
    void Text(uint16_t group, uint16_t element, std::string_view vr, std::string_view value)
    {
        // The cut comes before padding, so the pad byte is not counted against the limit. The
        // replacements below swap one byte for one and leave the length as it is.
        std::string v = CutUtf8(value, MaxChars(vr));
        const bool freeText = vr == "ST" || vr == "LT" || vr == "UT";
        // Working byte by byte is sound in UTF-8: the bytes of a multi-byte character are 0x80 or
        // above, so none can match a backslash or a control code.
        for (char& c : v) {
            unsigned char u = static_cast<unsigned char>(c);
            if (!freeText && (c == '\\' || u < 0x20))
                c = ' ';
            else if (freeText && u < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != '\f' && c != 0x1B)
                c = ' ';
        }
        if (v.size() % 2)
            v.push_back(vr == "UI" ? '\0' : ' ');
        // The length is taken after padding, so it includes the pad byte: a five-letter LO value
        // is written with length 6.
        Header(group, element, vr, uint32_t(v.size()));
        Raw(v.data(), v.size());
    }
    void US(uint16_t group, uint16_t element, uint16_t value)
    {
        Header(group, element, "US", 2);
        U16(value);
    }
    void UL(uint16_t group, uint16_t element, uint32_t value)
    {
        Header(group, element, "UL", 4);
        U32(value);
    }
    void BeginSequence(uint16_t group, uint16_t element) { Header(group, element, "SQ", 0xFFFFFFFFu); }
    void EndSequence() { Delimiter(0xE0DD); }
    void BeginItem() { Delimiter(0xE000, 0xFFFFFFFFu); }
    void EndItem() { Delimiter(0xE00D); }

    // A code sequence with one code item.
    void CodeSequence(uint16_t group, uint16_t element, std::string_view value, std::string_view scheme,
                      std::string_view version, std::string_view meaning)
    {
        // The version element is left out when empty, as for the SRT codes here, because a coding
        // scheme version has no meaning without a value.
        BeginSequence(group, element);
        BeginItem();
        Text(0x0008, 0x0100, "SH", value);
        Text(0x0008, 0x0102, "SH", scheme);
        if (!version.empty())
            Text(0x0008, 0x0103, "SH", version);
        Text(0x0008, 0x0104, "LO", meaning);
        EndItem();
        EndSequence();
    }

private:
    // Item and delimitation tags belong to group FFFE and carry no VR, even in an explicit-VR
    // file, so they cannot go through Header. BeginItem passes the undefined length; the two end
    // tags have length 0.
    void Delimiter(uint16_t element, uint32_t length = 0)
    {
        U16(0xFFFE);
        U16(element);
        U32(length);
    }

    std::vector<uint8_t>& bytes_;
};

// Results are cut at 63 characters, which is ample for the numbers, dates and times formatted here
// but not for record texts.
std::string Format(const char* format, auto... args)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

// The year is in the upper 16 bits, then month and day in a byte each: 0x07E80305 gives 20240305.
// Zero means no date and gives an empty value.
std::string PackedDate(uint32_t packed)
{
    if (packed == 0)
        return {};
    return Format("%04u%02u%02u", packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF);
}

// The date decides whether a time exists, because a packed time of 0 is also a valid midnight.
// With a date set, 0 gives 000000 and 0x0D0507 gives 130507.
std::string PackedTime(uint32_t date, uint32_t packed)
{
    if (date == 0)
        return {};
    return Format("%02u%02u%02u", (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
}

// Has no check for a missing date: BuildDicomFile tests CheckDate before using it, while
// MakeDicomUids takes the zeros and strips them.
std::string Stamp(const SEcgExportRecord& r)
{
    return Format("%04u%02u%02u%02u%02u%02u", r.CheckDate >> 16, (r.CheckDate >> 8) & 0xFF, r.CheckDate & 0xFF,
                  (r.CheckTime >> 16) & 0xFF, (r.CheckTime >> 8) & 0xFF, r.CheckTime & 0xFF);
}

// A record text (legacy code page) as UTF-8.
template <std::size_t N>
std::string Utf8Of(const char (&field)[N])
{
    // Taking the array by reference makes N the capacity of the field, so no caller has to pass a
    // length that could drift from the record's layout.
    return platform::LegacyToUtf8(FieldText(field, N));
}

std::string PersonName(const SEcgExportRecord& r)
{
    // Family name first, then the given name.
    std::string family = Utf8Of(r.LastName);
    std::string given = Utf8Of(r.FirstName);
    // A caret separates the components of a DICOM person name, so one inside a name would shift
    // the parts after it. Without a given name the separator is omitted too.
    for (auto* s : {&family, &given})
        std::replace(s->begin(), s->end(), '^', ' ');
    if (given.empty())
        return family;
    return family + "^" + given;
}

// The standard conversions do not take 128-bit integers, so digits are collected from the lowest
// up and then reversed. The largest value has 39 digits.
std::string RandomDecimal(unsigned __int128 value)
{
    if (value == 0)
        return "0";
    std::string digits;
    while (value > 0) {
        digits.push_back(char('0' + int(value % 10)));
        value /= 10;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Four 32-bit draws fill the 128 bits, the first ending up in the highest quarter.
unsigned __int128 Random128()
{
    std::random_device device;
    unsigned __int128 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 32) | device();
    return v;
}

// A UID under 2.25 is a UUID written as one decimal number. With at most 39 digits it has at most
// 44 characters, within the limit of 64.
std::string UuidUid()
{
    unsigned __int128 v = Random128();
    // Version 4, variant 10: a random UUID as RFC 4122 lays it out.
    v &= ~(static_cast<unsigned __int128>(0xF) << 76);
    // Counted from the lowest bit, the version is the four bits from 76 and the variant the two
    // bits from 62. Each is cleared before it is set, because the random bits there may already be
    // ones.
    v |= static_cast<unsigned __int128>(0x4) << 76;
    v &= ~(static_cast<unsigned __int128>(0x3) << 62);
    v |= static_cast<unsigned __int128>(0x2) << 62;
    return "2.25." + RandomDecimal(v);
}

// A UID component may not start with 0 unless it is 0 itself. A record without date and time has a
// stamp of fourteen zeros, which becomes a single 0.
std::string StripLeadingZeros(std::string s)
{
    std::size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string("0") : s.substr(i);
}

// --- acquisition context and annotations --------------------------------------------------

void WriteBloodPressureItem(DicomBuffer& b, const SEcgExportRecord& r, int index)
{
    b.BeginItem();
    b.CodeSequence(0x0040, 0x08EA, "mm[Hg]", "UCUM", "1.4", "millimeter of mercury");
    b.Text(0x0040, 0xA040, "CS", "NUMERIC");  // the acquisition context's value type
    if (index == 0)
        b.CodeSequence(0x0040, 0xA043, "F-008EC", "SRT", "", "Systolic Blood Pressure");
    else
        b.CodeSequence(0x0040, 0xA043, "F-008ED", "SRT", "", "Diastolic Blood Pressure");
    // Both pressures share one field, systolic in the upper 16 bits and diastolic in the lower:
    // 0x00780050 gives 120 and 80.
    int value = index == 0 ? int(int32_t(r.BloodPressure) >> 16) : int(r.BloodPressure & 0xFFFF);
    b.Text(0x0040, 0xA30A, "DS", Format("%d", value));
    b.EndItem();
}

void WriteMedicationItem(DicomBuffer& b, const SEcgExportRecord& r)
{
    b.BeginItem();
    b.Text(0x0040, 0xA040, "CS", "TEXT");
    b.CodeSequence(0x0040, 0xA043, "G-02D0", "SRT", "", "Regular Medication");
    b.Text(0x0040, 0xA160, "UT", Utf8Of(r.DrugTherapy));
    b.EndItem();
}

void WriteAcquisitionContext(DicomBuffer& b, const SEcgExportRecord& r)
{
    b.BeginSequence(0x0040, 0x0555);
    WriteBloodPressureItem(b, r, 0);
    WriteBloodPressureItem(b, r, 1);
    // A TEXT content item needs its text: without a medication there is no item.
    if (r.DrugTherapy[0] != '\0') WriteMedicationItem(b, r);
    b.EndSequence();
}

// Referenced Waveform Channels: multiplex group 1, all channels (the two values 1 and 0).
void WriteReferencedChannels(DicomBuffer& b)
{
    b.Header(0x0040, 0xA0B0, "US", 4);
    b.U16(1);
    b.U16(0);
}

// Pieces of at most 1024 characters (the limit of an ST value), cut after a line end where
// one lies in the piece, so that a long interpretation is carried whole in several items.
std::vector<std::string> SplitInterpretation(std::string_view text)
{
    // Of 1500 ASCII characters whose last line end within the first 1024 is at index 900, the
    // first piece takes 901, line end included, and the second the remaining 599. A piece without
    // a line end is cut at the limit.
    std::vector<std::string> pieces;
    while (text.size() > 0) {
        std::string piece = CutUtf8(text, 1024);
        // The last piece is kept whole; looking for a line end there would split it for no gain.
        if (piece.size() < text.size()) {
            std::size_t lineEnd = piece.rfind('\n');
            // A line end at index 0 is not used as a cut, since it would leave a piece holding
            // nothing but that line end.
            if (lineEnd != std::string::npos && lineEnd > 0)
                piece.resize(lineEnd + 1);
        }
        text.remove_prefix(piece.size());
        pieces.push_back(std::move(piece));
    }
    // No text, no item: an annotation's text value may not be empty.
    return pieces;
}

void WriteInterpretationTextItems(DicomBuffer& b, std::string_view text)
{
    for (const std::string& piece : SplitInterpretation(text)) {
        b.BeginItem();
        WriteReferencedChannels(b);
        // The annotation group number keeps the two kinds apart: interpretation texts are in group
        // 0, measurements in group 1.
        b.US(0x0040, 0xA180, 0);
        b.Text(0x0070, 0x0006, "ST", piece);
        b.EndItem();
    }
}

struct Measurement {
    const char* conceptCode;
    const char* meaning;
    const char* unit;
    const char* unitMeaning;
};

// The order must match the values array in WriteWaveformAnnotations, which is paired with this
// table by index. Moving a row here alone would put a number under the wrong name and unit.
constexpr Measurement kMeasurements[12] = {
    {"5.10.2.5-1", "Ventricular Heart Rate", "{H.B.}/min", "heart beats per minute"},
    {"5.13.5-5", "P Duration", "ms", "millisecond"},
    {"5.13.5-7", "PR Interval", "ms", "millisecond"},
    {"5.13.5-9", "QRS Duration", "ms", "millisecond"},
    {"5.13.5-11", "QT Interval", "ms", "millisecond"},
    {"5.10.2.5-5", "QTc Interval", "ms", "millisecond"},
    {"5.10.3-11", "P Axis", "deg", "degree"},
    {"5.10.3-13", "QRS Axis", "deg", "degree"},
    {"5.10.3-15", "T Axis", "deg", "degree"},
    {"RV5", "RV5", "mV", "millivolt"},
    {"SV1", "SV1", "mV", "millivolt"},
    {"RV5+SV1", "RV5+SV1", "mV", "millivolt"},
};

void WriteMeasurementItem(DicomBuffer& b, const Measurement& m, const std::string& value)
{
    b.BeginItem();
    b.CodeSequence(0x0040, 0x08EA, m.unit, "UCUM", "1.4", m.unitMeaning);
    b.CodeSequence(0x0040, 0xA043, m.conceptCode, "SCPECG", "1.3", m.meaning);
    WriteReferencedChannels(b);
    b.US(0x0040, 0xA180, 1);
    b.Text(0x0040, 0xA30A, "DS", value);
    b.EndItem();
}

void WriteWaveformAnnotations(DicomBuffer& b, const SEcgExportRecord& r, std::string_view interpretation)
{
    b.BeginSequence(0x0040, 0xB020);
    WriteInterpretationTextItems(b, interpretation);
    // The sum uses the unrounded amplitudes, so it can differ in the last digit from the sum of
    // the printed ones: 1.004 and 0.504 print as 1.00 and 0.50, their sum as 1.51.
    const float sum = r.RV5 + r.SV1;
    // The spaces around some numbers do not change them, as DICOM treats leading and trailing
    // spaces in a DS value as padding.
    const std::string values[12] = {
        Format("%d", r.HeartRate),    Format(" %d ", r.PDuration),  Format("%d", r.PRInterval),
        Format(" %d ", r.QRSDuration), Format("%d", r.QTInterval),  Format("%d", r.QTcInterval),
        Format("%d", r.PAxis),        Format("%d", r.QRSAxis),      Format("%d", r.TAxis),
        Format("%1.2f", double(r.RV5)), Format("%1.2f", double(r.SV1)), Format("%2.2f", double(sum)),
    };
    for (int i = 0; i < 12; ++i)
        WriteMeasurementItem(b, kMeasurements[i], values[i]);
    b.EndSequence();
}

// --- waveform -------------------------------------------------------------------------------

struct Lead {
    const char* label;
    const char* code;
};

// The order is that of the leads in RhythmWave. Index k selects both the channel definition and
// the sample column, so a reordering here would mislabel the traces.
constexpr Lead kLeads[12] = {
    {"Lead I", "5.6.3-9-1"},    {"Lead II", "5.6.3-9-2"},   {"Lead III", "5.6.3-9-61"},
    {"Lead aVR", "5.6.3-9-62"}, {"Lead aVL", "5.6.3-9-63"}, {"Lead aVF", "5.6.3-9-64"},
    {"Lead V1", "5.6.3-9-3"},   {"Lead V2", "5.6.3-9-4"},   {"Lead V3", "5.6.3-9-5"},
    {"Lead V4", "5.6.3-9-6"},   {"Lead V5", "5.6.3-9-7"},   {"Lead V6", "5.6.3-9-8"},
};

void WriteChannelDefinition(DicomBuffer& b, const SEcgExportRecord& r, int k)
{
    b.BeginItem();
    b.Text(0x003A, 0x0203, "SH", kLeads[k].label);
    b.CodeSequence(0x003A, 0x0208, kLeads[k].code, "SCPECG", "1.3", kLeads[k].label);
    // One stored unit stands for 2.52 microvolts, with correction factor 1 and baseline 0. This
    // must stay equal to the divisor in WaveformScale, or viewers would show wrong amplitudes.
    b.Text(0x003A, 0x0210, "DS", "2.5200");
    b.CodeSequence(0x003A, 0x0211, "uV", "UCUM", "1.4", "microvolt");
    b.Text(0x003A, 0x0212, "DS", "1");
    b.Text(0x003A, 0x0213, "DS", "0");
    b.Text(0x003A, 0x0214, "DS", "0");
    b.US(0x003A, 0x021A, 16);
    // The high-pass setting goes into the filter low frequency and the low-pass setting into the
    // high frequency: a high-pass filter sets the lower edge of the band.
    b.Text(0x003A, 0x0220, "DS", ExportFilterText(kExportHighPassText, 7, r.HighPassCode));
    b.Text(0x003A, 0x0221, "DS", ExportFilterText(kExportLowPassText, 7, r.LowPassCode));
    b.Text(0x003A, 0x0222, "DS", ExportFilterText(kExportNotchText, 3, r.NotchCode));
    b.EndItem();
}

// Scale from sample units to units of 2.52 microvolt, cut to four decimals in single precision.
float WaveformScale(uint32_t adcPerMv)
{
    // For 1000 counts per mV, one count is 1 microvolt, or 0.396825 units, cut to 0.3968. A sample
    // of 1000 then becomes 396, which reads back as about 998 microvolts. The resolution must not
    // be 0; BuildDicomFile refuses that first.
    float q = 1.0f / float(adcPerMv);
    q = q * 1000.0f;
    q = q / 2.52f;
    q = q * 10000.0f;
    return float(int32_t(q)) / 10000.0f;
}

void WriteWaveformData(DicomBuffer& b, const SEcgExportRecord& r)
{
    const uint32_t n = r.RhythmSamples;
    // Unlike the sequences, the samples have a stated length: 12 channels of 2 bytes make 24 bytes
    // per sampling instant, so 5000 samples per lead take 120000 bytes.
    b.Header(0x5400, 0x1010, "OW", 24u * n);
    const float scale = WaveformScale(r.AdcPerMv);
    std::vector<uint8_t>& out = b.Bytes();
    std::size_t at = out.size();
    // The space is added in one step and then filled through `at`; the loops write exactly 24 * n
    // bytes and so end at the new end of the vector.
    out.resize(at + std::size_t(24) * n);
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t k = 0; k < 12; ++k) {
            // The record holds one lead after another, while DICOM wants the twelve leads of one
            // instant together. With n 5000, sample 3 of the third lead (k 2) is read from index
            // 10003.
            float scaled = float(r.RhythmWave[std::size_t(k) * n + j]) * scale;
            // Values beyond the 16-bit range are held at its ends rather than wrapped.
            int32_t v = int32_t(std::clamp(scaled, -32768.0f, 32767.0f));
            // The low byte goes first and negative values keep their two's complement form, so -2
            // is written as FE FF.
            out[at++] = uint8_t(v & 0xFF);
            out[at++] = uint8_t((v >> 8) & 0xFF);
        }
    }
}

void WriteWaveformSequence(DicomBuffer& b, const SEcgExportRecord& r)
{
    b.BeginSequence(0x5400, 0x0100);
    b.BeginItem();
    b.Text(0x003A, 0x0004, "CS", "ORIGINAL");
    b.US(0x003A, 0x0005, 12);
    b.UL(0x003A, 0x0010, r.RhythmSamples);
    b.Text(0x003A, 0x001A, "DS", Format("%u", unsigned(r.SampleRate)));
    b.BeginSequence(0x003A, 0x0200);
    for (int k = 0; k < 12; ++k)
        WriteChannelDefinition(b, r, k);
    b.EndSequence();
    // Sixteen bits allocated and signed samples (SS) describe the layout WriteWaveformData
    // produces. They must change together with it and with the bits stored in each channel
    // definition.
    b.US(0x5400, 0x1004, 16);
    b.Text(0x5400, 0x1006, "CS", "SS");
    WriteWaveformData(b, r);
    b.EndItem();
    b.EndSequence();
}

const char* EthnicGroup(uint8_t race)
{
    static const char* const kTexts[12] = {"Unknown",  "Asian",       "Caucasian", "Black",
                                           "Oriental", "Hispanic",    "Amer Indian", "Eskimo",
                                           "Hawaiian", "Pacific Island", "Mongolian", "Other"};
    // A code beyond the table gives an empty value instead of reading past its end.
    return race < 12 ? kTexts[race] : "";
}

// %g drops trailing zeros and keeps six significant digits, so 1.75 stays 1.75 and the text fits
// the 16 characters of a DS value.
std::string DecimalText(double value)
{
    return Format("%g", value);
}

}  // namespace

bool IsValidUid(std::string_view uid)
{
    // Accepts 1.2.0 and refuses 1.02 for its leading zero. Doubled, leading and trailing dots fail
    // as well, since each leaves an empty component.
    if (uid.empty() || uid.size() > 64)
        return false;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = uid.find('.', start);
        std::string_view part = uid.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || (part.size() > 1 && part[0] == '0'))
            return false;
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

std::string ConfiguredDicomUidRoot()
{
    // The text comes back unchecked apart from trimming; MakeDicomUids decides whether it can
    // serve as a root.
    return platform::TrimWhitespace(
        platform::IniGetString(platform::ConfigFolder() / "EcgRecord.ini", "Dicom", "DicomUidRoot", ""));
}

DicomUids MakeDicomUids(std::string_view root, const SEcgExportRecord& record)
{
    DicomUids uids;
    // Room for ".1.999." + 14-digit stamp + "." + a random part of at least 8 digits.
    if (!IsValidUid(root) || root.size() > 64 - 7 - 14 - 1 - 8) {
        uids.sopInstance = UuidUid();
        uids.study = UuidUid();
        uids.series = UuidUid();
        uids.implementationClass = kDefaultImplementationClassUid;
        return uids;
    }
    const std::string stamp = StripLeadingZeros(Stamp(record));
    auto make = [&](const char* part) {
        std::string uid = std::string(root) + part + stamp + ".";
        std::string random = RandomDecimal(Random128());
        // The random part fills what is left of the 64 characters: a root of 34 leaves 8 digits,
        // one of 10 leaves 32. It also sets apart two exports of the same record, whose stamps are
        // equal.
        random = StripLeadingZeros(random.substr(0, std::min<std::size_t>(random.size(), 64 - uid.size())));
        return uid + random;
    };
    // The different middle parts keep the instance, study and series UIDs in separate branches
    // under the root, with a fourth for the implementation class.
    uids.sopInstance = make(".1.999.");
    uids.study = make(".3.999.");
    uids.series = make(".4.999.");
    uids.implementationClass = std::string(root) + ".2.999";
    return uids;
}

std::string DicomAgeString(uint32_t days)
{
    // Picks the unit by age, so that three digits suffice: 30 days give 030D, 31 days 001M, 730
    // days 023M and 731 days 002Y. Months and years are rounded down, and years stop at 999. Zero
    // counts as unknown.
    if (days == 0)
        return {};
    if (days < 31)
        return Format("%03uD", days);
    if (days < 731)
        return Format("%03uM", std::max(1u, unsigned(days * 12 / 365.25)));
    return Format("%03uY", std::min(999u, unsigned(days / 365.25)));
}

DicomBuild BuildDicomFile(const SEcgExportRecord* record, std::vector<uint8_t>& buffer, std::string_view interpretation,
                          const DicomUids& uids)
{
    // Both refusals come before the first append, so the caller's buffer is then unchanged. On
    // success the image is appended to whatever the buffer already held.
    if (!record)
        return DicomBuild::NoRecord;
    if (record->AdcPerMv == 0)
        return DicomBuild::NoScale;
    const SEcgExportRecord& r = *record;
    buffer.reserve(buffer.size() + 16384 + std::size_t(24) * r.RhythmSamples);
    DicomBuffer b(buffer);

    // Preamble, "DICM" and the file meta information; its group length counts what follows it.
    buffer.insert(buffer.end(), 128, 0);
    b.Raw("DICM", 4);
    const std::size_t lengthAt = b.Size();
    // The group length is not known yet, so a 0 is written here and replaced once the group is
    // complete.
    b.UL(0x0002, 0x0000, 0);
    const std::size_t groupStart = b.Size();
    b.Header(0x0002, 0x0001, "OB", 2);
    b.U16(0x0100);  // the bytes 0x00 0x01
    b.Text(0x0002, 0x0002, "UI", kSopClassUid);
    b.Text(0x0002, 0x0003, "UI", uids.sopInstance);
    b.Text(0x0002, 0x0010, "UI", kTransferSyntaxUid);
    b.Text(0x0002, 0x0012, "UI", uids.implementationClass);
    const uint32_t groupLength = uint32_t(b.Size() - groupStart);
    // The value starts 8 bytes into the element, after four bytes of tag, two of VR and two of
    // length. It is stored low byte first, like the other numbers.
    for (int i = 0; i < 4; ++i)
        buffer[lengthAt + 8 + i] = uint8_t(groupLength >> (8 * i));

    const std::string date = PackedDate(r.CheckDate);
    const std::string time = PackedTime(r.CheckDate, r.CheckTime);
    b.Text(0x0008, 0x0005, "CS", "ISO_IR 192");
    b.Text(0x0008, 0x0016, "UI", kSopClassUid);
    // Must be the same UID as in the file meta information above, because readers identify the
    // object by either one.
    b.Text(0x0008, 0x0018, "UI", uids.sopInstance);
    b.Text(0x0008, 0x0020, "DA", date);
    b.Text(0x0008, 0x0023, "DA", date);
    b.Text(0x0008, 0x002A, "DT", r.CheckDate ? Stamp(r) : std::string());
    b.Text(0x0008, 0x0030, "TM", time);
    b.Text(0x0008, 0x0033, "TM", time);
    // An element without a value is written with length 0 instead of being left out, as DICOM
    // requires some elements to be present even when their value is unknown.
    b.Text(0x0008, 0x0050, "SH", "");
    b.Text(0x0008, 0x0060, "CS", "ECG");
    b.Text(0x0008, 0x0070, "LO", Utf8Of(r.Manufacturer));
    b.Text(0x0008, 0x0080, "LO", Utf8Of(r.HospitalName));
    b.Text(0x0008, 0x0090, "PN", Utf8Of(r.RefPhysician));
    b.Text(0x0008, 0x1040, "LO", Utf8Of(r.AdviceDept));
    b.Text(0x0008, 0x1048, "PN", Utf8Of(r.AdviceDoctor));
    b.Text(0x0008, 0x1050, "PN", Utf8Of(r.CollectDoctor));
    b.Text(0x0008, 0x1090, "LO", Utf8Of(r.DeviceModel));

    b.Text(0x0010, 0x0010, "PN", PersonName(r));
    b.Text(0x0010, 0x0020, "LO", Utf8Of(r.MedicalRecordNo));
    // The signed test drops both 0 and packed values with the top bit set, which would otherwise
    // print as an impossible year.
    b.Text(0x0010, 0x0030, "DA", int32_t(r.BirthDate) > 0 ? PackedDate(r.BirthDate) : std::string());
    b.Text(0x0010, 0x0040, "CS", r.Sex == 1 ? "M" : r.Sex == 2 ? "F" : "O");
    b.Text(0x0010, 0x1010, "AS", DicomAgeString(r.Age));
    // DICOM wants metres and kilograms: a stored height of 1750 becomes 1.75 and a stored weight
    // of 705 becomes 70.5. A zero is written as an empty value, not as a measurement.
    b.Text(0x0010, 0x1020, "DS", r.Height ? DecimalText(r.Height / 1000.0) : std::string());
    b.Text(0x0010, 0x1030, "DS", r.Weight ? DecimalText(r.Weight / 10.0) : std::string());
    b.Text(0x0010, 0x2160, "SH", EthnicGroup(r.Race));
    b.Text(0x0018, 0x1000, "LO", Utf8Of(r.DeviceId));

    b.Text(0x0020, 0x000D, "UI", uids.study);
    b.Text(0x0020, 0x000E, "UI", uids.series);
    b.Text(0x0020, 0x0010, "SH", "");
    b.Text(0x0020, 0x0011, "IS", "");
    const platform::SystemTime now = platform::LocalNow();
    // The instance number is the local export time down to the hour, ten digits such as
    // 2024030513, which fits the 12 characters of IS. Exports within one hour share it, so the
    // UIDs are what identifies an object.
    b.Text(0x0020, 0x0013, "IS", Format("%04d%02d%02d%02d", now.year, now.month, now.day, now.hour));
    b.Text(0x0038, 0x0400, "LO", Utf8Of(r.BedNo));

    WriteAcquisitionContext(b, r);
    WriteWaveformAnnotations(b, r, interpretation);

    // In a private group, element 0010 reserves the elements 1000 to 10FF for the creator it
    // names. It must come before 1006 and 1007, or a reader could not tell whose elements they
    // are.
    b.Text(0x1455, 0x0010, "LO", kPrivateCreator);
    b.Text(0x1455, 0x1006, "LO", Utf8Of(r.PatientNo));
    b.Text(0x1455, 0x1007, "LO", Utf8Of(r.DeviceNo));

    WriteWaveformSequence(b, r);
    return DicomBuild::Built;
}

DicomWrite WriteDicomEcg(const std::filesystem::path& path, int32_t leadCount, const SEcgRecordHeader* header,
                         const tagECGCheckList* check, const tagECGPatient* patient, const SEcgWaveSettings* wave,
                         const tagECGResult* result)
{
    // Twelve is built into the lead table, the channel count and the 24 bytes per sampling
    // instant, so another count is refused before any work is done.
    if (leadCount != 12) {
        LogMessage("SaveDicom: 15 lead not support!");
        LogRefusal("SaveDicomFile", kEcgRecordFailed, "lead count other than 12");
        return DicomWrite::NotTwelveLeads;
    }
    auto record = std::make_unique<SEcgExportRecord>();
    if (const ExportFill fill = FillExportRecord(record.get(), header, check, patient, wave, result, leadCount);
        fill != ExportFill::Filled) {
        LogRefusal("SaveDicomFile", kEcgRecordFailed, ExportFillCheck(fill));
        return DicomWrite::NotFlattened;
    }
    std::string interpretation;
    // The interpretation is taken from the result as UTF-16 and converted directly, without
    // passing through the legacy code page as the record's texts do. Without a diagnosis it stays
    // empty and no text item is written.
    if (result->Diagnosis && result->DiagnosisLength > 0)
        interpretation = platform::Utf16ToUtf8(std::u16string_view(
            result->Diagnosis, platform::FieldLength(result->Diagnosis, std::size_t(result->DiagnosisLength))));

    std::vector<uint8_t> image;
    // The record pointer is not null here, so the one refusal that can come back is the missing
    // resolution, and a single log text covers it.
    if (BuildDicomFile(record.get(), image, interpretation, MakeDicomUids(ConfiguredDicomUidRoot(), *record)) !=
        DicomBuild::Built) {
        LogRefusal("SaveDicomFile", kEcgRecordFailed, "no usable amplitude resolution (AdcPerMv 0)");
        return DicomWrite::NoScale;
    }
    // The path is first touched here, with the image complete in memory, so none of the refusals
    // above creates or changes a file.
    if (!platform::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()))) {
        LogRefusal("SaveDicomFile", kEcgRecordNotWritten, "cannot write " + path.string());
        return DicomWrite::NotWritten;
    }
    return DicomWrite::Written;
}

}  // namespace ecgrecord
