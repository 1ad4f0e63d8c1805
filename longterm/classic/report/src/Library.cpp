// The library's entry: loaded, it makes the older build's accessor the one the report pages
// read; unloaded, the pages read the newer report's own again.
#include <VelmoraPrint/DataManager.h>

#include <HolterReport/DataManager.h>

namespace {

struct PrintLibraryEntry {
    PrintLibraryEntry() { report_data::SetAccessor(classic::CDataManager::GetInstance()); }
    ~PrintLibraryEntry() { report_data::SetAccessor(nullptr); }
};

const PrintLibraryEntry g_printLibraryEntry;

}  // namespace
