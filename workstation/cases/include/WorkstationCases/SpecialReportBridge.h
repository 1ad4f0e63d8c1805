// The special-analysis plug-ins (VCG, late potentials, HRV): each is a modal dialog in a library
// of its own that reads a recording from an input file, lets the physician analyse it and edit
// the feature and diagnosis texts, and hands the texts back (SpecialAnalysisPlugins.h).
//
// The libraries are loaded by name from the plug-in folder (the program folder) when a report
// first needs one, so a missing plug-in never stops the program: a missing library or entry
// writes a line to the workstation log and the texts come back unchanged.
#pragma once

#include <platform/Library.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace workstation {

// Name of the per-user data folder, handed to the plug-ins so they find their own settings.
inline constexpr const char* kProductFolderName = "TavrinNET";

// Language name the late-potential and HRV plug-ins take for a language index (0..9; any other
// index gives "English").
const char* PluginLanguageName(int language);

class CSpecialReportBridge {
public:
    // The program's bridge, loading from the program folder.
    static CSpecialReportBridge& GetInstance();

    // Loads the plug-ins from `folder` (the program folder when empty).
    explicit CSpecialReportBridge(const std::filesystem::path& folder = {});
    CSpecialReportBridge(const CSpecialReportBridge&) = delete;
    CSpecialReportBridge& operator=(const CSpecialReportBridge&) = delete;

    // Shows the plug-in's dialog on `inputPath` with the texts (in and out) and the configured
    // language; returns when the dialog closes. A plug-in's text longer than the exchange buffer
    // is cut there. Always 0.
    int ShowVcgReport(const std::filesystem::path& inputPath, std::u16string& feature, std::u16string& diagnosis);
    int ShowVlpReport(const std::filesystem::path& inputPath, std::u16string& feature, std::u16string& diagnosis);
    int ShowHrvReport(const std::filesystem::path& inputPath, std::u16string& feature, std::u16string& diagnosis);

private:
    struct Plugin {
        const char* library;
        const char* entry;
        platform::Library handle;
        bool tried = false;
    };
    // The entry of a plug-in, loaded on first use; null (logged once per call) when missing.
    void* Entry(Plugin& plugin);

    std::filesystem::path folder_;
    std::mutex lock_;
    Plugin vcg_{"VelmoraVcgEx", "ShowVcgDiaEx", {}, false};
    Plugin vlp_{"VelmoraVLP", "ShowVlpDlg", {}, false};
    Plugin hrv_{"VelmoraHRV", "ShowHrvDlg", {}, false};
};

}  // namespace workstation
