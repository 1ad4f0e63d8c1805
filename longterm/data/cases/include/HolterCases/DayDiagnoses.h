// The day diagnoses of a case as the two packed result texts take them.
#pragma once

#include <CaseRecords.h>
#include <HolterCases/HolterCasesExport.h>

#include <array>
#include <cstddef>
#include <string>

// The days a packed text holds: the low byte of DayCount, at least 1 (a case has a first day)
// and at most 3 (a case holds three day texts).
HOLTERCASES_EXPORT int HolterPackedDays(const SDiagnosisInfo& info);

// The texts of the first HolterPackedDays days as UTF-16, later days empty. false when there is
// nothing to pack: no day-1 text, a two-day case without its day-2 text, or a three-day case
// without both later texts.
HOLTERCASES_EXPORT bool HolterDayDiagnoses(const SDiagnosisInfo& info, std::array<std::u16string, 3>& texts);

// Cuts the texts, last day first, until together they hold at most `room` UTF-16 units (never
// inside a surrogate pair).
HOLTERCASES_EXPORT void HolterFitDayDiagnoses(std::array<std::u16string, 3>& texts, std::size_t room);
