// The record reader's converters between ECGRECORD, the resting-analysis record, the Mirel-KF and
// Mirel-KE records and the device data stream. Every converter reads only what its source form
// holds: at most 12000 Mirel frames, at most the 60000 samples per lead the resting-analysis
// record has room for, and a stream only when it is as long as its layout.
#include <PluginFrame/RecordReader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// Offsets in the resting-analysis record the converters exchange with ECGRECORD; the fields the
// analysis itself reads are named in RESTECG_RECORD.
constexpr std::size_t kConvPatientId = 120;
constexpr std::size_t kConvRecordNumber = 152;
constexpr std::size_t kConvNameFirst = 184;
// The second name field starts right after the 32 bytes of the first (184 + 32 = 216), so a
// 64-byte copy at 184 fills both.
constexpr std::size_t kConvNameSecond = 216;
constexpr std::size_t kConvAgeUnit = 249;
constexpr std::size_t kConvAge = 252;
constexpr std::size_t kConvBirthDate = 256;
constexpr std::size_t kConvHeight = 260;
constexpr std::size_t kConvWeight = 262;
constexpr std::size_t kConvBloodPressure = 264;
constexpr std::size_t kConvRace = 268;
constexpr std::size_t kConvPatientFlag = 269;
constexpr std::size_t kConvPatientWord = 270;
constexpr std::size_t kConvSymptom = 784;
constexpr std::size_t kConvPacemaker = 804;
constexpr std::size_t kConvAdviceDept = 872;
constexpr std::size_t kConvAdviceDoctor = 936;
constexpr std::size_t kConvBedNo = 1032;
constexpr std::size_t kConvHospitalizedNo = 1420;
constexpr std::size_t kConvFilterSettings = 1744;  // three u16, then the further u16 at 1752
constexpr std::size_t kConvFilterExtra = 1752;
constexpr std::size_t kConvAcquisitionWord2 = 1754;
constexpr std::size_t kConvAcquisitionWord3 = 1762;
constexpr std::size_t kConvAcquisitionWord4 = 1764;
constexpr std::size_t kConvExtraLeadCodes = 1767;
constexpr std::size_t kConvAcquisitionBytes = 1773;
constexpr std::size_t kConvAcquisitionTail = 1776;
constexpr std::size_t kConvStatements = 2536;
constexpr std::size_t kConvLeadRecords = 2636;
// Counts per millivolt of the samples ConvSamplesToAnalysis writes; Resolution has to name the
// same value or amplitudes are misread.
constexpr uint32_t kConvAnalysisScale = 3495;
// Counts per millivolt of the ECGRECORD samples produced here, and the scale the device stream's
// samples are taken to have.
constexpr uint32_t kConvRecordScale = 437;
// An extra-lead code is taken to be 12 higher in the resting-analysis and Mirel-KF records than in
// ECGRECORD.
constexpr int kConvLeadCodeShift = 12;
constexpr int32_t kConvMaxAnalysisFrames = kRestEcgMaxSampleCount;

template <class T>
T ConvGet(const void* base, std::size_t offset)
{
    // The byte copy works at an offset that is not aligned for T, where reading through a cast
    // pointer would be undefined. The offset is not checked against the record's size.
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
    return v;
}
template <class T>
void ConvPut(void* base, std::size_t offset, T v)
{
    std::memcpy(static_cast<unsigned char*>(base) + offset, &v, sizeof v);
}
void ConvCopyIn(void* base, std::size_t offset, const void* from, std::size_t size)
{
    std::memcpy(static_cast<unsigned char*>(base) + offset, from, size);
}
void ConvCopyOut(void* to, const void* base, std::size_t offset, std::size_t size)
{
    std::memcpy(to, static_cast<const unsigned char*>(base) + offset, size);
}

// A single-precision sample value truncated toward zero and held in 16 bits.
int16_t ConvClampFloat(float r)
{
    // Converting NaN or a value outside the 16-bit range to an integer is undefined in C++, so
    // these cases are settled before the cast. 40000.0 gives 32767, -2.7 gives -2.
    if (std::isnan(r)) return 0;
    if (r >= 32767.0f) return 32767;
    if (r <= -32768.0f) return -32768;
    return static_cast<int16_t>(r);
}

// value x 1.0 x t / s in single precision, truncated toward zero, held in 16 bits. A source
// without a scale keeps its values.
struct ConvRescale {
    // Both stay 1 when the source scale is 0, which avoids a division by zero.
    float target = 1.0f;
    float source = 1.0f;
    ConvRescale(uint32_t t, uint32_t s)
    {
        if (s != 0) {
            target = static_cast<float>(t);
            source = static_cast<float>(s);
        }
    }
    // From 437 to 3495 a sample of 100 becomes 349500 / 437 = 799.77, cut to 799. Going back, 799
    // becomes 99.9 and is cut to 99, so a round trip can lose one count.
    int16_t operator()(int16_t v) const { return ConvClampFloat(static_cast<float>(v) * 1.0f * target / source); }
};

