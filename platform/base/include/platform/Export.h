// Export macro of the platform base library.
#pragma once
#include <QuentaExport.h>

#define PLATFORM_BASE_EXPORT QUENTA_DECL_EXPORT
