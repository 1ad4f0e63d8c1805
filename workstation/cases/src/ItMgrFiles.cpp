// The case-file manager: binding of EcgSignal and the time converter's operations.
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationTexts/LangText.h>

#include <cstdio>

namespace workstation {

namespace {
// Interface text numbers of the age units.
constexpr int kYearText = 333;
constexpr int kMonthText = 334;
constexpr int kDayText = 335;
// YearsForDays' answer for an age it cannot tell.
constexpr int kUnknownYears = -1;

std::string NumberWithUnit(int value, int unitText)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    return std::string(number) + CLangText::GetInstance().GetText(unitText);
}
}  // namespace

CItMgrFiles& CItMgrFiles::GetInstance()
{
    static CItMgrFiles manager;
    return manager;
}

CItMgrFiles::CItMgrFiles(const std::filesystem::path& folder) : recordLibrary_("EcgSignal", folder)
{
    if (!recordLibrary_) return;
    if (auto factory = recordLibrary_.Function<GetTimeConvertFn>("GetTimeConvert")) timeConvert_ = factory();
}

CItMgrFiles::CItMgrFiles(ITimeConvert* timeConvert) : timeConvert_(timeConvert) {}

CItMgrFiles::~CItMgrFiles() = default;

uint64_t CItMgrFiles::PackSystemTime(const platform::SystemTime& time) const
{
    return timeConvert_ != nullptr ? timeConvert_->PackSystemTime(time) : 0;
}

int CItMgrFiles::UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) const
{
    if (timeConvert_ == nullptr) return 0;
    timeConvert_->UnpackSystemTime(time, date, out);
    return 1;
}

int CItMgrFiles::DateDaysAgo(int days, platform::SystemTime& out) const
{
    if (timeConvert_ == nullptr) return 0;
    out = platform::LocalNow();
    return timeConvert_->DateDaysAgo(days, out);
}

std::string CItMgrFiles::AgeText(uint32_t birthTime, uint32_t birthDate, int days) const
{
    const bool canTell = timeConvert_ != nullptr && days != 0;
    const int years = canTell ? timeConvert_->YearsForDays(birthTime, birthDate, days) : 0;
    if (years == kUnknownYears) return NumberWithUnit(0, kYearText);
    if (years >= 1) return NumberWithUnit(years, kYearText);
    const int months = canTell ? timeConvert_->MonthsForDays(birthTime, birthDate, days) : 0;
    if (months >= 1) return NumberWithUnit(months, kMonthText);
    return NumberWithUnit(days, kDayText);
}

}  // namespace workstation
