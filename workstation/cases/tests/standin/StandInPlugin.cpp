// A stand-in special-analysis plug-in: records the arguments of its entry and hands back the
// texts its test set. Built once per plug-in name, each exporting only its own entry.
#include "StandInPlugin.h"

#include <SpecialAnalysisPlugins.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Lives as long as the library stays loaded. Nothing resets the count, and each plug-in name is a
// library with its own copy.
StandInCall gCall{};
// No value means leave the text alone; an empty string is a real reply that clears it.
std::optional<std::u16string> gFeature;
std::optional<std::u16string> gDiagnosis;

void CopyText(char* target, std::size_t capacity, const char* text)
{
    // Zeroing first removes the tail of a longer earlier text and guarantees the terminator that
    // strncpy may omit. A null text is kept as empty.
    std::memset(target, 0, capacity);
    if (text != nullptr)
        std::strncpy(target, text, capacity - 1);
}

// Stops at the capacity, so a text without a terminator is not read past its buffer.
std::size_t Length(const char16_t* text)
{
    std::size_t n = 0;
    while (n < kSpecialTextCapacity && text[n] != u'\0')
        ++n;
    return n;
}

// The incoming text is kept before the reply overwrites it; the other way round, the test would
// see its own reply. `text` must have room for kSpecialTextCapacity units, as the reply is cut to
// that less one for the terminator.
void Exchange(char16_t* text, char16_t (&kept)[8192], const std::optional<std::u16string>& reply)
{
    std::memset(kept, 0, sizeof kept);
    std::copy_n(text, std::min<std::size_t>(Length(text), 8191), kept);
    if (!reply)
        return;
    const std::size_t n = std::min<std::size_t>(reply->size(), kSpecialTextCapacity - 1);
    std::copy_n(reply->begin(), n, text);
    text[n] = u'\0';
}

void Record(const char* inputPath, int32_t language, const char* languageName, char16_t* feature,
            char16_t* diagnosis, const char* productFolder)
{
    ++gCall.calls;
    gCall.language = language;
    CopyText(gCall.languageName, sizeof gCall.languageName, languageName);
    CopyText(gCall.inputPath, sizeof gCall.inputPath, inputPath);
    CopyText(gCall.productFolder, sizeof gCall.productFolder, productFolder);
    std::error_code error;
    // Looked up during the call, while the caller's file must be there. The error_code form keeps
    // a file system error from throwing through the C entry.
    gCall.inputFileExisted = inputPath != nullptr && std::filesystem::is_regular_file(inputPath, error) ? 1 : 0;
    Exchange(feature, gCall.feature, gFeature);
    Exchange(diagnosis, gCall.diagnosis, gDiagnosis);
}

}  // namespace

QUENTA_C_EXPORT void StandInReply(const char16_t* feature, const char16_t* diagnosis)
{
    // Copied, so the test's strings need not outlive this call.
    gFeature = feature != nullptr ? std::optional<std::u16string>(feature) : std::nullopt;
    gDiagnosis = diagnosis != nullptr ? std::optional<std::u16string>(diagnosis) : std::nullopt;
}

QUENTA_C_EXPORT const StandInCall* StandInLastCall()
{
    // Points at the live record, which the next entry call overwrites.
    return &gCall;
}

#if defined(STANDIN_VelmoraVcgEx)
// The only entry with a language number; it has no name to pass on.
int32_t ShowVcgDiaEx(const char* inputPath, int32_t language, char16_t* feature, char16_t* diagnosis,
                     const char* productFolder)
{
    Record(inputPath, language, nullptr, feature, diagnosis, productFolder);
    return 1;
}
#elif defined(STANDIN_VelmoraVLP)
// The product folder comes before the language name here, the reverse of their order in Record.
int32_t ShowVlpDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    Record(inputPath, -1, languageName, feature, diagnosis, productFolder);
    return 1;
}
#elif defined(STANDIN_VelmoraHRV)
int32_t ShowHrvDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    Record(inputPath, -1, languageName, feature, diagnosis, productFolder);
    return 1;
}
#endif