int16_t ConvClamp16(int32_t v)
{
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// Stops at the capacity, so a field filled to its last byte without a terminating zero is not
// overrun.
std::size_t ConvTextLength(const char* field, std::size_t capacity)
{
    return strnlen(field, capacity);
}

bool ConvEmpty(const char* field)
{
    return field[0] == '\0';
}

// Fills the field with zeros first and copies at most size - 1 bytes, so the result is terminated
// whatever the text's length. The size must be at least 1, since size - 1 would wrap around at 0.
void ConvSetText(char* field, std::size_t size, std::string_view text)
{
    std::memset(field, 0, size);
    if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Code 0 and unknown codes count as years. ConvAgeUnitCode treats unknown letters the same way, so
// 0 becomes 'Y' and returns as 0.
char ConvAgeUnitLetter(uint8_t code)
{
    switch (code) {
    case 1: return 'M';
    case 2: return 'W';
    case 3: return 'D';
    default: return 'Y';
    }
}
uint8_t ConvAgeUnitCode(uint8_t letter)
{
    switch (letter) {
    case 'M': return 1;
    case 'W': return 2;
    case 'D': return 3;
    default: return 0;
    }
}

// The frames of the source that reach the resting-analysis record: its frame count, limited to
// one minute at its rate and to the record's room.
int32_t ConvAnalysisFrames(const ECGRECORD& source, int32_t start)
{
    // 64 bits keep the difference signed when start lies past the limited frame count. With 9000
    // frames, start 2000 and 500 frames per second, the smaller of 7000 and 30000 leaves 7000; a
    // rate of 0 leaves none.
    const int64_t n = static_cast<int64_t>(std::min<uint32_t>(source.frameCount, kEcgRecordMaxFrames)) - start;
    return static_cast<int32_t>(
        std::clamp<int64_t>(std::min<int64_t>(n, 60LL * source.sampleRate), 0, kConvMaxAnalysisFrames));
}

// The samples of frames start .. start + n - 1 of the source, lead-major, rescaled to 3495.
void ConvSamplesToAnalysis(RESTECG_RECORD* target, const ECGRECORD& source, int32_t start, int32_t n)
{
    const ConvRescale scale(kConvAnalysisScale, source.countsPerMillivolt);
    for (int lead = 0; lead < kRestEcgMaxLeads; ++lead) {
        // The place of a lead depends on n, so SampleCount below must hold the same n for a reader
        // to find the leads again.
        int16_t* to = RestEcgLeadSamples(target, lead, n);
        for (int32_t f = 0; f < n; ++f) {
            // start + n must stay within the source's frames; ConvAnalysisFrames works out an n
            // that does.
            const int32_t s = start + f;
            to[f] = scale(lead < kEcgRecordLeads ? source.samples[s][lead]
                                                 : source.extraSamples[s][lead - kEcgRecordLeads]);
        }
    }
    target->SampleCount = n;
}

// The measurements of ECGRECORD at the resting-analysis record's places.
void ConvMeasurementsToAnalysis(RESTECG_RECORD* target, const ECGRECORD& source)
{
    const uint8_t* m = source.measurements;  // record offset 360
    // Takes offsets counted from the start of ECGRECORD; 360 is subtracted because m already
    // points there.
    auto i16 = [&](std::size_t recordOffset) { return ConvGet<int16_t>(m, recordOffset - 360); };
    ConvPut<int16_t>(target, 1812, i16(360));
    ConvPut<int16_t>(target, 1814, i16(362));
    ConvPut<int32_t>(target, 1816, i16(364));
    ConvPut<int16_t>(target, 1822, i16(366));
    ConvPut<int16_t>(target, 1824, i16(368));
    ConvPut<int16_t>(target, 1826, i16(370));
    for (int i = 0; i < 100; ++i) {
        // These 100 values are 32 bits wide from record offset 372 (360 + 12) and 16 bits wide in
        // the target, where they fill 1828 to 2027. The cast keeps the low 16 bits.
        ConvPut<int16_t>(target, 1828 + 2 * i, static_cast<int16_t>(ConvGet<int32_t>(m, 12 + 4 * i)));
    }
    for (int i = 0; i < 4; ++i)
        ConvPut<int16_t>(target, 2028 + 2 * i, i16(1092 + 2 * i));
    // Moved as raw 32-bit words: StreamToEcgRecord stores floats in the first two, and their bit
    // pattern has to arrive unconverted.
    for (int i = 0; i < 3; ++i)
        ConvPut<uint32_t>(target, 2036 + 4 * i, ConvGet<uint32_t>(m, 1100 - 360 + 4 * i));
}

// The local time of a conversion.
ReaderDateTime ConvLocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r writes into the local t instead of a shared buffer, so conversions in several
    // threads do not disturb one another.
    localtime_r(&now, &t);
    ReaderDateTime d;
    // tm_year counts from 1900 and tm_mon from 0. 17 December 2026 packs to 0x07EA0C11.
    d.date = static_cast<uint32_t>(t.tm_year + 1900) << 16 | static_cast<uint32_t>(t.tm_mon + 1) << 8 |
             static_cast<uint32_t>(t.tm_mday);
    d.time =
        static_cast<uint32_t>(t.tm_hour) << 16 | static_cast<uint32_t>(t.tm_min) << 8 | static_cast<uint32_t>(t.tm_sec);
    return d;
}

// A stream long enough for its layout that begins with its signature.
const DEVICE_STREAM* ConvStream(const unsigned char* stream, std::size_t length)
{
    static constexpr unsigned char kSignature[6] = {0xFF, 0x00, 0xAA, 0x55, 'O', 'K'};
    // Null and length are tested before memcmp reads the bytes. The returned pointer refers to the
    // caller's buffer, not to a copy, so it is valid only as long as that buffer.
    if (!stream || length < kDeviceStreamSize || std::memcmp(stream, kSignature, sizeof kSignature) != 0)
        return nullptr;
    return reinterpret_cast<const DEVICE_STREAM*>(stream);
}

uint16_t ConvStreamRate(const DEVICE_STREAM& s)
{
    const uint16_t rate = s.sampleRate;
    // These three stated rates are accepted as they are. Otherwise bit 0x80 of the flags decides:
    // a rate field of 500 with the bit set gives 960.
    if (rate == 800 || rate == 960 || rate == 1000) return rate;
    return (s.flags & 0x80) ? 960 : 800;
}

// Lead l (I, II, III, aVR, aVL, aVF, V1..V6) at sample i: the limb leads derived from I and II.
int16_t ConvStreamLead(const DEVICE_STREAM& s, int lead, int i)
{
    const int32_t a = s.channels[0][i];
    const int32_t b = s.channels[1][i];
    // With I = 100 and II = 300: III = 200, aVR = 100 - 300 = -200, aVL = 100 - 150 = -50 and aVF
    // = 300 - 50 = 250.
    const int32_t iii = static_cast<int16_t>(b - a);
    switch (lead) {
    case 0: return static_cast<int16_t>(a);
    case 1: return static_cast<int16_t>(b);
    case 2: return static_cast<int16_t>(iii);
    case 3: return static_cast<int16_t>(iii / 2 - b);
    case 4: return static_cast<int16_t>(a - b / 2);
    case 5: return static_cast<int16_t>(b - a / 2);
    // V1 to V6 are leads 6 to 11 but channels 2 to 7, as the derived leads 2 to 5 have no channel.
    default: return s.channels[lead - 4][i];
    }
}

// The stream's name text, at most 63 characters, without running past its field.
std::string_view ConvStreamName(const DEVICE_STREAM& s)
{
    return std::string_view(s.patientName, ConvTextLength(s.patientName, 63));
}

}  // namespace

