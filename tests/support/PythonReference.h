// Test support: runs an independent reference script on the system's python3 (numpy and scipy,
// which the setup script installs) and reads its "name value" result lines.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

using ReferenceValues = std::map<std::string, double>;

// Writes `input` to a temporary file IN and runs `python3 script args... IN OUT`; returns the
// "name value" lines of OUT. Adds a test failure and returns nothing when the script cannot run
// or fails.
ReferenceValues RunReferenceScript(const std::string& script, const std::vector<std::string>& args,
                                   const std::string& input);

}  // namespace testsupport
