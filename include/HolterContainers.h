// Observable result containers of the long-term analysis: one interface of 19 operations over
// three realisations (a positional vector, a map from int keys in ascending order, an ordered
// set), each also a subject that notifies its observers when its owner calls Notify. No
// operation notifies by itself.
//
// Walking by position: callers ask GetAt for i = 0, 1, ... GetSize() - 1. Maps and sets keep
// a cursor on the entry they gave last, so each next index costs one step. A map's RemoveKey
// of the current entry "parks" the cursor on the entry after it, so a walk that removes as it
// goes receives that entry for the next index. A vector keeps its cursor as an index and drops
// it on every change that moves elements; a map or set drops its cursor when the entry under
// it goes away other than through RemoveKey; a copy never takes the cursor of its source.
//
// Pointers given by GetAt and FindKey point into the container (callers edit results in place
// through them) and stay valid until the element is erased, the container cleared or (vectors)
// the elements are moved.
//
// Locking: a map's GetAt, FindKey and RemoveKey take the map's own lock; every map, a copied
// one included, has a lock of its own. Nothing else locks: callers serialise changes with
// readers (the analysis steps run one at a time; the review pages edit on their own thread).
#pragma once

#include <QuentaExport.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class CHolterDataSubjectInterface;

// The observer of a result container.
class QUENTA_DECL_EXPORT CHolterUpdateInterface {
public:
    // Called by Notify with the container that changed.
    virtual void Update(CHolterDataSubjectInterface* subject) = 0;
    virtual ~CHolterUpdateInterface() = default;

protected:
    CHolterUpdateInterface() = default;
    CHolterUpdateInterface(const CHolterUpdateInterface&) = default;
    CHolterUpdateInterface& operator=(const CHolterUpdateInterface&) = default;
};

// The subject: an ordered list of observers, not owned. Copying copies the list.
class QUENTA_DECL_EXPORT CHolterDataSubjectInterface {
public:
    // Appends the observer; one attached twice is notified twice.
    virtual void Attach(CHolterUpdateInterface* observer) { m_observers.push_back(observer); }
    // Removes the first entry equal to the observer; later duplicates stay.
    virtual void Delete(CHolterUpdateInterface* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }
    // Calls Update(this) on every observer in list order, in the calling thread.
    virtual void Notify()
    {
        // A copy: an observer may attach or delete observers while it is notified.
        const std::vector<CHolterUpdateInterface*> observers = m_observers;
        for (CHolterUpdateInterface* observer : observers)
            observer->Update(this);
    }
    virtual ~CHolterDataSubjectInterface() = default;

protected:
    CHolterDataSubjectInterface() = default;
    CHolterDataSubjectInterface(const CHolterDataSubjectInterface&) = default;
    CHolterDataSubjectInterface& operator=(const CHolterDataSubjectInterface&) = default;

private:
    std::vector<CHolterUpdateInterface*> m_observers;
};

// The container interface. Indexes are compared as unsigned values: a negative index is out
// of range. Operations a realisation does not support return fixed answers and change nothing.
template <typename T>
class QUENTA_DECL_EXPORT CHolterDataStructInterface : public CHolterDataSubjectInterface {
public:
    virtual void Add(const T& value) = 0;
    virtual void AddKey(int key, const T& value) = 0;
    virtual void Reserved1(const T& value) = 0;
    virtual void Reserved2(int key, const T& value) = 0;
    virtual bool Remove(const T& value, int index) = 0;
    virtual bool RemoveKey(int key) = 0;
    virtual bool InsertAt(int index, const T& value) = 0;
    virtual int IndexOf(const T& value) = 0;
    virtual int IndexOfKey(int key) = 0;
    virtual bool HasKey(int key) = 0;
    virtual bool GetAt(int index, int* key, T** value) = 0;
    virtual bool FindKey(int key, T** value) = 0;
    virtual int GetSize() = 0;
    virtual void Clear() = 0;
    virtual bool IsEmpty() = 0;

protected:
    CHolterDataStructInterface() = default;
    CHolterDataStructInterface(const CHolterDataStructInterface&) = default;
    CHolterDataStructInterface& operator=(const CHolterDataStructInterface&) = default;

    static bool OutOfRange(int index, size_t size) { return static_cast<unsigned>(index) >= size; }
};

// A positional list in insertion order.
template <typename T>
class QUENTA_DECL_EXPORT CHolterVectorData : public CHolterDataStructInterface<T> {
public:
    CHolterVectorData() = default;
    CHolterVectorData(const CHolterVectorData& other)
        : CHolterDataStructInterface<T>(other), m_elements(other.m_elements) {}
    CHolterVectorData& operator=(const CHolterVectorData& other)
    {
        if (this != &other) {
            CHolterDataStructInterface<T>::operator=(other);
            m_elements = other.m_elements;
            DropCursor();
        }
        return *this;
    }

