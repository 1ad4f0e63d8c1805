// Binders of the analysis front end and the statement catalogue.
#include <WorkstationCases/AnalysisLibs.h>

#include <WorkstationCases/CaseTexts.h>
#include <platform/Text.h>

#include <algorithm>
#include <limits>

namespace workstation {

namespace {

// A wave boundary the analysis did not find.
constexpr int32_t kNoWave = -9999;
// The summary's QRS positions are 16-bit values read as signed by their users.
constexpr int32_t kLargestShortPosition = 32767;
// The array length is taken from a temporary summary, so the bound follows the structure when its
// size changes.
constexpr int kSummaryPositions = static_cast<int>(std::size(tagECGMeasurements{}.QrsPositions));

// Moves one wave boundary by the offset and leaves the not-found marker as it is, so callers can
// still recognise it: with offset 500, 1200 becomes 1700 and -9999 stays -9999.
void Shift(int32_t& position, int offset)
{
    if (position == kNoWave) return;
    // The sum is formed in 64 bits because a 32-bit overflow would be undefined; the result is
    // then clamped to the int32_t range.
    const int64_t moved = static_cast<int64_t>(position) + offset;
    position = static_cast<int32_t>(std::clamp<int64_t>(moved, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
}

// Moves the beat records and the summary's QRS positions by the same offset, so both keep counting
// from the same origin. The two loops have separate bounds: with 12 beats in the summary but a
// count of 10, ten records are moved and up to twelve positions.
void ShiftBeatPositions(EVERYBEATPAR* beats, int count, tagECGMeasurements& summary, int offset)
{
    const int beatCount = summary.QrsCount;
    // The smallest of the three limits wins, and a negative count is taken as 0, so the loop stays
    // within what the caller reported and the buffer capacity.
    const int records = std::min({beatCount, std::max(count, 0), static_cast<int>(kEcgBeatParamCapacity)});
    for (int i = 0; i < records; ++i) {
        EVERYBEATPAR& beat = beats[i];
        for (int32_t* position : {&beat.POnset, &beat.PEnd, &beat.TOnset, &beat.TEnd, &beat.QrsOnset, &beat.QrsEnd})
            Shift(*position, offset);
    }
    const int positions = std::min(beatCount, kSummaryPositions);
    for (int i = 0; i < positions; ++i) {
        const int64_t moved = static_cast<int64_t>(summary.QrsPositions[i]) + offset;
        // A sum above 32767 would read as negative, so it is not stored and the entry keeps its
        // value: with offset 500, 32267 becomes 32767 while 32268 is left alone.
        if (moved <= kLargestShortPosition) summary.QrsPositions[i] = static_cast<uint16_t>(moved);
    }
}

}  // namespace

// --- analysis front end ---------------------------------------------------------------------

CEcgAnalyzerLib::CEcgAnalyzerLib(const std::filesystem::path& folder) : library_("EcgAnalyzer", folder)
{
    // Without the library or its factory the holder stays empty, and Analyse then answers
    // kNoAnalyzer.
    if (!library_) return;
    if (auto factory = library_.Function<GetEcgAnalyzerFn>("GetEcgAnalyzer")) analyzer_.Reset(factory());
}

// Takes an analyser made elsewhere; no library is loaded, and the destructor releases the object
// the same way.
CEcgAnalyzerLib::CEcgAnalyzerLib(IEcgAnalyzer* analyzer) : analyzer_(analyzer) {}

// The object goes before the library that holds its code.
CEcgAnalyzerLib::~CEcgAnalyzerLib() { analyzer_.Release(); }

// Runs the analyser, then moves its positions when the offset is positive and all three pointers
// are given. The shift needs QrsCount and QrsPositions already filled in the summary. The
// analyser's own result is returned unchanged.
int CEcgAnalyzerLib::Analyse(EVERYBEATPAR* beats, int* count, tagECGMeasurements* summary, int offset)
{
    if (!analyzer_) return kNoAnalyzer;
    const int result = analyzer_->GetEveryBeatPar(beats, count);
    if (offset > 0 && beats != nullptr && count != nullptr && summary != nullptr)
        ShiftBeatPositions(beats, *count, *summary, offset);
    return result;
}

// The binder is made on the first call, which is when the library is loaded, and lives until the
// program ends.
CEcgAnalyzerLib& GetEcgAnalyzerLib()
{
    static CEcgAnalyzerLib binder;
    return binder;
}

// --- statement catalogue --------------------------------------------------------------------

CEcgStatementLib::CEcgStatementLib(const std::filesystem::path& folder) : library_("EcgStatement", folder)
{
    if (!library_) return;
    if (auto factory = library_.Function<GetInstanceFn>("GetInstance")) catalogue_ = factory();
}

CEcgStatementLib::CEcgStatementLib(IECGResult* catalogue) : catalogue_(catalogue) {}

// Appends one line per statement to the text, then closes with the summary statement. The highest
// grade found is itself used as a statement code: if codes 10 and 900 both have grade 900, the
// list already holds its summary and nothing is added; with code 10 alone, the text of 900
// follows. Returns 0, with the text untouched, when the list or the catalogue is missing.
int CEcgStatementLib::GetStatements(int language, std::span<const EcgStatementPair> list, int leadCount,
                                    std::span<const uint8_t> extraLeads, std::u16string& text,
                                    int* summaryFlag) const
{
    if (list.data() == nullptr || catalogue_ == nullptr) return 0;
    uint32_t highest = 0;
    const std::size_t n = std::min(list.size(), kMaxStatements);
    std::size_t read = 0;
    // A zero code ends the list early. The count in read also covers codes without text, so the
    // search below looks at exactly the entries visited here.
    for (; read < n && list[read].Code != 0; ++read) {
        const EcgStatementPair& entry = list[read];
        uint32_t grade = 0;
        const char16_t* line = catalogue_->GetCodeText(language, static_cast<uint32_t>(entry.Code), &grade);
        if (line == nullptr) continue;
        highest = std::max(highest, grade);
        text += line;
        // A non-zero value is a lead mask, written as a bracketed list right after the statement.
        if (entry.Value != 0)
            text += platform::Utf8ToUtf16(FormatLeadList(static_cast<uint32_t>(entry.Value), leadCount, extraLeads));
        text += u"\r\n";
    }
    const bool listsItsGrade = std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(read),
                                           [&](const EcgStatementPair& e) { return static_cast<uint32_t>(e.Code) == highest; });
    // No summary line follows here, so the trailing line breaks are removed; summaryFlag is not
    // written on this path.
    if (listsItsGrade) {
        while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
        return 1;
    }
    // The flag tells whether the summary is the normal one. If no statement gave a grade, highest
    // is still 0 and the catalogue is asked for code 0.
    if (summaryFlag != nullptr) *summaryFlag = highest == kNormalSummaryCode ? 1 : 0;
    if (const char16_t* summary = catalogue_->GetCodeText(language, highest, nullptr)) text += summary;
    return 1;
}

// Gives the normal summary's text, or an empty string when the catalogue or that text is missing.
std::u16string CEcgStatementLib::GetStatement(int language) const
{
    if (catalogue_ == nullptr) return {};
    const char16_t* line = catalogue_->GetCodeText(language, kNormalSummaryCode, nullptr);
    return line != nullptr ? std::u16string(line) : std::u16string();
}

// Without a catalogue the text keeps what the caller passed in.
void CEcgStatementLib::GetText(std::u16string& text, int english, uint32_t rhythmBits, uint32_t eventBits) const
{
    if (catalogue_ != nullptr) catalogue_->FormatMonitorText(text, english, rhythmBits, eventBits);
}

CEcgStatementLib& GetEcgStatementLib()
{
    static CEcgStatementLib binder;
    return binder;
}

}  // namespace workstation