// Gives the filter word for a Mirel-KE filter code in the layout of PackFilterWord: 73 is (2 << 5)
// + 2 * 4 + 1, that is 2 in the third field, 2 in the second and 1 in the first. Bits above the
// code's low byte are ignored, and codes from 8 up give 0.
uint16_t CMyReadFile::FilterCodeToWord(int code)
{
    switch (code & 0xFF) {
    case 1: return 1;
    case 2: return 13;
    case 3: return 73;
    case 5: return 2;
    case 6: return 14;
    case 7: return 10;
    case 0:
    case 4: return 20;
    default: return 0;
    }
}

uint16_t CMyReadFile::PackFilterWord(const uint16_t settings[3], uint16_t extra)
{
    EcgFilterSettings s;
    s.first = settings[0];
    s.second = settings[1];
    // A third setting above 6 counts as 0, before EcgFilterSwapThird turns it into its stored
    // form.
    s.third = settings[2] <= 6 ? settings[2] : 0;
    s.further = extra & 0xFF;
    // The first two settings are not masked: a value beyond its bits carries into the next ones.
    const uint16_t third = static_cast<uint16_t>(EcgFilterSwapThird(s.third) << 5);
    // The further byte starts at bit 8, the third field at bit 5, the second at bit 2. First 1,
    // second 2 and further 3 add up to 768 + 8 + 1 = 777, plus the third field's part.
    return static_cast<uint16_t>((s.further << 8) + third + s.second * 4 + s.first);
}

void CMyReadFile::UnpackFilterWord(uint16_t word, uint16_t settings[3])
{
    const EcgFilterSettings s = UnpackEcgFilterWord(word);
    settings[0] = static_cast<uint16_t>(s.first);
    settings[1] = static_cast<uint16_t>(s.second);
    // 224 is 7 << 5, so a low byte from there up holds 7 in the third field, beyond the settings 0
    // to 6. settings[2] is then left untouched, and the caller must have set it beforehand.
    if ((word & 0xFF) < 224) settings[2] = static_cast<uint16_t>(s.third);
}

