// Export macro of the long-term algorithm library VelmoraZip. Its exports are plain
// functions with C linkage under their undecorated names.
#pragma once
#include <QuentaExport.h>

#define VELMORAZIP_EXPORT QUENTA_DECL_EXPORT
#define VELMORAZIP_C_EXPORT QUENTA_C_EXPORT
