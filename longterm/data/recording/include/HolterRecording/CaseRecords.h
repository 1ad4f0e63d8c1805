// The case records are shared by every long-term library: include <CaseRecords.h>.
#pragma once

#include <CaseRecords.h>