    // Appends a copy of the value.
    void Add(const T& value) override
    {
        m_elements.push_back(value);
        DropCursor();
    }
    void AddKey(int, const T&) override {}
    void Reserved1(const T&) override {}
    void Reserved2(int, const T&) override {}
    // Erases the element at index (the value is ignored); false beyond the end.
    bool Remove(const T&, int index) override
    {
        if (this->OutOfRange(index, m_elements.size()))
            return false;
        m_elements.erase(m_elements.begin() + index);
        DropCursor();
        return true;
    }
    bool RemoveKey(int) override { return true; }
    // Inserts before index; an index at or past the end (an empty vector included) is refused.
    bool InsertAt(int index, const T& value) override
    {
        if (this->OutOfRange(index, m_elements.size()))
            return false;
        m_elements.insert(m_elements.begin() + index, value);
        DropCursor();
        return true;
    }
    // No search: 0 when not empty, -1 when empty.
    int IndexOf(const T&) override { return m_elements.empty() ? -1 : 0; }
    int IndexOfKey(int) override { return 0; }
    bool HasKey(int) override { return true; }
    // The key argument is ignored.
    bool GetAt(int index, int*, T** value) override
    {
        if (this->OutOfRange(index, m_elements.size()))
            return false;
        if (index == m_lastIndex + 1 && m_cursor >= 0 && static_cast<size_t>(m_cursor) < m_elements.size()) {
            ++m_cursor;
            m_lastIndex = index;
            if (static_cast<size_t>(m_cursor) >= m_elements.size())
                return false;
        } else {
            m_cursor = index;
            m_lastIndex = index;
        }
        if (value != nullptr)
            *value = &m_elements[static_cast<size_t>(m_cursor)];
        return true;
    }
    // A vector has no keys: false, and a given out pointer is set to null.
    bool FindKey(int, T** value) override
    {
        if (value != nullptr)
            *value = nullptr;
        return false;
    }
    int GetSize() override { return static_cast<int>(m_elements.size()); }
    void Clear() override
    {
        m_elements.clear();
        DropCursor();
    }
    bool IsEmpty() override { return m_elements.empty(); }

private:
    void DropCursor()
    {
        m_cursor = -1;
        m_lastIndex = 0;
    }

    std::vector<T> m_elements;
    int m_lastIndex = 0;
    int m_cursor = -1;  // index of the element the last GetAt gave; -1 none
};

// A map from int keys to values, ascending by key, keys unique.
template <typename T>
class QUENTA_DECL_EXPORT CHolterMapData : public CHolterDataStructInterface<T> {
public:
    CHolterMapData() : m_cursor(m_elements.end()) {}
    // Deep copy of the entries and copy of the observer list; a lock and a walk of its own.
    CHolterMapData(const CHolterMapData& other)
        : CHolterDataStructInterface<T>(other), m_elements(other.m_elements), m_cursor(m_elements.begin()) {}
    CHolterMapData& operator=(const CHolterMapData& other)
    {
        if (this != &other) {
            CHolterDataStructInterface<T>::operator=(other);
            m_elements = other.m_elements;
            ResetWalk();
        }
        return *this;
    }

    void Add(const T&) override {}
    // Inserts a copy when the key is absent; an existing entry is kept and the value dropped.
    void AddKey(int key, const T& value) override { m_elements.emplace(key, value); }
    void Reserved1(const T&) override {}
    void Reserved2(int, const T&) override {}
    bool Remove(const T&, int) override { return true; }
    // Erases the key's entry, parks the cursor on the entry after it; false when absent.
    bool RemoveKey(int key) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_elements.find(key);
        if (it == m_elements.end())
            return false;
        m_cursor = m_elements.erase(it);
        m_parked = true;
        return true;
    }
    bool InsertAt(int, const T&) override { return true; }
    int IndexOf(const T&) override { return 0; }
    // Position of the key in ascending order, -1 when absent.
    int IndexOfKey(int key) override
    {
        auto it = m_elements.find(key);
        return it == m_elements.end() ? -1 : static_cast<int>(std::distance(m_elements.begin(), it));
    }
    bool HasKey(int key) override { return m_elements.count(key) != 0; }
    // Gives the key and value at index (each when its out pointer is not null).
    bool GetAt(int index, int* key, T** value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (index == 0)
            m_parked = false;
        if (m_lastIndex == 0) {
            m_cursor = m_elements.begin();
            m_parked = false;
        }
        if (this->OutOfRange(index, m_elements.size()))
            return false;
        bool found = true;
        if (index == m_lastIndex + 1 && m_cursor != m_elements.end()) {
            if (m_parked)
                m_parked = false;
            else
                ++m_cursor;
            found = m_cursor != m_elements.end();
        } else {
            m_cursor = std::next(m_elements.begin(), index);
        }
        if (found) {
            if (key != nullptr)
                *key = m_cursor->first;
            if (value != nullptr)
                *value = &m_cursor->second;
        }
        m_lastIndex = index;
        if (index == 0)
            m_cursor = m_elements.begin();
        return found;
    }
    bool FindKey(int key, T** value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_elements.find(key);
        if (it == m_elements.end())
            return false;
        if (value != nullptr)
            *value = &it->second;
        return true;
    }
    int GetSize() override { return static_cast<int>(m_elements.size()); }
    void Clear() override
    {
        m_elements.clear();
        ResetWalk();
    }
    bool IsEmpty() override { return m_elements.empty(); }

    // Ordered neighbours, found in logarithmic time and under the map's lock: the entry with
    // the greatest key below `key` (FindBefore) or the smallest key above it (FindAfter). The
    // key and value out pointers are set when not null; false when there is no such entry.
    // The walking cursor is not moved.
    bool FindBefore(int key, int* found, T** value)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_elements.lower_bound(key);
        if (it == m_elements.begin())
            return false;
        --it;
        return Give(it, found, value);
    }
    bool FindAfter(int key, int* found, T** value)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_elements.upper_bound(key);
        if (it == m_elements.end())
            return false;
        return Give(it, found, value);
    }

