// The network-case page's paper and files: the sign-off sheet read back with Python (openpyxl and
// csv), the workbook writer's rules, the printer hooks, the printed list as a PDF (pdfinfo and
// pdftotext) and the print preview, offscreen.
#include <WorkstationPages/NetCasePage.h>
#include <WorkstationPages/PrintFrame.h>

#include "NetCaseFakes.h"

#include <WindowPlacement.h>

#include <SpreadsheetBook/SpreadsheetBook.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QDir>
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using namespace sheetbook;
using test::BoxLog;
using test::FakeRequests;

// Drives the network-case page through its own buttons and then judges the files that come out
// with separate programs, so the writers are not checked by their own code. Page wires the handler
// to a host window over fake requests; SignOff adds a fixed clock, a scripted save dialog and a
// recorder for opened documents. RunCommand fetches the text of the Python reader, pdfinfo or
// pdftotext, and ReadSheet turns the reader's lines into a SheetDump for lookups. The printer
// source is set through a free function and outlives a test, so the print tests reset it after the
// click that uses it.
struct Page {
    FakeRequests requests;
    ui::HostWindow host{QStringLiteral("LAYOUT:page_net_case")};
    CNetCaseHandler handler{&requests};
    // The cases are filled in before InitPage; when the constructor ends the list already has its
    // rows (50 for Page(50)) with no query button pressed.
    explicit Page(int cases)
    {
        requests.Fill(cases);
        host.Create();
        host.AddEventHandler(&handler);
        host.resize(1280, 720);
        handler.InitPage(host.Root());
    }
    // Members are destroyed in reverse order, the handler before the host, so the host must drop
    // its pointer to the handler first.
    ~Page() { host.RemoveEventHandler(&handler); }
    QTableWidget* List() const
    {
        return ui::FindChildByName<QTableWidget>(host.Root(), QStringLiteral("patient_record_list"));
    }
    // The button must exist in the layout, as the lookup is used unchecked. click() runs the
    // handler before it returns, so the lines after a Click see the finished result, even when a
    // modal dialog ran in between.
    void Click(const char* name) const
    {
        ui::FindChildByName<QPushButton>(host.Root(), QString::fromLatin1(name))->click();
    }
    // Rows count from 0 here, and the check box sits in the item of column 0.
    void Check(int listRow) const { List()->item(listRow, 0)->setCheckState(Qt::Checked); }
};

struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/netcase_print_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir()
    {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Output of a command (stdout), the exit status in `status`.
std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    // fread gives 0 at the end of the output, which ends the loop. The byte count goes to append
    // because the buffer has no terminating zero.
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // pclose waits for the command and returns its wait status, which is 0 after a normal exit
    // with code 0. If popen fails, the function has already returned and `status` keeps the
    // caller's value.
    const int rc = pclose(pipe);
    if (status)
        *status = rc;
    return out;
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must not
// contain one.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The sheet as the reader dumps it: "cell <ref>" lines by reference, the rest by their first words.
struct SheetDump {
    std::map<std::string, std::string> cells;
    std::vector<std::string> lines;
    // A reference that was not reported gives an empty string, so a test can compare with "" to
    // ask for a cell's absence.
    std::string Cell(const std::string& ref) const
    {
        const auto it = cells.find(ref);
        return it == cells.end() ? std::string() : it->second;
    }
    // Compares whole lines, so "merged A1:M1" does not match a line that merely starts that way.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

SheetDump ReadSheet(const fs::path& path, const char* kind = "xlsx")
{
    // Starts as a failure value because RunCommand leaves it alone when the command cannot be
    // started.
    int status = -1;
    const std::string out =
        RunCommand(std::string("/usr/bin/python3 ") + QUENTA_SHEET_READER + " " + kind + " " + Quoted(path), &status);
    EXPECT_EQ(status, 0) << path;
    std::istringstream in(out);
    SheetDump dump;
    for (std::string line; std::getline(in, line);) {
        dump.lines.push_back(line);
        // For "cell A2 str 序号|size=11" the reference starts at 5 and the next space is at 7, so
        // the key is "A2" and the value is everything from 8 on. Later spaces stay in the value.
        if (line.rfind("cell ", 0) == 0) {
            const std::size_t space = line.find(' ', 5);
            dump.cells[line.substr(5, space - 5)] = line.substr(space + 1);
        }
    }
    return dump;
}

// An xlsx workbook is a zip package and starts with the letters PK, while CSV text does not. A
// missing file or one shorter than two bytes leaves the stream failed and gives false.
bool IsZip(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    return in && magic[0] == 'P' && magic[1] == 'K';
}

// A page of ten cases with list rows 1, 4 and 7 checked, the clock at 2024-03-05 14:07:09 and a
// save dialog that answers `answer` (empty: cancelled).
struct SignOff {
    Page page{10};
    BoxLog boxes;
    QString defaultName;
    std::vector<fs::path> opened;
    // The hooks capture `this`, so the object has to stay where it was built. The answer is
    // captured by value, because the constructor's argument may be gone when the button is
    // clicked.
    explicit SignOff(const QString& answer)
    {
        page.Check(1);
        page.Check(4);
        page.Check(7);
        page.handler.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        page.handler.SetSaveFileChooser([this, answer](const QString& name) {
            defaultName = name;
            return answer;
        });
        page.handler.SetDocumentOpener([this](const fs::path& p) {
            opened.push_back(p);
            return true;
        });
    }
};

TEST(NetCaseSignOffSheet, ThreeOfTenCheckedRowsGiveTheFormattedSheetWithHiddenColumnsStillWritten)
{
    ClearColumnWidthStore();
    TempDir dir;
    const fs::path file = dir.path / "签收.xlsx";
    SignOff s(QString::fromStdString(file.string()));
    // The fourth column (姓名) hidden in the column settings.
    s.page.handler.Columns()[3].second = 0;
    s.page.handler.ApplyColumnWidths();
    // Yes to the question after the export is what makes the document opener run; the next test
    // answers No and expects nothing opened.
    s.boxes.answer = ui::IDYES;
    s.page.Click("btn_signed_list");

    // The proposed name comes from the fixed clock, 14:07:09 becoming 140709, and carries no file
    // ending.
    EXPECT_EQ(s.defaultName, QStringLiteral("签收表-2024-03-05-140709"));
    ASSERT_EQ(s.boxes.boxes.size(), 1u);
    EXPECT_EQ(s.boxes.boxes[0].first, QStringLiteral("签收表导出成功，是否查看？"));
    EXPECT_EQ(s.boxes.boxes[0].second, QStringLiteral("签收表"));
    ASSERT_EQ(s.opened.size(), 1u);
    EXPECT_EQ(s.opened[0], file);
    ASSERT_TRUE(IsZip(file));

    const SheetDump d = ReadSheet(file);
    EXPECT_TRUE(d.Has("sheets 签收表"));
    // M is the thirteenth column: the twelve columns of the list followed by the signature column.
    EXPECT_TRUE(d.Has("merged A1:M1"));
    // Fill colour index 15 and border colour index 1 of the default palette.
    EXPECT_EQ(d.Cell("A1"), "str 心电功能科报告签收表|size=24|bold=1|align=center|fill=FFC0C0C0|border=thin,thin,thin,thin|colour=FF000000");
    EXPECT_EQ(d.Cell("A2"), "str 序号|size=11|bold=0|align=-|fill=-|border=thin,thin,thin,thin|colour=FF000000");
    EXPECT_EQ(d.Cell("M2"), "str 签收确认（签名）|size=11|bold=0|align=-|fill=-|border=thin,thin,thin,thin|colour=FF000000");
    // Fifteen characters, stored with the cell padding as the spreadsheet stores a width.
    bool widthSeen = false;
    // The flag makes a missing width line fail, since the loop alone would pass without having
    // checked anything. "width M " is eight characters long, so the number starts at index 8.
    for (const std::string& line : d.lines)
        if (line.rfind("width M ", 0) == 0) {
            widthSeen = true;
            EXPECT_NEAR(std::stod(line.substr(8)), 15.7109375, 1e-4);
        }
    EXPECT_TRUE(widthSeen);
    EXPECT_TRUE(d.Has("colalign A center"));
    // Title and header take sheet rows 1 and 2, so rows 3 to 5 carry the running numbers 1 to 3.
    // The "int" prefix also checks that they are stored as numbers, not as text.
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(d.Cell("A" + std::to_string(row)),
                  "int " + std::to_string(row - 2) + "|size=11|bold=0|align=center|fill=-|border=thin,thin,thin,thin|colour=FF000000");
    // The hidden column: an empty header, its cells written (checked list rows 1, 4 and 7 hold the
    // cases 2, 5 and 8).
    EXPECT_EQ(d.Cell("D2").substr(0, d.Cell("D2").find('|')), "NoneType ");
    // Cutting at the first bar keeps the type and value and drops the style, which is checked
    // separately.
    EXPECT_EQ(d.Cell("D3").substr(0, d.Cell("D3").find('|')), "str 病人2");
    EXPECT_EQ(d.Cell("D4").substr(0, d.Cell("D4").find('|')), "str 病人5");
    EXPECT_EQ(d.Cell("D5").substr(0, d.Cell("D5").find('|')), "str 病人8");
    // Thin borders on every cell up to M5, none beyond; the signature cells stay empty. (The reader
    // reports no style for the covered cells of the merged title, B1 to M1.)
    for (int row = 2; row <= 5; ++row)
        for (char col = 'A'; col <= 'M'; ++col) {
            const std::string ref = std::string(1, col) + std::to_string(row);
            EXPECT_NE(d.Cell(ref).find("border=thin,thin,thin,thin|colour=FF000000"), std::string::npos) << ref;
        }
    EXPECT_EQ(d.Cell("M3").substr(0, d.Cell("M3").find('|')), "NoneType ");
    // An empty string means that the reader listed no such cell. M3 above differs: it exists
    // because it has borders, and is listed with type NoneType because it has no value.
    EXPECT_EQ(d.Cell("A6"), "");
    EXPECT_EQ(d.Cell("N5"), "");
}

TEST(NetCaseSignOffSheet, TheFileEndingChoosesTheFormatAndCancelWritesNothing)
{
    ClearColumnWidthStore();
    TempDir dir;
    struct Case {
        const char* name;
        bool zip;
    };
    // The ending is matched without regard to case, and an ending other than csv falls back to the
    // workbook format. So b.txt and c.xls keep their names but hold a zip package.
    for (const Case& c : {Case{"a.XLSX", true}, Case{"b.txt", true}, Case{"c.xls", true}, Case{"d.csv", false}}) {
        const fs::path file = dir.path / c.name;
        SignOff s(QString::fromStdString(file.string()));
        // With No as the answer the file is still written, but the opener must not run.
        s.boxes.answer = ui::IDNO;
        s.page.Click("btn_signed_list");
        ASSERT_TRUE(fs::exists(file)) << c.name;
        EXPECT_EQ(IsZip(file), c.zip) << c.name;
        EXPECT_TRUE(s.opened.empty());
        if (c.zip) {
            EXPECT_TRUE(ReadSheet(file).Has("sheets 签收表")) << c.name;
            continue;
        }
        // Python's csv reads back the cells the sheet holds.
        const SheetDump d = ReadSheet(file, "csv");
        // Title, header and the three checked cases make five rows.
        ASSERT_EQ(d.lines.size(), 5u);
        // Twelve tabs separate thirteen fields: the cells covered by the merged title are still
        // written, as empty fields.
        EXPECT_EQ(d.lines[0], "row 1 心电功能科报告签收表" + std::string(12, '\t'));
        // Builds the expected first case: the running number 1, then columns 1 to 11 of list row
        // 1, then the empty signature field, thirteen fields in total. The list's own column 0 is
        // not used, because the sheet counts the checked rows anew.
        QStringList row3{QStringLiteral("1")};
        for (int col = 1; col < 12; ++col)
            row3.push_back(s.page.List()->item(1, col)->text());
        row3.push_back(QString());
        EXPECT_EQ(d.lines[2], "row 3 " + row3.join(QLatin1Char('\t')).toStdString());
        // The first eight characters are "row 5 3" and a tab, which pins the running number 3 of
        // the last case.
        EXPECT_EQ(d.lines[4].substr(0, 8), "row 5 3\t");
    }

    // Cancelling the dialog: no file, no question.
    const auto before = std::distance(fs::directory_iterator(dir.path), fs::directory_iterator());
    // The braces matter: with parentheses around QString() this line would declare a function
    // instead of an object.
    SignOff cancelled{QString()};
    cancelled.page.Click("btn_signed_list");
    // The name shows that the dialog was really asked, so the missing file comes from the
    // cancelled answer and not from an earlier exit.
    EXPECT_EQ(cancelled.defaultName, QStringLiteral("签收表-2024-03-05-140709"));
    EXPECT_TRUE(cancelled.boxes.boxes.empty());
    EXPECT_TRUE(cancelled.opened.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), before);
}

TEST(NetCaseSignOffSheet, NoCheckedRowAsksForACaseAndAnUnwritablePathFailsAloud)
{
    ClearColumnWidthStore();
    Page page(10);
    BoxLog boxes;
    bool asked = false;
    page.handler.SetSaveFileChooser([&](const QString&) {
        asked = true;
        return QStringLiteral("/nonexistent-folder/x.xlsx");
    });
    page.Click("btn_signed_list");
    // The check for a chosen case comes before the save dialog, so the user is not asked for a
    // file name in vain.
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], std::make_pair(QStringLiteral("请先选择一个病例"), QStringLiteral("签收表")));

    // The save fails: an error, and no "view it?" question.
    page.Check(2);
    // With a row checked the same click reaches the chooser, and the folder in its answer does not
    // exist, so the save itself fails.
    page.Click("btn_signed_list");
    EXPECT_TRUE(asked);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1], std::make_pair(QStringLiteral("操作失败！"), QStringLiteral("签收表")));
    EXPECT_FALSE(fs::exists("/nonexistent-folder/x.xlsx"));
}

