// Hands out the report page sets by EPrintType.
#pragma once

#include <HolterReport/HolterReportInterface.h>

class HOLTERREPORT_EXPORT CHolterReportFactory {
public:
    // 0: the direct-drawing page set (one object for the process); 1: the image-drawing page set
    // (one object, distinct from CPrintManager::GetInstance()); any other value: null. Each
    // object is made on its first request.
    static CHolterReportInterface* GetInstance(EPrintType type);
};
