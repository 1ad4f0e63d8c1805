// Test support: runs the independent numpy/scipy reference script (tests/hrv_reference.py) on
// the system's Python and reads its results.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hrvtest {

using Values = std::map<std::string, double>;

// Runs the script in `mode` on `input` (one integer per line) and returns its "name value"
// results; adds a test failure and returns nothing when the script cannot run.
Values Reference(const std::string& mode, const std::vector<int>& input);

}  // namespace hrvtest
