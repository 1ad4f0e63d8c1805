// Lead, examination type, state and sex names; lead lists of statement masks; GUID texts.
#include <WorkstationCases/CaseTexts.h>

#include <WorkstationTexts/LangText.h>

#include <sys/random.h>

#include <array>
#include <cstdio>

namespace workstation {

namespace {

// The position is the lead code: 0 to 11 are the standard leads, and the extra leads start with V7
// at 12 and end with VE at 25. Reordering would rename the leads of stored codes.
constexpr std::array<const char*, kLeadNameCount> kLeadNames = {
    "I",   "II",  "III", "aVR", "aVL", "aVF", "V1",  "V2",  "V3",  "V4",  "V5",  "V6",  "V7",
    "V8",  "V9",  "V3R", "V4R", "V5R", "V6R", "V7R", "V8R", "V9R", "X",   "Y",   "Z",   "VE"};

// Interface text numbers of the examination types 0..11, the states 0..10 and the sexes.
constexpr std::array<int, 12> kCheckTypeTexts = {194, 195, 196, 197, 198, 155, 156, 157, 110, 215, 478, 193};
constexpr int kUnknownText = 378;
// Marks a state that is shown as empty text; state 8 uses it.
constexpr int kNoText = -1;
constexpr std::array<int, 11> kCheckStateTexts = {380, 381, 384, 385, 382, 386, 387, 383, kNoText, 388, 221};
constexpr int kUncheckedText = 380;
constexpr int kMaleText = 329;
constexpr int kFemaleText = 330;

// Tests for kNoText first, so the marker never reaches the text table as a number.
std::string CaseTextsText(int number)
{
    return number == kNoText ? std::string() : std::string(CLangText::GetInstance().GetText(number));
}

}  // namespace

std::string GetLeadName(int lead)
{
    if (lead < 0 || lead >= kLeadNameCount) return {};
    return kLeadNames[static_cast<std::size_t>(lead)];
}

// Gives the lead code of the k-th extra channel. A stored code counts only if it names an extra
// lead; otherwise the channel takes the default order from V7 on. With {15} stored, k = 0 gives 15
// (V3R) and k = 1 gives 13 (V8). The answer is -1 for a negative k or when the default runs past
// the table.
int ExtraLeadOf(std::span<const uint8_t> extraLeads, int k)
{
    constexpr int kFirstExtraLead = 12;
    if (k < 0) return -1;
    const int stored = size_t(k) < extraLeads.size() ? extraLeads[size_t(k)] : 0;
    if (stored >= kFirstExtraLead && stored < kLeadNameCount) return stored;
    return kFirstExtraLead + k < kLeadNameCount ? kFirstExtraLead + k : -1;
}

std::string GetCheckTypeName(int checkItem)
{
    if (checkItem < 0 || checkItem >= static_cast<int>(kCheckTypeTexts.size())) return CaseTextsText(kUnknownText);
    return CaseTextsText(kCheckTypeTexts[static_cast<std::size_t>(checkItem)]);
}

// A state outside the table reads like state 0, whereas an unknown examination type or sex has a
// text of its own.
std::string GetCheckStateName(int state)
{
    if (state < 0 || state >= static_cast<int>(kCheckStateTexts.size())) return CaseTextsText(kUncheckedText);
    return CaseTextsText(kCheckStateTexts[static_cast<std::size_t>(state)]);
}

std::string GetSexName(int sex)
{
    if (sex == 1) return CaseTextsText(kMaleText);
    if (sex == 2) return CaseTextsText(kFemaleText);
    return CaseTextsText(kUnknownText);
}

// Turns a lead mask into names in bit order. Mask 0x1003 with 13 leads and extra leads {15} gives
// "(I,II,V3R)": bits 0 and 1 are standard leads and bit 12 is looked up as extra lead 0. A mask
// without usable bits gives "()".
std::string FormatLeadList(uint32_t mask, int leadCount, std::span<const uint8_t> extraLeads)
{
    constexpr int kStandardLeads = 12;
    std::string list = "(";
    bool first = true;
    // The limit of 32 keeps the shift within the mask's width, whatever lead count is passed.
    for (int bit = 0; bit < leadCount && bit < 32; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        int lead = bit;
        if (bit >= kStandardLeads) {
            const std::size_t k = static_cast<std::size_t>(bit - kStandardLeads);
            // A missing entry is skipped, without the default order that ExtraLeadOf falls back
            // on.
            if (k >= extraLeads.size()) continue;
            lead = extraLeads[k];
            // A code that names no extra lead (0 where the record kept none, a standard lead, a
            // number past the table) does not say which lead the statement concerns.
            if (lead < kStandardLeads || lead >= kLeadNameCount) continue;
        }
        if (!first) list += ',';
        list += GetLeadName(lead);
        first = false;
    }
    list += ')';
    return list;
}

// Returns 36 upper-case characters without braces, or an empty string when the system gives no
// random bytes; callers can test for that.
std::string NewGuidText()
{
    std::array<uint8_t, 16> b{};
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so the loop continues from where it stopped.
    while (got < b.size()) {
        const ssize_t n = getrandom(b.data() + got, b.size() - got, 0);
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    // A version-4 (random) GUID: Data3's top nibble 4, Data4's first byte of the 10xx variant.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to 10, so 0xFF becomes 0xBF.
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    // The numbers are put together byte by byte, so the text does not depend on the machine's byte
    // order.
    const unsigned data1 = (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | b[3];
    const unsigned data2 = (unsigned(b[4]) << 8) | b[5];
    const unsigned data3 = (unsigned(b[6]) << 8) | b[7];
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2, data3, b[8],
                  b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Accepts a single path component only: the empty name, the two directory names and names with a
// separator or a zero character are refused, while "a..b" passes.
bool IsPlainFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    // The explicit length 3 brings the zero character into the search set; without it the literal
    // would end after the backslash.
    return name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

}  // namespace workstation
