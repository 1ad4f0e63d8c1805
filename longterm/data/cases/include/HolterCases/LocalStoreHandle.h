// One database object of the local store: the library LocalStore loaded by name from the program
// folder, its factory GetDbCtrl called once. The object is released before the library is freed.
// A missing library or factory leaves no object; the owner's operations then fail.
#pragma once

#include <HolterCases/HolterCasesExport.h>

#include <memory>

class ISqliteDb;

class HOLTERCASES_EXPORT CLocalStoreHandle {
public:
    // Loads the library and makes the object.
    CLocalStoreHandle();
    // Uses an object made elsewhere (not owned, never released here); null gives no object.
    explicit CLocalStoreHandle(ISqliteDb* borrowed);
    ~CLocalStoreHandle();
    CLocalStoreHandle(const CLocalStoreHandle&) = delete;
    CLocalStoreHandle& operator=(const CLocalStoreHandle&) = delete;

    // The object, or null.
    ISqliteDb* Get() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
