/*
 * Holds the local store object, either made by the LocalStore library and released here, or
 * borrowed and left to its owner. Get answers null when the library, its factory function or the
 * object could not be had.
 */
#include <HolterCases/LocalStoreHandle.h>

#include <ISqliteDb.h>

#include <platform/Library.h>

struct CLocalStoreHandle::Impl {
    platform::Library library;  // declared first: freed after the object is released
    ISqliteDb* store = nullptr;
    bool owned = false;

    ~Impl()
    {
        if (owned && store != nullptr)
            store->Release();
    }
};

CLocalStoreHandle::CLocalStoreHandle() : d(std::make_unique<Impl>())
{
    if (!d->library.Open("LocalStore"))
        return;
    if (auto factory = d->library.Function<GetDbCtrlFn>("GetDbCtrl")) {
        d->store = factory();
        d->owned = d->store != nullptr;
    }
}

CLocalStoreHandle::CLocalStoreHandle(ISqliteDb* borrowed) : d(std::make_unique<Impl>())
{
    d->store = borrowed;
}

// Defined here, where Impl is complete, as the unique_ptr needs for deleting it.
CLocalStoreHandle::~CLocalStoreHandle() = default;

ISqliteDb* CLocalStoreHandle::Get() const
{
    return d->store;
}