private:
    static bool Give(typename std::map<int, T>::iterator it, int* found, T** value)
    {
        if (found != nullptr)
            *found = it->first;
        if (value != nullptr)
            *value = &it->second;
        return true;
    }
    void ResetWalk()
    {
        m_lastIndex = 0;
        m_cursor = m_elements.begin();
        m_parked = false;
    }

    std::map<int, T> m_elements;
    int m_lastIndex = 0;
    typename std::map<int, T>::iterator m_cursor;
    std::recursive_mutex m_lock;
    bool m_parked = false;  // the cursor already stands on the entry the next index must give
};

// An ordered set of values, ascending, unique.
template <typename T>
class QUENTA_DECL_EXPORT CHolterSetData : public CHolterDataStructInterface<T> {
public:
    CHolterSetData() : m_cursor(m_elements.begin()) {}
    CHolterSetData(const CHolterSetData& other)
        : CHolterDataStructInterface<T>(other), m_elements(other.m_elements), m_cursor(m_elements.begin()) {}
    CHolterSetData& operator=(const CHolterSetData& other)
    {
        if (this != &other) {
            CHolterDataStructInterface<T>::operator=(other);
            m_elements = other.m_elements;
            ResetWalk();
        }
        return *this;
    }

    // Inserts the value (no effect when present).
    void Add(const T& value) override { m_elements.insert(value); }
    void AddKey(int, const T&) override {}
    void Reserved1(const T&) override {}
    void Reserved2(int, const T&) override {}
    // Erases the value (the index is ignored); false when absent.
    bool Remove(const T& value, int) override
    {
        auto it = m_elements.find(value);
        if (it == m_elements.end())
            return false;
        if (it == m_cursor)
            ResetWalkAfterErase(it);
        else
            m_elements.erase(it);
        return true;
    }
    bool RemoveKey(int) override { return true; }
    bool InsertAt(int, const T&) override { return false; }
    // Position of the value in ascending order, -1 when absent.
    int IndexOf(const T& value) override
    {
        auto it = m_elements.find(value);
        return it == m_elements.end() ? -1 : static_cast<int>(std::distance(m_elements.begin(), it));
    }
    int IndexOfKey(int) override { return 0; }
    bool HasKey(int) override { return true; }
    // The key argument is ignored; the value out points at the set's element (not to be
    // changed: the set is ordered by it).
    bool GetAt(int index, int*, T** value) override
    {
        if (index == 0) {
            m_lastIndex = 0;
            m_cursor = m_elements.begin();
        }
        if (this->OutOfRange(index, m_elements.size()))
            return false;
        if (index == m_lastIndex + 1 && m_cursor != m_elements.end()) {
            ++m_cursor;
            m_lastIndex = index;
            if (m_cursor == m_elements.end())
                return false;
        } else {
            m_cursor = std::next(m_elements.begin(), index);
            m_lastIndex = index;
        }
        if (value != nullptr)
            *value = const_cast<T*>(&*m_cursor);
        return true;
    }
    bool FindKey(int key, T** value) override
    {
        auto it = m_elements.find(static_cast<T>(key));
        if (it == m_elements.end())
            return false;
        if (value != nullptr)
            *value = const_cast<T*>(&*it);
        return true;
    }
    int GetSize() override { return static_cast<int>(m_elements.size()); }
    void Clear() override
    {
        m_elements.clear();
        ResetWalk();
    }
    bool IsEmpty() override { return m_elements.empty(); }

private:
    void ResetWalk()
    {
        m_lastIndex = 0;
        m_cursor = m_elements.begin();
    }
    void ResetWalkAfterErase(typename std::set<T>::iterator it)
    {
        m_elements.erase(it);
        ResetWalk();
    }

    std::set<T> m_elements;
    int m_lastIndex = 0;
    typename std::set<T>::iterator m_cursor;
};
