// Binding and preparation of the local case database.
#include <WorkstationBackend/LocalDatabase.h>

#include <WorkstationCommon/SharedValues.h>

#include <platform/Library.h>
#include <platform/Text.h>

#include <mutex>

namespace workstation {

namespace {

// The library and its object for the whole run; the object is released before the library.
class LocalStoreBinding {
public:
    static LocalStoreBinding& Instance()
    {
        static LocalStoreBinding binding;
        return binding;
    }
    ~LocalStoreBinding() { ReleaseOwn(); }

    // The library is tried once: bound_ is set before the attempt, so when the library or its
    // GetDbCtrl function cannot be had, every later call returns null without trying again, until
    // a store is attached. The lock keeps two threads from both running the factory.
    ISqliteDb* Get()
    {
        std::lock_guard guard(lock_);
        if (!bound_) {
            bound_ = true;
            if (library_.Open("LocalStore")) {
                if (auto factory = library_.Function<GetDbCtrlFn>("GetDbCtrl")) {
                    store_ = factory();
                    owns_ = store_ != nullptr;
                }
            }
        }
        return store_;
    }

    // Replaces the store with the caller's object. Setting bound_ stops a later Get from loading
    // the library over it, and owns_ stays false after ReleaseOwn, so an attached object is never
    // released here. Attaching null leaves the program without a local store.
    void Attach(ISqliteDb* store)
    {
        std::lock_guard guard(lock_);
        ReleaseOwn();
        bound_ = true;
        store_ = store;
    }

private:
    void ReleaseOwn()
    {
        if (owns_ && store_ != nullptr)
            store_->Release();
        store_ = nullptr;
        owns_ = false;
    }

    std::mutex lock_;
    platform::Library library_;
    ISqliteDb* store_ = nullptr;
    bool owns_ = false;
    bool bound_ = false;
};

}  // namespace

ISqliteDb* GetLocalStore()
{
    return LocalStoreBinding::Instance().Get();
}

void AttachLocalStore(ISqliteDb* store)
{
    LocalStoreBinding::Instance().Attach(store);
}

const std::filesystem::path& LocalDatabasePath()
{
    static const std::filesystem::path path = GetFolders().data / "TavrinDB.db";
    return path;
}

// Gives 1 without a store, otherwise the store's own result.
int OpenLocalDatabase()
{
    ISqliteDb* store = GetLocalStore();
    if (store == nullptr)
        return 1;
    return store->OpenDatabase(platform::Utf8ToUtf16(LocalDatabasePath().string()));
}

int InitLocalDatabase()
{
    ISqliteDb* store = GetLocalStore();
    return store != nullptr ? store->Prepare() : 1;
}

}  // namespace workstation
