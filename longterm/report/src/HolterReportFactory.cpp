/*
 * Maps a print type to one of two function-local static report objects, built on first request and
 * never to be deleted by the caller; other types give null.
 */
#include <HolterReport/HolterReportFactory.h>

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>

CHolterReportInterface* CHolterReportFactory::GetInstance(EPrintType type)
{
    switch (type) {
    case PRINT_TYPE_GDI: {
        static CHolterReportGDI direct;
        return &direct;
    }
    case PRINT_TYPE_GDIPLUS: {
        static CPrintManager images;
        return &images;
    }
    default:
        return nullptr;
    }
}
