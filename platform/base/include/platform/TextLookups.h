// The watch over text lookups: every loader of interface texts (the long-term language files,
// the workstation's translator, the plug-ins' ini texts) tells the installed observer when a
// lookup finds no text, and when a text used as a printf format does not fit the values of its
// use. The program installs no observer; the text sweep of the tests installs one and fails on
// any report.
#pragma once

#include <platform/Export.h>

#include <string>

namespace platform {

enum class TextSource {
    LongTerm,    // the long-term module's language files (keys IDS<id>, IDD<id>, IDM<id>)
    Translator,  // the workstation's translator documents (key: the source text)
    PlugIn,      // the plug-ins' ini texts (key: "<section>/<key>")
};

class TextLookupObserver {
public:
    virtual ~TextLookupObserver() = default;
    // `file`: the text file or document looked in (empty when none is chosen); `key`: the
    // text's key as that file names it.
    virtual void OnMissingText(TextSource source, const std::string& file, const std::string& key) = 0;
    virtual void OnFormatMismatch(TextSource source, const std::string& file, const std::string& key,
                                  const std::string& text) = 0;
};

// Installs the observer (nullptr removes it); it must outlive its installation and may be
// called from any thread.
PLATFORM_BASE_EXPORT void SetTextLookupObserver(TextLookupObserver* observer);
PLATFORM_BASE_EXPORT TextLookupObserver* InstalledTextLookupObserver();

// Tell the installed observer, if any.
PLATFORM_BASE_EXPORT void ReportMissingText(TextSource source, const std::string& file, const std::string& key);
PLATFORM_BASE_EXPORT void ReportFormatMismatch(TextSource source, const std::string& file, const std::string& key,
                                               const std::string& text);

}  // namespace platform
