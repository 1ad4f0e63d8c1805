// Record utilities: check values, lead counts, family classification, limb leads, sizes,
// filter captions, Code 128 bar strings and fixed text fields.
#include "RecordUtil.h"

#include <IEcgSignal.h>
#include <platform/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace records {

// Supplies the small conversions and calculations that the record readers and writers share. Apart
// from the CRC table, which this constructor fills once, the functions keep no state between calls
// and work on their arguments alone. The family found by ClassifyModel decides which of two
// caption styles FilterCaption uses. The text helpers cut to the field's size, and LegacyToField
// and SetFixedText also fill the rest with zeros.
Crc32Table::Crc32Table()
{
    // Each entry is the result of shifting one byte value out, low bit first. For 128, seven plain
    // shifts leave 1 and the eighth step gives 0xEDB88320.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table_[i] = c;
    }
}

// Without the final complement the result is the inverse of the common CRC-32: the text
// "123456789" gives 0x340BC6D9 instead of 0xCBF43926. A length of 0 returns the preset 0xFFFFFFFF.
uint32_t Crc32Table::Compute(const void* data, std::size_t length) const
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t reg = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) reg = (reg >> 8) ^ table_[(reg ^ p[i]) & 0xFF];
    return reg;
}

uint32_t HeaderCheckValue(const Crc32Table& crc, const SEcgRecordHeader& header)
{
    // The check field cannot take part in its own value, so it is cleared in a copy and the
    // caller's header keeps its stored value for the comparison.
    SEcgRecordHeader copy = header;
    copy.Crc = 0;
    return crc.Compute(&copy, sizeof copy);
}

int LeadCountOfLeadSet(int leadSet) { return EcgLeadCountOfLeadSet(leadSet); }

int RhythmLeadCount(int leadSet) { return leadSet == 1 ? 3 : 1; }

Family ClassifyModel(std::string_view model)
{
    // Tokens match anywhere in the text and are case-sensitive. The order of the tests decides: a
    // text with "ECG" and "WQ" has to meet the WQ test before the bare "ECG" test, which would
    // make it JZ.
    const auto has = [model](std::string_view token) { return model.find(token) != std::string_view::npos; };
    const bool ecg = has("ECG");
    if ((ecg && has("KF")) || has("Mirel-KF")) return Family::KF;
    if ((ecg && (has("Zubrum") || has("QJ") || has("Zubrel"))) || has("Mirel-KB") || has("Mirel-QJ"))
        return Family::Zubra;
    if ((ecg && has("WQ")) || has("Mirel-WQ")) return Family::WQ;
    if (has("Sarvo")) return Family::Sarvo;
    if (ecg) return Family::JZ;
    if (has("Zubra")) return Family::Zubra;
    return Family::None;
}

uint32_t RecordTypeOfMark(uint32_t mark)
{
    switch (mark) {
    case kEcgMarkEcg: return EcgRecordType_Ecg;
    case kEcgMarkRr: return EcgRecordType_Rr;
    case kEcgMarkHrv: return EcgRecordType_Hrv;
    case kEcgMarkVcg: return EcgRecordType_Vcg;
    case kEcgMarkVlp: return EcgRecordType_Vlp;
    default: return 0;
    }
}

void DeriveLimbLeads(int16_t* s, std::size_t n)
{
    int16_t* lead1 = s;
    int16_t* lead2 = s + n;
    int16_t* lead3 = s + 2 * n;
    int16_t* avr = s + 3 * n;
    int16_t* avl = s + 4 * n;
    int16_t* avf = s + 5 * n;
    for (std::size_t i = 0; i < n; ++i) {
        const int16_t a = lead1[i];
        const int16_t b = lead2[i];
        // The difference wraps to 16 bits and the halves truncate toward zero. I = 100 and II =
        // 301 give III = 201, aVR = 100 - 301 = -201, aVL = 100 - 150 = -50 and aVF = 301 - 50 =
        // 251.
        const auto diff = static_cast<int16_t>(b - a);
        lead3[i] = diff;
        avr[i] = static_cast<int16_t>(diff / 2 - b);
        avl[i] = static_cast<int16_t>(a - b / 2);
        avf[i] = static_cast<int16_t>(b - a / 2);
    }
}

