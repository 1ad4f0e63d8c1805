// The report's document model: typing at an insertion point, tables with merges and borders,
// pictures read whole, and the save through one atomic write.
#include "OlmWordOffice.h"

#include <platform/Folders.h>
#include <platform/Process.h>
#include <platform/Text.h>

#include <QByteArray>
#include <QBuffer>
#include <QImageReader>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace ecgword {

namespace {

// Pictures above this size are refused rather than read into memory.
constexpr std::uintmax_t kOfficeMaxPictureBytes = 64u * 1024u * 1024u;

// Resolution assumed for a picture that states none.
constexpr double kOfficeDefaultDpi = 96.0;

std::string OfficePathText(const std::filesystem::path& path)
{
    return path.string();
}

Paragraph OfficeParagraphLike(const Paragraph& model)
{
    Paragraph p;
    p.alignment = model.alignment;
    p.mark = model.mark;
    return p;
}

}  // namespace

// Records the reason and returns false, so callers refuse in one return statement. Successful
// calls leave error_ alone, so LastError has meaning just after a refusal.
bool COlmWordOffice::Refuse(OfficeStatus status, std::string text)
{
    error_.status = status;
    error_.text = std::move(text);
    return false;
}

bool COlmWordOffice::Open(const char* operation)
{
    if (open_) return true;
    return Refuse(OfficeStatus::BadCall, std::string(operation) + ": no document");
}

// Starts the body with one empty paragraph, so Current has something to return. On an open
// document it returns 0 and changes nothing, LastError included.
int COlmWordOffice::CreateWordDocument()
{
    if (open_) return 0;
    document_ = Document{};
    Paragraph first;
    first.mark = typing_;
    document_.body.emplace_back(std::move(first));
    at_ = Position{};
    open_ = true;
    return 1;
}

// Resolves at_ to the paragraph that typing changes: a body block while at_.row is negative,
// otherwise a paragraph of a cell. The reference points into vectors, so it must not be kept
// across an insertion into them.
Paragraph& COlmWordOffice::Current()
{
    if (at_.row < 0) return std::get<Paragraph>(document_.body[at_.block]);
    Table& table = std::get<Table>(document_.body[at_.block]);
    return table.rows[size_t(at_.row)].cells[size_t(at_.cell)].paragraphs[at_.paragraph];
}

// Works from table_, not from the insertion point, and the two can name different tables after
// AddTable. Returns null while no table has been made current, which the callers turn into a
// refusal.
Table* COlmWordOffice::TableAtPosition()
{
    if (table_ < 0 || size_t(table_) >= document_.body.size()) return nullptr;
    return std::get_if<Table>(&document_.body[size_t(table_)]);
}

// A selection over a cell's content is replaced by what comes next: the cell is left with one
// empty paragraph in the format of its first one.
void COlmWordOffice::TakeSelection()
{
    if (!cellSelected_) return;
    cellSelected_ = false;
    Table& table = std::get<Table>(document_.body[at_.block]);
    Cell& cell = table.rows[size_t(at_.row)].cells[size_t(at_.cell)];
    Paragraph kept = OfficeParagraphLike(cell.paragraphs.front());
    cell.paragraphs.clear();
    cell.paragraphs.push_back(std::move(kept));
    at_.paragraph = 0;
}

// Puts the new grid into the body and moves the insertion point into its first cell. The flag
// decides which table later border, merge and cell calls act on: the document's first one or the
// new one.
bool COlmWordOffice::AddTableAt(int rows, int columns, bool firstBecomesCurrent)
{
    if (!Open("AddTable")) return false;
    if (rows < 1 || columns < 1 || rows > 1000 || columns > 63)
        return Refuse(OfficeStatus::BadCall, "AddTable: " + std::to_string(rows) + " x " + std::to_string(columns));
    // This check must precede the std::get below: with the insertion point in a cell, at_.block
    // names a Table and std::get<Paragraph> would throw.
    if (at_.row >= 0) return Refuse(OfficeStatus::BadCall, "AddTable: the selection is inside a table");
    TakeSelection();
    const Paragraph& here = std::get<Paragraph>(document_.body[at_.block]);
    // The new cells take the alignment of the paragraph at the insertion point and the typing
    // format, so a font set before the call reaches the whole table.
    Paragraph cellParagraph = OfficeParagraphLike(here);
    cellParagraph.mark = typing_;
    Table table;
    table.columns = columns;
    table.rows.resize(size_t(rows));
    for (Row& row : table.rows) {
        row.cells.resize(size_t(columns));
        for (Cell& cell : row.cells)
            cell.paragraphs.push_back(cellParagraph);
    }
    // An empty paragraph becomes the paragraph after the table; after a paragraph with text the
    // table comes next and a new empty paragraph follows it, so the document always ends in one.
    size_t index = at_.block;
    // With text in block 0, the new paragraph goes in at 1, index becomes 1, and the table
    // inserted there pushes that paragraph to 2. With an empty block 1, the table takes 1 and the
    // empty paragraph moves to 2. The reference taken above is last read before either insertion
    // can invalidate it.
    if (!here.runs.empty()) {
        Paragraph after = OfficeParagraphLike(here);
        after.mark = typing_;
        document_.body.insert(document_.body.begin() + std::ptrdiff_t(index + 1), Block(std::move(after)));
        ++index;
    } else {
        std::get<Paragraph>(document_.body[index]).mark = typing_;
    }
    document_.body.insert(document_.body.begin() + std::ptrdiff_t(index), Block(std::move(table)));
    table_ = int(index);
    if (firstBecomesCurrent) {
        for (size_t i = 0; i < document_.body.size(); ++i)
            if (std::holds_alternative<Table>(document_.body[i])) {
                table_ = int(i);
                break;
            }
    }
    // The insertion point is in the new table's first cell.
    at_ = Position{index, 0, 0, 0};
    return true;
}

