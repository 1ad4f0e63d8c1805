// A resting examination for the export tests, temporary folders and outside tools.
#pragma once

#include <EcgStoredRecord.h>
#include <IEcgRecord.h>

#include <platform/Library.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace exporttest {

// A 12-lead (or `leads`-lead) recording of `seconds` at `rate` Hz with patient, times, filters,
// measurements and a two-line diagnosis; samples follow a formula (SampleAt).
struct Examination {
    explicit Examination(int leads = 12, int rate = 500, int seconds = 10);
    SEcgRecordHeader header{};
    tagECGCheckList check{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    tagECGResult result{};
    std::vector<int16_t> samples;  // lead-major
    std::vector<int16_t> beats;    // lead-major, 600 per lead
    std::u16string diagnosis;
    int leads;
    static int16_t SampleAt(int lead, int k) { return int16_t((k * 7 + lead * 131) % 1201 - 600); }
};

// A fresh temporary folder, removed with its files when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Runs a command line through the shell; output is stdout and stderr together.
int RunTool(const std::string& command, std::string& output);
// True when `tool` is on the search path.
bool HaveTool(const std::string& tool);
std::string Quote(const std::filesystem::path& path);
std::string ReadFile(const std::filesystem::path& path);

// The EcgRecord library of the program folder and one object of it.
struct EcgRecordLibrary {
    EcgRecordLibrary();
    platform::Library library;
    std::unique_ptr<IEcgRecord, void (*)(IEcgRecord*)> record;
};

}  // namespace exporttest
