// Upkeep of the result store's classification indexes (template type -> R positions, and the
// two-level ones: type -> sub-template -> R positions, channel -> type -> R positions).
// Removing drops every set and inner map that becomes empty.
#pragma once

#include <HolterEngine/HolterDataManager.h>

#include <vector>

namespace holter_engine {

// The set under key, created when missing.
inline CHolterSetData<int>* IndexSet(HolterTemplateClassMap& index, int key)
{
    CHolterSetData<int>* set = nullptr;
    if (!index.FindKey(key, &set)) {
        index.AddKey(key, CHolterSetData<int>());
        index.FindKey(key, &set);
    }
    return set;
}

inline void IndexAdd(HolterTemplateClassMap& index, int key, int r) { IndexSet(index, key)->Add(r); }

inline void IndexAdd(HolterTemplateClassMap2& index, int outer, int inner, int r)
{
    HolterTemplateClassMap* map = nullptr;
    if (!index.FindKey(outer, &map)) {
        index.AddKey(outer, HolterTemplateClassMap());
        index.FindKey(outer, &map);
    }
    IndexAdd(*map, inner, r);
}

inline void IndexRemove(HolterTemplateClassMap& index, int key, int r)
{
    CHolterSetData<int>* set = nullptr;
    if (!index.FindKey(key, &set))
        return;
    set->Remove(r, 0);
    if (set->IsEmpty())
        index.RemoveKey(key);
}

inline void IndexRemove(HolterTemplateClassMap2& index, int outer, int inner, int r)
{
    HolterTemplateClassMap* map = nullptr;
    if (!index.FindKey(outer, &map))
        return;
    IndexRemove(*map, inner, r);
    if (map->IsEmpty())
        index.RemoveKey(outer);
}

// The R positions of a set, ascending.
inline std::vector<int> IndexMembers(CHolterSetData<int>& set)
{
    std::vector<int> members;
    members.reserve(static_cast<size_t>(set.GetSize()));
    for (int i = 0; i < set.GetSize(); ++i) {
        int* value = nullptr;
        if (set.GetAt(i, nullptr, &value) && value != nullptr)
            members.push_back(*value);
    }
    return members;
}

// The keys of an index, ascending.
inline std::vector<int> IndexKeys(HolterTemplateClassMap& index)
{
    std::vector<int> keys;
    for (int i = 0; i < index.GetSize(); ++i) {
        int key = 0;
        if (index.GetAt(i, &key, nullptr))
            keys.push_back(key);
    }
    return keys;
}

}  // namespace holter_engine
