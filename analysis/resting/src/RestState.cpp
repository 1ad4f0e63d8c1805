// The process-wide working state of the resting analysis.
#include "RestState.h"

#include <cstring>

namespace ecginterp {

RestState& State()
{
    // Several megabytes: static storage, never the stack.
    static RestState state;
    return state;
}

void ResetWorkingState()
{
    std::memset(static_cast<void*>(&State()), 0, sizeof(RestState));
}

void StageMissing(const char* name)
{
    RestState& s = State();
    if (s.missingStage == nullptr) {
        s.missingStage = name;
    }
}

}  // namespace ecginterp
