// The tables of the local case database.
#pragma once

#include <sqlite3.h>

#include <string>

namespace localstore {

// Creates every missing table and index; true when all exist afterwards.
bool EnsureSchema(sqlite3* db, std::u16string* error);

}  // namespace localstore
