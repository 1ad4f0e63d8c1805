// The local case database of the workstation: the binding of the library LocalStore (one
// ISqliteDb object for the run, made on first use) and its preparation at start-up.
#pragma once

#include <ISqliteDb.h>

#include <filesystem>

namespace workstation {

// The store object, binding the library on the first call; null when the library or its
// factory is missing (offline work then fails with 1). Released at exit before the library.
ISqliteDb* GetLocalStore();

// Replaces the store object (not owned; null detaches). For tests.
void AttachLocalStore(ISqliteDb* store);

// Path of the database file: the data folder followed by "TavrinDB.db".
const std::filesystem::path& LocalDatabasePath();

// Binds the store and opens (creating) the database file. The store's result: 0 open, 1 not
// (also 1 without the store).
int OpenLocalDatabase();

// Binds the store when not yet bound and makes sure its tables exist (the store's Prepare).
// 0, or 1 without the store or an open database.
int InitLocalDatabase();

}  // namespace workstation