// Returns -1 with the target untouched when a pointer is null, else 0. The target is cleared
// first, so fields not set below read as zero.
int CMyReadFile::AnalysisToEcgRecord(ECGRECORD* target, const RESTECG_RECORD* source)
{
    if (!target || !source) return -1;
    std::memset(static_cast<void*>(target), 0, sizeof(ECGRECORD));
    // The two records share their layout up to patientId, so the head goes over as one block.
    // Record size and device name must be set after it, or the copy would replace them with the
    // source's.
    std::memcpy(target, source, offsetof(ECGRECORD, patientId));
    target->recordSize = kEcgRecordSize;
    SetNarrowText(QStringLiteral("Sarvo"), target->deviceName, sizeof target->deviceName);

    ConvCopyOut(target->patientId, source, kConvPatientId, 32);
    ConvCopyOut(target->recordNumber, source, kConvRecordNumber, 32);
    const auto* first = reinterpret_cast<const char*>(source) + kConvNameFirst;
    const auto* second = reinterpret_cast<const char*>(source) + kConvNameSecond;
    // Joins the two name parts with a blank and trims the ends: "Ann" with an empty second part
    // gives "Ann", and two empty parts give an empty name instead of a lone blank.
    std::string name(first, ConvTextLength(first, 32));
    name += ' ';
    name.append(second, ConvTextLength(second, 32));
    const std::size_t from = name.find_first_not_of(' ');
    name = from == std::string::npos ? std::string() : name.substr(from, name.find_last_not_of(' ') - from + 1);
    // A name as long as the field leaves no terminating zero, so readers have to limit themselves
    // to the field's size.
    std::memcpy(target->patientName, name.data(), std::min(name.size(), sizeof target->patientName));

    // The sex codes differ between the records: 1 stays 1, 2 becomes 0 and other values become 2.
    // EcgRecordToAnalysisFrom applies the reverse mapping.
    target->sex = source->Sex == 1 ? 1 : source->Sex == 2 ? 0 : 2;
    target->age = static_cast<uint8_t>(std::min<uint32_t>(ConvGet<uint32_t>(source, kConvAge), 255));
    // Adding 371 rounds up, the counterpart of the rounding down in EcgRecordToAnalysisFrom: 100
    // becomes 37200 / 365 = 101 there, and (101 * 365 + 371) / 372 = 100 here.
    target->ageDays = static_cast<uint16_t>((static_cast<uint32_t>(source->AgeDays) * 365 + 371) / 372);
    target->ageUnit = static_cast<uint8_t>(ConvAgeUnitLetter(ConvGet<uint8_t>(source, kConvAgeUnit)));
    target->birthDate = ConvGet<uint32_t>(source, kConvBirthDate);
    target->bloodPressure = ConvGet<uint32_t>(source, kConvBloodPressure);
    target->height = ConvGet<uint16_t>(source, kConvHeight);
    target->weight = ConvGet<uint16_t>(source, kConvWeight);
    target->race = ConvGet<uint8_t>(source, kConvRace);
    target->patientFlag = ConvGet<uint8_t>(source, kConvPatientFlag);
    target->patientWord = ConvGet<uint16_t>(source, kConvPatientWord);
    ConvCopyOut(target->symptom, source, kConvSymptom, sizeof target->symptom);
    target->pacemaker = ConvGet<uint16_t>(source, kConvPacemaker);
    ConvCopyOut(target->texts.bedNo, source, kConvBedNo, sizeof target->texts.bedNo);
    ConvCopyOut(target->texts.hospitalizedNo, source, kConvHospitalizedNo, sizeof target->texts.hospitalizedNo);
    ConvCopyOut(target->texts.adviceDept, source, kConvAdviceDept, sizeof target->texts.adviceDept);
    ConvCopyOut(target->texts.adviceDoctor, source, kConvAdviceDoctor, sizeof target->texts.adviceDoctor);

    target->countsPerMillivolt = kConvRecordScale;
    target->acquisitionWord1 = source->Wave1740;
    target->sampleRate = source->SampleRate;
    uint16_t settings[3];
    for (int i = 0; i < 3; ++i)
        settings[i] = ConvGet<uint16_t>(source, kConvFilterSettings + 2 * i);
    target->filterWord = PackFilterWord(settings, ConvGet<uint16_t>(source, kConvFilterExtra));
    target->acquisitionWord2 = ConvGet<uint16_t>(source, kConvAcquisitionWord2);
    // A negative count becomes 0 and a large one is held to the limit before n locates the leads
    // and bounds the loops.
    const int32_t n = std::clamp<int32_t>(source->SampleCount, 0, kConvMaxAnalysisFrames);
    target->frameCount = static_cast<uint32_t>(n);
    target->medianLength = source->MedianSampleCount;
    target->acquisitionWord3 = ConvGet<uint16_t>(source, kConvAcquisitionWord3);
    target->acquisitionWord4 = ConvGet<uint16_t>(source, kConvAcquisitionWord4);
    target->leadSet = source->LeadSet;
    for (int i = 0; i < 6; ++i) {
        // The cast makes this arithmetic modulo 256: code 5 becomes 249, and the 12 added on the
        // way back restores 5.
        target->extraLeadCodes[i] =
            static_cast<uint8_t>(ConvGet<uint8_t>(source, kConvExtraLeadCodes + i) - kConvLeadCodeShift);
    }
    ConvCopyOut(target->acquisitionBytes, source, kConvAcquisitionBytes, sizeof target->acquisitionBytes);
    ConvCopyOut(target->acquisitionTail, source, kConvAcquisitionTail, sizeof target->acquisitionTail);

    const ConvRescale scale(kConvRecordScale, source->Resolution);
    for (int lead = 0; lead < kRestEcgMaxLeads; ++lead) {
        // The source keeps the samples of a lead together, the target the leads of a frame, so the
        // two indexes change places here.
        const int16_t* from = RestEcgLeadSamples(source, lead, n);
        for (int32_t f = 0; f < n; ++f) {
            if (lead < kEcgRecordLeads) {
                target->samples[f][lead] = scale(from[f]);
            } else {
                target->extraSamples[f][lead - kEcgRecordLeads] = scale(from[f]);
            }
        }
    }
    // Median beats swap their indexes as well and take the samples' rescaling, so that both stay
    // on one scale.
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        for (int i = 0; i < kRestEcgMedianSamples; ++i)
            target->medianBeats[i][lead] = scale(source->MedianBeats[lead][i]);
    }
    ConvCopyOut(target->statements, source, kConvStatements, sizeof target->statements);
    ConvCopyOut(target->leadRecords, source, kConvLeadRecords, sizeof target->leadRecords);
    return 0;
}

int CMyReadFile::EcgRecordToAnalysis(RESTECG_RECORD* target, const ECGRECORD* source)
{
    return EcgRecordToAnalysisFrom(target, source, 0);
}

