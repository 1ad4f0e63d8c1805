// The export library's daily log.
#pragma once

#include <string_view>

namespace ecgrecord {

// Logs `text` (UTF-8) at warning level with the local date and time, to "YYYY-MM-DD.log" of the
// day of the first message, in the data folder (the program folder need not be writable).
void LogMessage(std::string_view text);

}  // namespace ecgrecord
