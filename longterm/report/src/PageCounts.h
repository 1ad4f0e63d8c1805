// Page counts of the paged report sections over the engine's stores. `store` null means the
// engine has no store; `imageSet` picks the image-drawing page set's answer for that case.
#pragma once

#include <HolterEngine/HolterDataManager.h>

namespace report_pages {

inline constexpr long kSmallSegmentsPerPage = 10;
inline constexpr long kBigSegmentsPerPage = 3;
inline constexpr long kSTEventsPerPage = 35;
inline constexpr long kHRVRowsPerPage = 42;

long SegmentPages(HolterSegmentMap* store, int type, bool imageSet);
long STEventPages(HolterSTEventMap* store, bool imageSet);
long HRVStaticsPages(CHolterVectorData<HHRV_Out_Parameter>* store, bool imageSet);

// The same over the engine's current stores (what both page sets answer).
long SegmentPages(int type, bool imageSet);
long STEventPages(bool imageSet);
long HRVStaticsPages(bool imageSet);

}  // namespace report_pages