int CMyReadFile::EcgRecordToAnalysisFrom(RESTECG_RECORD* target, const ECGRECORD* source, int startFrame)
{
    // A start equal to the frame count passes and yields a record without samples; one beyond it
    // is refused before the target is touched.
    if (!target || !source || startFrame < 0 ||
        static_cast<uint32_t>(startFrame) > std::min<uint32_t>(source->frameCount, kEcgRecordMaxFrames)) {
        return -1;
    }
    // Clears kAnalysisImageBytes rather than sizeof(RESTECG_RECORD), so the caller's buffer must
    // have that many bytes.
    std::memset(static_cast<void*>(target), 0, kAnalysisImageBytes);
    std::memcpy(target, source, offsetof(ECGRECORD, patientId));
    ConvPut<uint32_t>(target, 4, static_cast<uint32_t>(kAnalysisImageBytes));
    SetNarrowText(QStringLiteral("MirelQJ"), reinterpret_cast<char*>(target) + 8, 16);

    ConvCopyIn(target, kConvPatientId, source->patientId, 32);
    ConvCopyIn(target, kConvRecordNumber, source->recordNumber, 32);
    // The 64-byte name runs on through both name fields; EcgRecordToAnalysisSplitName divides it
    // at a blank instead.
    ConvCopyIn(target, kConvNameFirst, source->patientName, 64);
    target->Sex = source->sex == 1 ? 1 : source->sex == 0 ? 2 : 0;
    ConvPut<uint32_t>(target, kConvAge, source->age);
    target->AgeDays =
        static_cast<uint16_t>(std::min<uint32_t>(static_cast<uint32_t>(source->ageDays) * 372 / 365, 65535));
    target->AgeUnit = ConvAgeUnitCode(source->ageUnit);
    ConvPut<uint32_t>(target, kConvBirthDate, source->birthDate);
    ConvPut<uint32_t>(target, kConvBloodPressure, source->bloodPressure);
    // The target gets ten times the value: a height of 172 becomes 1720, and from 6554 up the
    // 16-bit limit 65535 is stored. Weight follows the same rule.
    ConvPut<uint16_t>(target, kConvHeight, static_cast<uint16_t>(std::min<uint32_t>(source->height * 10u, 65535)));
    ConvPut<uint16_t>(target, kConvWeight, static_cast<uint16_t>(std::min<uint32_t>(source->weight * 10u, 65535)));
    ConvPut<uint8_t>(target, kConvRace, source->race);
    ConvPut<uint8_t>(target, kConvPatientFlag, source->patientFlag);
    ConvPut<uint16_t>(target, kConvPatientWord, source->patientWord);
    ConvCopyIn(target, kConvSymptom, source->symptom, sizeof source->symptom);
    ConvPut<uint16_t>(target, kConvPacemaker, source->pacemaker);

    // Must match the scale used for the samples and median beats below, because
    // AnalysisToEcgRecord divides by it.
    target->Resolution = kConvAnalysisScale;
    target->Wave1740 = source->acquisitionWord1;
    target->SampleRate = source->sampleRate;
    // Preset to zero because UnpackFilterWord may leave the third entry unset.
    uint16_t settings[3] = {0, 0, 0};
    UnpackFilterWord(source->filterWord, settings);
    for (int i = 0; i < 3; ++i)
        ConvPut<uint16_t>(target, kConvFilterSettings + 2 * i, settings[i]);
    // The word's upper byte travels in a field of its own; PackFilterWord shifts it back up by 8
    // bits.
    ConvPut<uint16_t>(target, kConvFilterExtra, static_cast<uint16_t>(source->filterWord >> 8));
    ConvPut<uint16_t>(target, kConvAcquisitionWord2, source->acquisitionWord2);
    target->MedianSampleCount = source->medianLength;
    ConvPut<uint16_t>(target, kConvAcquisitionWord3, source->acquisitionWord3);
    ConvPut<uint16_t>(target, kConvAcquisitionWord4, source->acquisitionWord4);
    target->LeadSet = source->leadSet;
    for (int i = 0; i < 6; ++i) {
        ConvPut<uint8_t>(target, kConvExtraLeadCodes + i,
                         static_cast<uint8_t>(source->extraLeadCodes[i] + kConvLeadCodeShift));
    }
    ConvCopyIn(target, kConvAcquisitionBytes, source->acquisitionBytes, sizeof source->acquisitionBytes);
    ConvCopyIn(target, kConvAcquisitionTail, source->acquisitionTail, sizeof source->acquisitionTail);

    // Both calls need the same start: the count covers what is left after startFrame, so the copy
    // ends within the source.
    ConvSamplesToAnalysis(target, *source, startFrame, ConvAnalysisFrames(*source, startFrame));
    // Median beats do not depend on startFrame, so they are converted whole, including those of
    // the extra leads.
    const ConvRescale scale(kConvAnalysisScale, source->countsPerMillivolt);
    for (int lead = 0; lead < kRestEcgMaxLeads; ++lead) {
        for (int i = 0; i < kRestEcgMedianSamples; ++i) {
            target->MedianBeats[lead][i] =
                scale(lead < kEcgRecordLeads ? source->medianBeats[i][lead]
                                             : source->extraMedianBeats[i][lead - kEcgRecordLeads]);
        }
    }
    ConvCopyIn(target, kConvStatements, source->statements, sizeof source->statements);
    ConvCopyIn(target, kConvLeadRecords, source->leadRecords, sizeof source->leadRecords);
    ConvMeasurementsToAnalysis(target, *source);
    return 0;
}

// Takes the source first, unlike the other converters, and does not clear the target: fields not
// written here keep the caller's values, so they have to be set beforehand. Returns -1 on a null
// pointer.
int CMyReadFile::EcgRecordToAnalysisSplitName(const ECGRECORD* source, RESTECG_RECORD* target)
{
    if (!target || !source) return -1;
    std::memcpy(target, source, offsetof(ECGRECORD, patientId));
    ConvCopyIn(target, kConvPatientId, source->patientId, 32);
    ConvCopyIn(target, kConvRecordNumber, source->recordNumber, 32);
    const std::string_view name(source->patientName, ConvTextLength(source->patientName, sizeof source->patientName));
    // The first blank divides the name: "Ann Mary Lee" gives "Ann" and "Mary Lee". Without a
    // blank, substr(0, npos) puts the entire name in the first field and the second becomes empty.
    // Both parts are cut to 31 characters by ConvSetText.
    const std::size_t blank = name.find(' ');
    auto* text = reinterpret_cast<char*>(target);
    ConvSetText(text + kConvNameFirst, 32, name.substr(0, blank));
    ConvSetText(text + kConvNameSecond, 32,
                blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1));
    // Whatever is not 1 becomes 2 here, while EcgRecordToAnalysisFrom writes 0 for a sex that is
    // neither 0 nor 1.
    target->Sex = source->sex == 1 ? 1 : 2;
    ConvPut<uint32_t>(target, kConvAge, source->age);
    // Derived from age, not from ageDays as in EcgRecordToAnalysisFrom: 40 gives 40 * 372 = 14880.
    target->AgeDays = static_cast<uint16_t>(source->age * 372u);
    target->AgeUnit = ConvAgeUnitCode(source->ageUnit);
    ConvMeasurementsToAnalysis(target, *source);
    target->Resolution = kConvAnalysisScale;
    target->SampleRate = source->sampleRate;
    ConvSamplesToAnalysis(target, *source, 0, ConvAnalysisFrames(*source, 0));
    return 0;
}