TEST(SpreadsheetBook, ColumnNamesFormatsSheetsAndCsvQuoting)
{
    const std::pair<int, const char*> names[] = {{1, "A"}, {13, "M"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    // The letters work as digits from 1 to 26 with no zero: 27 = 1*26 + 1 gives AA, 702 = 26*26 +
    // 26 gives ZZ, and 703 needs a third letter. Column 0 has no name and gives an empty string.
    for (const auto& [column, name] : names)
        EXPECT_EQ(SheetColumnName(column), name) << column;
    const std::pair<const char*, SheetFileFormat> formats[] = {
        {"x.XLSX", SheetFileFormat::Xlsx}, {"x.csv", SheetFileFormat::Csv}, {"x.CsV", SheetFileFormat::Csv},
        {"x.txt", SheetFileFormat::Xlsx},  {"x.xls", SheetFileFormat::Xlsx}, {"x", SheetFileFormat::Xlsx},
        {"x.csv.txt", SheetFileFormat::Xlsx}};
    // Just the last ending decides, so x.csv.txt is a workbook, as is a name with no ending.
    for (const auto& [path, format] : formats)
        EXPECT_EQ(SheetFileFormatFor(path), format) << path;

    TempDir dir;
    CSpreadsheetBook book;
    // The folder is new, so the path names a file that does not exist yet; the book starts empty,
    // and selecting a sheet by an unknown name creates it.
    book.OpenWorkbook(dir.path / "w.xlsx");
    book.SelectSheet("签收表");
    EXPECT_EQ(book.Sheets().size(), 1u);
    book.SelectSheet("Sheet1");
    EXPECT_EQ(book.CurrentSheet()->name, "Sheet1");
    EXPECT_EQ(book.AddSheet(), "Sheet2");
    // Cells go to the current sheet, so the first sheet has to be selected again before the title
    // and texts are written.
    book.SelectSheet("签收表");
    // A sheet wider than 26 columns merges through a two-letter column.
    book.SetCellText(1, 1, "title");
    // The range reads first row, first column, last row, last column; column 27 is AA.
    EXPECT_TRUE(book.Merge({1, 1, 1, 27}));
    EXPECT_TRUE(book.SetCellText(2, 27, "a,b \"c\"\nd"));
    EXPECT_TRUE(book.SetCellText(2, 1, "00123"));
    // Rows and columns count from 1, so row 0 is refused, and so is column 16385, one past the
    // 16384 columns that an xlsx sheet can have.
    EXPECT_FALSE(book.SetCellText(0, 1, "x"));
    EXPECT_FALSE(book.SetCellText(1, 16385, "x"));
    // The first row 3 lies below the last row 2; such a reversed range is refused, not swapped
    // round.
    EXPECT_FALSE(book.SetBorders({3, 1, 2, 1}, 1, kLineContinuous, kWeightThin));
    ASSERT_TRUE(book.SaveAs(dir.path / "w.xlsx"));
    const SheetDump x = ReadSheet(dir.path / "w.xlsx");
    EXPECT_TRUE(x.Has("sheets 签收表,Sheet1,Sheet2"));
    ASSERT_TRUE(book.SaveAs(dir.path / "w.csv"));
    const SheetDump c = ReadSheet(dir.path / "w.csv", "csv");
    ASSERT_EQ(c.lines.size(), 2u);
    // Leading zeros stay: texts are never turned into numbers.
    EXPECT_EQ(c.lines[1], "row 2 00123" + std::string(26, '\t') + "a,b \"c\"\\nd");
    // SaveAs does not create missing folders; in either format it returns false, and for the
    // workbook it also fills the error text.
    EXPECT_FALSE(book.SaveAs(dir.path / "missing" / "w.csv"));
    std::string error;
    EXPECT_FALSE(book.SaveAs(dir.path / "missing" / "w.xlsx", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SpreadsheetBook, MergedSheetOfTwentySevenColumnsReadsBack)
{
    TempDir dir;
    CSpreadsheetBook book;
    book.OpenWorkbook(dir.path / "w.xlsx");
    book.SetCellText(1, 1, "title");
    book.Merge({1, 1, 1, 27});
    ASSERT_TRUE(book.SaveAs(dir.path / "w.xlsx"));
    EXPECT_TRUE(ReadSheet(dir.path / "w.xlsx").Has("merged A1:AA1"));
}

TEST(PrinterHooks, PrepareDcSetsTheDrawingRectangleByOrientation)
{
    struct Case {
        int width, height;
        std::optional<int> orientation;
        RECT expected;
    };
    // Four different values, none of them 0, so a write to a single side of the rectangle would
    // show.
    const RECT untouched{1, 2, 3, 4};
    // Portrait takes the device size as it is, 600 by 800. Landscape swaps the sides, so an 800 by
    // 600 device also gives 600 by 800. An orientation of 0 or no device mode leaves the rectangle
    // untouched.
    const Case cases[] = {
        {600, 800, DMORIENT_PORTRAIT, {0, 0, 600, 800}},
        {800, 600, DMORIENT_LANDSCAPE, {0, 0, 600, 800}},
        {800, 600, 0, untouched},
        {600, 800, std::nullopt, untouched},
    };
    for (const Case& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        ui::DeviceContext dc(&image);
        CPrintInfo info;
        info.drawRect = untouched;
        // Without an orientation the device mode stays as CPrintInfo sets it up, which is the last
        // case of the table.
        if (c.orientation)
            info.deviceMode = PrinterDeviceMode{*c.orientation};
        IPrinterImpl printer;
        EXPECT_EQ(printer.OnPreparePrinting(info), 1);
        printer.OnPrepareDC(dc, info);
        EXPECT_EQ(info.drawRect.left, c.expected.left);
        EXPECT_EQ(info.drawRect.top, c.expected.top);
        EXPECT_EQ(info.drawRect.right, c.expected.right) << c.width << "x" << c.height;
        EXPECT_EQ(info.drawRect.bottom, c.expected.bottom);
    }
}

// The caller owns the printer. Naming the output file does not create it; it appears when printing
// begins, and the preview test relies on that for unused.pdf.
std::unique_ptr<QPrinter> PdfPrinter(const fs::path& file, bool landscape = false)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (landscape)
        printer->setPageOrientation(QPageLayout::Landscape);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    return printer;
}

TEST(NetCasePrint, TheFiftyRowsOfThePagePrintAsAPdfOnTheirPages)
{
    ClearColumnWidthStore();
    TempDir dir;
    const fs::path pdf = dir.path / "list.pdf";
    Page page(50);
    ASSERT_EQ(page.List()->rowCount(), 50);
    // On landscape paper the 50 rows need more than one page.
    SetPrinterSource([&] { return PdfPrinter(pdf, true); });
    int printed = 0;
    // Takes the place of the preview dialog, so the pages are printed directly inside the click on
    // btn_print.
    page.handler.SetPreviewRunner([&](CPrintFrame& frame) {
        // A fatal assertion leaves just this lambda; `printed` then stays 0 and the page count
        // below fails as well.
        ASSERT_NE(frame.Printer(), nullptr);
        printed = PrintPages(page.handler, *frame.Printer(), false);
    });
    page.Click("btn_print");
    // The source refers to this test's local path, so it must not stay installed after the test.
    SetPrinterSource({});
    // Stops here on 0, because the next line divides by this value.
    ASSERT_GT(page.handler.PrintedRowsPerPage(), 0);
    // Rounds up: with 20 rows on a page, (50 + 19) / 20 gives 3 pages, the last one holding 10
    // rows.
    const int expected = (50 + page.handler.PrintedRowsPerPage() - 1) / page.handler.PrintedRowsPerPage();
    EXPECT_EQ(printed, expected);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = RunCommand("pdfinfo " + Quoted(pdf));
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // "Pages:" is six characters long, and stoi skips the spaces before the number.
    EXPECT_EQ(std::stoi(info.substr(at + 6)), expected) << info;
    EXPECT_GT(expected, 1) << page.handler.PrintedRowsPerPage();
    const std::string text = RunCommand("pdftotext -layout " + Quoted(pdf) + " -");
    // The space after the number keeps 病人1 from being found inside 病人10.
    for (int n = 1; n <= 50; ++n)
        EXPECT_NE(text.find("病人" + std::to_string(n) + " "), std::string::npos) << n;
    EXPECT_NE(text.find("姓名"), std::string::npos);
}

// The preview's Print... as a user clicks it: the print dialog over the preview is accepted as
// it shows, the pages go to the printer and the preview closes; the page's click returns.
TEST(NetCasePrint, PrintInThePreviewPrintsThePagesAndClosesIt)
{
    ClearColumnWidthStore();
    TempDir dir;
    const fs::path pdf = dir.path / "from-preview.pdf";
    Page page(50);
    SetPrinterSource([&] { return PdfPrinter(pdf, true); });
    bool printDialogShown = false;
    // A repeating timer, because the print dialog appears at an unknown moment and runs its own
    // event loop, in which the timer still fires.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                printDialogShown = true;
                dialog->accept();
            }
    });
    bool clicked = false;
    // Has to be queued before the click: the click does not return while the preview is open, and
    // this callback runs in the preview's event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                QAction* print = nullptr;
                // The ampersand marks the shortcut key and is removed before comparing. Page setup
                // actions can also begin with "Print", so texts with "Setup" are left out.
                for (QAction* action : preview->findChildren<QAction*>())
                    if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Print")) &&
                        !action->text().contains(QStringLiteral("Setup"), Qt::CaseInsensitive))
                        print = action;
                ASSERT_NE(print, nullptr);
                // Started before trigger(), which returns after the print dialog has been closed;
                // started later, nothing would accept the dialog.
                accept.start(20);
                clicked = true;
                print->trigger();
                // The preview should have closed itself by now. If it has not, it is closed here
                // after the failure is recorded, or the click below would never return.
                if (preview->isVisible()) {
                    ADD_FAILURE() << "the preview stayed open";
                    preview->reject();
                }
            }
    });
    page.Click("btn_print");
    accept.stop();
    SetPrinterSource({});
    // Without this flag, a preview that was never found would show up just as a missing PDF.
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(printDialogShown);
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_GT(page.handler.PrintedRowsPerPage(), 0);
    const int expected = (50 + page.handler.PrintedRowsPerPage() - 1) / page.handler.PrintedRowsPerPage();
    const std::string info = RunCommand("pdfinfo " + Quoted(pdf));
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), expected) << info;
    const std::string text = RunCommand("pdftotext -layout " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("病人50 "), std::string::npos);
}

