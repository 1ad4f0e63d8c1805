/*
 * Turns the choices made for a report into the ordered list of pages to produce and the names
 * under which they are written. Pages travel as packed ints: BuildPageEntries makes them from the
 * checked rows, and PageOrientation unpacks the kind again to choose the paper direction. Names
 * built from patient or case fields pass through SafeFileComponent before they join a path. The
 * functions share no state and can be called in any order.
 */
#include <HolterView/ReportOutput.h>

#include <HolterCases/CaseFiles.h>

#include <cstdio>

namespace holter_view {

// Entries come out in row order, and a paged kind whose count is zero adds nothing even when its
// row is checked. With rows 0 and 5 checked and STEventPages at 2, the list is kind 0 page 0, kind
// 5 page 0, kind 5 page 1.
std::vector<int> BuildPageEntries(const std::vector<bool>& checked, const SReportPageCounts& counts)
{
    std::vector<int> entries;
    auto paged = [&entries](int kind, long pages) {
        // The cap keeps a page number within 16 bits, the range the fragment mask below also
        // enforces.
        for (long page = 0; page < pages && page <= 0xFFFF; ++page) entries.push_back(PageEntry(kind, int(page)));
    };
    const int rows = static_cast<int>(std::min<std::size_t>(checked.size(), 19));
    for (int kind = 0; kind < rows; ++kind) {
        if (!checked[static_cast<std::size_t>(kind)]) continue;
        switch (kind) {
        case 5: paged(kind, counts.STEventPages); break;
        case 8: paged(kind, counts.SmallSegmentPages); break;
        case 9: paged(kind, counts.BigSegmentPages); break;
        case 18: paged(kind, counts.LeadSegmentPages); break;
        case 17:
            for (const int fragment : counts.Fragments) entries.push_back(PageEntry(kind, fragment & 0xFFFF));
            break;
        default: entries.push_back(PageEntry(kind, 0)); break;
        }
    }
    return entries;
}

int PageOrientation(int entry)
{
    const int kind = PageKind(entry);
    return kind == 14 || kind == 18 ? kLandscape : kPortrait;
}

std::string SafeFileComponent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool refused = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                             c == '"' || c == '<' || c == '>' || c == '|';
        out += refused ? '_' : c;
    }
    // No ".." anywhere, so the component can never climb out of its folder.
    for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find("..", at)) out.replace(at, 2, "_");
    // Text made only of spaces and dots comes back empty, so a caller has to allow for an empty
    // name.
    const std::size_t first = out.find_first_not_of(" .");
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(" .");
    return out.substr(first, last - first + 1);
}

std::string DefaultReportName(const std::string& patientName, const std::string& userId, const std::tm& at, bool pdf)
{
    char stamp[32];
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 print as 202403.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                  at.tm_hour, at.tm_min, at.tm_sec);
    const std::string name = SafeFileComponent(patientName + "-" + userId + "-" + stamp);
    return pdf ? name + ".pdf" : name;
}

std::filesystem::path ReportPdfPath(const SReportNaming& naming)
{
    if (naming.DataFile.empty()) return {};
    const std::filesystem::path data(naming.DataFile);
    const std::filesystem::path folder = data.parent_path();
    std::string name;
    switch (naming.Rule) {
    case 1: name = SafeFileComponent(naming.PatientNo); break;
    case 2: name = SafeFileComponent(naming.UserId); break;
    case 3: name = SafeFileComponent(naming.UserId + "_" + naming.CheckDate); break;
    case 4: {
        std::filesystem::path caseFolder;
        std::string caseName;
        HolterCaseFolder(naming.DataFile, naming.DayCount, caseFolder, caseName);
        name = SafeFileComponent(naming.PatientName + "[" + caseName + "]");
        break;
    }
    default: {
        std::filesystem::path pdf = data;
        return pdf.replace_extension(".pdf");
    }
    }
    // The chosen field was blank or cleaned away to nothing; the empty path tells the caller that
    // there is no name.
    if (name.empty()) return {};
    return folder / (name + ".PDF");
}

std::filesystem::path ReportImagePath(const std::filesystem::path& chosen, int page)
{
    return chosen.parent_path() / (chosen.stem().string() + "_" + std::to_string(page) + ".png");
}

// Division rounds down, so 6 of 7 pages gives 85 and 100 is reached only at the last page, or at
// once for a job without pages. The product is 64-bit so that it cannot overflow.
int ReportProgress(int page, int pages)
{
    return pages > 0 ? static_cast<int>(static_cast<long long>(page) * 100 / pages) : 100;
}

}  // namespace holter_view
