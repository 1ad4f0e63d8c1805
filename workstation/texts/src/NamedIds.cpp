// The named-id table, sorted by name in UTF-16 code order, and its index by id.
#include "WorkstationTexts/NamedIds.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

#define NAMED_ID_UTF16(text) u##text
#define NAMED_ID(control, value) {NAMED_ID_UTF16(#control), value},
constexpr SNamedId kTable[] = {
#include "WorkstationTexts/NamedIdList.h"
};
#undef NAMED_ID
#undef NAMED_ID_UTF16
static_assert(std::size(kTable) == kNamedIdCount, "the list and the declared count agree");

constexpr bool NamesAscend() {
    for (int i = 1; i < kNamedIdCount; ++i) {
        const char16_t* a = kTable[i - 1].name;
        const char16_t* b = kTable[i].name;
        while (*a != 0 && *a == *b) ++a, ++b;
        if (*a >= *b) return false;
    }
    return true;
}
static_assert(NamesAscend() == kNamedIdTableSorted, "the list is sorted by name in UTF-16 code order");

// Record numbers in ascending id order, for lookups by id.
constexpr std::array<int16_t, kNamedIdCount> RecordsById() {
    std::array<int16_t, kNamedIdCount> order{};
    for (int i = 0; i < kNamedIdCount; ++i) order[i] = static_cast<int16_t>(i);
    std::sort(order.begin(), order.end(), [](int16_t a, int16_t b) { return kTable[a].id < kTable[b].id; });
    return order;
}
constexpr std::array<int16_t, kNamedIdCount> kById = RecordsById();

// Compare a name with a record's text in UTF-16 code order.
template <typename View>
int CompareName(const char16_t* recordName, View name) {
    size_t i = 0;
    for (; i < name.size(); ++i) {
        const char16_t r = recordName[i];
        const char16_t c = static_cast<char16_t>(static_cast<std::make_unsigned_t<typename View::value_type>>(name[i]));
        if (r == 0) return -1;  // the record's name is a prefix of the wanted one
        if (r != c) return r < c ? -1 : 1;
    }
    return recordName[i] == 0 ? 0 : 1;
}

template <typename View>
int32_t FindByHalves(View name) {
    if (name.size() > 51) return 0;
    int lo = 0;
    int hi = kNamedIdCount - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareName(kTable[mid].name, name);
        if (c == 0) return kTable[mid].id;
        if (c < 0) lo = mid + 1; else hi = mid - 1;
    }
    return 0;
}

}  // namespace

const SNamedId* NamedIdTable() { return kTable; }

int32_t NamedIdFromName(std::u16string_view name) { return FindByHalves(name); }

int32_t NamedIdFromName(std::string_view name) {
    // Names are plain ASCII: a byte outside it cannot match any record.
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return 0;
    }
    return FindByHalves(name);
}

const char16_t* NamedIdToName(int32_t id) {
    const auto first = kById.begin();
    const auto last = kById.end();
    const auto* it = std::lower_bound(first, last, id,
        [](int16_t record, int32_t wanted) { return kTable[record].id < wanted; });
    if (it == last || kTable[*it].id != id) return nullptr;
    return kTable[*it].name;
}
