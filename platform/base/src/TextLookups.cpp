// The observer of text lookups.
#include <platform/TextLookups.h>

#include <atomic>

namespace platform {

namespace {
// Null until an observer is installed, which makes both reports do nothing; atomic, so a report
// may run while another thread installs one.
std::atomic<TextLookupObserver*> gObserver{nullptr};
}

void SetTextLookupObserver(TextLookupObserver* observer) { gObserver.store(observer); }

TextLookupObserver* InstalledTextLookupObserver() { return gObserver.load(); }

void ReportMissingText(TextSource source, const std::string& file, const std::string& key) {
    // Loaded once, so a switch to null cannot fall between the test and the call.
    if (TextLookupObserver* observer = gObserver.load()) observer->OnMissingText(source, file, key);
}

void ReportFormatMismatch(TextSource source, const std::string& file, const std::string& key,
                          const std::string& text) {
    if (TextLookupObserver* observer = gObserver.load()) observer->OnFormatMismatch(source, file, key, text);
}

}  // namespace platform