uint32_t StoredRecordSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                          const tagECGResult& results)
{
    // Summed in 64 bits so that large counts reach the limit at the end instead of wrapping. An RR
    // record with lead-set code 1, 1000 samples a lead and 10 beats needs 17264 + 20 + 6000 =
    // 23284 bytes.
    const int64_t k = std::max<int64_t>(results.DiagnosisLength, 0);
    const int64_t n = std::max<int64_t>(wave.SampleCount, 0);
    const int64_t m = wave.TemplateCount;
    const int64_t p = std::max<int64_t>(results.BeatParamCount, 0);
    int64_t size = 17264 + 2 * k;
    switch (header.RecordType) {
    case EcgRecordType_Ecg: size += 2 * LeadCountOfLeadSet(wave.LeadSet) * (n + m) + 84 * p; break;
    case EcgRecordType_Rr:
    case EcgRecordType_Hrv: size += 2 * RhythmLeadCount(wave.LeadSet) * n; break;
    case EcgRecordType_Vcg: size += 30 * n; break;
    case EcgRecordType_Vlp: size += 6 * n; break;
    default: break;
    }
    return size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

std::u16string FilterCaption(const SEcgWaveSettings& wave, std::string_view model,
                             std::u16string_view label, std::u16string_view unitText)
{
    const std::string unit = platform::Utf16ToUtf8(unitText);
    const Family family = ClassifyModel(model);
    std::string out;
    // These two families get the short style: notch code 2 at 1000 samples a second with unit "Hz"
    // gives " H50 d 75Hz". Another sample rate leaves the "H" part out.
    if (family == Family::WQ || family == Family::JZ) {
        if (wave.Notch == 0) {
            out = " 0.05-150" + unit;
        } else {
            if (wave.SampleRate == 1000) out += " H50 d ";
            else if (wave.SampleRate == 960) out += " H60 d ";
            if (wave.Notch == 2) out += "75" + unit;
            else if (wave.Notch == 3) out += "35" + unit;
        }
        return platform::Utf8ToUtf16(out);
    }
    // Both tables are indexed by the setting's code, 0 to 6; a code above 6 shows "?" instead of
    // reading past the end. Notch 1 with both filter codes 0, label "F" and unit "Hz" gives
    // "F:50Hz 0.05Hz-250Hz".
    static const int kLowPass[7] = {250, 25, 35, 75, 100, 150, 250};
    static const double kHighPass[7] = {0.05, 0.01, 0.02, 0.02, 0.35, 0.5, 0.8};
    // The notch texts hold at most 8 characters, as the fixed buffers of the original did.
    std::string notch;
    switch (wave.Notch) {
    case 0: notch = "OFF"; break;
    case 1: notch = ("50" + unit).substr(0, 8); break;
    case 2: notch = ("60" + unit).substr(0, 8); break;
    default: notch = "?"; break;  // a code outside the table names no frequency
    }
    char buf[64];
    std::string high = "?";
    if (wave.HighPass <= 6) {
        std::snprintf(buf, sizeof buf, "%g", kHighPass[wave.HighPass]);
        high = buf;
    }
    const std::string low = wave.LowPass <= 6 ? std::to_string(kLowPass[wave.LowPass]) : std::string("?");
    out = platform::Utf16ToUtf8(label) + ":" + notch + " " + high + unit + "-" + low + unit;
    return platform::Utf8ToUtf16(out);
}

void LegacyToField(char16_t* field, std::size_t capacity, std::string_view legacy)
{
    if (capacity == 0) return;
    const std::u16string text = platform::LegacyToUtf16(legacy.substr(0, legacy.find('\0')));
    // One unit stays reserved for the terminator: 40 units into a field of 32 copy 31, or 30 if
    // the cut would split a surrogate pair.
    std::size_t count = std::min(text.size(), capacity - 1);
    // Never leave half of a surrogate pair at the cut.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
    std::copy_n(text.data(), count, field);
    std::fill(field + count, field + capacity, u'\0');
}

void FieldToLegacy(uint8_t* dest, std::size_t size, const char16_t* field, std::size_t capacity)
{
    if (size == 0) return;
    const std::string utf8 = platform::FieldToUtf8(field, capacity);
    char* out = reinterpret_cast<char*>(dest);
    platform::Utf8ToLegacyField(utf8, out, size);
}

void SetFixedText(char* dest, std::size_t size, std::string_view text)
{
    if (size == 0) return;
    // Cuts by bytes, which is why the text has to be ASCII. "Sarvo" in 16 bytes becomes 5 letters
    // and 11 zeros.
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(dest, text.data(), count);
    std::memset(dest + count, 0, size - count);
}

}  // namespace records
