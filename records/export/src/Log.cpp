// Daily log through log4cpp: one file appender on the category "velmora" at warning level.
#include "Log.h"

#include <platform/Folders.h>
#include <platform/Time.h>

#include <log4cpp/BasicLayout.hh>
#include <log4cpp/Category.hh>
#include <log4cpp/FileAppender.hh>
#include <log4cpp/Priority.hh>

#include <cstdio>
#include <mutex>
#include <string>

namespace ecgrecord {

namespace {

// Runs under LogMessage's lock and fixes the file name for the rest of the process.
log4cpp::Category* OpenLog()
{
    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof(name), "%4d-%02d-%02d.log", now.year, now.month, now.day);
    const std::string file = (platform::DataFolder() / name).string();
    // Opened for appending, so a second start on the same day continues the file.
    auto* appender = new log4cpp::FileAppender("FileAppender", file, true, 0644);
    appender->setLayout(new log4cpp::BasicLayout());
    log4cpp::Category& category = log4cpp::Category::getInstance("velmora");
    // Keeps these messages out of the appenders of parent categories.
    category.setAdditivity(false);
    category.setPriority(log4cpp::Priority::WARN);
    category.addAppender(appender);  // the category owns the appender
    return &category;
}

}  // namespace

// The lock covers both the opening and the writing, so messages from several threads do not mix.
void LogMessage(std::string_view text)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    try {
        // If opening throws, the static stays unset and the next message tries again.
        static log4cpp::Category* category = OpenLog();
        const platform::SystemTime now = platform::LocalNow();
        char stamp[40];
        std::snprintf(stamp, sizeof(stamp), " , %04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                      now.minute, now.second);
        // The stamp is added to the text because BasicLayout writes the time only as a count of
        // seconds.
        category->warn(std::string(text) + stamp);
    } catch (...) {
        // A log that cannot be written must not break an export.
    }
}

// Returning `result` lets a caller log and leave in one statement.
int32_t LogRefusal(const char* entry, int32_t result, std::string_view check)
{
    LogMessage("EcgRecord: " + std::string(entry) + " refused (" + std::to_string(result) + "): " + std::string(check));
    return result;
}

}  // namespace ecgrecord
