// The word-processor document model of one report: a body of paragraphs and tables, an
// insertion point (the selection), a current table, and the format the next typed text takes.
// Operations work as a word processor's automation does (type at the selection, select a cell,
// merge cells, set borders); SaveDocument serialises the whole document as OpenDocument Text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace ecgword {

// Why an operation refused; the text says what and where.
enum class OfficeStatus { Done, BadPicture, WriteFailed, BadCall };
struct OfficeError {
    OfficeStatus status = OfficeStatus::Done;
    std::string text;
};

// Paragraph alignment codes of the operations.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;

// Character format. Colours are COLORREF (0x00BBGGRR); the highlight is a colour index of the
// word processor (0 none, 1 black, ... 8 white, ... 16 grey 25 %).
struct CharFormat {
    std::u16string face = u"Times New Roman";
    float size = 12.0f;  // points
    uint32_t colour = 0;
    int32_t highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharFormat&) const = default;
};

// A picture kept in the package: its bytes as read, the media type and its natural size.
struct Picture {
    std::string bytes;
    std::string mediaType;  // image/png, image/jpeg, image/bmp, image/gif
    std::string extension;  // png, jpg, bmp, gif
    double widthPt = 0;     // natural size at the picture's own resolution
    double heightPt = 0;
};

// A run of text in one format, or a picture (picture >= 0, an index into the pictures).
struct Run {
    std::u16string text;
    CharFormat format;
    int picture = -1;
};

struct Paragraph {
    int alignment = kAlignLeft;
    CharFormat mark;  // the format of the paragraph itself (its height when empty)
    std::vector<Run> runs;
};

struct Cell {
    std::vector<Paragraph> paragraphs;
    int span = 1;               // grid columns the cell covers
    int verticalAlignment = 0;  // 0 top, 1 centre, 3 bottom
};

struct Row {
    std::vector<Cell> cells;  // in order; a merged cell counts once
};

// Line style 0 none, 1 single; colours as colour indexes.
struct TableBorders {
    int32_t insideStyle = 1, insideColour = 0;
    int32_t outsideStyle = 1, outsideColour = 0;
};

struct Table {
    int columns = 0;
    std::vector<Row> rows;
    TableBorders borders;
};

using Block = std::variant<Paragraph, Table>;

// Page set-up: the printer paper code, orientation 0 portrait / 1 landscape, margins in points.
struct PageSetup {
    int32_t paperSize = 9;
    int32_t orientation = 0;
    float topMargin = 72, bottomMargin = 72, leftMargin = 90, rightMargin = 90;
};

struct Document {
    PageSetup page;
    std::vector<Block> body;
    std::vector<Picture> pictures;
};

class COlmOffice {
public:
    virtual ~COlmOffice() = default;
};

class COlmWordOffice : public COlmOffice {
public:
    COlmWordOffice() = default;
    ~COlmWordOffice() override = default;

    // A new, empty document with the insertion point in its only paragraph. 1; 0 when a
    // document is already open.
    int CreateWordDocument();

    // The active document's page set-up (applied when the document is saved).
    PageSetup& PageSetUp() { return document_.page; }

    // Adds a table at the selection and makes the document's first table the current table.
    bool AddTable(int rows, int columns);
    // Adds a table at the selection and makes it the current table (the table collection's Add).
    bool InsertTable(int rows, int columns);
    // Borders of the current table.
    bool SetTableBorders(const TableBorders& borders);
    // Merges cell (row, column) of the current table with cell (row, otherColumn) of the same
    // row, the cells between them included; the cells are counted as they stand, from 1.
    bool MergeCells(int row, int column, int otherColumn);
    // Selects cell (row, column) of the current table: the next typed text replaces its content.
    bool SelectCell(int row, int column);
    // Vertical alignment of the selected cell (0 top, 1 centre, 3 bottom).
    bool SetCellVerticalAlignment(int alignment);
    bool SetCellText(int row, int column, const std::u16string& text);

    bool WriteText(const std::u16string& text);
    // A new paragraph after the one at the insertion point, in its format; the insertion point
    // moves into it.
    bool TypeParagraph();
    // The insertion point to the end of the document.
    bool EndKey();
    // One step right: from a cell to the start of the next cell of its table.
    bool MoveRight();

    bool SetFont(const std::u16string& face, float size, uint32_t colour, int32_t highlight);
    bool SetFontStyle(int bold, int italic, int underline);
    bool SetAlignment(int alignment);
    // Inserts the picture at the selection; refuses a file that is not a readable picture.
    bool InsertPicture(const std::filesystem::path& path);

    // The document is shown once it is saved (at once when it already is).
    void ShowApp();
    // Serialises the document and writes it under `path` whole or not at all.
    bool SaveDocument(const std::filesystem::path& path);

    const Document& document() const { return document_; }
    const OfficeError& LastError() const { return error_; }

private:
    struct Position {
        size_t block = 0;         // index into the body
        int row = -1, cell = -1;  // inside a table cell when row >= 0
        size_t paragraph = 0;     // paragraph of the cell
    };

    bool Refuse(OfficeStatus status, std::string text);
    bool Open(const char* operation);
    Paragraph& Current();
    Table* TableAtPosition();
    void TakeSelection();
    bool AddTableAt(int rows, int columns, bool firstBecomesCurrent);

    Document document_;
    bool open_ = false;
    Position at_;
    bool cellSelected_ = false;  // the selection covers the content of the cell at the insertion point
    CharFormat typing_;          // the format the next typed text takes
    int table_ = -1;             // body index of the current table
    bool visible_ = false;
    std::filesystem::path saved_;
    OfficeError error_;
};

// The document as an OpenDocument Text package (the bytes of the .odt file); empty with the
// reason in *error when it cannot be made.
std::string OdtPackage(const Document& document, std::string* error);

}  // namespace ecgword
