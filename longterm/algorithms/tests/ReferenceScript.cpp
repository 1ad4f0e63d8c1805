// Test support: the HRV reference script, run through the shared reference-script runner.
#include "ReferenceScript.h"

#include <PythonReference.h>

#include <sstream>

namespace hrvtest {

Values Reference(const std::string& mode, const std::vector<int>& input)
{
    std::ostringstream text;
    for (int v : input)
        text << v << '\n';
    return testsupport::RunReferenceScript(std::string(QUENTA_SOURCE_DIR) + "/longterm/algorithms/tests/hrv_reference.py",
                                           {mode}, text.str());
}

}  // namespace hrvtest
