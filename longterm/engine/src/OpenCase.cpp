// The open case as the engine sees it. The case library that keeps the open case is not part
// of the build yet, so no case is ever open here: the store reads no pace file and the runners
// keep the default recording parameters.
#include "OpenCase.h"

namespace holter_engine {

bool GetOpenCaseFacts(SOpenCaseFacts&) { return false; }

}  // namespace holter_engine
