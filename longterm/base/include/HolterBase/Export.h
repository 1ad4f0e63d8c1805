// Export macro of the long-term utilities library HolterBase.
#pragma once
#include <QuentaExport.h>

#define HOLTERBASE_EXPORT QUENTA_DECL_EXPORT