int CMyReadFile::MirelKfToEcgRecord(ECGRECORD* target, const MIRELKF_RECORD* source)
{
    if (!target || !source) return -1;
    std::memset(static_cast<void*>(target), 0, sizeof(ECGRECORD));
    // The Mirel-KF head has ECGRECORD's layout up to unused360, so one copy fills it and the lines
    // after it correct single fields. They must stay below the copy, which would overwrite them.
    std::memcpy(target, source, offsetof(MIRELKF_RECORD, unused360));
    target->recordSize = kEcgRecordSize;
    SetNarrowText(QStringLiteral("Sarvo"), target->deviceName, sizeof target->deviceName);
    if (ConvEmpty(target->patientName)) ConvSetText(target->patientName, sizeof target->patientName, "NoName");
    // The patient id stands in for a missing record number; when both are empty, the number stays
    // empty.
    if (ConvEmpty(target->recordNumber))
        std::memcpy(target->recordNumber, target->patientId, sizeof target->recordNumber);
    target->ageUnit = 'Y';
    if (target->sex == 2) target->sex = 0;
    for (uint8_t& code : target->extraLeadCodes)
        code = static_cast<uint8_t>(code - kConvLeadCodeShift);
    const uint32_t n = std::min<uint32_t>(target->frameCount, kMirelMaxFrames);
    // Counts up to 10000 are raised by ten, so 10000 becomes 10010 while 10001 stays. The loop
    // below copies kMirelMaxFrames rows whatever the count, so the ten added frames hold source
    // rows rather than cleared ones.
    target->frameCount = n <= 10000 ? n + 10 : n;
    target->countsPerMillivolt = kConvRecordScale;
    // The factor is read from the source at ECGRECORD's offset, since the target's was overwritten
    // one line above.
    const ConvRescale scale(kConvRecordScale, ConvGet<uint32_t>(source, offsetof(ECGRECORD, countsPerMillivolt)));
    for (int f = 0; f < kMirelMaxFrames; ++f) {
        for (int l = 0; l < 12; ++l)
            target->samples[f][l] = scale(source->samples[f][l]);
        for (int l = 0; l < 6; ++l)
            target->extraSamples[f][l] = scale(source->extraSamples[f][l]);
    }
    return 0;
}

int CMyReadFile::EcgRecordToMirelKf(MIRELKF_RECORD* target, const ECGRECORD* source)
{
    if (!target || !source) return -1;
    std::memset(static_cast<void*>(target), 0, sizeof(MIRELKF_RECORD));
    std::memcpy(target, source, offsetof(MIRELKF_RECORD, unused360));
    // Size, device name and frame count follow the head copy because it brought in the values of
    // the ECGRECORD.
    ConvPut<uint32_t>(target, 4, static_cast<uint32_t>(kMirelKfRecordSize));
    SetNarrowText(QStringLiteral("Mirel-KF"), reinterpret_cast<char*>(target) + 8, 16);
    ConvPut<uint32_t>(target, kMirelKfFrameCountOffset, std::min<uint32_t>(source->frameCount, kMirelMaxFrames));
    // The samples go over without rescaling and as whole arrays, so rows past the frame count are
    // copied too.
    std::memcpy(target->samples, source->samples, sizeof target->samples);
    std::memcpy(target->extraSamples, source->extraSamples, sizeof target->extraSamples);
    return 0;
}

int CMyReadFile::MirelKeToEcgRecord(ECGRECORD* target, const MIRELKE_RECORD* source)
{
    if (!target || !source) return -1;
    std::memset(static_cast<void*>(target), 0, sizeof(ECGRECORD));
    std::memcpy(target, source->head, sizeof source->head);
    target->recordSize = kEcgRecordSize;
    SetNarrowText(QStringLiteral("Sarvo"), target->deviceName, sizeof target->deviceName);
    // Past the head the two layouts are not copied as one block, so the rest moves field by field.
    std::memcpy(target->patientId, source->patientId, sizeof source->patientId);
    std::memcpy(target->recordNumber, source->recordNumber, sizeof source->recordNumber);
    std::memcpy(target->patientName, source->patientName, sizeof source->patientName);
    if (ConvEmpty(target->patientName)) ConvSetText(target->patientName, sizeof target->patientName, "NoName");
    if (ConvEmpty(target->recordNumber))
        std::memcpy(target->recordNumber, target->patientId, sizeof target->recordNumber);
    target->sex = source->sex;
    target->age = source->age;
    target->ageUnit = 'Y';
    target->birthDate = source->birthDate;
    target->height = source->height;
    target->weight = source->weight;
    target->bloodPressure = source->bloodPressure;
    target->race = source->race;
    target->patientFlag = source->patientFlag;
    // Medication and symptom start one byte into the ECGRECORD fields, and that first byte stays
    // zero from the memset. EcgRecordToMirelKe skips it in the same way.
    std::memcpy(target->medication + 1, source->medication, sizeof source->medication);
    std::memcpy(target->symptom + 1, source->symptom, sizeof source->symptom);
    target->patientWord = source->patientWord;
    target->countsPerMillivolt = kConvRecordScale;
    target->acquisitionWord1 = source->acquisitionWord1;
    target->sampleRate = source->sampleRate;
    target->filterWord = FilterCodeToWord(source->filterCode);
    target->acquisitionWord2 = source->acquisitionWord2;
    target->acquisitionWord3 = source->acquisitionWord3;
    target->acquisitionWord4 = source->acquisitionWord4;
    // The three bytes move round by one place, 0 to 1, 1 to 2 and 2 to 0; EcgRecordToMirelKe turns
    // them back.
    target->acquisitionBytes[1] = source->acquisitionBytes[0];
    target->acquisitionBytes[2] = source->acquisitionBytes[1];
    target->acquisitionBytes[0] = source->acquisitionBytes[2];
    const uint32_t n = std::min<uint32_t>(source->frameCount, kMirelMaxFrames);
    target->frameCount = n;

    // The source is left as it is: its missing factor is replaced here only.
    float f = source->millivoltsPerUnit;
    // The negated comparison lets NaN take the default too, along with 0 and tiny factors. The
    // default is about 1/405 millivolt per unit: a sample of 200 gives 200 * 0.002469136 * 437 =
    // 215.8, cut to 215.
    if (!(std::fabs(f) >= 1e-6f)) f = 0.002469136f;
    auto convert = [f](int16_t v) { return ConvClampFloat(static_cast<float>(v) * f * 437.0f); };
    for (uint32_t i = 0; i < n; ++i) {
        int16_t* to = target->samples[i];
        int16_t from[8];
        std::memcpy(from, source->samples[i], sizeof from);
        // The source row holds eight values, I, II and V1 to V6; the V leads move from places 2 to
        // 7 to places 6 to 11.
        to[0] = convert(from[0]);
        to[1] = convert(from[1]);
        for (int v = 0; v < 6; ++v)
            to[6 + v] = convert(from[2 + v]);
        const int32_t a = to[0];
        const int32_t b = to[1];
        to[2] = ConvClamp16(b - a);
        // The minus applies before the division, which truncates toward zero: 1 and 2 give -3 / 2
        // = -1.
        to[3] = ConvClamp16(-(a + b) / 2);
        to[4] = ConvClamp16(a - b / 2);
        to[5] = ConvClamp16(b - a / 2);
    }
    return 0;
}

