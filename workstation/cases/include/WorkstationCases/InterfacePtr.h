// Holder of one object made by a library whose first operation, Release, destroys it: the
// graphics painters and the case-file manager's library objects are all held this way.
#pragma once

#include <utility>

template <class T>
class CInterfacePtr {
public:
    CInterfacePtr() = default;
    // Takes over `object` (may be null).
    explicit CInterfacePtr(T* object) : object_(object) {}
    ~CInterfacePtr() { Release(); }
    CInterfacePtr(CInterfacePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    CInterfacePtr& operator=(CInterfacePtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    CInterfacePtr(const CInterfacePtr&) = delete;
    CInterfacePtr& operator=(const CInterfacePtr&) = delete;

    // Releases the object once and empties the holder; an empty holder releases nothing.
    void Release()
    {
        if (T* object = std::exchange(object_, nullptr)) object->Release();
    }
    // Releases what is held and takes over `object`.
    void Reset(T* object = nullptr)
    {
        Release();
        object_ = object;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
