// Named control ids and resource names shared by the workstation's layouts and its code.
// The one list of names and ids is NamedIdList.h; the layouts carry the same ids, so that a
// lookup by name and a lookup by id agree. Plain read-only data.
#pragma once

#include <cstdint>
#include <string_view>

// One record of the named-id table: the control name as written in the layouts (UTF-16,
// zero-filled, at most 51 characters) and its control id.
struct SNamedId {
    char16_t name[52];
    int32_t id;
};
static_assert(sizeof(SNamedId) == 108, "a named-id record is 52 UTF-16 characters and a 32-bit id");

// The table has 893 records sorted by name in plain UTF-16 code order (capital letters
// before small ones), so it may be searched by halves.
inline constexpr int kNamedIdCount = 893;
inline constexpr bool kNamedIdTableSorted = true;

// The first of kNamedIdCount records, in name order.
const SNamedId* NamedIdTable();

// Id of a control name, found by halving the sorted table; 0 (no control carries it) when the
// name is not in the table.
int32_t NamedIdFromName(std::u16string_view name);
int32_t NamedIdFromName(std::string_view name);

// Name of a control id (zero-terminated UTF-16, points into the table); null when no record
// carries the id.
const char16_t* NamedIdToName(int32_t id);

// One constant per control: R::name::X is the name text, R::id::X its id.
namespace R {
namespace name {
#define NAMED_ID(control, value) inline constexpr char control[] = #control;
#include "WorkstationTexts/NamedIdList.h"
#undef NAMED_ID
}  // namespace name
namespace id {
#define NAMED_ID(control, value) inline constexpr int32_t control = value;
#include "WorkstationTexts/NamedIdList.h"
#undef NAMED_ID
}  // namespace id
}  // namespace R
