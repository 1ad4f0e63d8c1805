// The date-time value of the long-term libraries. The time value is one signed 64-bit
// integer: whole days since 1899-12-30 (signed) in bits 32-63 and milliseconds since
// midnight (0 … 86 399 999) in bits 0-31, so adding a millisecond offset and comparing two
// times are integer operations. The value 0 (1899-12-30 00:00) also stands for "unset"
// when formatting. A second field, the tick, is the offset of this value from its origin
// (origin = time - tick).
#pragma once

#include <HolterBase/Export.h>
#include <HolterBase/OleDateTime.h>

#include <platform/Time.h>

#include <cstdint>
#include <string>

// Text layouts of a C run-time time (seconds since 1970).
enum HolterTimeFormatType : int {
    HOLTER_TIME_YMD_HMS = 0,  // "%d-%d-%d %d:%d:%d" year, month, day, hour, minute, second
    HOLTER_TIME_YMD_HM = 1,   // "%d-%d-%d %d:%d"
    HOLTER_TIME_YMD = 2,      // "%d-%d-%d"
    HOLTER_TIME_MDY_HMS = 3,  // "%d-%d-%d %d:%d:%d" month, day, year, hour, minute, second
};

// The recorder's packed time: year (16-bit little-endian), month, day, hour, minute, second.
struct SMachineTime {
    unsigned char bytes[7];
};
static_assert(sizeof(SMachineTime) == 7);

class HOLTERBASE_EXPORT CVelmoraDateTime {
public:
    static constexpr int64_t kMsPerDay = 86400000;

    // The current local time in whole seconds; tick = CGlobe::GetTickCount().
    CVelmoraDateTime();
    CVelmoraDateTime(int64_t time, int64_t tick);
    // time = origin of base + offset (normalised); tick = offset.
    CVelmoraDateTime(const CVelmoraDateTime& base, int64_t offset);
    CVelmoraDateTime(const CVelmoraDateTime& other) = default;
    ~CVelmoraDateTime() = default;
    // Takes the origin of `other` (its time - its tick) with tick 0: assignment keeps the
    // origin, the copy constructor the value.
    CVelmoraDateTime operator=(const CVelmoraDateTime& other);

    bool SetDateTime(int64_t time, int64_t tick);
    bool SetDateTime(const CVelmoraDateTime& base, int64_t offset);
    // time from the OLE date (rounded to the second); tick unchanged.
    bool SetDateTime(const COleDateTime& date);
    // time += n and tick += n (milliseconds).
    bool AddMilliSecond(int64_t n);

    int64_t GetDateTime() const { return m_time; }
    operator int64_t() const { return m_time; }
    int64_t GetTickCount() const { return m_tick; }

    operator COleDateTime() const;
    bool GetOleDateTime(COleDateTime* out) const;
    bool GetOleDateTime(COleDateTime* out, int64_t& ms) const;

    // Empty for time 0; else the date with `dateFormat` (strftime codes) followed, when
    // `msFormat` is not null, by the leftover milliseconds (0-999) formatted with it (one
    // integer conversion such as "%03d", "%03lld" or "%03I64d").
    std::string Format(const char* dateFormat, const char* msFormat) const;

    // --- static helpers on time values ---
    static int64_t OleTimeConvertToVelmoraTime(const COleDateTime& date);
    // 0 when the fields form no valid date and time.
    static int64_t MachineTimeToVelmoraTime(const SMachineTime& machine);
    static int64_t AddMilliSecond(int64_t time, int64_t n);
    // Milliseconds from a to b.
    static int64_t SpanTime(int64_t a, int64_t b);
    static CVelmoraDateTime GetCurrentDateTime();
    // false for a null out; ms receives the milliseconds below the second.
    static bool GetOleDateTime(COleDateTime* out, int64_t& ms, int64_t time);
    static std::string TimeToString(int64_t time, const char* format);
    // "%d-%d-%d %d:%d:%d" (year first); 0 for texts shorter than 11 characters or for
    // fields that form no valid date and time.
    static int64_t StringToTime(const std::string& text);
    // Seconds since 1970 of a local time text in the given layout (daylight flag 0); 0 for
    // other layouts.
    static int64_t ConvertTime(const std::string& text, int layout);
    // The local time of `seconds` written in `layout` into `buffer` (at most `length`
    // bytes with the terminator; other layouts write nothing). Returns 1.
    static int ConvertTime(int64_t seconds, int layout, char* buffer, int length);
    static int ConvertTime(int64_t seconds, int layout, std::string& text);
    // Workstation packed date-time: high 32 bits year·65536 + month·256 + day, low 32 bits
    // hour·65536 + minute·256 + second; 0 = none.
    static bool HolterTm2ECGTm(uint64_t& packed, int64_t time);
    // false (and time 0) when the packed fields form no valid date and time.
    static bool ECGTm2HolterTm(int64_t& time, uint64_t packed);
    // Packed date year·65536 + month·256 + day.
    static COleDateTime BirthDayToOle(uint32_t packed);
    static uint32_t OleToBirthDay(const COleDateTime& date);  // 0xFFFFFFFF when invalid
    static void MakeSTime(uint64_t packed, platform::SystemTime& time);
    // 0 = Sunday … 6 = Saturday (Zeller's congruence).
    static int DayOfWeek(int year, int month, int day);
    // Completed years at the age of `ageDays` days; kNoAge (-1) when ageDays or birth is 0 or
    // the birth is no date.
    static constexpr long kNoAge = -1;
    static long AgeDayToYear(uint64_t packedBirth, unsigned ageDays);
    // Days from the birth time to the same date and clock time `years` later (a birth on
    // 29 February counts to 28 February in years without that day); 0 for 0 years.
    static long YearToAgeDay(int64_t birthTime, unsigned years);

    // Day part and milliseconds of a time value.
    static int32_t DaysOf(int64_t time) { return static_cast<int32_t>(static_cast<uint64_t>(time) >> 32); }
    static int32_t MsOf(int64_t time) { return static_cast<int32_t>(static_cast<uint32_t>(time)); }
    static int64_t MakeTime(int32_t days, int32_t ms) {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(days)) << 32) |
                                    static_cast<uint32_t>(ms));
    }

private:
    int64_t m_time = 0;
    int64_t m_tick = 0;
};