bool COlmWordOffice::AddTable(int rows, int columns)
{
    return AddTableAt(rows, columns, true);
}
bool COlmWordOffice::InsertTable(int rows, int columns)
{
    return AddTableAt(rows, columns, false);
}

bool COlmWordOffice::SetTableBorders(const TableBorders& borders)
{
    Table* table = TableAtPosition();
    if (!table) return Refuse(OfficeStatus::BadCall, "Borders: no current table");
    table->borders = borders;
    return true;
}

// Extends the leftmost cell and erases the others, so later cells of the row get lower numbers. In
// a row of four plain cells, columns 3 and 4 leave three cells, the last with span 2. The columns
// may come in either order, and equal ones erase nothing.
bool COlmWordOffice::MergeCells(int row, int column, int otherColumn)
{
    Table* table = TableAtPosition();
    if (!table) return Refuse(OfficeStatus::BadCall, "Merge: no current table");
    if (row < 1 || size_t(row) > table->rows.size())
        return Refuse(OfficeStatus::BadCall, "Merge: no row " + std::to_string(row));
    std::vector<Cell>& cells = table->rows[size_t(row - 1)].cells;
    const int first = std::min(column, otherColumn), last = std::max(column, otherColumn);
    if (first < 1 || size_t(last) > cells.size())
        return Refuse(OfficeStatus::BadCall,
                      "Merge: no cell (" + std::to_string(row) + ", " + std::to_string(last) + ")");
    Cell& into = cells[size_t(first - 1)];
    for (int c = first + 1; c <= last; ++c) {
        Cell& gone = cells[size_t(c - 1)];
        into.span += gone.span;
        // Content of the merged cells is kept, one paragraph after another; empty ones add nothing.
        for (Paragraph& p : gone.paragraphs)
            if (!p.runs.empty()) into.paragraphs.push_back(std::move(p));
    }
    cells.erase(cells.begin() + first, cells.begin() + last);
    // An insertion point in a removed cell moves to the merged one.
    if (at_.row == row - 1 && size_t(table_) == at_.block && at_.cell >= first - 1) {
        if (at_.cell <= last - 1) {
            at_.cell = first - 1;
            at_.paragraph = into.paragraphs.size() - 1;
        } else {
            // A point right of the merged range stays in its cell: after merging 1 to 3,
            // zero-based cell 3 becomes 3 - (3 - 1) = 1.
            at_.cell -= last - first;
        }
    }
    return true;
}

// Puts the insertion point at the end of the cell's content and marks that content as selected.
// Nothing is removed until the next typing, picture or font call runs TakeSelection; EndKey or
// MoveRight drop the selection and keep the content.
bool COlmWordOffice::SelectCell(int row, int column)
{
    Table* table = TableAtPosition();
    if (!table) return Refuse(OfficeStatus::BadCall, "Cell: no current table");
    if (row < 1 || size_t(row) > table->rows.size() || column < 1 ||
        size_t(column) > table->rows[size_t(row - 1)].cells.size())
        return Refuse(OfficeStatus::BadCall,
                      "Cell: no cell (" + std::to_string(row) + ", " + std::to_string(column) + ")");
    const Cell& cell = table->rows[size_t(row - 1)].cells[size_t(column - 1)];
    at_ = Position{size_t(table_), row - 1, column - 1, cell.paragraphs.size() - 1};
    cellSelected_ = true;
    // Typing over a selection takes the format of its first character, or of the paragraph.
    const Paragraph& first = cell.paragraphs.front();
    typing_ = first.mark;
    for (const Run& run : first.runs)
        if (run.picture < 0) {
            typing_ = run.format;
            break;
        }
    return true;
}

