// The library-based warning log (log4cpp): one file "YYYY-MM-DD.log" per calendar day on which
// the log was set up, in the program folder; category "velmora", appender "FileAppender",
// warning priority.
#pragma once

#include <filesystem>
#include <string_view>

namespace workstation {

// Sets the log up for today's local date. The file is <folder>/YYYY-MM-DD.log, the program
// folder when `folder` is empty. It is created (or appended to, mode 0644) by the first warning,
// so a run that writes no warning leaves no file. Call once per run before the first warning;
// ShutdownLog4cpp at exit releases the library.
void InitLog4cpp(const std::filesystem::path& folder = {});

// Writes one warning line: the message in the legacy code page followed by
// " , YYYY-MM-DD hh:mm:ss" of the local time now. Does nothing before InitLog4cpp.
void Log4cppWrite(std::u16string_view message);

// Releases the log library (closes the file).
void ShutdownLog4cpp();

}  // namespace workstation
