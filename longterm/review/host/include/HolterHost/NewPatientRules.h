// Rules the new-patient dialogs apply to the data of a new case: the patient type of an age,
// the birth date that may not lie after today, and the late-potential field of a stored case,
// which carries the display filter of the new case in its bits 4 to 7.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <HolterBase/EnvSettings.h>
#include <HolterCases/CaseFiles.h>  // LatePotentialsOn

#include <cstdint>

// Patient type of an age in years: 2 (infant) up to 1, 1 (child) from 2 to 14, 0 (adult) from 15.
HOLTERVIEW_EXPORT int PatientTypeOfAge(int age);

// A calendar date compared by year, then month, then day.
struct SCalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};
// True when `date` lies after `today`; today itself passes.
HOLTERVIEW_EXPORT bool IsAfterDay(const SCalendarDate& date, const SCalendarDate& today);

// The late-potential field of a stored new case: the switch in its low 4 bits kept, the display
// filter (high-pass setting + 4 x notch setting) in bits 4 to 7, bits 8 to 15 cleared.
HOLTERVIEW_EXPORT int16_t LatePotentialFieldWithFilter(int16_t field, const SFilterCfg& filter);