bool COlmWordOffice::SetCellVerticalAlignment(int alignment)
{
    if (!Open("Cells") || at_.row < 0) return Refuse(OfficeStatus::BadCall, "Cells: the selection is not in a table");
    std::get<Table>(document_.body[at_.block]).rows[size_t(at_.row)].cells[size_t(at_.cell)].verticalAlignment =
        alignment;
    return true;
}

// Replaces the cell's text rather than appending to it. SelectCell reloads the typing format from
// the cell, so a font set while it was empty comes back from its mark.
bool COlmWordOffice::SetCellText(int row, int column, const std::u16string& text)
{
    return SelectCell(row, column) && WriteText(text);
}

bool COlmWordOffice::WriteText(const std::u16string& text)
{
    if (!Open("TypeText")) return false;
    // Must run before the test for empty text: writing an empty string into a selected cell clears
    // it.
    TakeSelection();
    Paragraph& p = Current();
    if (text.empty()) return true;
    if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().format == typing_)
        p.runs.back().text += text;
    else
        p.runs.push_back(Run{text, typing_, -1});
    return true;
}

bool COlmWordOffice::TypeParagraph()
{
    if (!Open("TypeParagraph")) return false;
    TakeSelection();
    Paragraph next = OfficeParagraphLike(Current());
    next.mark = typing_;
    if (at_.row < 0) {
        document_.body.insert(document_.body.begin() + std::ptrdiff_t(at_.block + 1), Block(std::move(next)));
        // A current table behind the insertion point shifts by one block: with at_.block 0 and
        // table_ 1, the table moves to 2. A table_ of -1 stays as it is.
        if (table_ > int(at_.block)) ++table_;
        ++at_.block;
    } else {
        Cell& cell = std::get<Table>(document_.body[at_.block]).rows[size_t(at_.row)].cells[size_t(at_.cell)];
        cell.paragraphs.insert(cell.paragraphs.begin() + std::ptrdiff_t(at_.paragraph + 1), std::move(next));
        ++at_.paragraph;
    }
    return true;
}

bool COlmWordOffice::EndKey()
{
    if (!Open("EndKey")) return false;
    cellSelected_ = false;
    // The body always ends in a paragraph.
    at_ = Position{document_.body.size() - 1, -1, -1, 0};
    const Paragraph& last = Current();
    // Typing goes on in the format of the last run, or in the paragraph's own when it is empty,
    // which carries a font past a table.
    typing_ = last.runs.empty() ? last.mark : last.runs.back().format;
    return true;
}

bool COlmWordOffice::MoveRight()
{
    if (!Open("MoveRight")) return false;
    cellSelected_ = false;
    if (at_.row < 0) return Refuse(OfficeStatus::BadCall, "MoveRight: only from cell to cell");
    const Table& table = std::get<Table>(document_.body[at_.block]);
    // Working on a copy lets a refusal leave the insertion point where it was. The row's own cell
    // count decides where it ends, since merged rows have fewer cells.
    Position next = at_;
    next.paragraph = 0;
    if (size_t(at_.cell + 1) < table.rows[size_t(at_.row)].cells.size()) {
        ++next.cell;
    } else if (size_t(at_.row + 1) < table.rows.size()) {
        ++next.row;
        next.cell = 0;
    } else {
        return Refuse(OfficeStatus::BadCall, "MoveRight: past the table's last cell");
    }
    const Paragraph& target = table.rows[size_t(next.row)].cells[size_t(next.cell)].paragraphs.front();
    if (!target.runs.empty()) return Refuse(OfficeStatus::BadCall, "MoveRight: into a cell that holds text");
    at_ = next;
    typing_ = target.mark;
    return true;
}

// On a selected cell this empties the cell first. Runs already typed keep their format; the new
// one applies to what follows.
bool COlmWordOffice::SetFont(const std::u16string& face, float size, uint32_t colour, int32_t highlight)
{
    if (!open_) return Refuse(OfficeStatus::BadCall, "Set Font Failed!");
    TakeSelection();
    typing_.face = face;
    typing_.size = size;
    typing_.colour = colour;
    typing_.highlight = highlight;
    // In an empty paragraph the format is the paragraph's own.
    if (Current().runs.empty()) Current().mark = typing_;
    return true;
}

