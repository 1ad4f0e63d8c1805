// One page of a case-list query to the consultation service, and its answer.
//
// Both records are handed between separately built deliverables in memory, so field order and
// widths are fixed. The answer holds pointers to the caller's row arrays; it is never stored.
#pragma once

#include <EcgCheckList.h>

#include <cstddef>
#include <cstdint>

// The calendar fields of a Win32 SYSTEMTIME: eight 16-bit values.
struct QuerySystemTime {
    uint16_t Year;
    uint16_t Month;         // 1..12
    uint16_t DayOfWeek;     // 0 = Sunday; not sent
    uint16_t Day;
    uint16_t Hour;
    uint16_t Minute;
    uint16_t Second;
    uint16_t Milliseconds;  // not sent
};
static_assert(sizeof(QuerySystemTime) == 16);

struct tagQueryConditon {
    tagECGCheckList CheckList;      // examination filter values (14 fields are sent)
    tagECGPatient Patient;          // patient filter values (FirstName, LastName, Sex are sent)
    int32_t PageIndex;              // page wanted, from 0
    int32_t PageSize;               // rows per page; the row arrays hold at least this many
    QuerySystemTime CheckBeginTime; // examination time range
    QuerySystemTime CheckEndTime;
    char16_t OrderField[32];        // column the server sorts by, e.g. "AdviceTime"
    char16_t Order[42];             // "ASC" ascending, anything else descending
    int32_t ValidItem;              // sent unchanged as nValidItem
    int32_t IsWarning;              // filter passed through
    int32_t FromAnXin;              // filter passed through
    int32_t CheckItem;              // bit set of examination items (4095: all)
    int32_t State;                  // bit set of application states (4095: all)
};
static_assert(offsetof(tagQueryConditon, Patient) == 2560);
static_assert(offsetof(tagQueryConditon, PageIndex) == 2560 + 2568);
static_assert(offsetof(tagQueryConditon, CheckBeginTime) == 5136);
static_assert(offsetof(tagQueryConditon, OrderField) == 5168);
static_assert(offsetof(tagQueryConditon, Order) == 5232);
static_assert(offsetof(tagQueryConditon, ValidItem) == 5316);
static_assert(offsetof(tagQueryConditon, State) == 5332);
static_assert(sizeof(tagQueryConditon) == 5336);

struct tagQueryResult {
    int32_t Count;               // rows stored by the last successful query
    int32_t Total;               // applications matching the query on all pages
    ECGCheckListEx* CheckLists;  // caller's array, at least PageSize elements
    tagECGPatient* Patients;     // caller's array, at least PageSize elements
    tagDeviceSet* DeviceSets;    // caller's array, at least PageSize elements
    char16_t* Diagnoses;         // the workstation's own per-row diagnosis texts (3072 units each);
                                 // the consultation client neither reads nor writes it
};
