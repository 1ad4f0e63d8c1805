// What the ABP table pages share in formatting the open case: interval names, the recorder's
// day and night windows, lengths, clock times and the "no value" mark.
#pragma once

#include "AbpCaseView.h"

#include <HolterBase/EnvSettings.h>

#include <QString>

#include <cstdint>

namespace abptable {

inline constexpr int16_t kNoValue = -32768;
inline constexpr const char* kRecorderModel = "Brask-B";

// The name of a measuring-interval index: 0..9 "5min" .. "4h". The recorder conversion keeps an
// interval byte it does not know as it stands, so another positive value is shown as its minutes.
inline QString IntervalName(int index)
{
    static const char* const names[] = {"5min", "10min", "15min", "30min", "45min",
                                        "1h",   "1.5h",  "2h",    "3h",    "4h"};
    if (index >= 0 && index < 10)
        return QString::fromLatin1(names[index]);
    return index > 0 ? QStringLiteral("%1min").arg(index) : QString();
}

// "HH:MM" of a number of seconds taken as a time of day (wrapping at midnight either way).
inline QString ClockOfSeconds(int64_t seconds)
{
    const int64_t day = ((seconds % 86400) + 86400) % 86400;
    return QString::asprintf("%02d:%02d", static_cast<int>(day / 3600), static_cast<int>(day % 3600 / 60));
}

// The day and night interval texts: "<day name>(D-N)" and "<night name>(N-D)", D and N the
// recorder's window starts counted from the recording start's time of day.
inline void IntervalTexts(const SRecordInfo& record, const SAbpAnalysisArgu& a, QString& dayText, QString& nightText)
{
    const int64_t t0 = abpview::StartSecondOfDay(record);
    const QString d = ClockOfSeconds(t0 + a.RecordDayTimeStart);
    const QString n = ClockOfSeconds(t0 + a.RecordNightTimeStart);
    dayText = IntervalName(record.DayTimeInterval) + QStringLiteral("(") + d + QStringLiteral("-") + n + QStringLiteral(")");
    nightText = IntervalName(record.NightTimeInterval) + QStringLiteral("(") + n + QStringLiteral("-") + d + QStringLiteral(")");
}

// A length in seconds as "%.2d:%.2d:%.2d", the hours not reduced modulo 24.
inline QString LengthText(int32_t seconds)
{
    return QString::asprintf("%.2d:%.2d:%.2d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

inline QString NumberOrMark(int value)
{
    return value == kNoValue ? QStringLiteral("###") : QString::number(value);
}

// The recording start plus `seconds`, formatted with strftime codes.
inline QString StartPlusSeconds(int64_t start, int64_t seconds, const char* format)
{
    return abpview::FormatTime(CVelmoraDateTime::AddMilliSecond(start, seconds * 1000), format);
}

}  // namespace abptable
