/*
 * Turns the record counts of the engine's stores into page counts, rounding a partly filled page
 * up. The overloads without a store fetch the current one through the accessor and pass it on, so
 * the null rules and the division sit in the overloads that take a store.
 */
#include "PageCounts.h"

namespace report_pages {

namespace {

// Adding perPage - 1 first rounds up: 11 segments at 10 a page give (11 + 9) / 10 = 2, and 0 gives
// 0.
long CeilDiv(long count, long perPage)
{
    return (count + perPage - 1) / perPage;
}

}  // namespace

long SegmentPages(HolterSegmentMap* store, int type, bool imageSet)
{
    long sum = 0;
    // With imageSet a missing store leaves the sum at 0 and still reaches the switch, so types 0
    // to 2 give 0 pages but another type gives 1.
    if (store == nullptr) {
        if (!imageSet)
            return 1;
    } else {
        const int lists = store->GetSize();
        for (int i = 0; i < lists; ++i) {
            int key = 0;
            CHolterVectorData<SSegment>* list = nullptr;
            if (store->GetAt(i, &key, &list) && list != nullptr)
                sum += list->GetSize();
        }
    }
    switch (type) {
    case 0:
        return CeilDiv(sum, kSmallSegmentsPerPage);
    case 1:
        return CeilDiv(sum, kBigSegmentsPerPage);
    case 2:
        return sum;
    default:
        return 1;
    }
}

long STEventPages(HolterSTEventMap* store, bool imageSet)
{
    if (store == nullptr)
        return imageSet ? 0 : 1;
    long sum = 0;
    const int leads = store->GetSize();
    for (int i = 0; i < leads; ++i) {
        int key = 0;
        CHolterMapData<SSTEvent>* events = nullptr;
        if (store->GetAt(i, &key, &events) && events != nullptr)
            sum += events->GetSize();
    }
    return CeilDiv(sum, kSTEventsPerPage);
}

long HRVStaticsPages(CHolterVectorData<HHRV_Out_Parameter>* store, bool imageSet)
{
    // The answer for a missing store outside the image set is -1 here, not the 1 of the other two
    // sections.
    if (store == nullptr)
        return imageSet ? 0 : -1;
    return CeilDiv(store->GetSize(), kHRVRowsPerPage);
}

long SegmentPages(int type, bool imageSet)
{
    return SegmentPages(report_data::Accessor()->GetSegment(), type, imageSet);
}

long STEventPages(bool imageSet)
{
    return STEventPages(report_data::Accessor()->GetSTEventRecords(), imageSet);
}

long HRVStaticsPages(bool imageSet)
{
    return HRVStaticsPages(report_data::Accessor()->GetPSDValue(), imageSet);
}

}  // namespace report_pages
