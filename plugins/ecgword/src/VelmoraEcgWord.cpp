// The ECG report operation: the report's thirteen steps over the document model, in order,
// and its two entries. A failure anywhere leaves the path as it was and is shown or logged.
#include <VelmoraEcgWord/VelmoraEcgWord.h>

#include "OlmWordOffice.h"

#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <exception>
#include <filesystem>

namespace ecgword {

namespace {

// The steps read indexes 0 to 21: 0 is the title, 1 to 4 the header, 5 to 16 the measurement
// table, 17 to 19 the signature, 20 and 21 the footer. They index without checks of their own and
// rely on RunReport's.
constexpr size_t kReportLines = 22;
constexpr float kReportMarginPt = 40.7f;

std::filesystem::path ReportPath(const std::u16string& text)
{
    return std::filesystem::path(platform::Utf16ToUtf8(text));
}

// Step 2: the page of the active document.
void ReportPage(COlmWordOffice& office, int orientation, long paperSize)
{
    // This writes into the document itself, which CreateWordDocument resets, so it has to come
    // after that call. An orientation other than 1 becomes 0, portrait.
    PageSetup& page = office.PageSetUp();
    page.paperSize = int32_t(paperSize);
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = kReportMarginPt;
    page.orientation = orientation == 1 ? 1 : 0;
}

// Step 3.
bool ReportTitle(COlmWordOffice& office, const std::u16string& title)
{
    // TypeParagraph must come last: the header's table is then added in the empty paragraph below
    // the title, which inherits the centred, bold 20 point look.
    return office.SetFont(u"Arial", 20, 0, 0) && office.SetFontStyle(1, 0, 0) && office.SetAlignment(kAlignCentre) &&
           office.WriteText(title) && office.TypeParagraph();
}

// Step 4: one row of four cells in white lines, the last cell right-aligned.
bool ReportHeader(COlmWordOffice& office, const std::vector<std::u16string>& lines)
{
    if (!office.AddTable(1, 4) || !office.SetTableBorders(TableBorders{1, 8, 1, 8})) return false;
    for (int i = 1; i <= 4; ++i) {
        // The cells start with the title's look, so each gets its own. Font and style land in the
        // empty cell's mark, from which SetCellText takes them up when it selects the cell again.
        if (!office.SelectCell(1, i) || !office.SetFont(u"Arial", 9.5f, 0, 0) || !office.SetFontStyle(0, 0, 0) ||
            !office.SetAlignment(i < 4 ? kAlignLeft : kAlignRight) || !office.SetCellText(1, i, lines[size_t(i)]))
            return false;
    }
    return true;
}

// Steps 5 to 9: the measurement table in black lines.
bool ReportMeasurements(COlmWordOffice& office, const std::vector<std::u16string>& lines,
                        const std::filesystem::path& picture)
{
    // EndKey leaves the header table, since InsertTable refuses inside one. The format is set
    // before the table exists, so that its cells start with it.
    if (!office.EndKey() || !office.SetFont(u"Arial", 9.5f, 0, 0) || !office.SetFontStyle(0, 0, 0) ||
        !office.SetAlignment(kAlignLeft))
        return false;
    // InsertTable makes the new table current; AddTable would point the borders and merges at the
    // header's table. Row 3 is merged before the loop fills it.
    if (!office.InsertTable(5, 4) || !office.SetTableBorders(TableBorders{1, 1, 1, 1}) || !office.MergeCells(3, 3, 4))
        return false;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const size_t index = size_t(5 + 4 * (r - 1) + (c - 1));
            if (index > 15) continue;
            if (!office.SelectCell(r, c) || !office.SetCellVerticalAlignment(1) || !office.WriteText(lines[index]))
                return false;
        }
    }
    // Each row is merged before its cell is selected. The insertion point stays in row 5, where
    // the signature step goes on typing.
    return office.MergeCells(4, 1, 4) && office.SelectCell(4, 1) && office.InsertPicture(picture) &&
           office.MergeCells(5, 1, 4) && office.SelectCell(5, 1) && office.WriteText(lines[16]);
}

// Step 10: the signature behind line 16.
bool ReportSignature(COlmWordOffice& office, const std::vector<std::u16string>& lines)
{
    std::error_code ec;
    const std::filesystem::path signature = ReportPath(lines[19]);
    if (!lines[19].empty() && std::filesystem::exists(signature, ec))
        return office.SetAlignment(kAlignCentre) && office.WriteText(lines[17]) && office.InsertPicture(signature);
    if (!lines[18].empty()) return office.SetAlignment(kAlignRight) && office.WriteText(lines[17] + lines[18]);
    return office.SetAlignment(kAlignCentre) && office.WriteText(lines[17]);
}