bool COlmWordOffice::SetFontStyle(int bold, int italic, int underline)
{
    if (!open_) return Refuse(OfficeStatus::BadCall, "Set Font Failed!");
    TakeSelection();
    typing_.bold = bold != 0;
    typing_.italic = italic != 0;
    typing_.underline = underline != 0;
    if (Current().runs.empty()) Current().mark = typing_;
    return true;
}

bool COlmWordOffice::SetAlignment(int alignment)
{
    if (!Open("ParagraphFormat")) return false;
    if (alignment < kAlignLeft || alignment > kAlignRight)
        return Refuse(OfficeStatus::BadCall, "ParagraphFormat: alignment " + std::to_string(alignment));
    Current().alignment = alignment;
    return true;
}

bool COlmWordOffice::InsertPicture(const std::filesystem::path& path)
{
    if (!Open("AddPicture")) return false;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kOfficeMaxPictureBytes || !std::filesystem::is_regular_file(path, ec))
        return Refuse(OfficeStatus::BadPicture, "Cannot read the picture " + OfficePathText(path));
    Picture picture;
    {
        std::ifstream in(path, std::ios::binary);
        picture.bytes.resize(size_t(size));
        if (!in.read(picture.bytes.data(), std::streamsize(size)) || in.gcount() != std::streamsize(size))
            return Refuse(OfficeStatus::BadPicture, "Cannot read the picture " + OfficePathText(path));
    }
    // The bytes go into the package as read; the reader only checks them and gives the size.
    QByteArray data = QByteArray::fromRawData(picture.bytes.data(), qsizetype(picture.bytes.size()));
    // The byte array is a view without a copy, so picture.bytes must stay in place and unchanged
    // until reader.read() has run; it is moved into the document after that.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    struct Kind {
        const char* format;
        const char* mediaType;
        const char* extension;
    };
    static constexpr Kind kKinds[] = {{"png", "image/png", "png"},
                                      {"jpeg", "image/jpeg", "jpg"},
                                      {"jpg", "image/jpeg", "jpg"},
                                      {"bmp", "image/bmp", "bmp"},
                                      {"gif", "image/gif", "gif"}};
    const Kind* kind = nullptr;
    // The format comes from the reader, not from the file name. One outside the table is refused
    // even if Qt could decode it.
    for (const Kind& k : kKinds)
        if (format == k.format) kind = &k;
    const QImage image = kind ? reader.read() : QImage();
    if (!kind || image.isNull())
        return Refuse(OfficeStatus::BadPicture, "Cannot read the picture " + OfficePathText(path));
    picture.mediaType = kind->mediaType;
    picture.extension = kind->extension;
    // Converts dots per metre to dots per inch, for each axis on its own. An image 1200 pixels
    // wide at 11811 dots per metre has about 300 dpi, so 1200 * 72 / 300 = 288 points; at the
    // default 96 dpi it would be 900.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : kOfficeDefaultDpi;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : kOfficeDefaultDpi;
    picture.widthPt = image.width() * 72.0 / dpiX;
    picture.heightPt = image.height() * 72.0 / dpiY;

    // Comes after the last refusal, so a bad picture leaves the selected cell's content in place.
    TakeSelection();
    document_.pictures.push_back(std::move(picture));
    Current().runs.push_back(Run{std::u16string(), typing_, int(document_.pictures.size() - 1)});
    return true;
}

// Before the first save there is no file to open, so this sets the flag and SaveDocument opens the
// file.
void COlmWordOffice::ShowApp()
{
    visible_ = true;
    if (!saved_.empty()) (void)platform::OpenWithDesktop(saved_);
}

bool COlmWordOffice::SaveDocument(const std::filesystem::path& path)
{
    if (!Open("SaveAs")) return false;
    if (path.empty() || path.filename().empty()) return Refuse(OfficeStatus::WriteFailed, "No file name");
    std::string why;
    const std::string package = OdtPackage(document_, &why);
    // The package is complete in memory before the path is touched; an empty one means failure,
    // with the reason in why.
    if (package.empty()) return Refuse(OfficeStatus::WriteFailed, why);
    // Cleared so that an old code is not taken for this failure's, and copied right after the call
    // because building the message may change errno.
    errno = 0;
    if (!platform::WriteFileAtomically(path, package)) {
        const int code = errno;
        return Refuse(OfficeStatus::WriteFailed,
                      OfficePathText(path) + ": " + (code != 0 ? std::strerror(code) : "the file cannot be written"));
    }
    saved_ = path;
    if (visible_) (void)platform::OpenWithDesktop(saved_);
    return true;
}

}  // namespace ecgword
