// First-use creation of the engine's process-wide objects (the result store, the hub): a
// double-checked test under the class lock, race-free, and creation again after a release.
#pragma once

#include <HolterBase/Globe.h>

#include <atomic>
#include <mutex>
#include <new>

namespace holter_engine {

// The object, made by `make` on first use; null when it cannot be allocated.
template <typename T, typename Make>
T* CreateOnce(std::atomic<T*>& instance, CCriticalSection& lock, Make make)
{
    T* object = instance.load(std::memory_order_acquire);
    if (object != nullptr)
        return object;
    std::lock_guard<CCriticalSection> guard(lock);
    object = instance.load(std::memory_order_relaxed);
    if (object == nullptr) {
        try {
            object = make();
        } catch (const std::bad_alloc&) {
            object = nullptr;  // callers receive null
        }
        instance.store(object, std::memory_order_release);
    }
    return object;
}

// Takes the object out of the instance pointer (null when there is none); the caller deletes it.
template <typename T>
T* TakeInstance(std::atomic<T*>& instance, CCriticalSection& lock)
{
    std::lock_guard<CCriticalSection> guard(lock);
    return instance.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace holter_engine
