// The export library's daily log.
#pragma once

#include <cstdint>
#include <string_view>

namespace ecgrecord {

// Logs `text` (UTF-8) at warning level with the local date and time, to "YYYY-MM-DD.log" of the
// day of the first message, in the data folder (the program folder need not be writable).
void LogMessage(std::string_view text);

// A refusal: logs "EcgRecord: <entry> refused (<result>): <check>" and gives back `result`.
int32_t LogRefusal(const char* entry, int32_t result, std::string_view check);

}  // namespace ecgrecord
