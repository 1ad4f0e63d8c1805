// Export macro of the long-term recording library HolterRecording.
#pragma once
#include <QuentaExport.h>

#define HOLTERRECORDING_EXPORT QUENTA_DECL_EXPORT
