/*
 * Unpacks a case's conclusions, one per day for up to three days, into UTF-16 and shortens them to
 * a shared room. The low byte of DayCount carries the number of days.
 */
#include <HolterCases/DayDiagnoses.h>

#include <platform/Text.h>

#include <algorithm>

int HolterPackedDays(const SDiagnosisInfo& info)
{
    const int days = static_cast<uint8_t>(info.DayCount & 0xFF);
    return std::clamp(days, 1, 3);
}

// Days beyond the packed count stay empty. A three-day case needs the first text and at least one
// of the other two.
bool HolterDayDiagnoses(const SDiagnosisInfo& info, std::array<std::u16string, 3>& texts)
{
    texts = {};
    const int lowByte = static_cast<uint8_t>(info.DayCount & 0xFF);
    if (info.Diagnosis1.empty() || (lowByte == 2 && info.Diagnosis2.empty()) ||
        (lowByte == 3 && info.Diagnosis2.empty() && info.Diagnosis3.empty()))
        return false;
    const std::string* days[3] = {&info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3};
    for (int i = 0; i < HolterPackedDays(info); ++i)
        texts[i] = platform::Utf8ToUtf16(*days[i]);
    return true;
}

void HolterFitDayDiagnoses(std::array<std::u16string, 3>& texts, std::size_t room)
{
    std::size_t total = texts[0].size() + texts[1].size() + texts[2].size();
    // Later days give way first: three texts of 10 units in a room of 15 become 10, 5 and 0.
    for (int i = 2; i >= 0 && total > room; --i) {
        std::u16string& text = texts[i];
        const std::size_t over = total - room;
        std::size_t keep = text.size() > over ? text.size() - over : 0;
        // A high surrogate left at the cut would have lost its partner, so it goes too.
        if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
            --keep;
        total -= text.size() - keep;
        text.resize(keep);
    }
}
