// The library-based warning log over log4cpp.
#include <WorkstationCommon/WarningLog.h>

#include <WorkstationCommon/TextHelpers.h>

#include <platform/Time.h>

#include <log4cpp/BasicLayout.hh>
#include <log4cpp/Category.hh>
#include <log4cpp/FileAppender.hh>
#include <log4cpp/Priority.hh>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace workstation {
namespace {

// Writes warnings through one log4cpp category to a dated file. InitLog4cpp picks the path, the
// first Log4cppWrite after it attaches the appender that opens the file, and ShutdownLog4cpp
// removes the appender and forgets the path. All three work on one shared state under its mutex,
// so calls from several threads take turns.
constexpr const char* kCategory = "velmora";
constexpr const char* kAppender = "FileAppender";
constexpr mode_t kFileMode = 420;  // 0644

// `attached` is true while the category holds the appender for `file`; an empty `file` means
// logging is off.
struct WarningLogState {
    std::mutex lock;
    std::string file;        // empty until InitLog4cpp
    bool attached = false;   // the appender is made on the first warning
};

WarningLogState& State()
{
    static WarningLogState state;
    return state;
}

}  // namespace

void InitLog4cpp(const std::filesystem::path& folder)
{
    // The date is read once here, so a run that passes midnight keeps writing to the file of the
    // day it was set up.
    const platform::SystemTime today = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof name, "%4d-%02d-%02d.log", today.year, today.month, today.day);
    std::filesystem::path base = folder;
    if (base.empty())
        base = std::filesystem::path(WideToUtf8String(GetProgramFolder()));

    WarningLogState& state = State();
    std::lock_guard lock(state.lock);
    state.file = (base / name).string();
    log4cpp::Category& category = log4cpp::Category::getInstance(kCategory);
    // Drops the appender of an earlier set-up, so that the next warning opens the new path instead
    // of adding to the old file.
    category.removeAllAppenders();
    category.setPriority(log4cpp::Priority::WARN);
    state.attached = false;
}

void Log4cppWrite(std::u16string_view message)
{
    WarningLogState& state = State();
    std::lock_guard lock(state.lock);
    if (state.file.empty())
        return;
    log4cpp::Category& category = log4cpp::Category::getInstance(kCategory);
    if (!state.attached) {
        // `true` selects append mode, which keeps the lines of earlier runs on the same day.
        auto* appender = new log4cpp::FileAppender(kAppender, state.file, true, kFileMode);
        appender->setLayout(new log4cpp::BasicLayout());  // the appender owns its layout
        category.addAppender(appender);                   // the category owns its appender
        state.attached = true;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[128];
    const std::size_t n = std::strftime(when, sizeof when, " , %Y-%m-%d %H:%M:%S", &local);
    // Passing a std::string picks the overload that takes the text literally; the const char*
    // overload would treat a '%' in the message as a format.
    category.warn(WideToAnsiString(message) + std::string(when, n));
}

// Later warnings are dropped until InitLog4cpp runs again, because the path is now empty.
void ShutdownLog4cpp()
{
    WarningLogState& state = State();
    std::lock_guard lock(state.lock);
    log4cpp::Category::getInstance(kCategory).removeAllAppenders();
    state.attached = false;
    state.file.clear();
}

}  // namespace workstation