int CMyReadFile::EcgRecordToMirelKe(MIRELKE_RECORD* target, const ECGRECORD* source)
{
    if (!target || !source) return -1;
    std::memset(static_cast<void*>(target), 0, sizeof(MIRELKE_RECORD));
    std::memcpy(target->head, source, sizeof target->head);
    ConvPut<uint32_t>(target, 4, static_cast<uint32_t>(kMirelKeRecordSize));
    SetNarrowText(QStringLiteral("Mirel-KE"), reinterpret_cast<char*>(target) + 8, 16);
    std::memcpy(target->patientId, source->patientId, sizeof target->patientId);
    std::memcpy(target->recordNumber, source->recordNumber, sizeof target->recordNumber);
    std::memcpy(target->patientName, source->patientName, sizeof target->patientName);
    target->sex = source->sex;
    target->age = source->age;
    target->birthDate = source->birthDate;
    target->height = source->height;
    target->weight = source->weight;
    target->bloodPressure = source->bloodPressure;
    target->race = source->race;
    target->patientFlag = source->patientFlag;
    std::memcpy(target->medication, source->medication + 1, sizeof target->medication);
    std::memcpy(target->symptom, source->symptom + 1, sizeof target->symptom);
    target->patientWord = source->patientWord;
    // Mirel-KE holds the reciprocal, millivolts per unit: 437 gives about 0.002288. A missing
    // factor is written as 0, for which MirelKeToEcgRecord puts in its default.
    target->millivoltsPerUnit =
        source->countsPerMillivolt ? 1.0f / static_cast<float>(source->countsPerMillivolt) : 0.0f;
    target->acquisitionWord1 = source->acquisitionWord1;
    target->sampleRate = source->sampleRate;
    target->filterCode = static_cast<uint8_t>(source->filterWord & 0xFF);
    target->acquisitionWord2 = static_cast<uint8_t>(source->acquisitionWord2);
    target->acquisitionWord3 = source->acquisitionWord3;
    target->acquisitionWord4 = source->acquisitionWord4;
    target->acquisitionBytes[0] = source->acquisitionBytes[1];
    target->acquisitionBytes[1] = source->acquisitionBytes[2];
    target->acquisitionBytes[2] = source->acquisitionBytes[0];
    const uint32_t n = std::min<uint32_t>(source->frameCount, kMirelMaxFrames);
    target->frameCount = n;
    for (uint32_t i = 0; i < n; ++i) {
        // Samples stay unscaled, as millivoltsPerUnit carries their scale. Leads 2 to 5 are left
        // out because MirelKeToEcgRecord derives them again from the first two.
        target->samples[i][0] = source->samples[i][0];
        target->samples[i][1] = source->samples[i][1];
        for (int v = 0; v < 6; ++v)
            target->samples[i][2 + v] = source->samples[i][6 + v];
    }
    return 0;
}

