// Names that the case lists, review pages, request dispatcher and case files show: leads,
// examination types, examination states and sexes, in the current interface language; the lead
// list of a statement's lead mask; and the GUID text that names an examination before the
// server has given it an id. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace workstation {

// Lead numbers of the lead-name table.
inline constexpr int kLeadNameCount = 26;

// Name of lead 0..25: "I" ... "V6", "V7" ... "V9", "V3R" ... "V9R", "X", "Y", "Z", "VE".
// Any other number gives "".
std::string GetLeadName(int lead);

// The lead number of extra channel k (channel 12 + k) of a record whose extra-lead table is
// `extraLeads`. A stored number below 12 names a standard lead, which an extra channel never is:
// the record kept no code for it (an older or foreign record) and the channel is taken as the
// extra lead the acquisition puts there when it records all extra inputs in order (V7, V8, V9,
// V3R, V4R, V5R).
int ExtraLeadOf(std::span<const uint8_t> extraLeads, int k);

// Name of an examination type (CheckItem) 0..11; any other type gives the text "Unknown".
std::string GetCheckTypeName(int checkItem);

// Name of an examination state 0..10; state 8 gives "", 0 and unknown states "Uncheck".
std::string GetCheckStateName(int state);

// Name of a sex code: 1 "Male", 2 "Female", anything else "Unknown".
std::string GetSexName(int sex);

// The lead list of a lead mask: "(" + the names of the set bits below `leadCount` (at most 32),
// separated by commas, + ")". Bits 0..11 are the twelve standard leads; bit k >= 12 is the lead
// numbered extraLeads[k - 12] (bits past the end of the table, and codes outside the extra leads
// 12..25, are left out). A mask without a lead in range gives "()".
std::string FormatLeadList(uint32_t mask, int leadCount, std::span<const uint8_t> extraLeads);

// A new random GUID as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper-case hexadecimal: Data1,
// Data2, Data3, then the eight bytes of Data4). Empty when the system gives no random bytes.
std::string NewGuidText();

// Whether a name from outside (server, device, hospital system) may name a file or folder of its
// own: not empty, not "." or "..", no '/', '\\' or NUL.
bool IsPlainFileName(std::u16string_view name);

}  // namespace workstation
