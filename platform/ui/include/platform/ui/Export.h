// Export macro of the window kit library.
#pragma once
#include <QuentaExport.h>

#define PLATFORM_UI_EXPORT QUENTA_DECL_EXPORT