// Failure is 1 here and in StreamToAnalysis, not -1 as in the record converters, and leaves the
// target untouched.
int CMyReadFile::StreamToEcgRecord(ECGRECORD* target, const unsigned char* stream, std::size_t length,
                                   ReaderClock clock)
{
    const DEVICE_STREAM* s = ConvStream(stream, length);
    if (!target || !s) return 1;
    std::memset(static_cast<void*>(target), 0, sizeof(ECGRECORD));
    std::memcpy(target->deviceName, stream, 8);
    target->kind = kEcgRecordKindEcg;
    target->recordSize = kEcgRecordSize;
    // A clock passed in by the caller sets the exam date and time; without one the moment of
    // conversion is used, so repeated runs give different heads.
    const ReaderDateTime now = clock ? clock() : ConvLocalNow();
    target->examDate = now.date;
    target->examTime = now.time;

    std::memcpy(target->patientId, s->patientId, sizeof s->patientId);
    const std::string_view name = ConvStreamName(*s);
    // At most 63 bytes are copied, without a terminator; the zeros from the memset end the name.
    std::memcpy(target->patientName, name.data(), name.size());
    std::memcpy(target->recordNumber, s->recordNumber, sizeof s->recordNumber);
    target->sex = s->sex;
    target->age = s->age;
    target->birthDate = 0;  // the stream gives no birth date
    target->ageUnit = 'Y';

    // The stream's samples and beats are copied without rescaling below, so this factor describes
    // them as they arrive.
    target->countsPerMillivolt = kConvRecordScale;
    target->frameCount = kDeviceStreamChannelSamples;
    target->acquisitionWord4 = 0;
    target->leadSet = 0;
    target->sampleRate = ConvStreamRate(*s);
    std::memset(target->acquisitionTail, 1, 9);

    int16_t m[64];  // the stream may lie anywhere in memory: its values are copied out
    std::memcpy(m, s->measurements, sizeof m);
    uint8_t* g = target->measurements;  // record offset 360
    ConvPut<int16_t>(g, 0, m[9]);
    // Integer division drops the last digit: 805 becomes 80. Record offset 364, between this value
    // and the next, stays zero.
    ConvPut<int16_t>(g, 2, static_cast<int16_t>(m[8] / 10));
    ConvPut<int16_t>(g, 6, static_cast<int16_t>(m[7] / 10));
    ConvPut<int16_t>(g, 8, static_cast<int16_t>(m[5] / 10));
    ConvPut<int16_t>(g, 10, static_cast<int16_t>(m[6] / 10));
    ConvPut<int16_t>(g, 1094 - 360, static_cast<int16_t>(m[2] / 10));
    ConvPut<int16_t>(g, 1096 - 360, static_cast<int16_t>(m[3] / 10));
    ConvPut<int16_t>(g, 1098 - 360, static_cast<int16_t>(m[4] / 10));
    // Hundredths become a float: 123 is stored as 1.23.
    ConvPut<float>(g, 1100 - 360, static_cast<float>(m[0]) / 100.0f);
    ConvPut<float>(g, 1104 - 360, static_cast<float>(m[1]) / 100.0f);

    // The stream orders beats by lead, the record by sample, hence the swapped indexes.
    for (int i = 0; i < kDeviceStreamBeatSamples; ++i) {
        for (int l = 0; l < 12; ++l)
            target->medianBeats[i][l] = s->beats[l][i];
    }
    for (int i = 0; i < kDeviceStreamChannelSamples; ++i) {
        for (int l = 0; l < 12; ++l)
            target->samples[i][l] = ConvStreamLead(*s, l, i);
    }
    return 0;
}

int CMyReadFile::StreamToAnalysis(RESTECG_RECORD* target, const unsigned char* stream, std::size_t length,
                                  ReaderClock clock)
{
    const DEVICE_STREAM* s = ConvStream(stream, length);
    if (!target || !s) return 1;
    // As in EcgRecordToAnalysisFrom, the caller's buffer must hold kAnalysisImageBytes.
    std::memset(static_cast<void*>(target), 0, kAnalysisImageBytes);
    ConvPut<uint32_t>(target, 0, kEcgRecordKindEcg);
    ConvPut<uint32_t>(target, 4, static_cast<uint32_t>(kAnalysisImageBytes));
    ConvCopyIn(target, 8, stream, 8);
    const ReaderDateTime now = clock ? clock() : ConvLocalNow();
    ConvPut<uint32_t>(target, 24, now.date);
    ConvPut<uint32_t>(target, 28, now.time);

    ConvCopyIn(target, kConvPatientId, s->patientId, sizeof s->patientId);
    const std::string_view name = ConvStreamName(*s);
    ConvCopyIn(target, kConvNameFirst, name.data(), name.size());
    ConvCopyIn(target, kConvRecordNumber, s->recordNumber, sizeof s->recordNumber);
    target->Sex = s->sex;
    ConvPut<uint32_t>(target, kConvAge, s->age);
    target->AgeUnit = 0;  // years

    // 437 instead of 3495, because the samples go in unscaled; AnalysisToEcgRecord then rescales
    // by 437 / 437 and leaves them as they are.
    target->Resolution = kConvRecordScale;
    target->SampleCount = kDeviceStreamChannelSamples;
    target->SampleRate = ConvStreamRate(*s);
    ConvPut<uint16_t>(target, kConvAcquisitionWord4, 0);
    target->LeadSet = 0;
    std::memset(reinterpret_cast<unsigned char*>(target) + kConvAcquisitionTail, 1, 9);

    int16_t m[64];  // the stream may lie anywhere in memory: its values are copied out
    std::memcpy(m, s->measurements, sizeof m);
    // These are the places that StreamToEcgRecord followed by ConvMeasurementsToAnalysis would
    // reach: record offset 362 maps to 1814 and 1094 to 2030. A change to one path has to be made
    // in the other as well.
    ConvPut<int16_t>(target, 1812, m[9]);
    ConvPut<int16_t>(target, 1814, static_cast<int16_t>(m[8] / 10));
    ConvPut<int16_t>(target, 1822, static_cast<int16_t>(m[7] / 10));
    ConvPut<int16_t>(target, 1824, static_cast<int16_t>(m[5] / 10));
    ConvPut<int16_t>(target, 1826, static_cast<int16_t>(m[6] / 10));
    ConvPut<int16_t>(target, 2030, static_cast<int16_t>(m[2] / 10));
    ConvPut<int16_t>(target, 2032, static_cast<int16_t>(m[3] / 10));
    ConvPut<int16_t>(target, 2034, static_cast<int16_t>(m[4] / 10));
    ConvPut<float>(target, 2036, static_cast<float>(m[0]) / 100.0f);
    ConvPut<float>(target, 2040, static_cast<float>(m[1]) / 100.0f);

    for (int l = 0; l < 12; ++l) {
        // Both sides order beats by lead, so a lead goes over in one piece, sized by the stream's
        // array.
        std::memcpy(target->MedianBeats[l], s->beats[l], sizeof s->beats[l]);
        // The count passed here must equal the SampleCount set above, or a reader would look for
        // the leads in the wrong place.
        int16_t* to = RestEcgLeadSamples(target, l, kDeviceStreamChannelSamples);
        for (int i = 0; i < kDeviceStreamChannelSamples; ++i)
            to[i] = ConvStreamLead(*s, l, i);
    }
    return 0;
}
