// The case-file manager: the process-wide object that binds the record library EcgSignal for the
// whole program. This part offers its time converter (ITimeConvert) and the date, time and age
// operations built on it; without the library every operation answers "not available" (0) and
// ages are told in days.
#pragma once

#include <ITimeConvert.h>
#include <platform/Library.h>
#include <platform/Time.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace workstation {

class CItMgrFiles {
public:
    // The program's manager, made on first use from the program folder.
    static CItMgrFiles& GetInstance();

    // Binds EcgSignal from `folder` (the program folder when empty).
    explicit CItMgrFiles(const std::filesystem::path& folder = {});
    // Serves `timeConvert` (not owned) instead of a loaded library's converter; null leaves the
    // manager without one.
    explicit CItMgrFiles(ITimeConvert* timeConvert);
    virtual ~CItMgrFiles();
    CItMgrFiles(const CItMgrFiles&) = delete;
    CItMgrFiles& operator=(const CItMgrFiles&) = delete;

    // The library's time converter, or null.
    ITimeConvert* TimeConvert() const { return timeConvert_; }

    // Packed date-time of a calendar time (date in the high half); 0 without the converter.
    uint64_t PackSystemTime(const platform::SystemTime& time) const;
    // Calendar time of a packed value given as its two halves, the time first. 1, or 0 without
    // the converter (`out` untouched then).
    int UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) const;
    // The date `days` days back from now (time of day kept) into `out`, which first holds the
    // local time now. The converter's result, or 0 without it.
    int DateDaysAgo(int days, platform::SystemTime& out) const;
    // Age text "%d%s" of an age of `days` days from the packed birth date: whole years with the
    // word for years (0 years when the converter cannot tell), else whole months with the word
    // for months, else the days with the word for days; in the current interface language.
    std::string AgeText(uint32_t birthTime, uint32_t birthDate, int days) const;

private:
    platform::Library recordLibrary_;
    ITimeConvert* timeConvert_ = nullptr;
};

}  // namespace workstation