TEST(NetCasePrint, PreviewRunsOffscreenAndClosesWithoutAPrinterTheBoxSaysPrintError)
{
    ClearColumnWidthStore();
    TempDir dir;
    Page page(50);
    SetPrinterSource([&] { return PdfPrinter(dir.path / "unused.pdf"); });
    bool seen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w); dialog && dialog->isVisible()) {
                seen = true;
                // Over the work area of the page's screen.
                holtertest::ExpectOverTheWorkArea(dialog);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("use doc/view print framework in dialog-based app"));
                const QString out = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
                QDir().mkpath(out);
                artefact::SavePng(dialog->grab().toImage(), out + QStringLiteral("/print_preview.png"));
                // Closes the preview without printing, which lets the click below return.
                dialog->reject();
            }
    });
    page.Click("btn_print");
    EXPECT_TRUE(seen);
    // The preview drew its pages, but nothing went to the printer's own file.
    EXPECT_FALSE(fs::exists(dir.path / "unused.pdf"));


    BoxLog boxes;
    // An empty pointer stands for having no printer: the click must end in the error box and open
    // no preview, as nothing here would close one.
    SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    page.Click("btn_print");
    SetPrinterSource({});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], std::make_pair(QStringLiteral("print error"), QStringLiteral("打印")));
}

}  // namespace
}  // namespace workstation::pages
