// The workstation's binders of the interpretation front end: the analysis front end EcgAnalyzer
// (IEcgAnalyzer) and the statement catalogue EcgStatement (IECGResult). Each binder loads its
// library once and keeps the object for the program's life; a missing library or factory leaves
// the object null and the operations answer as "not available" (-1, 0 or an empty text).
#pragma once

#include <EcgResult.h>
#include <EcgStatementCatalog.h>
#include <IEcgAnalyzer.h>
#include <WorkstationCases/InterfacePtr.h>
#include <platform/Library.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace workstation {

// CEcgAnalyzerLib::Analyse without the analysis library's object.
inline constexpr int kNoAnalyzer = -1;

class CEcgAnalyzerLib {
public:
    // Loads EcgAnalyzer from `folder` (the program folder when empty) and makes its object.
    explicit CEcgAnalyzerLib(const std::filesystem::path& folder = {});
    // Serves `analyzer` (taken over, released through its Release) instead of a loaded library.
    explicit CEcgAnalyzerLib(IEcgAnalyzer* analyzer);
    CEcgAnalyzerLib(const CEcgAnalyzerLib&) = delete;
    CEcgAnalyzerLib& operator=(const CEcgAnalyzerLib&) = delete;
    ~CEcgAnalyzerLib();

    // The analyzer, or null.
    IEcgAnalyzer* Object() const { return analyzer_.Get(); }

    // Per-beat records of the last analysis (IEcgAnalyzer::GetEveryBeatPar into `beats`, which
    // must hold kEcgBeatParamCapacity records; their number into *count), moved into the record
    // when the analysed window began at sample `offset` > 0:
    //  - of the first min(summary->QrsCount, *count, kEcgBeatParamCapacity) records, the six
    //    positions (P onset and end, T onset and end, QRS onset and end) move by the offset;
    //    -9999 ("no such wave") stays as it is;
    //  - of the first min(QrsCount, 59) QRS positions of the summary, each moves by the offset
    //    unless the sum would exceed 32767 (it is then left as it was).
    // Returns the library's result; kNoAnalyzer without the analyzer (nothing is touched then).
    int Analyse(EVERYBEATPAR* beats, int* count, tagECGMeasurements* summary, int offset);

private:
    platform::Library library_;
    CInterfacePtr<IEcgAnalyzer> analyzer_;
};

// The program's analysis binder, made on first use from the program folder.
CEcgAnalyzerLib& GetEcgAnalyzerLib();

class CEcgStatementLib {
public:
    // Statement lists are read up to their first code 0, at most this many entries.
    static constexpr std::size_t kMaxStatements = 16;
    // The summary statement of a normal ECG.
    static constexpr uint32_t kNormalSummaryCode = kGradeNormal;

    // Loads EcgStatement from `folder` (the program folder when empty) and takes its catalogue.
    explicit CEcgStatementLib(const std::filesystem::path& folder = {});
    // Serves `catalogue` (not owned) instead of a loaded library.
    explicit CEcgStatementLib(IECGResult* catalogue);
    CEcgStatementLib(const CEcgStatementLib&) = delete;
    CEcgStatementLib& operator=(const CEcgStatementLib&) = delete;

    // The catalogue, or null.
    IECGResult* Object() const { return catalogue_; }

    // Appends to `text` one line per listed statement that the catalogue knows, in the language:
    // its text, the lead list of a non-zero lead mask (FormatLeadList with `leadCount` and
    // `extraLeads`) and "\r\n". When the list names its own highest grade, the trailing line
    // breaks are removed; otherwise the text of the highest grade follows as the summary line and
    // *summaryFlag (may be null) becomes 1 when that grade is the normal one, else 0.
    // Returns 1 when a list was given and the catalogue exists, else 0 (text untouched).
    int GetStatements(int language, std::span<const EcgStatementPair> list, int leadCount,
                      std::span<const uint8_t> extraLeads, std::u16string& text, int* summaryFlag) const;

    // The text of the normal-ECG statement (1010) in the language; empty without the catalogue.
    std::u16string GetStatement(int language) const;

    // The arrhythmia monitor's texts of the rhythm and event bits (IECGResult::FormatMonitorText);
    // `text` is left untouched without the catalogue.
    void GetText(std::u16string& text, int english, uint32_t rhythmBits, uint32_t eventBits) const;

private:
    platform::Library library_;
    IECGResult* catalogue_ = nullptr;
};

// The program's statement binder, made on first use from the program folder.
CEcgStatementLib& GetEcgStatementLib();

}  // namespace workstation