// Step 11.
bool ReportFooter(COlmWordOffice& office, const std::vector<std::u16string>& lines)
{
    // EndKey leaves the measurement table and picks up 9.5 point Arial from the closing paragraph,
    // so no font is set here. InsertTable already puts the insertion point in the first cell.
    return office.EndKey() && office.InsertTable(1, 2) && office.WriteText(lines[20]) && office.MoveRight() &&
           office.SetAlignment(kAlignRight) && office.WriteText(lines[21]);
}

OfficeError RunReport(const std::u16string& path, const std::vector<std::u16string>& lines, int orientation,
                      long paperSize, const std::u16string& picture)
{
    // Every line is checked before anything is built, so a short report builds nothing.
    if (lines.size() < kReportLines)
        return OfficeError{OfficeStatus::BadCall, "The report needs " + std::to_string(kReportLines) + " lines, not " +
                                                      std::to_string(lines.size())};
    COlmWordOffice office;
    if (!office.CreateWordDocument()) return OfficeError{OfficeStatus::BadCall, "Create Documents Failed!"};
    ReportPage(office, orientation, paperSize);
    // A refused step skips the rest, so LastError names the first one, and the return below comes
    // before SaveDocument touches the path.
    const bool built = ReportTitle(office, lines[0]) && ReportHeader(office, lines) &&
                       ReportMeasurements(office, lines, ReportPath(picture)) && ReportSignature(office, lines) &&
                       ReportFooter(office, lines);
    if (!built) return office.LastError();
    // Step 12: shown once saved; step 13 is the end of `office`.
    office.ShowApp();
    if (!office.SaveDocument(ReportPath(path))) return office.LastError();
    return OfficeError{};
}

// The warning box (empty caption) where a window application runs on this thread, else the log.
void ReportFailure(const std::string& text)
{
    const QString message = QString::fromStdString(text);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        platform::ui::MessageBox(nullptr, message, QString(), platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return;
    }
    qWarning("VelmoraEcgWord: %s", qUtf8Printable(message));
}

int32_t ReportResult(OfficeStatus status)
{
    switch (status) {
    case OfficeStatus::Done: return kEcgWordSaved;
    case OfficeStatus::BadPicture: return kEcgWordBadPicture;
    case OfficeStatus::WriteFailed: return kEcgWordWriteFailed;
    case OfficeStatus::BadCall: break;
    }
    return kEcgWordFailed;
}

int32_t GenerateGuarded(const std::u16string& path, const std::vector<std::u16string>& lines, int orientation,
                        long paperSize, const std::u16string& picture)
{
    try {
        const OfficeError error = RunReport(path, lines, orientation, paperSize, picture);
        if (error.status == OfficeStatus::Done) return kEcgWordSaved;
        ReportFailure(error.text);
        // RunReport gives BadCall for a short report as for other wrong calls, so the count is
        // tested again, ahead of the general mapping.
        if (lines.size() < kReportLines) return kEcgWordTooFewLines;
        return ReportResult(error.status);
    } catch (const std::exception& e) {
        ReportFailure(std::string("The report was not written: ") + e.what());
    } catch (...) {
        ReportFailure("The report was not written");
    }
    return kEcgWordFailed;
}

}  // namespace

}  // namespace ecgword

CVelmoraEcgWord::~CVelmoraEcgWord() = default;

void CVelmoraEcgWord::GenerateECGReportWord(const std::u16string& path, const std::vector<std::u16string>& lines,
                                            int orientation, long paperSize, const std::u16string& picture)
{
    (void)ecgword::GenerateGuarded(path, lines, orientation, paperSize, picture);
}

int32_t GenerateECGReportWord(const char16_t* path, const char16_t* const* lines, int32_t lineCount,
                              int32_t orientation, int32_t paperSize, const char16_t* picture)
{
    try {
        if (!path || !picture || (!lines && lineCount > 0)) {
            ecgword::ReportFailure("The report was not written: no path, picture or lines");
            return kEcgWordBadArgument;
        }
        std::vector<std::u16string> texts;
        // A negative count would turn into a huge size_t; as 0 it reserves nothing, the loop does
        // not run, and the report fails for too few lines.
        texts.reserve(size_t(std::max(lineCount, 0)));
        for (int32_t i = 0; i < lineCount; ++i)
            texts.emplace_back(lines[i] ? lines[i] : u"");
        return ecgword::GenerateGuarded(path, texts, orientation, paperSize, picture);
    } catch (...) {
        // Reached when, say, copying the texts runs out of memory; the caller gets a code instead
        // of an exception.
        return kEcgWordFailed;
    }
}
