// The library's one export: a new local case database object.
#include "SqliteDb.h"

#include <QuentaExport.h>

#include <new>

QUENTA_C_EXPORT ISqliteDb* GetDbCtrl()
{
    try {
        return new localstore::SqliteDb();
    } catch (...) {
        return nullptr;
    }
}
