// Records every text lookup that finds no text and every language text whose printf conversions
// do not fit its use (the long-term language files, the workstation's translator, the plug-ins'
// ini texts; platform/TextLookups.h), so that a test fails on a blank or mismatching text:
//
//     holtertest::TextLookupRecorder texts;   // installed while it lives
//     ... open the window ...
//     EXPECT_NO_TEXT_MISSES(texts);
//
// Header only; the including test links PlatformBase and GoogleTest.
#pragma once

#include <platform/TextLookups.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace holtertest {

class TextLookupRecorder : public platform::TextLookupObserver {
public:
    TextLookupRecorder() : previous_(platform::InstalledTextLookupObserver()) { platform::SetTextLookupObserver(this); }
    ~TextLookupRecorder() override { platform::SetTextLookupObserver(previous_); }
    TextLookupRecorder(const TextLookupRecorder&) = delete;
    TextLookupRecorder& operator=(const TextLookupRecorder&) = delete;

    void OnMissingText(platform::TextSource source, const std::string& file, const std::string& key) override {
        std::lock_guard lock(mutex_);
        misses_.emplace(Name(source), Short(file), key);
    }
    void OnFormatMismatch(platform::TextSource source, const std::string& file, const std::string& key,
                          const std::string& text) override {
        std::lock_guard lock(mutex_);
        mismatches_.emplace(Name(source), Short(file), key + " \"" + text + "\"");
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return misses_.empty() && mismatches_.empty();
    }
    // One line per miss and per mismatch, sorted.
    std::string Describe() const {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& [source, file, key] : misses_) out += "missing " + source + " " + file + " " + key + "\n";
        for (const auto& [source, file, key] : mismatches_)
            out += "format does not fit its use " + source + " " + file + " " + key + "\n";
        return out;
    }
    // The keys of the missing long-term texts (IDS<id>, IDD<id>, IDM<id>).
    std::set<std::string> MissingKeys() const {
        std::lock_guard lock(mutex_);
        std::set<std::string> keys;
        for (const auto& entry : misses_) keys.insert(std::get<2>(entry));
        return keys;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        misses_.clear();
        mismatches_.clear();
    }

private:
    static std::string Name(platform::TextSource source) {
        switch (source) {
        case platform::TextSource::LongTerm: return "long-term";
        case platform::TextSource::Translator: return "translator";
        case platform::TextSource::PlugIn: return "plug-in";
        }
        return "?";
    }
    static std::string Short(const std::string& file) {
        return file.empty() ? std::string("(no file chosen)") : std::filesystem::path(file).filename().string();
    }

    platform::TextLookupObserver* previous_;
    mutable std::mutex mutex_;
    std::set<std::tuple<std::string, std::string, std::string>> misses_;
    std::set<std::tuple<std::string, std::string, std::string>> mismatches_;
};

}  // namespace holtertest

// Fails the test on any recorded miss or mismatch, lists them, and starts the record anew.
#define EXPECT_NO_TEXT_MISSES(recorder)                                                        \
    do {                                                                                       \
        EXPECT_TRUE((recorder).Empty()) << "texts missing or not fitting their use:\n"         \
                                        << (recorder).Describe();                              \
        (recorder).Clear();                                                                    \
    } while (false)
